#pragma once

#include "core/BasketLines.h"
#include "core/QuickOrderLines.h"
#include "kit/data/Dataset.h"

#include <QDialog>
#include <memory>

namespace Ui {
class QuickOrderWindow;
}
namespace kit {
class BusyIndicator;
class DataGrid;
} // namespace kit
class ClientContext;
class RemoteCalls;

// "Hızlı Sipariş": codes and quantities pasted or taken from a file, matched by the server
// in one call and shown line by line before anything is sent (the part, its net price,
// stock state, the quantity in whole boxes and the line's state; a choice where several
// parts match), then "Sepete Ekle" puts the lines that can be ordered into the basket and
// reports what was added and what was not. The reorder of a previous order opens it with
// that order's lines.
class QuickOrderWindow : public QDialog {
    Q_OBJECT
public:
    QuickOrderWindow(QWidget* owner, ClientContext& context);
    ~QuickOrderWindow() override;

    kit::Dataset satirlar; // the preview's rows, one per pasted line
    kit::DataGrid* grid() const;
    QuickOrderLines& lines() { return m_lines; }

    void setText(const QString& text);        // the paste area's text
    void Kontrol();                           // "Kontrol Et": parse, match on the window's calls, show
    void DosyadanAl();                        // "Dosyadan Al"
    void SepeteEkle();                        // "Sepete Ekle"
    int eklenen() const { return m_eklenen; } // lines the last "Sepete Ekle" put into the basket

    // "Siparişi Tekrarla": an order's lines (BARKOD, MIKTAR) through the window at today's
    // prices and stock states; the lines the dealer then adds.
    static int SiparisiTekrarla(QWidget* owner, ClientContext& context, const kit::Dataset& siparisSatirlari);

    kit::BusyIndicator* busyIndicator() const;
    bool isLoading() const; // a match or "Sepete Ekle" is under way

signals:
    void kontrolEdildi(); // a match has been shown (or failed)

private:
    void kolonlariKur();
    void doldur();               // the preview from m_lines
    void secimGoster(int satir); // the choice of the focused line
    void secildi(int index);
    void eklendi(const QuickOrderLines::Report& rapor,
                 BasketLines::Yenilenen sepet); // the report, then closed

    std::unique_ptr<Ui::QuickOrderWindow> ui;
    ClientContext& m_context;
    QuickOrderLines m_lines;
    RemoteCalls* m_calls;
    int m_secimSatiri = -1; // the line the choice box shows
    int m_eklenen = 0;
};
