/*
 * Copies a login result record field by field, reports its qualified type name, and lists its
 * twenty members to the record visitor under their own names. Kopyala and visitFields follow the
 * same order, so a new member needs a line in both.
 */
#include "server/TSonucBilgisi.h"

#include "kit/net/RecordFields.h"

// Assigns all twenty members; a member left out here would keep the target's old value after a
// copy.
void TSonucBilgisi::Kopyala(const TSonucBilgisi& kaynak) {
    FBILGISAYARID = kaynak.FBILGISAYARID;
    FSaticiMail = kaynak.FSaticiMail;
    FSirano = kaynak.FSirano;
    FCariAdi = kaynak.FCariAdi;
    FSIFRE = kaynak.FSIFRE;
    FSaticiNo = kaynak.FSaticiNo;
    FCARINO = kaynak.FCARINO;
    FAKTIF = kaynak.FAKTIF;
    FKullanicimail = kaynak.FKullanicimail;
    FADI = kaynak.FADI;
    FSaticiTelefon = kaynak.FSaticiTelefon;
    Fcarikod = kaynak.Fcarikod;
    FVarmi = kaynak.FVarmi;
    FSaticiAdi = kaynak.FSaticiAdi;
    FBilgiSayarAdi = kaynak.FBilgiSayarAdi;
    FDisip = kaynak.FDisip;
    FIcip = kaynak.FIcip;
    FBilgisayarKullanici = kaynak.FBilgisayarKullanici;
    FMusteriTipi = kaynak.FMusteriTipi;
    FVersion = kaynak.FVersion;
}

QString TSonucBilgisi::typeName() const {
    return QStringLiteral("baglantiu.TSonucBilgisi");
}

// The key strings are the member names exactly as written, so Fcarikod keeps its lower-case
// spelling; renaming a member without its key, or the reverse, changes the name the visitor sees.
void TSonucBilgisi::visitFields(kit::RecordFields& fields) {
    fields.field("FBILGISAYARID", FBILGISAYARID);
    fields.field("FSaticiMail", FSaticiMail);
    fields.field("FSirano", FSirano);
    fields.field("FCariAdi", FCariAdi);
    fields.field("FSIFRE", FSIFRE);
    fields.field("FSaticiNo", FSaticiNo);
    fields.field("FCARINO", FCARINO);
    fields.field("FAKTIF", FAKTIF);
    fields.field("FKullanicimail", FKullanicimail);
    fields.field("FADI", FADI);
    fields.field("FSaticiTelefon", FSaticiTelefon);
    fields.field("Fcarikod", Fcarikod);
    fields.field("FVarmi", FVarmi);
    fields.field("FSaticiAdi", FSaticiAdi);
    fields.field("FBilgiSayarAdi", FBilgiSayarAdi);
    fields.field("FDisip", FDisip);
    fields.field("FIcip", FIcip);
    fields.field("FBilgisayarKullanici", FBilgisayarKullanici);
    fields.field("FMusteriTipi", FMusteriTipi);
    fields.field("FVersion", FVersion);
}
