#pragma once

#include "kit/net/Connection.h"
#include "server/TSonucBilgisi.h"

#include <QMainWindow>
#include <memory>

namespace Ui {
class TForm1;
}
class ClientContext;
class PromotionLoaders;
class QMenu;
class RemoteCalls;
class Screen;

// The main window: header, search bar, the business tabs with their screens, the status
// legend and the news line. Owns the login connection and the login record; the screens
// share a ClientContext made from them after the login.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The start-up: login (modal), the customer-type switches, then the background loads.
    // False when the program is to end (the process has been asked to exit).
    bool FormCreate();

    TSonucBilgisi sbilgi;
    int _acilisadet = 0;
    kit::Connection bagc;

    QMenu* Genelmenu() const { return m_genelmenu; }
    void G1Click();
    void httpwwwdorvexcom1Click();
    void AcilisReklamGoster(); // the opening advertisements, when the start-up counted any
    void M1Click();            // "Mail Gönder"
    void N4Click();            // "Şifre Değiştirme İsteği"
    void musteritusClick();    // "Başka Cari Seç"
    void CariDegistir();
    void CariDegisti(); // the frame follows the login record's new customer
    // Esc: the tab in front and the frame stop waiting for what they asked of the server.
    void beklemeyiBirak();
    RemoteCalls& calls() const { return *m_calls; } // the frame's own (start-up, windows it opens)

signals:
    void baslangicBitti(); // the start-up background task and its completion have run

protected:
    void closeEvent(QCloseEvent* event) override; // FormCloseQuery
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KontrolleriKur();
    bool GirisYap();
    void MusteriTipiAyarla();
    void AnaBilgiAl();
    void BaslikYaz(); // the header's user, customer and representative
    void BaslikSigdir();
    void DurumSigdir(); // the status legend in the window's width
    void BaslikYuksekligi();
    // A screen into its tab page: its caption on the tab, its busy indicator in the search bar.
    void placeScreen(QWidget* page, Screen* screen);
    void showScreen(QWidget* screen);

    std::unique_ptr<Ui::TForm1> ui;
    QMenu* m_genelmenu;
    int m_bannerWidth = 0; // the header banner's widest, as designed
    bool m_alcakBaslik = false;
    std::shared_ptr<ClientContext> m_context;
    RemoteCalls* m_calls = nullptr;
    std::unique_ptr<PromotionLoaders> m_yukleyiciler;
};
