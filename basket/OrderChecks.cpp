/*
 * Checks the confirmation's choices in a fixed order and maps the first gap it finds to the
 * warning text the dialog shows.
 */
#include "basket/OrderChecks.h"

OrderChecks::Eksik OrderChecks::kontrol(bool teslimSecili, bool kargoTuruSecili, int kargoSecimi) {
    if (!teslimSecili) return Eksik::Teslim;
    if (!kargoTuruSecili) return Eksik::KargoTuru;
    // A negative index, as a combo with no current item reports, counts as missing too.
    if (kargoSecimi <= 0) return Eksik::Kargo;
    return Eksik::Yok;
}

QString OrderChecks::mesaj(Eksik eksik) {
    switch (eksik) {
    case Eksik::Teslim:
        return QStringLiteral("Lütfen Teslim Durumu Seçiniz !");
    case Eksik::KargoTuru:
        return QStringLiteral("Lütfen Kargo Türünü Seçiniz !");
    case Eksik::Kargo:
        return QStringLiteral("Lütfen Kargo  Seçiniz !");
    case Eksik::Yok:
        break;
    }
    return {};
}
