/*
 * Turns a product row or a basket line into a line of the server's basket. The public entry points
 * run the private workers inside guarded, so an exception ends in HataRaporu instead of leaving
 * the call. A worker fills a Tstokayarinti editor from the source row and asks the box quantity
 * with KoliAdediVer on a cloned connection. It shows the editor through the editoruGoster hook,
 * and on acceptance sends the line with SepeteEkle or SepetSatirGuncelle over bagc. Those two
 * reload `sepet` through SepetGetir only when the server answers 1.
 */
#include "basket/BasketLines.h"

#include "app/CustomerTypeSwitches.h"
#include "app/utils.h"
#include "catalogue/stokayarintiU.h"
#include "kit/net/Connection.h"
#include "kit/sys/Platform.h"
#include "server/proxim.h"
#include "ui_stokayarintiU.h"

#include <cmath>

// The default hook runs the editor modally and returns its result code, which the workers compare
// with QDialog::Accepted.
BasketLines::BasketLines(kit::Connection& bagc_, TSonucBilgisi& sbilgi_, QWidget* owner)
    : editoruGoster([](Tstokayarinti& editor) { return editor.exec(); })
    , bagc(bagc_)
    , sbilgi(sbilgi_)
    , m_owner(owner) {}

int BasketLines::KoliAdediVer(int stokno) {
    // Runs on its own clone, which is closed before returning, so bagc is not opened or closed
    // here.
    const std::unique_ptr<kit::Connection> kopya = bagc.CloneConnection();
    // When the clone cannot be opened, 1 is returned without a server call.
    if (!BaglantiAc(*kopya, 0)) return 1;
    int sonuc = 1;
    try {
        TServerMethods1Client istemci(*kopya);
        sonuc = istemci.EnVer(stokno);
    } catch (const std::exception&) {
        // A failed call also answers 1, and the clone is still closed below.
        sonuc = 1;
    }
    kopya->close();
    return sonuc;
}

double BasketLines::miktarOf(const Tstokayarinti& editor, bool* ok) {
    // The quantity is read from the field's text. ok turns false for text that is not a number,
    // such as an empty field.
    return editor.form()->adet->text().toDouble(ok);
}

// A remote call that fails in an action the user started ends the action with the
// error's text in the default report, as any uncaught error would.
void BasketLines::guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        HataRaporu(QString::fromUtf8(e.what()));
    }
}

void BasketLines::StokSatirAc(kit::Dataset& stok, int stokno) {
    guarded([&] { YeniSatirAc(stok, stokno, Acilis::Stok); });
}

void BasketLines::YeniSatirAc(kit::Dataset& yeniler, int stokno) {
    guarded([&] { YeniSatirAc(yeniler, stokno, Acilis::Yeni); });
}

void BasketLines::KampanyaliSatirAc(kit::Dataset& kampstok, int stokno) {
    guarded([&] { YeniSatirAc(kampstok, stokno, Acilis::Kampanyali); });
}

