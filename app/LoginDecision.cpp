/*
 * Turns the fetched account record and the typed name and password into a LoginDecision, without
 * side effects.
 */
#include "app/LoginDecision.h"

#include "core/CustomerTypeSwitches.h"
#include "server/TSonucBilgisi.h"

LoginDecision LoginDecision::ver(bool hesapAlindi, const TSonucBilgisi& hesap, const QString& adi,
                                 const QString& sifre, int istemciSurumu) {
    LoginDecision karar;
    // An unfetched record leaves the defaults: BaglantiYok, with no update and no remembering.
    if (!hesapAlindi) return karar;
    // Set before the registration check, so an unregistered workstation can still get the update
    // flag.
    karar.guncelle = hesap.Version() != istemciSurumu;
    if (!hesap.Varmi()) {
        karar.sonuc = Sonuc::KayitIstegi;
        return karar;
    }
    karar.hatirla = adi == hesap.ADI() && sifre == hesap.SIFRE();
    // Matching credentials on an account whose AKTIF is not 1 still give Hatali.
    if (!karar.hatirla || hesap.AKTIF() != 1)
        karar.sonuc = Sonuc::Hatali;
    else if (CustomerTypeSwitches::isSalesRep(hesap.MusteriTipi()))
        karar.sonuc = Sonuc::MusteriSecimi;
    else
        karar.sonuc = Sonuc::Tamam;
    return karar;
}
