/*
 * Gives the opening-screen record its qualified type name and hands its four fields to the record
 * visitor under their member names.
 */
#include "server/TAcilisEkran.h"

#include "kit/net/RecordFields.h"

QString TAcilisEkran::typeName() const {
    return QStringLiteral("mobilstokunit.TAcilisEkran");
}

void TAcilisEkran::visitFields(kit::RecordFields& fields) {
    fields.field("FSiraNo", FSiraNo);
    fields.field("FResim", FResim);
    fields.field("FBaslik", FBaslik);
    fields.field("FArama", FArama);
}
