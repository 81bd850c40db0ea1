#include "account/OrdersTab.h"
#include "account/PaymentTab.h"
#include "account/StatementTab.h"
#include "account/ayrinti_tahsilatu.h"
#include "app/Unit1.h"
#include "appserver/db/Database.h"
#include "appserver/db/Statement.h"
#include "balances/BalancesTab.h"
#include "balances/bakiyedegistiru.h"
#include "balances/bakiyesiparisleru.h"
#include "balances/fiyatdegistiru.h"
#include "basket/BasketTab.h"
#include "basket/ONAYSIPU.h"
#include "catalogue/CampaignStockTab.h"
#include "catalogue/NewStockTab.h"
#include "catalogue/StockTab.h"
#include "core/Deployment.h"
#include "core/QuickOrderWindow.h"
#include "core/RemoteCalls.h"
#include "core/utils.h"
#include "kit/ui/BusyIndicator.h"
#include "kit/ui/DataGrid.h"
#include "promotions/AnnouncementsTab.h"
#include "promotions/acilisreklamu.h"
#include "requests/kullanicikayitu.h"
#include "requests/mailformu.h"
#include "salesrep/raporformu.h"
#include "salesrep/seccariu.h"
#include "salesrep/tarihsecu.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/ForwardingProxy.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
using Fixture = DemoServerFixture;

// A reply the client waits for no longer than this: a server that never answers ends a call
// within the test's patience.
constexpr int kCallTimeoutMs = 1500;

// Who logs in; a representative picks a customer in his selection (customer's number, or
// the first one listed).
struct Account {
    const char* name;
    const char* password;
    int customer = 0;
};
const Account kBayi{"BAYI", "KELVAR1"};
const Account kSatici{"SATICI1", "KELVAR101"};
const Account kMudur{"MUDUR", "KELVAR102", 2}; // the manager's own dealer, with open balances

// An action of the client against a server that is gone: what to prepare while it is up (on
// a window just logged in), and the action taken while it is down, which returns the calls it
// started. An action taken in a dialog has the dialog opened by open while the server is up,
// made ready there (a list loaded, a match done) by ready; act then gets it.
struct Case {
    const char* name;
    Account account = kBayi;
    std::function<Screen&(Fixture&)> tab; // where the action starts; it loads again at the end
    std::function<void(Fixture&)> prepare = {};
    const QMetaObject* dialog = nullptr;
    std::function<void(Fixture&)> open = {};
    std::function<void(Fixture&, QWidget* dialog)> ready = {};
    // A dialog the action opens on its way to the server and act answers (a new quantity,
    // a date): not one of the round's messages.
    const QMetaObject* asks = nullptr;
    std::function<RemoteCalls&(Fixture&, QWidget* dialog)> act = {};
    // The window's own message for a server it cannot reach or that does not answer, in
    // place of the standard message or the reason.
    const char* ownMessage = nullptr;
    // The window says nothing of a failed call: nothing beyond the attempts' boxes.
    bool quiet = false;
};

template <class S>
Screen& tabOf(Fixture& d) {
    return d.screen<S>();
}

// The tab of S in front with a click, its load waited for.
template <class S>
void show(Fixture& d) {
    S& s = d.screen<S>();
    QSignalSpy done(&s, &Screen::loadFinished);
    if (d.tabs().currentWidget()->isAncestorOf(&s)) d.clickTab(d.screen<StockTab>());
    d.clickTab(s);
    QVERIFY(done.wait(20000));
    QCOMPARE(done.constFirst().constFirst().toBool(), false);
}

// Typed into the search edit and Enter pressed; true when the search came back.
bool search(Fixture& d, const QString& text) {
    StockTab& stok = d.screen<StockTab>();
    QSignalSpy done(&stok, &StockTab::aramaBitti);
    d.searchEdit().clear();
    typeText(&d.searchEdit(), text);
    QTest::keyClick(&d.searchEdit(), Qt::Key_Return);
    return done.wait(20000) && !done.constFirst().constFirst().toBool() && stok.stok.recordCount() > 0;
}

void searchAndFocus(Fixture& d) {
    QVERIFY(search(d, QStringLiteral("FILTRE")));
    d.screen<StockTab>().grid()->setCurrentDatasetRow(0);
}

