/*
 * Moves a product row or a basket line into the server's basket. A worker call fetches the part's
 * box quantity, and the basket too when it is not loaded yet. On the GUI thread the modal line
 * editor opens, filled from values captured when the action began. A second worker call sends
 * SepetEkle2 or SepetGuncelle2 and reloads the basket in the same call. Each fetched basket
 * carries a sequence number, and Yukle drops any reply older than the one already shown. Listeners
 * registered with izle hear of every load and of every eskidi().
 */
#include "core/BasketLines.h"

#include "core/CustomerTypeSwitches.h"
#include "core/RemoteCalls.h"
#include "core/stokayarintiU.h"
#include "core/utils.h"
#include "kit/net/NetError.h"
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

// Atomic because SepetVer runs on worker threads. The first fetch gets 1, so m_sira's starting 0
// accepts it.
std::atomic<quint64> BasketLines::s_sira{0};

BasketLines::BasketLines(std::function<const TSonucBilgisi&()> kayit, std::function<QWidget*()> pencere)
    : m_kayit(std::move(kayit))
    , m_pencere(std::move(pencere)) {}

BasketLines::Urun BasketLines::Urun::of(const kit::Dataset& kaynak, int stokno) {
    Urun u;
    u.stokno = stokno;
    u.barkod = kaynak.text(QStringLiteral("BARKOD"));
    u.adi = kaynak.text(QStringLiteral("ADI"));
    u.marka = kaynak.text(QStringLiteral("MARKA"));
    u.finishkod = kaynak.text(QStringLiteral("FINISHKOD"));
    u.model = kaynak.text(QStringLiteral("MODEL"));
    u.indirimYazi = kaynak.text(QStringLiteral("INDIRIMYAZI"));
    u.kdv = kaynak.value(QStringLiteral("KDV")).toDouble();
    u.fiyat = kaynak.value(QStringLiteral("FIYAT")).toDouble();
    // IND1..IND4 go into oranlar[0..3] in order.
    for (int i = 0; i < 4; ++i)
        u.oranlar[i] = kaynak.value(QStringLiteral("IND%1").arg(i + 1)).toDouble();
    // Kept as a QVariant so that a row with no flag (null) can be told apart from a flag of 0.
    u.k = kaynak.value(QStringLiteral("K"));
    return u;
}

BasketLines::Satir BasketLines::Satir::of(const kit::Dataset& sepet) {
    Satir s;
    s.sirano = sepet.value(QStringLiteral("SIRANO")).toInt();
    s.stokno = sepet.value(QStringLiteral("STOKNO")).toInt();
    s.barkod = sepet.text(QStringLiteral("BARKOD"));
    s.stokadi = sepet.text(QStringLiteral("STOKADI"));
    s.marka = sepet.text(QStringLiteral("MARKA"));
    s.finishkod = sepet.text(QStringLiteral("FINISHKOD"));
    s.model = sepet.text(QStringLiteral("MODEL"));
    s.kdv = sepet.value(QStringLiteral("KDV")).toDouble();
    s.birimfiyat = sepet.value(QStringLiteral("BIRIMFIYAT")).toDouble();
    s.miktar = sepet.value(QStringLiteral("MIKTAR")).toDouble();
    for (int i = 0; i < 4; ++i)
        s.oranlar[i] = sepet.value(QStringLiteral("INDIRIMORANI%1").arg(i + 1)).toDouble();
    return s;
}

int BasketLines::KoliAdediVer(TServerMethods1Client& istemci, int stokno) {
    try {
        return istemci.EnVer(stokno);
    } catch (const kit::NetError& e) {
        // A line that broke or a server that stopped answering is no box quantity: the
        // call fails, and no editor opens for a line that could not be sent either.
        if (e.lineIsGone()) throw;
        // Any other network failure falls back to one piece per box.
        return 1;
    } catch (const std::exception&) {
        return 1;
    }
}

BasketLines::Paket BasketLines::SepetVer(TServerMethods1Client& istemci, int carino) {
    Paket paket;
    // Numbered before it is asked for: a basket asked for later is the newer one.
    paket.sira = ++s_sira;
    paket.satirlar = istemci.SepetVer2(carino);
    return paket;
}

