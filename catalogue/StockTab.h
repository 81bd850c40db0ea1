#pragma once

#include "core/Screen.h"
#include "kit/data/Dataset.h"

class QMenu;

// The "Stok Listesi" tab: the search bar's search, the result `stok` in its grid, the
// column layouts by the window's width, and a row handed to the basket.
class StockTab : public Screen {
    Q_OBJECT
public:
    explicit StockTab(std::shared_ptr<ClientContext> context, QWidget* parent = nullptr);
    ~StockTab() override;

    kit::Dataset stok;
    kit::DataGrid* grid() const { return m_grid; }
    QMenu* popstok() const; // the grid's popup

    void SpeedButton2Click(); // "Ara", Enter in the search edit
    void SpeedButton1Click(); // "Temizle"
    // Another customer is acted for: the list of the previous one goes ("0=Stok Listesi").
    void CariDegisti();
    void StokKolonAyarla();
    void SatirAc();                      // the focused row into the basket ("Sepete Ekle", double-click)
    void S3Click();                      // "Siparişleri Göster": the focused part's order lines
    void StokHareketGoster();            // "Stok Hareketleri": the focused part's movements
    static QChar HarfCevir(QChar typed); // the Turkish letters typed into the search
    // The "Fiyat Bilgisi" text of a row: list, campaign (when there is one), net and
    // VAT-inclusive price, one per line.
    static QString FiyatBilgisi(const kit::Dataset& stok, int row);

signals:
    void aramaBitti(bool basarisiz); // the search's completion step has run

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void afterLoad(bool failed) override;

private:
    int odaktakiStokNo() const; // the focused row's part, 0 when there is none
    void AramaBaslat();
    void kolonlariKur();

    kit::DataGrid* m_grid;
};