// The first statement row whose kind reads kind (and whose description is description,
// when one is given), focused.
void focusStatementRow(Fixture& d, const QString& kind, const QString& description = {}) {
    show<StatementTab>(d);
    StatementTab& tab = d.screen<StatementTab>();
    for (int r = 0; r < tab.EKSTRE.recordCount(); ++r) {
        tab.EKSTRE.setRecNo(r + 1);
        if (tab.EKSTRE.text(QStringLiteral("TURADI")).contains(kind) &&
            (description.isEmpty() || tab.EKSTRE.text(QStringLiteral("ACIKLAMA")) == description)) {
            tab.grid()->setCurrentDatasetRow(r);
            return;
        }
    }
    QFAIL("no such statement row");
}

// The basket shown with every line selected ("Hepsini Seç"): "Gönder" has lines to send.
void selectBasket(Fixture& d) {
    show<BasketTab>(d);
    BasketTab& tab = d.screen<BasketTab>();
    QVERIFY(tab.sepet().recordCount() > 0);
    QTest::mouseClick(&child<QPushButton>(tab, "Button4"), Qt::LeftButton);
    QVERIFY(Fixture::idle(tab.calls()));
}

void focusOrder(Fixture& d) {
    show<OrdersTab>(d);
    d.screen<OrdersTab>().grid()->setCurrentDatasetRow(0);
}

// A balance line focused, and the order details that follow the resting cursor loaded.
void focusBalance(Tbakiyesiparisler& w) {
    w.grid()->setCurrentDatasetRow(0);
    QTest::qWait(300);
    QVERIFY(Fixture::idle(w.calls()));
}

