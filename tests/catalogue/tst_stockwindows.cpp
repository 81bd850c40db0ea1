/*
 * Qt GUI tests of the stock movements window and the all-orders window, opened from the stock
 * tab's actions against the demo server. One fixture serves the test class: init logs in before
 * each test, and cleanup clears faults and closes the window. searchAndFocusFirst searches, makes
 * the first row current and returns its stock number, so the actions then triggered by object name
 * act on that part. Each window is checked inside an answerNext handler, which reads the grid and
 * closes the window. Expected values come from rows written into the server's database or from
 * direct server calls. The status-column test builds the all-orders window locally with a changed
 * customer type.
 */
#include "appserver/db/Database.h"
#include "appserver/db/Statement.h"
#include "catalogue/StockTab.h"
#include "catalogue/hareket_stoku.h"
#include "core/ClientContext.h"
#include "core/RemoteCalls.h"
#include "core/tumsiparislerU.h"
#include "kit/ui/DataGrid.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {
// A footer text back to a number ("31,25" -> 31.25).
double number(QString text) {
    // Thousands dots are removed before the comma becomes the decimal point: "1.234,50" gives
    // "1234.50", which is 1234.5; text that does not parse gives 0.
    return text.remove(u'.').replace(u',', u'.').toDouble();
}
} // namespace

// The stock movements and the all-orders windows against the real server.
class TstStockWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void movementsOfAPartWithTheirAverages();
    void noMovementsWindowWithoutARowOrOnAServerError();
    void everyPartHasMovements();
    void allOrdersOfOnePartAndOfAll();
    void statusColumnByCustomerType_data();
    void statusColumnByCustomerType();

private:
    // Returns 0 when the search times out or finds nothing.
    int searchAndFocusFirst(const QString& text); // the focused part's stock number

    std::unique_ptr<DemoServerFixture> m_demo;
};

void TstStockWindows::initTestCase() {
    // Built once with 300 and reset in cleanupTestCase.
    m_demo = std::make_unique<DemoServerFixture>(300);
}

void TstStockWindows::init() {
    QVERIFY(m_demo->login());
}

void TstStockWindows::cleanup() {
    m_demo->faults().clear();
    m_demo->closeWindow();
}

void TstStockWindows::cleanupTestCase() {
    m_demo.reset();
}

int TstStockWindows::searchAndFocusFirst(const QString& text) {
    StockTab& stok = m_demo->screen<StockTab>();
    QSignalSpy found(&stok, &StockTab::aramaBitti);
    m_demo->searchEdit().clear();
    QTest::keyClicks(&m_demo->searchEdit(), text);
    QTest::keyClick(&m_demo->searchEdit(), Qt::Key_Return);
    // Callers treat 0 as no part, since the stock numbers they expect are positive.
    if (!found.wait(20000) || stok.stok.recordCount() == 0) return 0;
    QTableView* view = stok.grid()->view();
    // Making the first row's ADI cell current is what the movements and orders actions act on.
    view->setCurrentIndex(view->model()->index(0, stok.grid()->columnIndex(QStringLiteral("ADI"))));
    // datasetRow gives a 0-based dataset row and setRecNo counts from 1; the stock number is then
    // read from that record.
    stok.stok.setRecNo(stok.grid()->datasetRow(0) + 1);
    return stok.stok.value(QStringLiteral("STOK_STOKNO")).toInt();
}

