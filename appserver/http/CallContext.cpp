/*
 * Writes a stream result: the true size, then possibly shortened bytes.
 */
#include "appserver/http/CallContext.h"

#include "appserver/http/Faults.h"

void CallContext::stream(QByteArray bytes) {
    result.addInt(bytes.size());
    // With the fault staged, 25 bytes lose 3 (25/10+1) while the size still says 25.
    if (faults.streamsShortened() && !bytes.isEmpty()) bytes.chop(bytes.size() / 10 + 1);
    result.addStream(bytes);
}