// A part's code and a quantity pasted into the quick order window, as from a spreadsheet.
void pastePart(Fixture& d, QWidget& w) {
    Statement part = d.server().pool().local().prepare("SELECT barkod FROM parts LIMIT 1");
    part.step();
    QGuiApplication::clipboard()->setText(part.text(0) + QStringLiteral("\t2\r\n"));
    auto& edit = child<QPlainTextEdit>(w, "yapistir");
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

// Every customer listed in the selection, the first one focused.
void listCustomers(Fixture&, QWidget* w) {
    auto& secim = static_cast<Tseccari&>(*w);
    QSignalSpy listed(&secim, &Tseccari::listelendi);
    QTest::mouseClick(&child<QToolButton>(secim, "sBitBtn2"), Qt::LeftButton);
    QVERIFY(listed.wait(20000));
    QVERIFY(secim.CARILER.recordCount() > 0);
    secim.grid()->setCurrentDatasetRow(0);
}

RemoteCalls& ownCalls(QWidget* dialog) {
    return *dialog->findChild<RemoteCalls*>(QString(), Qt::FindDirectChildrenOnly);
}

template <class S>
RemoteCalls& clickTab(Fixture& d, QWidget*) {
    d.clickTab(d.screen<S>());
    return d.screen<S>().calls();
}

template <class S>
RemoteCalls& trigger(Fixture& d, const char* action) {
    child<QAction>(d.screen<S>(), action).trigger();
    return d.screen<S>().calls();
}

const QList<Case>& cases() {
    static const QList<Case> all = {
        {.name = "Sepet", .tab = tabOf<BasketTab>, .act = clickTab<BasketTab>},
        {.name = "Yeni Stoklar", .tab = tabOf<NewStockTab>, .act = clickTab<NewStockTab>},
        {.name = "Kampanyalı", .tab = tabOf<CampaignStockTab>, .act = clickTab<CampaignStockTab>},
        {.name = "Önceki Siparişler", .tab = tabOf<OrdersTab>, .act = clickTab<OrdersTab>},
        {.name = "Cari Ekstre", .tab = tabOf<StatementTab>, .act = clickTab<StatementTab>},
        {.name = "Bakiyeler", .tab = tabOf<BalancesTab>, .act = clickTab<BalancesTab>},
        {.name = "Duyurular", .tab = tabOf<AnnouncementsTab>, .act = clickTab<AnnouncementsTab>},
        {.name = "Sanal Pos",
         .tab = tabOf<PaymentTab>,
         // An external browser that is only recorded: the page is not what is tested here.
         .prepare =
             [](Fixture& d) {
                 d.screen<PaymentTab>().setBrowserChoice(
                     {[] { return false; }, [] { return QStringLiteral("/usr/bin/chromium"); }});
             },
         .act = clickTab<PaymentTab>,
         .ownMessage = "Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !"},
        {.name = "stock search",
         .tab = tabOf<StockTab>,
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             typeText(&d.searchEdit(), QStringLiteral("FILTRE"));
             QTest::keyClick(&d.searchEdit(), Qt::Key_Return);
             return d.screen<StockTab>().calls();
         }},
        {.name = "line editor from a stock row (the box quantity)",
         .tab = tabOf<StockTab>,
         // The basket is loaded already: the double-click asks for the box quantity alone.
         .prepare =
             [](Fixture& d) {
                 show<BasketTab>(d);
                 searchAndFocus(d);
             },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             StockTab& stok = d.screen<StockTab>();
             QTableView* view = stok.grid()->view();
             const QPoint at =
                 view->visualRect(view->model()->index(0, stok.grid()->columnIndex(QStringLiteral("ADI"))))
                     .center();
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
             return stok.calls();
         }},
        {.name = "S3 (all orders of the part)",
         .tab = tabOf<StockTab>,
         .prepare = searchAndFocus,
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& { return trigger<StockTab>(d, "S3"); }},
        {.name = "StokHareketleri1 (movements)",
         .tab = tabOf<StockTab>,
         .prepare = searchAndFocus,
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             return trigger<StockTab>(d, "StokHareketleri1");
         }},
        {.name = "Gönder (the confirmation's choices)",
         .tab = tabOf<BasketTab>,
         .prepare = selectBasket,
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             QTest::mouseClick(&child<QPushButton>(d.screen<BasketTab>(), "Button1"), Qt::LeftButton);
             return d.screen<BasketTab>().calls();
         }},
        {.name = "SatrSil1",
         .tab = tabOf<BasketTab>,
         .prepare =
             [](Fixture& d) {
                 show<BasketTab>(d);
                 d.screen<BasketTab>().grid()->setCurrentDatasetRow(0);
             },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             d.platform().answer(kit::ModalResult::Yes);
             return trigger<BasketTab>(d, "SatrSil1");
         }},
        {.name = "HepsiniSil1",
         .tab = tabOf<BasketTab>,
         .prepare = [](Fixture& d) { show<BasketTab>(d); },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             d.platform().answer(kit::ModalResult::Yes);
             return trigger<BasketTab>(d, "HepsiniSil1");
         }},
        {.name = "Hızlı Sipariş: Kontrol",
         .tab = tabOf<BasketTab>,
         .prepare = [](Fixture& d) { show<BasketTab>(d); },
         .dialog = &QuickOrderWindow::staticMetaObject,
         .open =
             [](Fixture& d) {
                 QTest::mouseClick(&child<QPushButton>(d.screen<BasketTab>(), "HizliSiparis"),
                                   Qt::LeftButton);
             },
         .act = [](Fixture& d, QWidget* w) -> RemoteCalls& {
             pastePart(d, *w);
             QTest::mouseClick(&child<QPushButton>(*w, "Kontrol"), Qt::LeftButton);
             return ownCalls(w);
         }},
        {.name = "S1 (order detail)",
         .tab = tabOf<OrdersTab>,
         .prepare = focusOrder,
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& { return trigger<OrdersTab>(d, "S1"); }},
        {.name = "T1 (all orders)",
         .tab = tabOf<OrdersTab>,
         .prepare = [](Fixture& d) { show<OrdersTab>(d); },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& { return trigger<OrdersTab>(d, "T1"); }},
        {.name = "SipariBakiyeleriniz1 (balances)",
         .tab = tabOf<OrdersTab>,
         .prepare = [](Fixture& d) { show<OrdersTab>(d); },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             return trigger<OrdersTab>(d, "SipariBakiyeleriniz1");
         }},
        {.name = "H1 on an invoice",
         .tab = tabOf<StatementTab>,
         .prepare = [](Fixture& d) { focusStatementRow(d, QStringLiteral("Fatura")); },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& { return trigger<StatementTab>(d, "H1"); }},
        {.name = "H1 on a collection",
         .tab = tabOf<StatementTab>,
         .prepare = [](Fixture& d) { focusStatementRow(d, QStringLiteral("Tahsilat")); },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& { return trigger<StatementTab>(d, "H1"); }},
        {.name = "B1 in the balances tab",
         .tab = tabOf<BalancesTab>,
         .prepare =
             [](Fixture& d) {
                 show<BalancesTab>(d);
                 QVERIFY(d.screen<BalancesTab>().pencere());
                 focusBalance(*d.screen<BalancesTab>().pencere());
             },
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             Tbakiyesiparisler& w = *d.screen<BalancesTab>().pencere();
             d.platform().answer(kit::ModalResult::Yes);
             child<QAction>(w, "B1").trigger();
             return w.calls();
         }},
        {.name = "M1: Gönder",
         .tab = tabOf<StockTab>,
         .dialog = &Tmailform::staticMetaObject,
         .open = [](Fixture& d) { child<QAction>(d.window(), "M1").trigger(); },
         .act = [](Fixture&, QWidget* w) -> RemoteCalls& {
             QTest::keyClicks(&child<QLineEdit>(*w, "baslik"), QStringLiteral("Siparis"));
             QTest::keyClicks(&child<QPlainTextEdit>(*w, "konu"), QStringLiteral("Merhaba"));
             QTest::mouseClick(&child<QPushButton>(*w, "Button2"), Qt::LeftButton);
             return ownCalls(w);
         }},
        {.name = "N4 (its prefill)",
         .tab = tabOf<StockTab>,
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             child<QAction>(d.window(), "N4").trigger();
             return d.window().calls();
         }},
        {.name = "musteritus",
         .account = kSatici,
         .tab = tabOf<StockTab>,
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             QTest::mouseClick(&child<QPushButton>(d.window(), "musteritus"), Qt::LeftButton);
             return d.window().calls();
         }},
        {.name = "R1: Göster",
         .account = kSatici,
         .tab = tabOf<StockTab>,
         .dialog = &Traporform::staticMetaObject,
         .open = [](Fixture& d) { child<QAction>(d.window(), "R1").trigger(); },
         .act = [](Fixture&, QWidget* w) -> RemoteCalls& {
             QTest::mouseClick(&child<QPushButton>(*w, "Button1"), Qt::LeftButton);
             return ownCalls(w);
         }},
        {.name = "TONAYSIP: a cargo type's firms",
         .tab = tabOf<BasketTab>,
         .prepare = selectBasket,
         .dialog = &TONAYSIP::staticMetaObject,
         .open =
             [](Fixture& d) {
                 QTest::mouseClick(&child<QPushButton>(d.screen<BasketTab>(), "Button1"), Qt::LeftButton);
             },
         .ready =
             [](Fixture&, QWidget* w) {
                 QVERIFY(!child<QWidget>(*w, "boxkargo").findChildren<QRadioButton*>().isEmpty());
             },
         .act = [](Fixture&, QWidget* w) -> RemoteCalls& {
             QRadioButton* type = child<QWidget>(*w, "boxkargo").findChildren<QRadioButton*>().constFirst();
             QTest::mouseClick(type, Qt::LeftButton, {}, QPoint(5, type->height() / 2));
             return ownCalls(w);
         }},
        {.name = "Hızlı Sipariş: Sepete Ekle",
         .tab = tabOf<BasketTab>,
         .prepare = [](Fixture& d) { show<BasketTab>(d); },
         .dialog = &QuickOrderWindow::staticMetaObject,
         .open =
             [](Fixture& d) {
                 QTest::mouseClick(&child<QPushButton>(d.screen<BasketTab>(), "HizliSiparis"),
                                   Qt::LeftButton);
             },
         // Matched while the server is up; the part goes in whatever its stock.
         .ready =
             [](Fixture& d, QWidget* w) {
                 auto& quick = static_cast<QuickOrderWindow&>(*w);
                 pastePart(d, quick);
                 QSignalSpy matched(&quick, &QuickOrderWindow::kontrolEdildi);
                 QTest::mouseClick(&child<QPushButton>(quick, "Kontrol"), Qt::LeftButton);
                 QVERIFY(matched.wait(20000));
                 QCOMPARE(quick.lines().count(), 1);
                 QTest::mouseClick(&child<QCheckBox>(quick, "stoktaYokEkle"), Qt::LeftButton);
                 QVERIFY(child<QCheckBox>(quick, "stoktaYokEkle").isChecked());
                 QVERIFY(child<QPushButton>(quick, "SepeteEkle").isEnabled());
             },
         .act = [](Fixture&, QWidget* w) -> RemoteCalls& {
             QTest::mouseClick(&child<QPushButton>(*w, "SepeteEkle"), Qt::LeftButton);
             return ownCalls(w);
         }},
        {.name = "SiparisiTekrarla1 (the order's lines)",
         .tab = tabOf<OrdersTab>,
         .prepare = focusOrder,
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             return trigger<OrdersTab>(d, "SiparisiTekrarla1");
         }},
        {.name = "H1 on a card collection: PDF Al",
         .tab = tabOf<StatementTab>,
         .prepare =
             [](Fixture& d) {
                 focusStatementRow(d, QStringLiteral("Tahsilat"), QStringLiteral("Kredi kartı tahsilatı"));
             },
         .dialog = &Tayrinti_tahsilat::staticMetaObject,
         .open = [](Fixture& d) { trigger<StatementTab>(d, "H1"); },
         .ready = [](Fixture&,
                     QWidget* w) { QVERIFY(static_cast<Tayrinti_tahsilat*>(w)->belgeyaz()->isVisible()); },
         .act = [](Fixture&, QWidget* w) -> RemoteCalls& {
             auto& tahsilat = static_cast<Tayrinti_tahsilat&>(*w);
             QTest::mouseClick(tahsilat.belgeyaz(), Qt::LeftButton);
             return tahsilat.calls();
         },
         // A receipt that could not be fetched says nothing.
         .quiet = true},
        {.name = "N4: Gönder",
         .tab = tabOf<StockTab>,
         .dialog = &Tkullanicikayit::staticMetaObject,
         .open = [](Fixture& d) { child<QAction>(d.window(), "N4").trigger(); },
         .act = [](Fixture&, QWidget* w) -> RemoteCalls& {
             for (const char* required : {"firmaadi", "adres1", "ilce", "sehir", "telefon", "yetkili",
                                          "kullaniciadi", "sifre", "mail"}) {
                 auto& edit = child<QLineEdit>(*w, required);
                 if (edit.text().trimmed().isEmpty()) typeText(&edit, QStringLiteral("bayi@ornek.com.tr"));
             }
             QTest::mouseClick(&child<QPushButton>(*w, "Button2"), Qt::LeftButton);
             return ownCalls(w);
         }},
        {.name = "B2 in the balances tab (a new quantity)",
         .tab = tabOf<BalancesTab>,
         .prepare =
             [](Fixture& d) {
                 show<BalancesTab>(d);
                 QVERIFY(d.screen<BalancesTab>().pencere());
                 focusBalance(*d.screen<BalancesTab>().pencere());
             },
         .asks = &Tbakiyedegistir::staticMetaObject,
         .act = [](Fixture& d, QWidget*) -> RemoteCalls& {
             Tbakiyesiparisler& w = *d.screen<BalancesTab>().pencere();
             d.platform().answer(kit::ModalResult::Yes);
             answerNext<Tbakiyedegistir>([](Tbakiyedegistir& q) {
                 auto& adet = child<QSpinBox>(q, "adet");
                 adet.selectAll();
                 QTest::keyClicks(&adet, QStringLiteral("7"));
                 QTest::keyClick(&adet, Qt::Key_Return);
             });
             child<QAction>(w, "B2").trigger();
             return w.calls();
         }},
        {.name = "F1 in the balances of SipariBakiyeleriniz1 (a new price)",
         .account = kMudur,
         .tab = tabOf<OrdersTab>,
         .prepare = [](Fixture& d) { show<OrdersTab>(d); },
         .dialog = &Tbakiyesiparisler::staticMetaObject,
         .open = [](Fixture& d) { trigger<OrdersTab>(d, "SipariBakiyeleriniz1"); },
         .ready =
             [](Fixture&, QWidget* w) {
                 auto& bakiyeler = static_cast<Tbakiyesiparisler&>(*w);
                 QVERIFY(bakiyeler.veri.recordCount() > 0);
                 QVERIFY(child<QAction>(bakiyeler, "F1").isVisible());
                 focusBalance(bakiyeler);
             },
         .asks = &Tfiyatdegistir::staticMetaObject,
         .act = [](Fixture&, QWidget* w) -> RemoteCalls& {
             auto& bakiyeler = static_cast<Tbakiyesiparisler&>(*w);
             answerNext<Tfiyatdegistir>([](Tfiyatdegistir& f) {
                 auto& fiyat = child<QLineEdit>(f, "_fiyat");
                 fiyat.selectAll();
                 QTest::keyClicks(&fiyat, QStringLiteral("80"));
                 QTest::mouseClick(&child<QPushButton>(f, "Button1"), Qt::LeftButton);
             });
             child<QAction>(bakiyeler, "F1").trigger();
             return bakiyeler.calls();
         }},
        {.name = "musteritus: sBitBtn2 (every customer)",
         .account = kSatici,
         .tab = tabOf<StockTab>,
         .dialog = &Tseccari::staticMetaObject,
         .open =
             [](Fixture& d) {
                 QTest::mouseClick(&child<QPushButton>(d.window(), "musteritus"), Qt::LeftButton);
             },
         .act = [](Fixture&, QWidget* w) -> RemoteCalls& {
             QTest::mouseClick(&child<QToolButton>(*w, "sBitBtn2"), Qt::LeftButton);
             return ownCalls(w);
         }},
        {.name = "musteritus: sevktus (the shipped orders' customers)",
         .account = kSatici,
         .tab = tabOf<StockTab>,
         .dialog = &Tseccari::staticMetaObject,
         .open =
             [](Fixture& d) {
                 QTest::mouseClick(&child<QPushButton>(d.window(), "musteritus"), Qt::LeftButton);
             },
         .act = [](Fixture&, QWidget* w) -> RemoteCalls& {
             QTest::mouseClick(&child<QToolButton>(*w, "sevktus"), Qt::LeftButton);
             return ownCalls(w);
         }},
        {.name = "musteritus: C1 (the customer's summary report)",
         .account = kSatici,
         .tab = tabOf<StockTab>,
         .dialog = &Tseccari::staticMetaObject,
         .open =
             [](Fixture& d) {
                 QTest::mouseClick(&child<QPushButton>(d.window(), "musteritus"), Qt::LeftButton);
             },
         .ready = listCustomers,
         .asks = &Ttarihsec::staticMetaObject,
         .act = [](Fixture&, QWidget* w) -> RemoteCalls& {
             answerNext<Ttarihsec>(
                 [](Ttarihsec& t) { QTest::mouseClick(&child<QPushButton>(t, "Button1"), Qt::LeftButton); });
             child<QAction>(*w, "C1").trigger();
             return ownCalls(w);
         },
         // A report that could not be made or fetched says nothing.
         .quiet = true},
        {.name = "R1: Göster on the stock tab",
         .account = kSatici,
         .tab = tabOf<StockTab>,
         .dialog = &Traporform::staticMetaObject,
         .open = [](Fixture& d) { child<QAction>(d.window(), "R1").trigger(); },
         .act = [](Fixture&, QWidget* w) -> RemoteCalls& {
             auto& tabs = child<QTabWidget>(*w, "PageControl1");
             const int stock = tabs.indexOf(&child<QWidget>(*w, "tabstok"));
             QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(stock).center());
             QTest::mouseClick(&child<QPushButton>(*w, "Button1"), Qt::LeftButton);
             return ownCalls(w);
         }},
        {.name = "Tacilisreklam: the next advertisement",
         .tab = tabOf<StockTab>,
         .dialog = &Tacilisreklam::staticMetaObject,
         .open =
             [](Fixture& d) {
                 QVERIFY(d.window()._acilisadet > 1);
                 d.window().AcilisReklamGoster();
             },
         .ready =
             [](Fixture&, QWidget* w) {
                 auto& reklam = static_cast<Tacilisreklam&>(*w);
                 QTRY_VERIFY_WITH_TIMEOUT(!reklam.isLoading(), 20000); // the first one
                 QVERIFY(reklam.adet > 1);
             },
         .act = [](Fixture&, QWidget* w) -> RemoteCalls& {
             QTest::keyClick(w, Qt::Key_Right);
             return ownCalls(w);
         },
         // An advertisement that could not be loaded leaves the window as it was.
         .quiet = true},
    };
    return all;
}

