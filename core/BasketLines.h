#pragma once

#include "kit/data/Dataset.h"

#include <QString>

class ClientContext;

// The basket service: the dataset `sepet` with the server's basket for the whole run, and
// the way from a product row or a basket line to a line in that basket (the line editor,
// the box quantity, the line sent and the basket reloaded). Errors of the remote calls
// are raised to the user action that started them.
class BasketLines {
public:
    explicit BasketLines(ClientContext& context);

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
    void SepetGetir(); // the server's basket into `sepet` now; no totals, no caption

    // A packet fetched for `sepet` elsewhere (the basket tab's background load) goes in
    // only when no newer basket arrived since the load began (surum() then is unchanged):
    // an older reply must never overwrite a newer basket. True when it went in.
    bool Yukle(std::unique_ptr<kit::Dataset> paket, int surumBaslangic);
    int surum() const { return m_surum; } // counts the loads that went into `sepet`

private:
    void YeniSatirAc(kit::Dataset& kaynak, int stokno, Kaynak acilis);

    ClientContext& m_context;
    int m_surum = 0;
};
