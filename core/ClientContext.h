#pragma once

#include "core/CallTarget.h"
#include "kit/net/Connection.h"
#include "server/TSonucBilgisi.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class BasketLines;
class RemoteCalls;
class SearchBar;
class QWidget;

// What a screen may use of the running client, instead of the main window itself: new
// connections to the application server, the login record, the basket, the search bar
// and the frame's tab switching. The frame makes one after the login; every screen shares
// it (it lives as long as the last screen that holds it).
class ClientContext : public QObject, public CallTarget {
    Q_OBJECT
public:
    // bagc gives the server's address and time-outs; sbilgi is copied. window owns the
    // modal windows the screens open.
    ClientContext(const kit::Connection& bagc, const TSonucBilgisi& sbilgi, QWidget* window);
    ~ClientContext() override;

    // A new, closed connection to the application server; one per call.
    std::unique_ptr<kit::Connection> connection() const override;
    // The login record; the customer selection alone changes it after the login. GUI
    // thread: a call's fetch takes a copy (kopya) when it is asked for, never this.
    const TSonucBilgisi& sbilgi() const { return *m_sbilgi; }
    // A copy of the login record for a remote call that takes one (Kopyala).
    TSonucBilgisi kopya() const;
    void setSbilgi(const TSonucBilgisi& sbilgi);
    // Counts the changes of the login record: a call asked for one customer completes for
    // that customer only (RemoteCalls).
    int customerVersion() const override { return m_customerVersion; }

    BasketLines& sepet() const { return *m_sepet; }
    // The frame's search bar; null until the frame has one (windows tested on their own).
    SearchBar* searchBar() const;
    void setSearchBar(SearchBar* searchBar);
    QWidget* window() const;

    // Brings the tab that holds screen to the front.
    void showScreen(QWidget* screen) { emit screenRequested(screen); }

    // Windows one subsystem opens for another; the frame, which knows every subsystem,
    // provides them. The open order balances of bilgi's customer, fetched on the opener's
    // calls, then modal: from the previous orders' menu, or maximised from the customer
    // selection.
    enum class BakiyeAcilis { Menu, MusteriSecimi };
    std::function<void(RemoteCalls& yol, QWidget* owner, const TSonucBilgisi& bilgi, BakiyeAcilis acilis)>
        bakiyeleriGoster;
    // Where a promotion leads: the campaign or the new-parts tab in front, or the text into
    // the stock search box and searched as the search button does.
    enum class Sayfa { Kampanyali, Yeniler };
    std::function<void(Sayfa sayfa)> sayfaGoster;
    std::function<void(const QString& metin)> stokAra;
    // The stock list's tab to the front (a screen that cannot go on sends the dealer back there).
    std::function<void()> stokListesiniGoster;

signals:
    void screenRequested(QWidget* screen);
    void sbilgiChanged();
    // An order went in: the counts on the tabs (open balances among them) are out of date.
    void sayilarDegisti();

private:
    std::unique_ptr<kit::Connection> m_bagc;       // never opened: the pattern for new connections
    std::shared_ptr<const TSonucBilgisi> m_sbilgi; // replaced whole, never changed in place
    int m_customerVersion = 0;
    QPointer<QWidget> m_window;
    QPointer<SearchBar> m_searchBar;
    std::unique_ptr<BasketLines> m_sepet;
};