// Two movements of a part written into the server by hand: the window lists them and its
// footer counts them and averages what they cost.
void TstStockWindows::movementsOfAPartWithTheirAverages() {
    const int stokno = searchAndFocusFirst(QStringLiteral("FILTRE"));
    QVERIFY(stokno > 0);
    // The server's own database connection, used to set up data that no client call provides.
    Database& db = m_demo->server().pool().local();
    // Existing movements and invoice lines of the part are removed so only the two rows below are
    // listed.
    db.prepare("DELETE FROM part_movements WHERE stokno = ?").bind(1, stokno).run();
    db.prepare("DELETE FROM invoice_lines WHERE stokno = ?").bind(1, stokno).run();
    // Placeholders are numbered from 1 in the order of the VALUES list.
    Statement add = db.prepare("INSERT INTO part_movements (carino, stokno, tarih, tip, belge_no, miktar, "
                               "fiyat, kdv, tutar, indirim, "
                               "net_tutar, vergi, vade_gun, satici_adi) VALUES (1, ?, ?, 'Satış Faturası', "
                               "?, ?, ?, 20, ?, 0, ?, ?, 60, "
                               "'AHMET YILMAZ')");
    // First movement: 2 pieces at 50, amount 100, net 100, tax 20, so its VAT-included unit price
    // is 60.
    add.bind(1, stokno).bind(2, 46000.0).bind(3, QStringLiteral("FTR900001")).bind(4, 2.0).bind(5, 50.0);
    add.bind(6, 100.0).bind(7, 100.0).bind(8, 20.0).run();
    // reset comes before the statement is bound and run a second time.
    add.reset();
    // Second movement: 4 pieces at 12.5, amount 50, net 50, tax 10, so its VAT-included unit price
    // is 15.
    add.bind(1, stokno).bind(2, 46010.0).bind(3, QStringLiteral("FTR900002")).bind(4, 4.0).bind(5, 12.5);
    add.bind(6, 50.0).bind(7, 50.0).bind(8, 10.0).run();

    QStringList footer, headers;
    int rows = 0;
    bool excel = true;
    auto answered = answerNext<Thareket_stok>([&](Thareket_stok& w) {
        kit::DataGrid& g = *w.grid();
        rows = g.dataset()->recordCount();
        for (const char* f : {"MIKTAR", "NETBIRIMFIYAT", "NETTLTUTAR", "KDVDAHILBIRIMFIYAT", "KDVDAHILTUTAR"})
            footer << g.summaryText(QString::fromLatin1(f));
        for (const char* f : {"TARIH", "EVRAKSERI", "EVRAKSIRA"})
            headers << g.view()
                           ->model()
                           ->headerData(g.columnIndex(QString::fromLatin1(f)), Qt::Horizontal)
                           .toString();
        // Records whether Button2 is visible before the window is closed.
        excel = child<QPushButton>(w, "Button2").isVisible();
        QTest::mouseClick(&child<QPushButton>(w, "Button1"), Qt::LeftButton); // "Kapat"
    });
    // The action opens the movements window for the part made current by searchAndFocusFirst.
    child<QAction>(m_demo->screen<StockTab>(), "StokHareketleri1").trigger();
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QCOMPARE(rows, 2);
    // The MIKTAR footer counts rows instead of adding up quantities.
    QCOMPARE(footer[0], QStringLiteral("2"));
    QCOMPARE(number(footer[1]), (50.0 + 12.5) / 2);                      // net unit prices 100/2 and 50/4
    QCOMPARE(number(footer[2]), (100.0 + 50.0) / 2);                     // net amounts
    QCOMPARE(number(footer[3]), (60.0 + 15.0) / 2);                      // VAT included, per piece
    QCOMPARE(number(footer[4]), (120.0 + 60.0) / 2);                     // VAT included
    QCOMPARE(headers, (QStringList{"TARIH", "EVRAKSERI", "EVRAKSIRA"})); // the field names
    QVERIFY(!excel);
}

void TstStockWindows::noMovementsWindowWithoutARowOrOnAServerError() {
    // A search with no hits leaves no current part.
    QCOMPARE(searchAndFocusFirst(QStringLiteral("YOKBOYLEBIRPARCA")), 0);
    const qsizetype before = m_demo->platform().shown().size();
    // Without a row the action shows nothing, so the platform's list does not grow.
    child<QAction>(m_demo->screen<StockTab>(), "StokHareketleri1").trigger(); // no row: nothing
    QCOMPARE(m_demo->platform().shown().size(), before);

    QVERIFY(searchAndFocusFirst(QStringLiteral("BALATA")) > 0);
    m_demo->faults().failMethod(QStringLiteral("StokHareketVer"), QStringLiteral("Hareketler okunamadı"));
    bool windowShown = false;
    // The watcher only records whether a window opened, so the test can assert that none did.
    auto watcher = answerNext<Thareket_stok>(
        [&](Thareket_stok& w) {
            windowShown = true;
            w.close();
        },
        300);
    child<QAction>(m_demo->screen<StockTab>(), "StokHareketleri1").trigger();
    // Waits until the tab's calls are done, so the error report has been shown.
    QVERIFY(DemoServerFixture::idle(m_demo->screen<StockTab>().calls()));
    QCOMPARE(m_demo->platform().shown().constLast().kind, FakePlatform::Kind::ErrorReport);
    QCOMPARE(m_demo->platform().shown().constLast().text, QStringLiteral("Hareketler okunamadı"));
    // The extra wait gives a wrongly opened window time to appear before the check.
    QTest::qWait(400);
    QVERIFY(!windowShown);
}

// The demo server gives every part of its catalogue movements for every dealer (the sales
// manager, who may see them all, asks).
void TstStockWindows::everyPartHasMovements() {
    m_demo->registerWorkstationTo(QStringLiteral("MUDUR"));
    // Calling account() after re-registering lets this workstation answer for the sales manager's
    // dealers.
    m_demo->account(); // this address now answers for his dealers
    QStringList without;
    m_demo->direct([&](TServerMethods1Client& c) {
        for (const int carino : {1, 2, 3, 7, 24})
            for (int stokno = 1; stokno <= 300; stokno += 23) // the fixture's 300 parts
                if (c.StokHareketVer(carino, stokno)->recordCount() == 0)
                    without << QStringLiteral("%1/%2").arg(carino).arg(stokno);
        return 0;
    });
    // Registered back before the check, since this class's cleanup does not re-register and a
    // failed check would end the test.
    m_demo->registerWorkstationTo(QStringLiteral("BAYI"));
    QVERIFY2(without.isEmpty(), qPrintable(without.join(u' ')));
}