void BasketLines::YeniSatirAc(kit::Dataset& kaynak, int stokno, Acilis acilis) {
    Tstokayarinti editor(m_owner, stokno);
    Ui::Tstokayarinti& ui = *editor.form();
    editor.kdvoran = kaynak.value(QStringLiteral("KDV")).toDouble();
    ui.barkod->setText(kaynak.text(QStringLiteral("BARKOD")));
    ui.adi->setText(kaynak.text(QStringLiteral("ADI")));
    ui.marka->setText(kaynak.text(QStringLiteral("MARKA")));
    ui.finishkod->setText(kaynak.text(QStringLiteral("FINISHKOD")));
    ui.model->setText(kaynak.text(QStringLiteral("MODEL")));

    // A missing or null K becomes -1, which is below both cases tested later (k == 0 and k > 0).
    const QVariant kDegeri = kaynak.value(QStringLiteral("K"));
    const bool kVar = kDegeri.isValid() && !kDegeri.isNull();
    const int k = kVar ? kDegeri.toInt() : -1;
    const QString indirimYazi = kaynak.text(QStringLiteral("INDIRIMYAZI"));
    kit::CurrencyEdit* oranlar[] = {ui.edindirim1, ui.edindirim2, ui.edindirim3, ui.edindirim4};
    // Copies IND1..IND4 into the four rate fields and FIYAT into the unit price.
    const auto fiyatVeOranlar = [&] {
        for (int i = 0; i < 4; ++i)
            oranlar[i]->setValue(kaynak.value(QStringLiteral("IND%1").arg(i + 1)).toDouble());
        ui.birimfiyat->setValue(kaynak.value(QStringLiteral("FIYAT")).toDouble());
    };
    // New and campaign rows always take price and rates. Stock rows wait for the k test in the
    // switch below.
    if (acilis != Acilis::Stok) fiyatVeOranlar();
    // The box quantity is a server round made before the editor appears.
    editor.Setkoliadet(KoliAdediVer(stokno));

    // Only for a sales rep are price and rates editable. The GridPanel2 panel is hidden for
    // campaign rows and shown for the others.
    if (CustomerTypeSwitches::isSalesRep(sbilgi.MusteriTipi())) {
        ui.birimfiyat->setReadOnly(false);
        for (kit::CurrencyEdit* oran : oranlar)
            oran->setReadOnly(false);
        ui.GridPanel2->setVisible(acilis != Acilis::Kampanyali);
    }
    switch (acilis) {
    case Acilis::Stok:
        // A row whose campaign flag is negative or empty opens with price and rates at 0.
        if (k >= 0) fiyatVeOranlar();
        // On a stock row, k > 0 labels the price and discount as campaign ones and k == 0 gives
        // the plain discount text. With k = -1 both labels keep their design text.
        if (k > 0) ui.Label2->setText(QStringLiteral("Kampanyalı Fiyat:"));
        if (k == 0) ui.indirimoran->setText(QStringLiteral("İndirim: %") + indirimYazi);
        if (k > 0) ui.indirimoran->setText(QStringLiteral("Kampanyalı ") + indirimYazi);
        break;
    case Acilis::Yeni:
        if (k > 0) ui.Label2->setText(QStringLiteral("Kampanyalı Fiyat:"));
        // Unlike a stock row, a new row with k of 0 or -1 still gets the plain discount text.
        ui.indirimoran->setText(k > 0 ? QStringLiteral("Kampanyalı ") + indirimYazi
                                      : QStringLiteral("İndirim:  % ") + indirimYazi);
        break;
    case Acilis::Kampanyali:
        ui.Label2->setText(QStringLiteral("Kampanyalı Fiyat:"));
        ui.indirimoran->setText(QStringLiteral("Kampanyalı ") + indirimYazi);
        break;
    }
    // A rejected editor sends nothing.
    if (editoruGoster(editor) != QDialog::Accepted) return;
    bool ok = false;
    const double miktar = miktarOf(editor, &ok);
    // An unreadable quantity is reported and nothing is sent.
    if (!ok) return HataRaporu(QStringLiteral("'%1' geçerli bir sayı değil").arg(ui.adet->text()));
    // Price and all four rates come from the editor, so a sales rep's edits reach the server.
    SepeteEkle(kaynak, miktar, ui.birimfiyat->value(), ui.edindirim1->value(), ui.edindirim2->value(),
               ui.edindirim3->value(), ui.edindirim4->value());
}

void BasketLines::SepetSatirDuzenle(int sirano) {
    guarded([&] { SatiriDuzenle(sirano); });
}

void BasketLines::SatiriDuzenle(int sirano) {
    // The line is read at `sepet`'s current cursor, so the caller must have placed it on line
    // sirano, as SatirAc does with locate.
    const int stokno = sepet.value(QStringLiteral("STOKNO")).toInt();
    Tstokayarinti editor(m_owner, stokno);
    Ui::Tstokayarinti& ui = *editor.form();
    ui.barkod->setText(sepet.text(QStringLiteral("BARKOD")));
    ui.adi->setText(sepet.text(QStringLiteral("STOKADI")));
    ui.marka->setText(sepet.text(QStringLiteral("MARKA")));
    ui.finishkod->setText(sepet.text(QStringLiteral("FINISHKOD")));
    ui.model->setText(sepet.text(QStringLiteral("MODEL")));
    editor.kdvoran = sepet.value(QStringLiteral("KDV")).toDouble();
    kit::CurrencyEdit* oranlar[] = {ui.edindirim1, ui.edindirim2, ui.edindirim3, ui.edindirim4};
    // The basket names its rates INDIRIMORANI1..4, while source rows use IND1..IND4.
    for (int i = 0; i < 4; ++i)
        oranlar[i]->setValue(sepet.value(QStringLiteral("INDIRIMORANI%1").arg(i + 1)).toDouble());
    editor.Setkoliadet(KoliAdediVer(stokno));
    if (CustomerTypeSwitches::isSalesRep(sbilgi.MusteriTipi())) {
        ui.birimfiyat->setReadOnly(false);
        for (kit::CurrencyEdit* oran : oranlar)
            oran->setReadOnly(false);
        ui.GridPanel2->setVisible(true);
    }
    ui.birimfiyat->setValue(sepet.value(QStringLiteral("BIRIMFIYAT")).toDouble());
    // The stored quantity is truncated to an int, e.g. 2.7 shows as 2.
    ui.adet->setValue(int(sepet.value(QStringLiteral("MIKTAR")).toDouble()));
    if (editoruGoster(editor) != QDialog::Accepted) return;
    bool ok = false;
    const double miktar = miktarOf(editor, &ok);
    if (!ok) return HataRaporu(QStringLiteral("'%1' geçerli bir sayı değil").arg(ui.adet->text()));
    // Only quantity and price come from the editor; SepetSatirGuncelle takes the four rates from
    // the `sepet` row.
    SepetSatirGuncelle(sirano, miktar, ui.birimfiyat->value());
    SepetGetir(); // whatever the result
}

