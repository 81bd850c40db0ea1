#pragma once

#include "kit/data/Dataset.h"

#include <QString>
#include <functional>
#include <memory>

namespace kit {
class Connection;
}
class QWidget;
class TSonucBilgisi;
class Tstokayarinti;

// From a product row or a basket line to a line in the server's basket: fills the line
// editor, asks the box quantity, sends the accepted line and reloads the basket dataset
// `sepet`, which lives here for the whole run.
class BasketLines {
public:
    BasketLines(kit::Connection& bagc, TSonucBilgisi& sbilgi, QWidget* owner);

    kit::Dataset sepet;

    // New lines from a row of the stock, new or campaign list; the caller has placed the
    // dataset's cursor on the row.
    void StokSatirAc(kit::Dataset& stok, int stokno);
    void YeniSatirAc(kit::Dataset& yeniler, int stokno);
    void KampanyaliSatirAc(kit::Dataset& kampstok, int stokno);
    // The current `sepet` line, for a change of quantity and price.
    void SepetSatirDuzenle(int sirano);
    // A product row opened from any list: its basket line when it has one, else a new line.
    enum class Kaynak { Stok, Yeniler, Kampanyali };
    void SatirAc(kit::Dataset& kaynak, int stokno, Kaynak tur);

    int KoliAdediVer(int stokno); // 1 when it cannot be asked
    void SepeteEkle(const kit::Dataset& kaynak, double miktar, double fiyat, double ind1, double ind2,
                    double ind3, double ind4);
    void SepetSatirGuncelle(int sirano, double miktar, double fiyat);
    void SepetGetir(); // the server's basket into `sepet`; no totals, no caption
    // The server's basket as a packet, on a clone of the connection: callable from a worker.
    // Null when the server cannot be reached (the standard message has been shown).
    static std::unique_ptr<kit::Dataset> SepetPaketi(const kit::Connection& bagc, int carino);
    kit::Connection& baglanti() const { return bagc; }
    TSonucBilgisi& girisBilgisi() const { return sbilgi; }

    // The hook where a test answers the editor; by default it is shown modally.
    std::function<int(Tstokayarinti&)> editoruGoster;

private:
    enum class Acilis { Stok, Yeni, Kampanyali };
    void YeniSatirAc(kit::Dataset& kaynak, int stokno, Acilis acilis);
    void SatiriDuzenle(int sirano);
    static void guarded(const std::function<void()>& action);
    static double miktarOf(const Tstokayarinti& editor, bool* ok);

    kit::Connection& bagc;
    TSonucBilgisi& sbilgi;
    QWidget* m_owner;
};
