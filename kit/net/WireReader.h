#pragma once

#include "kit/net/WireLimits.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kit {

class Dataset;
class JsonRecord;

// Reads the positional values of one wire message: the "result" array of a reply or the
// "params" array of a request, in order, each read with the kind the caller expects.
// Tables go straight from the text into Dataset columns. Any fault (malformed text, a
// value of the wrong kind, too few or too many values, a limit exceeded) throws
// NetError(Reply) with a clear text.
class WireReader {
public:
    WireReader(std::string body, std::string_view member, const WireLimits& limits = {});
    ~WireReader();
    WireReader(const WireReader&) = delete;
    WireReader& operator=(const WireReader&) = delete;

    QString command() const; // a request's command text, read before the values

    std::int32_t int32();
    std::int64_t int64();
    double number();
    bool boolean();
    QString text();
    bool record(JsonRecord& into);    // into a fresh record; false when null
    std::unique_ptr<Dataset> table(); // never null; a null table is an empty, closed dataset
    QByteArray stream();              // a null stream is empty
    bool atEnd();
    void finish(); // checks that every value was read and nothing follows

    // The parser buffers the calling thread keeps for its next message (at most 8 MiB;
    // a larger message is read with buffers of its own, freed with its reader).
    static std::size_t keptParserBytes();

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace kit