// A listening socket on the window's port. Made here: the proxy's last connections still wait
// out their close on that port, and only a listener that reuses the port as the proxy's did
// may take it (QTcpServer::listen does not).
qintptr listenerOn(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes); // as the proxy's own listener
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(quint16(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 && ::listen(fd, 64) == 0)
        return fd;
    ::close(fd);
    return -1;
}

QString describe(const QList<FakePlatform::Shown>& shown) {
    static const char* const kinds[] = {"message", "attempt box", "warning", "error report"};
    QStringList out;
    for (const FakePlatform::Shown& s : shown)
        out << QStringLiteral("%1: %2").arg(QLatin1String(kinds[int(s.kind)]),
                                            QString(s.text).replace(u'\r', u' ').replace(u'\n', u' '));
    return out.isEmpty() ? QStringLiteral("(nothing)") : out.join(QStringLiteral(" | "));
}
} // namespace

// Every tab and every window that calls the server, against a server that cannot be reached
// and one that takes the connection and never answers: the action ends after one round of
// messages (the connection attempts' boxes, then at most one other message), and the
// program is usable after; with the server back, the tab loads again. The window reaches
// the server through a proxy on a port of the test's, which the test stops, or takes over
// with a listener that never answers.
class TstOneRound : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void oneRoundThenUsable_data();
    void oneRoundThenUsable();

