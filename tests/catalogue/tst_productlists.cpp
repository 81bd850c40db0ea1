/*
 * Qt GUI tests of the new-stock and campaign-stock list tabs, run against a demo server fixture
 * that one test class shares. The fixture is built once in initTestCase. cleanup clears injected
 * faults, closes the window and registers the workstation back to BAYI, so every test starts from
 * the same state. The show helper brings a tab forward through the tab widget and waits for its
 * yuklendi signal, so each check runs on a finished load. Expected values come from direct server
 * calls, and failures are made by injecting a server fault or by dropping a forwarding proxy.
 * Columns are checked by grid visibility and by the grid's column menu.
 */
#include "catalogue/CampaignStockTab.h"
#include "catalogue/NewStockTab.h"
#include "catalogue/StockTab.h"
#include "core/stokayarintiU.h"
#include "core/utils.h"
#include "kit/ui/CountTabWidget.h"
#include "kit/ui/DataGrid.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/ForwardingProxy.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <optional>

// The "Yeni Stoklar" and "Kampanyalı Stoklar" tabs against the real server.
class TstProductLists : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void everyShowLoadsTheList();
    void aFailedLoadKeepsTheListUsable_data();
    void aFailedLoadKeepsTheListUsable();
    void columnsByCustomerType_data();
    void columnsByCustomerType();
    void aCampaignPartInTheBasketOpensItsLine();

private:
    // Clicks the tab of screen and waits for its load.
    template <class S>
    bool show(S& screen);

    // Created once in initTestCase and reset in cleanupTestCase; every test reaches the server,
    // window and fake platform through it.
    std::unique_ptr<DemoServerFixture> m_demo;
};

void TstProductLists::initTestCase() {
    m_demo = std::make_unique<DemoServerFixture>(300);
}

void TstProductLists::cleanup() {
    // Faults go first so a method failed by one test cannot break the next login; re-registering
    // to BAYI undoes columnsByCustomerType, which registers the workstation to other users.
    m_demo->faults().clear();
    m_demo->closeWindow();
    m_demo->registerWorkstationTo(QStringLiteral("BAYI"));
}

void TstProductLists::cleanupTestCase() {
    m_demo.reset();
}

template <class S>
bool TstProductLists::show(S& screen) {
    // The spy is attached before the clicks so it catches the load that the clicks start.
    QSignalSpy done(&screen, &ProductListTab::yuklendi);
    // Clicking the tab that is already current would not show it anew, so the helper first moves
    // to the stock tab; this is what lets a second show trigger a second load.
    if (m_demo->tabs().currentWidget()->isAncestorOf(&screen)) m_demo->clickTab(m_demo->screen<StockTab>());
    m_demo->clickTab(screen);
    // False after 20 seconds without a load, which fails the caller's QVERIFY.
    return done.wait(20000);
}

void TstProductLists::everyShowLoadsTheList() {
    QVERIFY(m_demo->login());
    // The same account number is used for the direct calls, so the counts match what the window is
    // asked for.
    const int carino = m_demo->account().CARINO();
    const int news =
        m_demo->direct([&](TServerMethods1Client& c) { return c.YenilerVer2(carino)->recordCount(); });
    const int campaign =
        m_demo->direct([&](TServerMethods1Client& c) { return c.KampanyaliVer2(carino, 3)->recordCount(); });
    // Both lists must be non-empty, or the count comparisons below could pass on an empty load.
    QVERIFY(news > 0 && campaign > 0);
    auto& yeni = m_demo->screen<NewStockTab>();
    // Counts loads over both show calls, unlike the spy inside show.
    QSignalSpy loads(&yeni, &ProductListTab::yuklendi);
    QVERIFY(show(yeni));
    QCOMPARE(yeni.liste.recordCount(), news);
    // The caption is the row count, "=", then the title; 12 rows would read "12=Yeni Stoklar".
    QCOMPARE(m_demo->caption(yeni), QString::number(news) + QStringLiteral("=Yeni Stoklar"));
    QCOMPARE(yeni.grid()->summaryText(QStringLiteral("OEM1")),
             QString::number(news)); // rows, empty cells too
    QVERIFY(show(yeni));             // shown again: loaded again
    // One load per show: the first show and the repeat give 2.
    QCOMPARE(loads.size(), 2);

    auto& kampanya = m_demo->screen<CampaignStockTab>();
    QVERIFY(show(kampanya));
    QCOMPARE(kampanya.liste.recordCount(), campaign);
    QCOMPARE(m_demo->caption(kampanya), QString::number(campaign) + QStringLiteral("=Kampanyalı"));
    // The campaign grid uses 40-pixel rows.
    QCOMPARE(kampanya.grid()->view()->verticalHeader()->defaultSectionSize(), 40);
}

