#pragma once

#include "kit/data/Dataset.h"
#include "kit/ui/GridColumn.h"

#include <QObject>
#include <memory>

namespace Ui {
class TForm1;
}
namespace kit {
class Connection;
class DataGrid;
} // namespace kit
class BasketLines;
class QMainWindow;
class QMenu;
class TSonucBilgisi;

// The "Stok Listesi" tab: the search bar's search, the result `stok` in its grid, the
// column layouts by the window's width, and a row handed to the basket.
class StockTab : public QObject {
    Q_OBJECT
public:
    StockTab(QMainWindow& window, Ui::TForm1& ui, kit::Connection& bagc, TSonucBilgisi& sbilgi,
             BasketLines& sepet);
    ~StockTab() override;

    kit::Dataset stok;
    kit::DataGrid* grid() const { return m_grid; }
    QMenu* popstok() const { return m_popstok; }

    void SpeedButton2Click(); // "Ara"
    void SpeedButton1Click(); // "Temizle"
    void StokKolonAyarla();
    void SatirAc();                      // the focused row into the basket ("Sepete Ekle", double-click)
    static QChar HarfCevir(QChar typed); // the Turkish letters typed into the search
    // The central stock state's icons by value (0 to 5), also the basket's "Durum".
    static QList<kit::GridColumn::IconValue> DurumSimgeleri();
    // The "Fiyat Bilgisi" text of a row: list, campaign (when there is one), net and
    // VAT-inclusive price, one per line.
    static QString FiyatBilgisi(const kit::Dataset& stok, int row);

signals:
    void aramaBitti(bool basarisiz); // the search's completion step has run

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AramaBaslat();
    void kolonlariKur();
    void baslik(const QString& text);

    QMainWindow& m_window;
    Ui::TForm1& ui;
    kit::Connection& bagc;
    TSonucBilgisi& sbilgi;
    BasketLines& m_sepet;
    kit::DataGrid* m_grid;
    QMenu* m_popstok;
};
