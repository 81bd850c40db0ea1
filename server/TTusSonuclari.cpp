/*
 * Defines the order-counter record's copy, wire name and field walk. Kopyala assigns all six
 * counters, and visitFields passes each to the visitor under its member name, F prefix included,
 * so a new field needs a line in both.
 */
#include "server/TTusSonuclari.h"

#include "kit/net/RecordFields.h"

void TTusSonuclari::Kopyala(const TTusSonuclari& kaynak) {
    FAlindi = kaynak.FAlindi;
    FOnaylandi = kaynak.FOnaylandi;
    FParcaliHazirlandi = kaynak.FParcaliHazirlandi;
    FSevkEdildi = kaynak.FSevkEdildi;
    FHazirlandi = kaynak.FHazirlandi;
    FGoruldu = kaynak.FGoruldu;
}

QString TTusSonuclari::typeName() const {
    return QStringLiteral("baglantiu.TTusSonuclari");
}

void TTusSonuclari::visitFields(kit::RecordFields& fields) {
    fields.field("FAlindi", FAlindi);
    fields.field("FOnaylandi", FOnaylandi);
    fields.field("FParcaliHazirlandi", FParcaliHazirlandi);
    fields.field("FSevkEdildi", FSevkEdildi);
    fields.field("FHazirlandi", FHazirlandi);
    fields.field("FGoruldu", FGoruldu);
}