bool BasketLines::Yukle(Paket paket) {
    // An equal number is accepted; only a strictly older fetch is refused.
    if (paket.sira < m_sira) return false;
    m_sira = paket.sira;
    VeriYukle(sepet, std::move(paket.satirlar));
    // A basket that went in clears the stale flag, whatever set it.
    m_eskiOlabilir = false;
    bildir();
    return true;
}

void BasketLines::eskidi() {
    m_eskiOlabilir = true;
    bildir();
}

void BasketLines::izle(QObject* sahibi, std::function<void()> degisti) {
    m_izleyenler.push_back({sahibi, std::move(degisti)});
}

void BasketLines::bildir() {
    // Listeners whose owning QObject was destroyed are dropped first, since their QPointer reads
    // null.
    std::erase_if(m_izleyenler, [](const Izleyen& i) { return !i.sahibi; });
    const auto izleyenler = m_izleyenler; // a listener may add another
    for (const Izleyen& i : izleyenler)
        if (i.sahibi) i.degisti();
}

void BasketLines::reddedildi(const QString& mesaj) {
    MesajGoster(mesaj, kit::MsgDlgType::Warning, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
}

BasketLines::Yenilenen BasketLines::SepetYenile(TServerMethods1Client& istemci, int carino) {
    Yenilenen y;
    // Any exception becomes text instead of failing the whole call. This call already made a
    // change, and the change stands.
    try {
        y.paket = SepetVer(istemci, carino);
    } catch (const std::exception& e) {
        y.hata = QString::fromUtf8(e.what());
    }
    return y;
}

bool BasketLines::Yukle(Yenilenen yenilenen) {
    if (!yenilenen.hata.isEmpty()) {
        // The change went through; the rows shown are the ones from before it.
        eskidi();
        HataRaporu(yenilenen.hata);
        return false;
    }
    return Yukle(std::move(yenilenen.paket));
}

void BasketLines::StokSatirAc(RemoteCalls& yol, const kit::Dataset& stok, int stokno) {
    // A box quantity of 0 makes YeniSatirAc fetch it first. These three open a new line without
    // looking for one already in the basket.
    YeniSatirAc(yol, Urun::of(stok, stokno), Kaynak::Stok, 0);
}

void BasketLines::YeniSatirAc(RemoteCalls& yol, const kit::Dataset& yeniler, int stokno) {
    YeniSatirAc(yol, Urun::of(yeniler, stokno), Kaynak::Yeniler, 0);
}

void BasketLines::KampanyaliSatirAc(RemoteCalls& yol, const kit::Dataset& kampstok, int stokno) {
    YeniSatirAc(yol, Urun::of(kampstok, stokno), Kaynak::Kampanyali, 0);
}

void BasketLines::SatirAc(RemoteCalls& yol, const kit::Dataset& kaynak, int stokno, Kaynak tur) {
    // Unlike the three above, this goes through urunAc, which edits the part's existing basket
    // line when there is one.
    urunAc(yol, Urun::of(kaynak, stokno), tur);
}

// The basket when it is not loaded yet and the box quantity in one call; then the part's
// basket line is changed, or a new line made.
void BasketLines::urunAc(RemoteCalls& yol, const Urun& urun, Kaynak tur) {
    struct Acilis {
        Paket sepet;
        int koli = 1;
    };
    // Read on the GUI thread and captured by value, so the worker never touches the login record
    // or the dataset.
    const int carino = m_kayit().CARINO();
    const bool sepetVar = sepet.isActive();
    yol.run<Acilis>(
        [carino, sepetVar, stokno = urun.stokno](TServerMethods1Client& c) {
            Acilis a;
            if (!sepetVar) a.sepet = SepetVer(c, carino);
            // If this rethrows, the whole call fails, and the completion below returns without
            // opening anything.
            a.koli = KoliAdediVer(c, stokno);
            return a;
        },
        [this, &yol, urun, tur](Acilis a, const CallOutcome& sonuc) {
            if (sonuc.failed()) return;
            // satirlar is null when the basket was already loaded, and Yukle may still refuse an
            // older fetch.
            if (a.sepet.satirlar) Yukle(std::move(a.sepet));
            // locate moves sepet's cursor onto the part's line, and Satir::of then reads that
            // record.
            if (sepet.isActive() && sepet.locate(QStringLiteral("STOKNO"), urun.stokno))
                return SatirDuzenle(yol, Satir::of(sepet), a.koli);
            YeniSatirAc(yol, urun, tur, a.koli);
        });
}

void BasketLines::YeniSatirAc(RemoteCalls& yol, const Urun& urun, Kaynak acilis, int koli) {
    // Anything at or below 0 means no box quantity is known yet.
    if (koli <= 0) {
        // Opened directly from a list: the box quantity first.
        yol.run<int>([stokno = urun.stokno](TServerMethods1Client& c) { return KoliAdediVer(c, stokno); },
                     [this, &yol, urun, acilis](int k, const CallOutcome& sonuc) {
                         // The fetched quantity re-enters this method, now past this branch.
                         if (!sonuc.failed()) YeniSatirAc(yol, urun, acilis, k);
                     });
        return;
    }
    Tstokayarinti editor(m_pencere(), urun.stokno);
    editor.kdvoran = urun.kdv;
    editor.UrunBilgisi(urun.barkod, urun.adi, urun.marka, urun.finishkod, urun.model);

    // With no flag k is -1, which none of the k >= 0, k == 0 or k > 0 branches below match.
    const bool kVar = urun.k.isValid() && !urun.k.isNull();
    const int k = kVar ? urun.k.toInt() : -1;
    const auto fiyatVeOranlar = [&] { editor.FiyatBilgisi(urun.fiyat, urun.oranlar); };
    // The new-parts and campaign lists always get price and rates. A stock row gets them only
    // through the switch below.
    if (acilis != Kaynak::Stok) fiyatVeOranlar();
    editor.Setkoliadet(koli);

    if (CustomerTypeSwitches::isSalesRep(m_kayit().MusteriTipi()))
        editor.SaticiHaklari(acilis != Kaynak::Kampanyali);
    const QString kampanyaliFiyat = QStringLiteral("Kampanyalı Fiyat:");
    switch (acilis) {
    case Kaynak::Stok:
        // A row whose campaign flag is negative or empty opens with price and rates at 0.
        if (k >= 0) fiyatVeOranlar();
        // Example: a stock row with K = 2 gets the campaign price label and "Kampanyalı " text.
        // With K = 0 it gets the plain "İndirim: %" text. With K null it gets neither, and its
        // price stays 0.
        if (k > 0) editor.setFiyatEtiketi(kampanyaliFiyat);
        if (k == 0) editor.setIndirimYazisi(QStringLiteral("İndirim: %") + urun.indirimYazi);
        if (k > 0) editor.setIndirimYazisi(QStringLiteral("Kampanyalı ") + urun.indirimYazi);
        break;
    case Kaynak::Yeniler:
        if (k > 0) editor.setFiyatEtiketi(kampanyaliFiyat);
        editor.setIndirimYazisi(k > 0 ? QStringLiteral("Kampanyalı ") + urun.indirimYazi
                                      : QStringLiteral("İndirim:  % ") + urun.indirimYazi);
        break;
    case Kaynak::Kampanyali:
        editor.setFiyatEtiketi(kampanyaliFiyat);
        editor.setIndirimYazisi(QStringLiteral("Kampanyalı ") + urun.indirimYazi);
        break;
    }
    // Cancelling sends nothing.
    if (editor.exec() != QDialog::Accepted) return;
    // The editor's rates are sent here. An edited line instead resends its stored rates.
    SepeteEkle(yol, urun, miktarOf(editor), editor.birimFiyat(), editor.indirimler());
}

void BasketLines::SepetSatirDuzenle(RemoteCalls& yol, int sirano) {
    // Reads sepet's current record. The sirano passed in then replaces the one read from it.
    Satir satir = Satir::of(sepet);
    satir.sirano = sirano;
    yol.run<int>([stokno = satir.stokno](TServerMethods1Client& c) { return KoliAdediVer(c, stokno); },
                 [this, &yol, satir](int koli, const CallOutcome& sonuc) {
                     if (!sonuc.failed()) SatirDuzenle(yol, satir, koli);
                 });
}

// The editor shows the line as it was taken; what it sends is that line's, whatever the
// basket holds by the time the editor closes.
void BasketLines::SatirDuzenle(RemoteCalls& yol, const Satir& satir, int koli) {
    Tstokayarinti editor(m_pencere(), satir.stokno);
    editor.UrunBilgisi(satir.barkod, satir.stokadi, satir.marka, satir.finishkod, satir.model);
    editor.kdvoran = satir.kdv;
    editor.FiyatBilgisi(satir.birimfiyat, satir.oranlar);
    editor.Setkoliadet(koli);
    if (CustomerTypeSwitches::isSalesRep(m_kayit().MusteriTipi())) editor.SaticiHaklari(true);
    // The stored quantity is truncated for the editor, so 2.7 shows as 2.
    editor.setAdet(int(satir.miktar));
    if (editor.exec() != QDialog::Accepted) return;
    SepetSatirGuncelle(yol, satir, miktarOf(editor), editor.birimFiyat());
}

void BasketLines::SepeteEkle(RemoteCalls& yol, const Urun& urun, double miktar, double fiyat,
                             const std::array<double, 4>& oranlar) {
    // The login record is copied on the GUI thread before the call, so the worker sends the
    // customer as it was when the line was accepted.
    TSonucBilgisi kopya;
    kopya.Kopyala(m_kayit());
    struct Eklenen {
        int cevap = 0;
        Yenilenen sepet;
    };
    yol.run<Eklenen>(
        [kopya, urun, miktar, fiyat, oranlar](TServerMethods1Client& c) {
            Eklenen e;
            // The VAT rate is rounded to the nearest integer, so 17.5 is sent as 18. A null
            // campaign flag goes as 0 through toInt().
            e.cevap = c.SepetEkle2(&kopya, kopya.CARINO(), urun.stokno, urun.barkod, urun.adi, miktar,
                                   int(std::lround(urun.kdv)), fiyat, oranlar[0], kopya.Sirano(),
                                   urun.k.toInt(), oranlar[1], oranlar[2], oranlar[3]);
            // Another answer than 1: nothing went in, and nothing is reloaded.
            if (e.cevap == 1) e.sepet = SepetYenile(c, kopya.CARINO());
            return e;
        },
        [this](Eklenen e, const CallOutcome& sonuc) {
            if (sonuc.failed()) return;
            if (e.cevap != 1) {
                // A refused insert leaves the basket as shown and only warns.
                reddedildi(QStringLiteral("Satır sepete eklenemedi: sunucu kabul etmedi."));
                return;
            }
            Yukle(std::move(e.sepet));
        });
}

// The rates sent are the line's stored ones; the basket is reloaded whatever the answer, and
// a change the server did not make (the line is gone: changed or ordered elsewhere, or
// another customer's basket now) is said, not left to vanish.
void BasketLines::SepetSatirGuncelle(RemoteCalls& yol, const Satir& satir, double miktar, double fiyat) {
    TSonucBilgisi kopya;
    kopya.Kopyala(m_kayit());
    struct Degisen {
        int cevap = 0;
        Yenilenen sepet;
    };
    yol.run<Degisen>(
        [kopya, satir, miktar, fiyat](TServerMethods1Client& c) {
            Degisen d;
            // The line is identified by satir.sirano; the stock number argument is sent as 0.
            d.cevap = c.SepetGuncelle2(&kopya, kopya.CARINO(), 0, satir.barkod, satir.stokadi, miktar,
                                       int(std::lround(satir.kdv)), fiyat, satir.oranlar[0], kopya.Sirano(),
                                       satir.sirano, satir.oranlar[1], satir.oranlar[2], satir.oranlar[3]);
            // The reload runs whatever the answer, so a refused change still leaves the current
            // basket on screen.
            d.sepet = SepetYenile(c, kopya.CARINO());
            return d;
        },
        [this](Degisen d, const CallOutcome& sonuc) {
            if (sonuc.failed()) return;
            // The basket is loaded before the warning, so the refreshed rows are already in sepet
            // when it shows.
            Yukle(std::move(d.sepet));
            if (d.cevap != 1)
                reddedildi(
                    QStringLiteral("Satır değiştirilemedi: bu satır sepette artık yok. Sepet yenilendi."));
        });
}

void BasketLines::SepetGetir(RemoteCalls& yol, std::function<void(bool)> bitti) {
    // The customer is the one selected when the fetch is asked for.
    const int carino = m_kayit().CARINO();
    yol.run<Paket>([carino](TServerMethods1Client& c) { return SepetVer(c, carino); },
                   [this, bitti = std::move(bitti)](Paket paket, const CallOutcome& sonuc) {
                       // A failed call skips Yukle. Both a failed call and a refused older fetch
                       // report false to bitti.
                       const bool yuklendi = !sonuc.failed() && Yukle(std::move(paket));
                       if (bitti) bitti(yuklendi);
                   });
}
