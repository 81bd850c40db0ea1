#pragma once

#include "kit/data/Dataset.h"

#include <QDateTime>
#include <QDialog>
#include <memory>

namespace Ui {
class Tseccari;
}
namespace kit {
class BusyIndicator;
class DataGrid;
} // namespace kit
class ClientContext;
class QMenu;
class RemoteCalls;
class TServerMethods1Client;
class TSonucBilgisi;
class TTusSonuclari;

// "Cari Seçimi": a sales representative picks the customer he acts for. Customers are
// searched or listed by the state of their baskets and orders; the focused one's card is
// shown; the popup opens his open balances and the server's PDF reports. Picking writes
// the customer into the login record the opener handed over.
class Tseccari : public QDialog {
    Q_OBJECT
public:
    // bilgim: the login record, written by CariSec; the window's calls send copies of it.
    Tseccari(QWidget* owner, ClientContext& context, TSonucBilgisi& bilgim);
    ~Tseccari() override;

    kit::Dataset CARILER;
    kit::DataGrid* grid() const;
    QMenu* popup() const; // the grid's

    // What the window opens with, fetched by its opener before it shows: the customers
    // with a basket and the order counters on their buttons.
    struct Sayaclar {
        int sepet = 0;
        std::unique_ptr<TTusSonuclari> tuslar;
    };
    static Sayaclar SayaclariVer(TServerMethods1Client& istemci, const TSonucBilgisi& kopya); // on a worker
    void SepetSayisiYaz(int sayi);
    void TusSonuclari(const TTusSonuclari* sayac);
    // The window for bilgim's representative: its counters fetched on yol (a plain open; a
    // failure is reported and no window shows), then shown modally; bitti hears its
    // result, or -1 when the window could not open.
    static void Ac(RemoteCalls& yol, QWidget* owner, ClientContext& context, TSonucBilgisi& bilgim,
                   std::function<void(int sonuc)> bitti);

    // On the window's calls (a plain open); a newer list takes the place of one still coming.
    void CariListele();       // the search edit's text
    void DurumListele(int n); // 1 basket, 2..7 the order states
    void CariSec();           // the focused customer, when its number is above 0
    void RaporGoster(int raporno, int carino, const QString& saticiadi, const QDateTime& tarih1,
                     const QDateTime& tarih2);

    void sBitBtn2Click(); // every customer
    void C1Click();       // "Cari Özeti Göster"
    void B1Click();       // "Bakiyelerini Göster"
    void CariAlSatTablosuSatcl1Click();
    void CariTopluAlacakVadeleri1Click();
    void Button2Click(); // "Vazgeç": the program ends

    kit::BusyIndicator* busyIndicator() const;
    bool isLoading() const; // a list or a report is under way

signals:
    void listelendi(); // a list has loaded (or failed to)
    void raporBitti(); // a report has been saved and opened (or not)

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void kolonlariKur();
    void listele(std::unique_ptr<kit::Dataset> paket);
    void kartGoster(int satir);
    TSonucBilgisi kopya() const;
    void aramayaDon(); // the search text selected, the edit focused

    std::unique_ptr<Ui::Tseccari> ui;
    ClientContext& m_context;
    TSonucBilgisi& bilgim;
    RemoteCalls* m_calls;
    bool m_yerlesti = false;
};