// A raised error is reported with its own text, a server that cannot be reached with the
// standard message; either way the list stays as it was and the grid usable.
void TstProductLists::aFailedLoadKeepsTheListUsable_data() {
    QTest::addColumn<bool>("unreachable");
    QTest::newRow("the server raises") << false;
    QTest::newRow("the server cannot be reached") << true;
}

void TstProductLists::aFailedLoadKeepsTheListUsable() {
    // Each row logs in again through a new proxy, so the two cases do not share a connection.
    QFETCH(bool, unreachable);
    // The window reaches the server through a proxy, which goes away for the second case.
    std::optional<ForwardingProxy> proxy;
    // The proxy forwards to the server's port; because login goes through the proxy's port,
    // resetting the optional cuts the window off from the server.
    proxy.emplace(m_demo->server().port());
    QVERIFY(m_demo->loginThrough(proxy->port()));
    auto& yeni = m_demo->screen<NewStockTab>();
    QVERIFY(show(yeni));
    // The state after a good load, which the failed load must leave as it was.
    const int rows = yeni.liste.recordCount();
    const QString caption = m_demo->caption(yeni);
    // In the unreachable case the proxy is destroyed; otherwise the fault makes YenilerVer2 raise
    // with the given text.
    if (unreachable)
        proxy.reset();
    else
        m_demo->faults().failMethod(QStringLiteral("YenilerVer2"), QStringLiteral("Liste okunamadı"));
    QVERIFY(show(yeni));
    // The last thing the fake platform showed, which is the report of the failed load.
    const FakePlatform::Shown& report = m_demo->platform().shown().constLast();
    // Unreachable gives a plain message with kBaglantiKurulamiyor; a raised error gives an error
    // report with the server's text.
    QCOMPARE(report.kind, unreachable ? FakePlatform::Kind::Message : FakePlatform::Kind::ErrorReport);
    QCOMPARE(report.text, unreachable ? kBaglantiKurulamiyor : QStringLiteral("Liste okunamadı"));
    QCOMPARE(yeni.liste.recordCount(), rows);
    QCOMPARE(m_demo->caption(yeni), caption);
    QVERIFY(yeni.grid()->isEnabled());
    // The grid is still bound to the same dataset, so the old rows remain on view.
    QCOMPARE(yeni.grid()->dataset(), &yeni.liste);
    QVERIFY(yeni.liste.isActive());
    // The load's busy indicator is hidden again after the failure.
    QVERIFY(!child<QWidget>(m_demo->window(), "gifyeniler").isVisible());
}

// Shown and offered columns of the two grids by the customer type of the login.
void TstProductLists::columnsByCustomerType_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("campaignTab");
    // grid (Y new, K campaign) : field : shown : offered
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("type 3") << "BAYI"
                            << "KELVAR1" << true
                            << QStringList{"Y:K:1:1",           "Y:KAMPFIYAT:1:1", "Y:KALAN:0:0",
                                           "Y:INDIRIMYAZI:1:1", "K:KALAN:0:0",     "K:DURUM:1:1",
                                           "K:ESKIFIYAT:1:1",   "Y:FIYAT:0:1"};
    // The type 4 login expects the campaign tab to be hidden.
    QTest::newRow("type 4") << "BAYI2"
                            << "KELVAR2" << false
                            << QStringList{"Y:K:0:0", "Y:KAMPFIYAT:0:0", "Y:KALAN:0:0", "Y:NETFIYAT:1:1"};
    QTest::newRow("type 1") << "SATICI1"
                            << "KELVAR101" << true
                            << QStringList{"Y:KALAN:1:1", "Y:ALINANSIPARIS:1:1", "Y:VERILENSIPARIS:1:1",
                                           "K:KALAN:1:1", "K:ALINANSIPARIS:1:1", "Y:K:1:1"};
    QTest::newRow("type 2") << "MUDUR"
                            << "KELVAR102" << true
                            << QStringList{"Y:KALAN:1:1", "K:VERILENSIPARIS:1:1", "K:DURUM:1:1"};
}