void BasketLines::SatirAc(kit::Dataset& kaynak, int stokno, Kaynak tur) {
    guarded([&] {
        // If the load fails, `sepet` stays inactive and the row opens as a new line.
        if (!sepet.isActive()) SepetGetir();
        // locate also moves the cursor onto the found line, which SatiriDuzenle then reads.
        if (sepet.isActive() && sepet.locate(QStringLiteral("STOKNO"), stokno))
            return SatiriDuzenle(sepet.value(QStringLiteral("SIRANO")).toInt());
        switch (tur) {
        case Kaynak::Stok:
            return YeniSatirAc(kaynak, stokno, Acilis::Stok);
        case Kaynak::Yeniler:
            return YeniSatirAc(kaynak, stokno, Acilis::Yeni);
        case Kaynak::Kampanyali:
            return YeniSatirAc(kaynak, stokno, Acilis::Kampanyali);
        }
    });
}

void BasketLines::SepeteEkle(const kit::Dataset& kaynak, double miktar, double fiyat, double ind1,
                             double ind2, double ind3, double ind4) {
    // The server call gets the address of a copy, not of sbilgi itself.
    TSonucBilgisi kopya;
    kopya.Kopyala(sbilgi);
    // When the connection cannot be opened, nothing is sent and nothing is reloaded.
    if (!BaglantiAc(bagc, 1)) return;
    TServerMethods1Client istemci(bagc);
    const int sonuc =
        istemci.SepetEkle2(&kopya, sbilgi.CARINO(), kaynak.value(QStringLiteral("STOK_STOKNO")).toInt(),
                           kaynak.text(QStringLiteral("BARKOD")), kaynak.text(QStringLiteral("ADI")), miktar,
                           int(std::lround(kaynak.value(QStringLiteral("KDV")).toDouble())), fiyat, ind1,
                           sbilgi.Sirano(), kaynak.value(QStringLiteral("K")).toInt(), ind2, ind3, ind4);
    // Any answer other than 1 leaves `sepet` as it was, but bagc is still closed.
    if (sonuc == 1) SepetGetir();
    bagc.close();
}

void BasketLines::SepetSatirGuncelle(int sirano, double miktar, double fiyat) {
    TSonucBilgisi kopya;
    kopya.Kopyala(sbilgi);
    if (!BaglantiAc(bagc, 1)) return;
    TServerMethods1Client istemci(bagc);
    const int sonuc =
        istemci.SepetGuncelle2(&kopya, sbilgi.CARINO(), 0, sepet.text(QStringLiteral("BARKOD")),
                               sepet.text(QStringLiteral("STOKADI")), miktar,
                               int(std::lround(sepet.value(QStringLiteral("KDV")).toDouble())), fiyat,
                               sepet.value(QStringLiteral("INDIRIMORANI1")).toDouble(), sbilgi.Sirano(),
                               sirano, sepet.value(QStringLiteral("INDIRIMORANI2")).toDouble(),
                               sepet.value(QStringLiteral("INDIRIMORANI3")).toDouble(),
                               sepet.value(QStringLiteral("INDIRIMORANI4")).toDouble());
    if (sonuc == 1) SepetGetir();
    bagc.close();
}

void BasketLines::SepetGetir() {
    auto paket = SepetPaketi(bagc, sbilgi.CARINO());
    // A null packet (server unreachable) leaves `sepet` holding what it had.
    if (paket) VeriYukle(sepet, std::move(paket));
}

std::unique_ptr<kit::Dataset> BasketLines::SepetPaketi(const kit::Connection& bagc, int carino) {
    // The clone is opened and closed here, so the caller's bagc keeps its state.
    const std::unique_ptr<kit::Connection> kopya = bagc.CloneConnection();
    if (!BaglantiAc(*kopya, 1)) return nullptr;
    TServerMethods1Client istemci(*kopya);
    auto paket = istemci.SepetVer2(carino);
    kopya->close();
    return paket;
}