private:
    void up();
    void down(bool silent);
    // Modal windows other than the one allowed (and the action's own question) are closed as
    // they come, and named.
    void watchModals(QWidget* allowed, const QMetaObject* asks);
    void checkRound(qsizetype shownBefore, qsizetype attemptsBefore, bool silent, const QString& own,
                    bool quiet);
    void checkUsable(const Screen& tab, QWidget* dialog);

    std::unique_ptr<Fixture> m_demo;
    int m_port = 0;
    std::unique_ptr<ForwardingProxy> m_proxy;
    std::unique_ptr<QTcpServer> m_silent;
    QTimer m_watch;
    QPointer<QWidget> m_allowed;
    const QMetaObject* m_asks = nullptr;
    int m_taken = 0; // connections the silent server took
    QStringList m_unexpected;
};

void TstOneRound::initTestCase() {
    m_demo = std::make_unique<Fixture>(300);
    Deployment d = Deployment::current();
    d.callTimeoutMs = kCallTimeoutMs;
    d.reportTimeoutMs = kCallTimeoutMs;
    Deployment::install(d);
    m_proxy = std::make_unique<ForwardingProxy>(m_demo->server().port());
    m_port = m_proxy->port();
    m_watch.setInterval(10);
    connect(&m_watch, &QTimer::timeout, this, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_allowed || (m_asks && modal->metaObject()->inherits(m_asks))) return;
        m_unexpected << QString::fromLatin1(modal->metaObject()->className());
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
}

