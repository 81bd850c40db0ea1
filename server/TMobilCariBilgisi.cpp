/*
 * Copies a customer card field by field, reports its qualified type name and hands its fields to
 * the record visitor. Kopyala and visitFields both name all thirty members in the header's
 * declaration order, so a member added to the class needs a line in each, or it is neither copied
 * nor visited.
 */
#include "server/TMobilCariBilgisi.h"

#include "kit/net/RecordFields.h"

// Each member is assigned on its own, the three amounts and CARINO like the texts; copying a
// record onto itself leaves it unchanged.
void TMobilCariBilgisi::Kopyala(const TMobilCariBilgisi& kaynak) {
    FBILGISAYARID = kaynak.FBILGISAYARID;
    FSEHIR = kaynak.FSEHIR;
    FFAX1 = kaynak.FFAX1;
    FSATICIMAIL = kaynak.FSATICIMAIL;
    FSATICIADI = kaynak.FSATICIADI;
    FCARIADI = kaynak.FCARIADI;
    FEMAIL = kaynak.FEMAIL;
    FVERGIDAIRESI = kaynak.FVERGIDAIRESI;
    FYETKILI = kaynak.FYETKILI;
    FAltGrup = kaynak.FAltGrup;
    FTEL2 = kaynak.FTEL2;
    FSIFRE = kaynak.FSIFRE;
    FGSM = kaynak.FGSM;
    FTEL1 = kaynak.FTEL1;
    FADRES2 = kaynak.FADRES2;
    FTLBORC = kaynak.FTLBORC;
    FTLALACAK = kaynak.FTLALACAK;
    FADRES1 = kaynak.FADRES1;
    FULKE = kaynak.FULKE;
    FAnaGrup = kaynak.FAnaGrup;
    FCARINO = kaynak.FCARINO;
    FTLBAKIYE = kaynak.FTLBAKIYE;
    FVERGINO = kaynak.FVERGINO;
    FMAIL = kaynak.FMAIL;
    FOzelKod = kaynak.FOzelKod;
    FKULLANICIADI = kaynak.FKULLANICIADI;
    FSATICITELEFON = kaynak.FSATICITELEFON;
    FCARIKOD = kaynak.FCARIKOD;
    FFAX2 = kaynak.FFAX2;
    FILCE = kaynak.FILCE;
}

// A fixed qualified name, shared in form with the opening-screen records under mobilstokunit.
QString TMobilCariBilgisi::typeName() const {
    return QStringLiteral("mobilstokunit.TMobilCariBilgisi");
}

// Each member goes to the visitor under its own name, F prefix included, in declaration order.
void TMobilCariBilgisi::visitFields(kit::RecordFields& fields) {
    fields.field("FBILGISAYARID", FBILGISAYARID);
    fields.field("FSEHIR", FSEHIR);
    fields.field("FFAX1", FFAX1);
    fields.field("FSATICIMAIL", FSATICIMAIL);
    fields.field("FSATICIADI", FSATICIADI);
    fields.field("FCARIADI", FCARIADI);
    fields.field("FEMAIL", FEMAIL);
    fields.field("FVERGIDAIRESI", FVERGIDAIRESI);
    fields.field("FYETKILI", FYETKILI);
    fields.field("FAltGrup", FAltGrup);
    fields.field("FTEL2", FTEL2);
    fields.field("FSIFRE", FSIFRE);
    fields.field("FGSM", FGSM);
    fields.field("FTEL1", FTEL1);
    fields.field("FADRES2", FADRES2);
    fields.field("FTLBORC", FTLBORC);
    fields.field("FTLALACAK", FTLALACAK);
    fields.field("FADRES1", FADRES1);
    fields.field("FULKE", FULKE);
    fields.field("FAnaGrup", FAnaGrup);
    fields.field("FCARINO", FCARINO);
    fields.field("FTLBAKIYE", FTLBAKIYE);
    fields.field("FVERGINO", FVERGINO);
    fields.field("FMAIL", FMAIL);
    fields.field("FOzelKod", FOzelKod);
    fields.field("FKULLANICIADI", FKULLANICIADI);
    fields.field("FSATICITELEFON", FSATICITELEFON);
    fields.field("FCARIKOD", FCARIKOD);
    fields.field("FFAX2", FFAX2);
    fields.field("FILCE", FILCE);
}