void TstProductLists::columnsByCustomerType() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, campaignTab);
    QFETCH(QStringList, expected);
    // The workstation is registered to the row's user before login; cleanup sets it back to BAYI.
    m_demo->registerWorkstationTo(user);
    QVERIFY(m_demo->login(user, password));
    kit::CountTabWidget& tabs = m_demo->tabs();
    // The campaign tab is found by its object name and its visibility compared with the row's
    // flag.
    QCOMPARE(tabs.isTabVisible(tabs.indexOf(&child<QWidget>(m_demo->window(), "skampanyali"))), campaignTab);
    for (const QString& line : expected) {
        // "K:DURUM:1:1" splits into "K", "DURUM", "1", "1".
        const QStringList p = line.split(u':');
        kit::DataGrid* g =
            p[0] == u"Y" ? m_demo->screen<NewStockTab>().grid() : m_demo->screen<CampaignStockTab>().grid();
        // A null column means the grid has no such field, and the check fails with the entry's
        // text.
        const kit::GridColumn* c = g->column(g->columnIndex(p[1]));
        QVERIFY2(c, qPrintable(line));
        QVERIFY2(g->isColumnVisible(p[1]) == (p[2] == u"1"), qPrintable(line));
        // The menu is built fresh for each entry and deleted when the unique_ptr goes out of
        // scope.
        std::unique_ptr<QMenu> menu(g->createColumnMenu(nullptr));
        bool offered = false;
        // A field counts as offered when any menu action carries its name as data.
        for (const QAction* a : menu->actions())
            offered = offered || a->data().toString() == p[1];
        QVERIFY2(offered == (p[3] == u"1"), qPrintable(line));
    }
}

// A campaign part already in the basket: a double-click opens its basket line, which the
// editor changes; the basket keeps one line for the part.
void TstProductLists::aCampaignPartInTheBasketOpensItsLine() {
    // Starting from an empty basket makes the single-line check at the end meaningful.
    m_demo->emptyBasket();
    QVERIFY(m_demo->login());
    auto& kampanya = m_demo->screen<CampaignStockTab>();
    QVERIFY(show(kampanya));
    // datasetRow maps the first view row to a 0-based dataset row, and setRecNo counts from 1,
    // hence the + 1.
    kampanya.liste.setRecNo(kampanya.grid()->datasetRow(0) + 1);
    const int stokno = kampanya.liste.value(QStringLiteral("STOK_STOKNO")).toInt();
    const TSonucBilgisi hesap = m_demo->account();
    // EnVer's result is the unit for the quantities below: the line is added with 3 of it and
    // changed to 5 of it.
    const int box = m_demo->direct([&](TServerMethods1Client& c) { return c.EnVer(stokno); });
    m_demo->direct([&](TServerMethods1Client& c) {
        return c.SepetEkle2(&hesap, hesap.CARINO(), stokno, QString(), QString(), 3 * box, 20, 0, 0,
                            hesap.Sirano(), 1, 0, 0, 0);
    });
    int shown = 0;
    // The handler runs when the next Tstokayarinti opens and sets answered afterwards; it records
    // the quantity the editor opened with, sets the new one and confirms with ParcaliTus1.
    auto answered = answerNext<Tstokayarinti>([&](Tstokayarinti& editor) {
        auto& adet = child<QSpinBox>(editor, "adet");
        shown = adet.value();
        adet.setValue(5 * box);
        QTest::mouseClick(&child<QPushButton>(editor, "ParcaliTus1"), Qt::LeftButton);
    });
    QTableView* view = kampanya.grid()->view();
    // The centre of the ADI cell of the first visible row.
    const QPoint at =
        view->visualRect(view->model()->index(0, kampanya.grid()->columnIndex(QStringLiteral("ADI"))))
            .center();
    // The single click makes the row current before the double-click opens it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QCOMPARE(shown, 3 * box);                           // the basket line, not a new one
    QVERIFY(DemoServerFixture::idle(kampanya.calls())); // the change is sent after the editor
    const auto basket = m_demo->direct([&](TServerMethods1Client& c) { return c.SepetVer2(hesap.CARINO()); });
    // Editing changed the existing line instead of adding a second one.
    QCOMPARE(basket->recordCount(), 1);
    basket->first();
    // With box 4 the line was added as 12, the editor showed 12 and was set to 20, so MIKTAR must
    // read 20.
    QCOMPARE(basket->value(QStringLiteral("MIKTAR")).toDouble(), double(5 * box));
}

KELVAR_GUI_TEST_MAIN(TstProductLists)
#include "tst_productlists.moc"