void TstOneRound::cleanup() {
    m_watch.stop();
    m_unexpected.clear();
    m_demo->closeWindow();
    up();
    m_demo->registerWorkstationTo(QStringLiteral("BAYI"));
    m_demo->setCustomerToPick({});
}

void TstOneRound::cleanupTestCase() {
    m_proxy.reset();
    m_demo.reset();
}

void TstOneRound::up() {
    m_silent.reset();
    if (!m_proxy)
        m_proxy = std::make_unique<ForwardingProxy>(m_demo->server().port(), ForwardingProxy::Hook{},
                                                    ForwardingProxy::Gate{}, m_port);
}

void TstOneRound::down(bool silent) {
    m_proxy.reset();
    if (!silent) return;
    m_silent = std::make_unique<QTcpServer>();
    const qintptr listener = listenerOn(m_port);
    QVERIFY2(listener >= 0, strerror(errno));
    QVERIFY2(m_silent->setSocketDescriptor(listener), qPrintable(m_silent->errorString()));
    // Taken and kept open, never read from nor written to.
    m_taken = 0;
    connect(m_silent.get(), &QTcpServer::newConnection, m_silent.get(), [this, server = m_silent.get()] {
        while (server->hasPendingConnections()) {
            server->nextPendingConnection();
            ++m_taken;
        }
    });
}

