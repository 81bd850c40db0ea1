#include "core/BasketLines.h"

#include "core/ClientContext.h"
#include "core/CustomerTypeSwitches.h"
#include "core/ScopedCall.h"
#include "core/stokayarintiU.h"
#include "core/utils.h"
#include "kit/net/Connection.h"
#include "server/proxim.h"

#include <cmath>
#include <stdexcept>

namespace {
// The quantity as typed; a text that is not a number ends the action with the error's text.
double miktarOf(const Tstokayarinti& editor) {
    bool ok = false;
    const double miktar = editor.adetYazisi().toDouble(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'%1' geçerli bir sayı değil").arg(editor.adetYazisi()).toStdString());
    return miktar;
}
} // namespace

BasketLines::BasketLines(ClientContext& context)
    : m_context(context) {}

int BasketLines::KoliAdediVer(int stokno) {
    const std::unique_ptr<kit::Connection> kopya = m_context.connection();
    if (!BaglantiAc(*kopya, 0)) return 1;
    int sonuc = 1;
    try {
        sonuc = TServerMethods1Client(*kopya).EnVer(stokno);
    } catch (const std::exception&) {
        sonuc = 1;
    }
    kopya->close();
    return sonuc;
}

void BasketLines::StokSatirAc(kit::Dataset& stok, int stokno) {
    YeniSatirAc(stok, stokno, Kaynak::Stok);
}

void BasketLines::YeniSatirAc(kit::Dataset& yeniler, int stokno) {
    YeniSatirAc(yeniler, stokno, Kaynak::Yeniler);
}

void BasketLines::KampanyaliSatirAc(kit::Dataset& kampstok, int stokno) {
    YeniSatirAc(kampstok, stokno, Kaynak::Kampanyali);
}

void BasketLines::YeniSatirAc(kit::Dataset& kaynak, int stokno, Kaynak acilis) {
    Tstokayarinti editor(m_context.window(), stokno);
    editor.kdvoran = kaynak.value(QStringLiteral("KDV")).toDouble();
    editor.UrunBilgisi(kaynak.text(QStringLiteral("BARKOD")), kaynak.text(QStringLiteral("ADI")),
                       kaynak.text(QStringLiteral("MARKA")), kaynak.text(QStringLiteral("FINISHKOD")),
                       kaynak.text(QStringLiteral("MODEL")));

    const QVariant kDegeri = kaynak.value(QStringLiteral("K"));
    const bool kVar = kDegeri.isValid() && !kDegeri.isNull();
    const int k = kVar ? kDegeri.toInt() : -1;
    const QString indirimYazi = kaynak.text(QStringLiteral("INDIRIMYAZI"));
    const auto fiyatVeOranlar = [&] {
        std::array<double, 4> oranlar{};
        for (int i = 0; i < 4; ++i)
            oranlar[i] = kaynak.value(QStringLiteral("IND%1").arg(i + 1)).toDouble();
        editor.FiyatBilgisi(kaynak.value(QStringLiteral("FIYAT")).toDouble(), oranlar);
    };
    if (acilis != Kaynak::Stok) fiyatVeOranlar();
    editor.Setkoliadet(KoliAdediVer(stokno));

    if (CustomerTypeSwitches::isSalesRep(m_context.sbilgi().MusteriTipi()))
        editor.SaticiHaklari(acilis != Kaynak::Kampanyali);
    const QString kampanyaliFiyat = QStringLiteral("Kampanyalı Fiyat:");
    switch (acilis) {
    case Kaynak::Stok:
        // A row whose campaign flag is negative or empty opens with price and rates at 0.
        if (k >= 0) fiyatVeOranlar();
        if (k > 0) editor.setFiyatEtiketi(kampanyaliFiyat);
        if (k == 0) editor.setIndirimYazisi(QStringLiteral("İndirim: %") + indirimYazi);
        if (k > 0) editor.setIndirimYazisi(QStringLiteral("Kampanyalı ") + indirimYazi);
        break;
    case Kaynak::Yeniler:
        if (k > 0) editor.setFiyatEtiketi(kampanyaliFiyat);
        editor.setIndirimYazisi(k > 0 ? QStringLiteral("Kampanyalı ") + indirimYazi
                                      : QStringLiteral("İndirim:  % ") + indirimYazi);
        break;
    case Kaynak::Kampanyali:
        editor.setFiyatEtiketi(kampanyaliFiyat);
        editor.setIndirimYazisi(QStringLiteral("Kampanyalı ") + indirimYazi);
        break;
    }
    if (editor.exec() != QDialog::Accepted) return;
    const double miktar = miktarOf(editor);
    const std::array<double, 4> oranlar = editor.indirimler();
    SepeteEkle(kaynak, miktar, editor.birimFiyat(), oranlar[0], oranlar[1], oranlar[2], oranlar[3]);
}

void BasketLines::SepetSatirDuzenle(int sirano) {
    const int stokno = sepet.value(QStringLiteral("STOKNO")).toInt();
    Tstokayarinti editor(m_context.window(), stokno);
    editor.UrunBilgisi(sepet.text(QStringLiteral("BARKOD")), sepet.text(QStringLiteral("STOKADI")),
                       sepet.text(QStringLiteral("MARKA")), sepet.text(QStringLiteral("FINISHKOD")),
                       sepet.text(QStringLiteral("MODEL")));
    editor.kdvoran = sepet.value(QStringLiteral("KDV")).toDouble();
    std::array<double, 4> oranlar{};
    for (int i = 0; i < 4; ++i)
        oranlar[i] = sepet.value(QStringLiteral("INDIRIMORANI%1").arg(i + 1)).toDouble();
    editor.FiyatBilgisi(sepet.value(QStringLiteral("BIRIMFIYAT")).toDouble(), oranlar);
    editor.Setkoliadet(KoliAdediVer(stokno));
    if (CustomerTypeSwitches::isSalesRep(m_context.sbilgi().MusteriTipi())) editor.SaticiHaklari(true);
    editor.setAdet(int(sepet.value(QStringLiteral("MIKTAR")).toDouble()));
    if (editor.exec() != QDialog::Accepted) return;
    const double miktar = miktarOf(editor);
    SepetSatirGuncelle(sirano, miktar, editor.birimFiyat());
    SepetGetir(); // whatever the result
}

void BasketLines::SatirAc(kit::Dataset& kaynak, int stokno, Kaynak tur) {
    if (!sepet.isActive()) SepetGetir();
    if (sepet.isActive() && sepet.locate(QStringLiteral("STOKNO"), stokno))
        return SepetSatirDuzenle(sepet.value(QStringLiteral("SIRANO")).toInt());
    YeniSatirAc(kaynak, stokno, tur);
}

void BasketLines::SepeteEkle(const kit::Dataset& kaynak, double miktar, double fiyat, double ind1,
                             double ind2, double ind3, double ind4) {
    const TSonucBilgisi kopya = m_context.kopya();
    int sonuc = 0;
    {
        ScopedCall call(m_context.connection(), 1);
        if (!call) return;
        sonuc = call->SepetEkle2(&kopya, kopya.CARINO(), kaynak.value(QStringLiteral("STOK_STOKNO")).toInt(),
                                 kaynak.text(QStringLiteral("BARKOD")), kaynak.text(QStringLiteral("ADI")),
                                 miktar, int(std::lround(kaynak.value(QStringLiteral("KDV")).toDouble())),
                                 fiyat, ind1, kopya.Sirano(), kaynak.value(QStringLiteral("K")).toInt(), ind2,
                                 ind3, ind4);
    }
    if (sonuc == 1) SepetGetir();
}

void BasketLines::SepetSatirGuncelle(int sirano, double miktar, double fiyat) {
    const TSonucBilgisi kopya = m_context.kopya();
    int sonuc = 0;
    {
        ScopedCall call(m_context.connection(), 1);
        if (!call) return;
        sonuc = call->SepetGuncelle2(&kopya, kopya.CARINO(), 0, sepet.text(QStringLiteral("BARKOD")),
                                     sepet.text(QStringLiteral("STOKADI")), miktar,
                                     int(std::lround(sepet.value(QStringLiteral("KDV")).toDouble())), fiyat,
                                     sepet.value(QStringLiteral("INDIRIMORANI1")).toDouble(), kopya.Sirano(),
                                     sirano, sepet.value(QStringLiteral("INDIRIMORANI2")).toDouble(),
                                     sepet.value(QStringLiteral("INDIRIMORANI3")).toDouble(),
                                     sepet.value(QStringLiteral("INDIRIMORANI4")).toDouble());
    }
    if (sonuc == 1) SepetGetir();
}

void BasketLines::SepetGetir() {
    std::unique_ptr<kit::Dataset> paket;
    {
        ScopedCall call(m_context.connection(), 1);
        if (!call) return;
        paket = call->SepetVer2(m_context.sbilgi().CARINO());
    }
    Yukle(std::move(paket), m_surum);
}

bool BasketLines::Yukle(std::unique_ptr<kit::Dataset> paket, int surumBaslangic) {
    if (surumBaslangic != m_surum) return false;
    ++m_surum;
    VeriYukle(sepet, std::move(paket));
    return true;
}
