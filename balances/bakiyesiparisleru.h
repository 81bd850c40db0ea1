#pragma once

#include "core/ClientContext.h"
#include "core/DetailWindow.h"
#include "server/TSiparisDipAyrinti.h"
#include "server/TSonucBilgisi.h"

#include <QTimer>

class OrderFooterPanel;
class QMenu;
class TServerMethods1Client;

// "Bakiye Siparişler": the customer's order lines not yet delivered in full, their totals,
// the order details of the focused line, and the balance's deletion, quantity and price.
class Tbakiyesiparisler : public DetailWindow {
    Q_OBJECT
public:
    // Where the window is opened from: the "Bakiyeler" tab (inside the tab), the previous
    // orders' menu, the customer selection. The columns shown depend on it.
    enum class Acilis { Sekme, Menu, MusteriSecimi };

    Tbakiyesiparisler(QWidget* owner, ClientContext& context, const TSonucBilgisi& bilgi, Acilis acilis);
    ~Tbakiyesiparisler() override;

    TSonucBilgisi bilgi;      // the login record the window works with (its CARINO)
    TSiparisDipAyrinti asagi; // the focused line's order details
    QMenu* popup() const;     // the grid's

    // On a call's worker: the customer's open balances (a plain open: no retries).
    static std::unique_ptr<kit::Dataset> BakiyeVer(TServerMethods1Client& istemci, int carino);
    void BakiyeYukle(std::unique_ptr<kit::Dataset> bakiyeler); // into the grid, then the totals
    void BakiyeAlalim();              // the balances loaded again on the window's own calls, then the totals
    void BakiyeToplamlari();          // the totals, then the order details
    void Goster();                    // sized for the modal use from the main window
    void SiparisDipAl(int siparisNo); // on the window's calls; a newer focus takes its place
    void B1Click();                   // "Bakiyeyi Sil"
    void B2Click();                   // "Bakiye Değiştir"
    void F1Click();                   // "Fiyat Değiştir"
    void KolonAyarla();

    // The columns this opener shows (and offers) beyond the window definition, and those it
    // hides, for a customer type; whether "Fiyat Değiştir" is offered.
    struct Anahtar {
        QString alan;
        bool gorunur;
        bool sunulan;
        bool operator==(const Anahtar&) const = default;
    };
    static QList<Anahtar> kolonAnahtarlari(int musteriTipi, Acilis acilis);
    static bool fiyatDegistirir(int musteriTipi) { return musteriTipi == 2; }

    // The modal openers: from the previous orders' menu, and maximised from the customer
    // selection. The balances are fetched on the opener's calls before the window shows.
    static void Ac(RemoteCalls& yol, QWidget* owner, ClientContext& context, const TSonucBilgisi& bilgi,
                   ClientContext::BakiyeAcilis acilis);
    bool isLoading() const;

signals:
    void yuklendi(); // a reload has run

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void kolonlariKur(Acilis acilis);
    void DipBilgiGoster();
    // A change of the focused balance (its call given) and the balances again, on the
    // window's calls. Once the balances are back the server's answer decides the message:
    // oldu when it answered 1, olmadi otherwise (a refused change is not reported as done);
    // none when no texts are given.
    void degistir(std::function<int(TServerMethods1Client&, const TSonucBilgisi&)> degisiklik,
                  const QString& oldu = {}, const QString& olmadi = {});

    ClientContext& m_context;
    OrderFooterPanel* m_alt;
    QTimer m_dipBekle; // the order details wait for the cursor to rest
};
