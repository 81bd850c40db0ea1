#pragma once

#include <QString>

class TSonucBilgisi;

// What the login window does with the account record the server gave for this workstation
// and the name and password typed. The update, when the server expects another client
// version, runs before anything else is decided.
struct LoginDecision {
    enum class Sonuc {
        BaglantiYok,   // the record could not be fetched: "Bağlantı Kurulamadı !"
        KayitIstegi,   // the workstation is not registered: the request form, then the end
        Hatali,        // wrong name or password, or an inactive account
        MusteriSecimi, // a sales representative: the customer selection decides
        Tamam,         // logged in
    };
    bool guncelle = false;
    bool hatirla =
        false; // name and password match the record: they are remembered (even for an inactive account)
    Sonuc sonuc = Sonuc::BaglantiYok;

    static LoginDecision ver(bool hesapAlindi, const TSonucBilgisi& hesap, const QString& adi,
                             const QString& sifre, int istemciSurumu);
    bool operator==(const LoginDecision&) const = default;
};
