/*
 * Names the opening-screens record's type and passes its list to the visitor through a
 * RecordListOf wrapper over FEkranlar.
 */
#include "server/TAcilisEkranlariki.h"

#include "kit/net/RecordFields.h"
#include "kit/net/RecordListOf.h"

QString TAcilisEkranlariki::typeName() const {
    return QStringLiteral("mobilstokunit.TAcilisEkranlariki");
}

void TAcilisEkranlariki::visitFields(kit::RecordFields& fields) {
    kit::RecordListOf<TAcilisEkran> ekranlar(FEkranlar);
    fields.field("FEkranlar", ekranlar);
}
