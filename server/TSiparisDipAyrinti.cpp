/*
 * Copies the eight order-footer texts field by field, reports the record's qualified type name,
 * and hands each field to the record visitor under its member's name in declaration order.
 */
#include "server/TSiparisDipAyrinti.h"

#include "kit/net/RecordFields.h"

void TSiparisDipAyrinti::Kopyala(const TSiparisDipAyrinti& kaynak) {
    FSizinMesaj = kaynak.FSizinMesaj;
    FDurumu = kaynak.FDurumu;
    FVeren = kaynak.FVeren;
    FKargo = kaynak.FKargo;
    FBizimMesaj = kaynak.FBizimMesaj;
    FTeslimCinsi = kaynak.FTeslimCinsi;
    FKargoCinsi = kaynak.FKargoCinsi;
    FSaticiNotu = kaynak.FSaticiNotu;
}

QString TSiparisDipAyrinti::typeName() const {
    // Qualified under baglantiu, not under mobilstokunit like the opening-screen and customer-card
    // records.
    return QStringLiteral("baglantiu.TSiparisDipAyrinti");
}

void TSiparisDipAyrinti::visitFields(kit::RecordFields& fields) {
    fields.field("FSizinMesaj", FSizinMesaj);
    fields.field("FDurumu", FDurumu);
    fields.field("FVeren", FVeren);
    fields.field("FKargo", FKargo);
    fields.field("FBizimMesaj", FBizimMesaj);
    fields.field("FTeslimCinsi", FTeslimCinsi);
    fields.field("FKargoCinsi", FKargoCinsi);
    fields.field("FSaticiNotu", FSaticiNotu);
}