// "Siparişleri Göster" lists the focused part's order lines; stock number 0 all of them.
void TstStockWindows::allOrdersOfOnePartAndOfAll() {
    const TSonucBilgisi hesap = m_demo->account();
    const auto all =
        m_demo->direct([&](TServerMethods1Client& c) { return c.TumSiparislerVer(hesap.CARINO(), 0); });
    QVERIFY(all->recordCount() > 1);
    all->first();
    const int stokno = all->value(QStringLiteral("STOKNO")).toInt();
    const QString barkod = all->value(QStringLiteral("BARKOD")).toString();
    int expected = 0;
    // Counts the lines of the first line's part; this is the number the window must list.
    for (all->first(); !all->eof(); all->next())
        expected += all->value(QStringLiteral("STOKNO")).toInt() == stokno ? 1 : 0;

    // Searching by barcode must focus the same part first.
    QCOMPARE(searchAndFocusFirst(barkod), stokno);
    QStringList parts;
    QString caption, count;
    bool fills = false;
    auto answered = answerNext<Ttumsiparisler>([&](Ttumsiparisler& w) {
        caption = w.windowTitle();
        kit::Dataset& rows = *w.grid()->dataset();
        for (rows.first(); !rows.eof(); rows.next())
            parts << rows.value(QStringLiteral("STOKNO")).toString();
        // The VERILISTARIHI footer shows the line count.
        count = w.grid()->summaryText(QStringLiteral("VERILISTARIHI"));
        const QRect screen = w.screen()->geometry();
        // The window is inset 50 pixels from the screen's left and top, is 100 pixels narrower and
        // 150 pixels shorter than the screen.
        fills = w.geometry() ==
                QRect(screen.left() + 50, screen.top() + 50, screen.width() - 100, screen.height() - 150);
        QTest::mouseClick(&child<QPushButton>(w, "Button1"), Qt::LeftButton);
    });
    // S3 is the action that opens the all-orders window for the focused part.
    child<QAction>(m_demo->screen<StockTab>(), "S3").trigger();
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QCOMPARE(caption, QStringLiteral("Sipariş Hareketleri"));
    // Every listed line belongs to the part, and there are as many as counted above.
    QCOMPARE(parts, QStringList(expected, QString::number(stokno)));
    QCOMPARE(count, QString::number(expected));
    QVERIFY(fills);

    // Stock number 0: every line of the customer.
    kit::Connection bagc;
    // A connection and context built here point at the demo server's port, so the window is opened
    // without the stock tab.
    bagc.setHostName(QStringLiteral("127.0.0.1"));
    bagc.setPort(QString::number(m_demo->server().port()));
    ClientContext context(bagc, hesap, nullptr);
    int shown = 0;
    answered = answerNext<Ttumsiparisler>([&](Ttumsiparisler& w) {
        shown = w.grid()->dataset()->recordCount();
        w.close();
    });
    RemoteCalls yol(nullptr, context);
    // Stock number 0 must list every line that the direct call returned.
    Ttumsiparisler::TumSiparisleriGoster(yol, context, 0);
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QCOMPARE(shown, all->recordCount());
}

// Type 3 never sees "Durum", not even in the customisation; types 1 and 2 see "Eldeki".
void TstStockWindows::statusColumnByCustomerType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("durum");
    QTest::addColumn<bool>("durumOffered");
    QTest::addColumn<bool>("eldeki");
    QTest::newRow("1") << 1 << true << true << true;
    QTest::newRow("2") << 2 << true << true << true;
    QTest::newRow("3") << 3 << false << false << false;
    QTest::newRow("4") << 4 << true << true << false;
}

void TstStockWindows::statusColumnByCustomerType() {
    QFETCH(int, type);
    QFETCH(bool, durum);
    QFETCH(bool, durumOffered);
    QFETCH(bool, eldeki);
    TSonucBilgisi hesap = m_demo->account();
    // Only the copied account's customer type changes, so each row builds the window for that
    // type.
    hesap.setMusteriTipi(type);
    kit::Connection bagc;
    ClientContext context(bagc, hesap, nullptr);
    // Built with stock number 0 and never shown; the column settings are read straight from its
    // grid.
    Ttumsiparisler w(nullptr, context, 0);
    kit::DataGrid& g = *w.grid();
    QCOMPARE(g.isColumnVisible(QStringLiteral("DURUM")), durum);
    QCOMPARE(g.isColumnVisible(QStringLiteral("ELDEKI")), eldeki);
    std::unique_ptr<QMenu> menu(g.createColumnMenu(nullptr));
    QStringList offered;
    // Each menu action's data is a field name, so an offered column is found by name.
    for (const QAction* a : menu->actions())
        offered << a->data().toString();
    QCOMPARE(offered.contains(QStringLiteral("DURUM")), durumOffered);
    // ELDEKI is offered exactly when it is shown.
    QCOMPARE(offered.contains(QStringLiteral("ELDEKI")), eldeki);
}

KELVAR_GUI_TEST_MAIN(TstStockWindows)
#include "tst_stockwindows.moc"