void TstOneRound::watchModals(QWidget* allowed, const QMetaObject* asks) {
    m_allowed = allowed;
    m_asks = asks;
    m_unexpected.clear();
    m_watch.start();
}

// What was shown since the action (its own questions, answered by the test, aside): one
// run of connection attempts counted from 1, then at most one other message; against a
// silent server exactly one, the reply's time-out with its reason. A quiet window may say
// nothing after the attempts (and nothing at all when its connection was taken).
void TstOneRound::checkRound(qsizetype shownBefore, qsizetype attemptsBefore, bool silent, const QString& own,
                             bool quiet) {
    QList<FakePlatform::Shown> round = m_demo->platform().shown().mid(shownBefore);
    while (!round.isEmpty() && round.constFirst().kind == FakePlatform::Kind::Message &&
           round.constFirst().request.type == kit::MsgDlgType::Confirmation)
        round.removeFirst();
    const QString seen = describe(round);
    int boxes = 0;
    while (boxes < round.size() && round[boxes].kind == FakePlatform::Kind::Plain)
        ++boxes;
    QList<int> counted;
    for (int n = 1; n <= boxes; ++n)
        counted << n;
    // A quiet window may keep a reply that never came to itself, but the action did go out.
    if (silent) QVERIFY2(m_taken > 0, "the action reached no server");
    QVERIFY2(!round.isEmpty() || (quiet && silent), "nothing was shown");
    QVERIFY2(boxes <= kBaglantiDenemesi, qPrintable(seen));
    QVERIFY2(m_demo->platform().attemptCounts().mid(attemptsBefore) == counted, qPrintable(seen));
    const QList<FakePlatform::Shown> rest = round.mid(boxes);
    const bool owns = !own.isEmpty() && rest.size() == 1 && rest[0].kind == FakePlatform::Kind::Message &&
                      rest[0].text == own;
    if (owns || (quiet && rest.isEmpty())) return;
    if (silent) {
        const QString timeout =
            QStringLiteral(
                "Sunucunun cevabı okunamadı: bağlantı koptu ya da zaman aşımı oldu (127.0.0.1:%1).")
                .arg(m_port);
        QVERIFY2(rest.size() == 1 && rest[0].kind == FakePlatform::Kind::ErrorReport &&
                     rest[0].text == timeout,
                 qPrintable(seen));
        return;
    }
    QVERIFY2(rest.size() <= 1, qPrintable(seen));
    if (rest.isEmpty()) return;
    const bool standard = rest[0].kind == FakePlatform::Kind::Message && rest[0].text == kBaglantiKurulamiyor;
    const bool reason = rest[0].kind == FakePlatform::Kind::ErrorReport && !rest[0].text.trimmed().isEmpty();
    QVERIFY2(standard || reason, qPrintable(seen));
}

