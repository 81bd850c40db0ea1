#pragma once

#include "kit/net/Connection.h"
#include "server/TSonucBilgisi.h"

#include <QMainWindow>
#include <memory>

namespace Ui {
class TForm1;
}
class QMenu;
class BasketLines;
class BasketTab;
class StockTab;

// The main window: header, search bar, the business tabs, the status legend and the news
// line. Owns the shared connection and the login record for the whole run.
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

    Ui::TForm1* form() const { return ui.get(); }
    BasketLines& sepetSatirlari() const { return *m_sepet; } // the basket dataset `sepet` and its lines
    StockTab* stokSekmesi() const { return m_stokSekmesi; }
    BasketTab* sepetSekmesi() const { return m_sepetSekmesi; }
    QMenu* Genelmenu() const { return m_genelmenu; }
    void G1Click();
    void httpwwwdorvexcom1Click();

signals:
    void baslangicBitti(); // the start-up background task and its completion have run

protected:
    void closeEvent(QCloseEvent* event) override; // FormCloseQuery

private:
    void KontrolleriKur();
    bool GirisYap();
    void MusteriTipiAyarla();
    void AnaBilgiAl();

    std::unique_ptr<Ui::TForm1> ui;
    QMenu* m_genelmenu;
    std::unique_ptr<BasketLines> m_sepet;
    StockTab* m_stokSekmesi = nullptr;
    BasketTab* m_sepetSekmesi = nullptr;
};