void TstOneRound::checkUsable(const Screen& tab, QWidget* dialog) {
    QVERIFY2(m_unexpected.isEmpty(), qPrintable(QStringLiteral("opened (and closed by the test): ") +
                                                m_unexpected.join(QStringLiteral(", "))));
    QCOMPARE(QApplication::activeModalWidget(), dialog);
    for (const kit::BusyIndicator* busy : m_demo->window().findChildren<kit::BusyIndicator*>())
        QVERIFY2(!busy->isAnimating() && busy->isHidden(), qPrintable(busy->objectName()));
    QWidget* grid = tab.findChild<kit::DataGrid*>();
    if (!grid) grid = tab.findChild<QAbstractItemView*>();
    if (grid) QVERIFY(grid->isEnabled());
    if (dialog)
        for (const kit::DataGrid* g : dialog->findChildren<kit::DataGrid*>())
            QVERIFY(g->isEnabled());
}

void TstOneRound::oneRoundThenUsable_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("silent");
    for (int i = 0; i < cases().size(); ++i) {
        const QByteArray name = cases()[i].name;
        QTest::newRow((name + " / stopped").constData()) << i << false;
        QTest::newRow((name + " / silent").constData()) << i << true;
    }
}

void TstOneRound::oneRoundThenUsable() {
    QFETCH(int, index);
    QFETCH(bool, silent);
    const Case& c = cases()[index];
    Fixture& d = *m_demo;
    const QString user = QString::fromLatin1(c.account.name);
    d.registerWorkstationTo(user);
    if (c.account.customer) {
        Statement code = d.server().pool().local().prepare("SELECT carikod FROM customers WHERE carino = ?");
        code.bind(1, c.account.customer);
        QVERIFY(code.step());
        d.setCustomerToPick(code.text(0));
    }
    QVERIFY(d.loginThrough(m_port, user, QString::fromLatin1(c.account.password)));
    if (c.prepare) c.prepare(d);
    if (QTest::currentTestFailed()) return;

    const auto action = [&](QWidget* dialog) {
        const auto closeDialog = qScopeGuard([this, dialog] {
            // The server back first: what closing the dialog starts is no part of the round.
            m_watch.stop();
            up();
            if (auto* w = qobject_cast<QDialog*>(dialog); w && w->isVisible()) w->reject();
        });
        if (c.ready) c.ready(d, dialog);
        if (QTest::currentTestFailed()) return;
        down(silent);
        watchModals(dialog, c.asks);
        const qsizetype shownBefore = d.platform().shown().size();
        const qsizetype attemptsBefore = d.platform().attemptCounts().size();
        RemoteCalls& calls = c.act(d, dialog);
        QVERIFY(Fixture::idle(calls));
        // Nothing started elsewhere either: a second round would come from there.
        for (const RemoteCalls* any : d.window().findChildren<RemoteCalls*>())
            QVERIFY(Fixture::idle(*any));
        checkRound(shownBefore, attemptsBefore, silent, QString::fromUtf8(c.ownMessage), c.quiet);
        checkUsable(c.tab(d), dialog);
    };
    if (c.dialog) {
        const auto answered = answerNextModal(*c.dialog, [&](QWidget& w) { action(&w); });
        c.open(d);
        if (QTest::currentTestFailed()) return;
        // A window its opener fetches for first shows only once that call has come back.
        QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    } else {
        action(nullptr);
    }
    m_watch.stop();
    if (QTest::currentTestFailed()) return; // a failed test waits no more

    // The server back: the same tab loads again.
    up();
    Screen& tab = c.tab(d);
    if (qobject_cast<StockTab*>(&tab)) {
        QVERIFY(search(d, QStringLiteral("BALATA")));
        return;
    }
    QSignalSpy loaded(&tab, &Screen::loadFinished);
    if (d.tabs().currentWidget()->isAncestorOf(&tab)) d.clickTab(d.screen<StockTab>());
    d.clickTab(tab);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(loaded.constFirst().constFirst().toBool(), false);
}

KELVAR_GUI_TEST_MAIN(TstOneRound)

#include "tst_oneround.moc"
