/*
 * Tests the previous-orders tab against a demo server started once for the whole run. Each test
 * logs in first, and cleanup clears injected faults and closes the window. The tests compare what
 * the tab and its popups show with what the same server returns on a direct client call, and
 * inject method failures to check the error paths. The last test rewrites part prices and
 * discounts in the server's database and places an order through the basket and its confirmation.
 * It then checks the same five totals on the basket, confirmation, order list, order detail and
 * open balances.
 */
#include "account/OrdersTab.h"
#include "account/ayrinti_siparisu.h"
#include "appserver/db/Database.h"
#include "appserver/db/Statement.h"
#include "balances/bakiyesiparisleru.h"
#include "basket/BasketTab.h"
#include "basket/ONAYSIPU.h"
#include "catalogue/StockTab.h"
#include "core/tumsiparislerU.h"
#include "core/utils.h"
#include "kit/ui/DataGrid.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <array>
#include <cmath>

namespace {
// Rounds to cents, halves away from zero: 6.666 gives 666.6, which rounds to 667, so 6.67. The
// loops below round after each addition, so a sum never carries more than cents.
double twoPlaces(double v) {
    return std::round(v * 100) / 100;
}
// Formats money as the screens do, with dots between thousands and a comma before the cents:
// 1234.5 gives whole "1234" and cents 50, so "1.234,50", and -5.25 gives "-5,25". twoIntegerDigits
// pads a one-digit whole part, so 0 gives "00,00".
QString money(double v, bool twoIntegerDigits = false) {
    // The 1e-9 keeps a value stored just under a whole number, such as 2.9999999999, from flooring
    // to one less.
    QString whole = QString::number(std::floor(std::abs(v) + 1e-9), 'f', 0);
    if (twoIntegerDigits && whole.size() < 2) whole.prepend(u'0');
    // Dots go in from the right every three digits: "1234567" takes one at 4 and one at 1, giving
    // "1.234.567". The loop stops before 0, so no dot leads.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u'.');
    const int cents = int(std::llround(std::abs(v) * 100) % 100);
    return (v < 0 ? QStringLiteral("-") : QString()) + whole + u',' +
           QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}
} // namespace

// "Önceki Siparişler" and the order detail against the real server.
class TstOrdersTab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void theListOfOrders();
    void anOrderWithItsLinesDetailsAndTotals();
    void anOrderWhoseLinesFailOpensNothing();
    void aFailedLoadKeepsTheList();
    void thePopupLeadsToBalancesAndEveryOrderLine();
    // Last: it changes parts' prices and closes the dealer's open balances.
    void oneOrderOneTotalOnEveryScreen_data();
    void oneOrderOneTotalOnEveryScreen();

private:
    bool show();
    void focusOrder(int row);
    OrdersTab& tab() { return m_demo->screen<OrdersTab>(); }
    std::unique_ptr<DemoServerFixture> m_demo;
};

void TstOrdersTab::initTestCase() {
    m_demo = std::make_unique<DemoServerFixture>(300);
}

void TstOrdersTab::init() {
    QVERIFY(m_demo->login());
}

void TstOrdersTab::cleanup() {
    m_demo->faults().clear();
    m_demo->closeWindow();
}

void TstOrdersTab::cleanupTestCase() {
    m_demo.reset();
}

bool TstOrdersTab::show() {
    // The spy is made before the click so that a load which finishes at once is still counted.
    QSignalSpy done(&tab(), &OrdersTab::yuklendi);
    // Clicking the tab while it is already current would not show it again, so the stock tab is
    // clicked first; each call therefore makes the tab load anew.
    if (m_demo->tabs().currentWidget()->isAncestorOf(&tab())) m_demo->clickTab(m_demo->screen<StockTab>());
    m_demo->clickTab(tab());
    // True only if yuklendi came within 20 seconds; aFailedLoadKeepsTheList expects it to come
    // even when the load fails.
    return done.wait(20000);
}

void TstOrdersTab::focusOrder(int row) {
    QTableView* view = tab().grid()->view();
    // Row is a view row; the current cell is put in that row's IDNO column.
    view->setCurrentIndex(view->model()->index(row, tab().grid()->columnIndex(QStringLiteral("IDNO"))));
}

void TstOrdersTab::theListOfOrders() {
    const int carino = m_demo->account().CARINO();
    // The server's own count is the reference, fetched on a direct call outside the tab.
    const int orders =
        m_demo->direct([&](TServerMethods1Client& c) { return c.OncekiSiparisler(carino)->recordCount(); });
    // The demo data must hold at least twelve orders for the logged-in dealer.
    QVERIFY(orders >= 12);
    QVERIFY(show());
    QCOMPARE(tab().ONCEKILER.recordCount(), orders);
    QTableView* view = tab().grid()->view();
    QCOMPARE(view->columnWidth(tab().grid()->columnIndex(QStringLiteral("VERENINNOTU"))), 200);
    QCOMPARE(view->columnWidth(tab().grid()->columnIndex(QStringLiteral("ALANNOTU"))), 200);
    QVERIFY(tab().grid()->isEnabled());
    QVERIFY(show()); // every show loads again
    QCOMPARE(tab().ONCEKILER.recordCount(), orders);
}

// The lines as the server holds them, the footer record, the seller's note under the
// receiving party's, and totals worked out here from the lines, equal to the list's.
void TstOrdersTab::anOrderWithItsLinesDetailsAndTotals() {
    QVERIFY(show());
    const int carino = m_demo->account().CARINO();
    // An order that has a seller's note (the demo's "Parçalı Hazırlandı" orders do).
    int row = -1, siparisNo = 0;
    for (int r = 0; r < tab().ONCEKILER.recordCount() && row < 0; ++r) {
        // datasetRow maps the view row to the dataset's 0-based row, and setRecNo counts from 1,
        // hence the +1.
        tab().ONCEKILER.setRecNo(tab().grid()->datasetRow(r) + 1);
        const int no = tab().ONCEKILER.value(QStringLiteral("IDNO")).toInt();
        const auto dip =
            m_demo->direct([&](TServerMethods1Client& c) { return c.SiparisAytintisiDip(0, no); });
        if (!dip->SaticiNotu().trimmed().isEmpty()) {
            row = r;
            siparisNo = no;
        }
    }
    QVERIFY(row >= 0);
    const auto lines =
        m_demo->direct([&](TServerMethods1Client& c) { return c.SiparisAyrintisi2(carino, siparisNo); });
    const auto dip =
        m_demo->direct([&](TServerMethods1Client& c) { return c.SiparisAytintisiDip(0, siparisNo); });
    // The VAT is the lines' own, each at its rate: the list's figure for the order.
    double toplam = 0, indirim = 0, vergi = 0;
    for (lines->first(); !lines->eof(); lines->next()) {
        toplam = twoPlaces(toplam + lines->value(QStringLiteral("TUTAR")).toDouble());
        indirim = twoPlaces(indirim + lines->value(QStringLiteral("INDIRIMTUTAR")).toDouble());
        vergi = twoPlaces(vergi + lines->value(QStringLiteral("VERGITUTARI")).toDouble());
    }
    // Net is the total less the discounts, and the grand total adds the VAT: 100,00 − 10,00 =
    // 90,00, then 90,00 + 18,00 = 108,00.
    const double net = twoPlaces(toplam - indirim);
    const double genel = twoPlaces(net + vergi);
    tab().ONCEKILER.setRecNo(tab().grid()->datasetRow(row) + 1);
    // QCOMPARE on doubles is fuzzy, so the list's figures need only agree with the sums to near
    // equality.
    QCOMPARE(tab().ONCEKILER.value(QStringLiteral("VERGI")).toDouble(), vergi);
    QCOMPARE(tab().ONCEKILER.value(QStringLiteral("TUTAR")).toDouble(), toplam);

    int shownLines = 0;
    QStringList totals;
    QString durum, bizim, caption;
    // The handler is registered before the action is triggered, so it is waiting when the detail
    // window opens; it reads everything while the window is open and then clicks its close button.
    auto answered = answerNext<Tayrinti_siparis>([&](Tayrinti_siparis& w) {
        caption = w.windowTitle();
        shownLines = w.veri.recordCount();
        for (const char* l : {"aratoplaml", "indiriml", "nettutarl", "vergil", "geneltoplaml"})
            totals << child<QLabel>(w, l).text();
        durum = child<QLabel>(w, "_sipdurun").text();
        bizim = child<QPlainTextEdit>(w, "_bizim").toPlainText();
        QTest::mouseClick(&child<QPushButton>(w, "Button1"), Qt::LeftButton); // "Kapat"
    });
    focusOrder(row);
    child<QAction>(tab(), "S1").trigger();      // "Siparişi İncele"
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000); // fetched on the tab's calls, then shown
    QCOMPARE(caption, QStringLiteral("Sipariş Ayrıntısı"));
    QCOMPARE(shownLines, lines->recordCount());
    // The grand total is formatted with two integer digits, as the window shows it.
    QCOMPARE(totals,
             (QStringList{money(toplam), money(indirim), money(net), money(vergi), money(genel, true)}));
    QCOMPARE(durum, dip->Durumu());
    QCOMPARE(bizim, dip->BizimMesaj() + QStringLiteral("\n----------------------\nSatıcı Notu:\n") +
                        dip->SaticiNotu());
}

void TstOrdersTab::anOrderWhoseLinesFailOpensNothing() {
    QVERIFY(show());
    // The server's SiparisAyrintisi2 is made to fail with this text, so the error report can be
    // matched word for word.
    m_demo->faults().failMethod(QStringLiteral("SiparisAyrintisi2"), QStringLiteral("Satırlar okunamadı"));
    bool opened = false;
    answerNext<Tayrinti_siparis>(
        [&](Tayrinti_siparis& w) {
            opened = true;
            w.close();
        },
        500);
    focusOrder(0);
    const QTableView* view = tab().grid()->view();
    const QPoint at = view->visualRect(view->currentIndex()).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    // Waits until the tab's calls are done, so the error report is in place before it is checked.
    QVERIFY(DemoServerFixture::idle(tab().calls()));
    QVERIFY(!m_demo->platform().shown().isEmpty());
    QCOMPARE(m_demo->platform().shown().constLast().kind, FakePlatform::Kind::ErrorReport);
    QCOMPARE(m_demo->platform().shown().constLast().text, QStringLiteral("Satırlar okunamadı"));
    // Waits a further 600 ms so that a detail window opened late would still have set opened.
    QTest::qWait(600);
    QVERIFY(!opened);
}

void TstOrdersTab::aFailedLoadKeepsTheList() {
    QVERIFY(show());
    const int rows = tab().ONCEKILER.recordCount();
    m_demo->faults().failMethod(QStringLiteral("OncekiSiparisler"), QStringLiteral("Siparişler okunamadı"));
    // With the method failing, show still returns true: the load ends and yuklendi still comes.
    QVERIFY(show());
    // A server error is reported with the server's own text.
    QCOMPARE(m_demo->platform().texts().constLast(), QStringLiteral("Siparişler okunamadı"));
    QCOMPARE(tab().ONCEKILER.recordCount(), rows);
    QVERIFY(tab().grid()->isEnabled());
}

void TstOrdersTab::thePopupLeadsToBalancesAndEveryOrderLine() {
    QVERIFY(show());
    const int carino = m_demo->account().CARINO();
    const int balances =
        m_demo->direct([&](TServerMethods1Client& c) { return c.BakiyelerVer2(carino)->recordCount(); });
    const int lines = m_demo->direct(
        [&](TServerMethods1Client& c) { return c.TumSiparislerVer(carino, 0)->recordCount(); });
    int shownBalances = -1, shownLines = -1;
    auto answered = answerNext<Tbakiyesiparisler>([&](Tbakiyesiparisler& w) {
        shownBalances = w.veri.recordCount();
        QVERIFY(child<QPushButton>(w, "Button1").isVisible()); // modal: with its "Kapat"
        w.close();
    });
    child<QAction>(tab(), "SipariBakiyeleriniz1").trigger();
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    answered = answerNext<Ttumsiparisler>([&](Ttumsiparisler& w) {
        shownLines = w.veri.recordCount();
        w.close();
    });
    child<QAction>(tab(), "T1").trigger();
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QCOMPARE(shownBalances, balances);
    QCOMPARE(shownLines, lines);
}

// One part of an order: its list price, VAT and quantity, and the dealer's rates for its brand.
struct TotalsLine {
    double price;
    // The VAT rate in percent, written into parts.kdv.
    double vat;
    double quantity;
    // The four discount rates in percent, written to ind1 to ind4 of the dealer's discount row for
    // the part's brand; {} makes all four zero.
    std::array<double, 4> rates;
};
using TotalsLines = QList<TotalsLine>;
Q_DECLARE_METATYPE(TotalsLines)

void TstOrdersTab::oneOrderOneTotalOnEveryScreen_data() {
    QTest::addColumn<TotalsLines>("lines");
    QTest::addColumn<QStringList>("totals"); // Toplam, İndirim, Ara Toplam, Vergi, Genel Toplam
    QTest::newRow("10 x 3,33 at 20 %")
        << TotalsLines{{3.33, 20, 10, {}}} << QStringList{"33,30", "0,00", "33,30", "6,70", "40,00"};
    QTest::newRow("lines at 1, 10 and 20 %")
        << TotalsLines{{100, 1, 1, {}}, {100, 10, 1, {}}, {100, 20, 1, {}}}
        << QStringList{"300,00", "0,00", "300,00", "31,00", "331,00"};
    QTest::newRow("10 % through each of the four rates")
        << TotalsLines{{100, 20, 1, {10, 0, 0, 0}},
                       {100, 20, 1, {0, 10, 0, 0}},
                       {100, 20, 1, {0, 0, 10, 0}},
                       {100, 20, 1, {0, 0, 0, 10}}}
        << QStringList{"400,00", "40,00", "360,00", "72,00", "432,00"};
    // The rates compound rather than add: 173,31 × 0,90 × 0,95 = 148,18, a discount of 25,13,
    // where 15 % at once would leave 147,31.
    QTest::newRow("10 + 5 % on 3 x 57,77") << TotalsLines{{57.77, 20, 3, {10, 5, 0, 0}}}
                                           << QStringList{"173,31", "25,13", "148,18", "29,63", "177,81"};
}

// The same order reads the same on the basket, the confirmation, the list of orders, the
// order detail and the open balances.
void TstOrdersTab::oneOrderOneTotalOnEveryScreen() {
    QFETCH(TotalsLines, lines);
    QFETCH(QStringList, totals);
    const TSonucBilgisi hesap = m_demo->account();
    const int carino = hesap.CARINO();
    Database& db = m_demo->server().pool().local();
    // Empties the dealer's basket so the order holds only the lines added below.
    db.prepare("DELETE FROM basket WHERE carino = ?").bind(1, carino).run();
    // Zeroes the open balance of every earlier order line of the dealer, so the balances popup
    // later lists only this order's lines.
    db.prepare("UPDATE order_lines SET bakiye = 0 WHERE siparis_sirano IN (SELECT sirano FROM orders WHERE "
               "carino = ?)")
        .bind(1, carino)
        .run();
    QList<int> parts;
    {
        // Takes the first parts by stock number, one per line; there must be at least as many
        // parts as lines.
        Statement q = db.prepare("SELECT stokno FROM parts ORDER BY stokno LIMIT ?");
        q.bind(1, int(lines.size()));
        while (q.step())
            parts << q.int32(0);
    }
    for (int i = 0; i < lines.size(); ++i) {
        // A brand of its own for each line gives each line its own discount row; INSERT OR REPLACE
        // overwrites any row left by an earlier data row or run.
        const QString brand = QStringLiteral("TOPLAMSINAMA%1").arg(i);
        db.prepare("UPDATE parts SET liste_fiyat = ?, kampanyali = 0, kdv = ?, marka = ? WHERE stokno = ?")
            .bind(1, lines[i].price)
            .bind(2, lines[i].vat)
            .bind(3, brand)
            .bind(4, parts[i])
            .run();
        db.prepare("INSERT OR REPLACE INTO customer_discounts (carino, marka, ind1, ind2, ind3, ind4) "
                   "VALUES (?, ?, ?, ?, ?, ?)")
            .bind(1, carino)
            .bind(2, brand)
            .bind(3, lines[i].rates[0])
            .bind(4, lines[i].rates[1])
            .bind(5, lines[i].rates[2])
            .bind(6, lines[i].rates[3])
            .run();
    }
    m_demo->direct([&](TServerMethods1Client& c) {
        for (int i = 0; i < lines.size(); ++i)
            c.SepetEkle2(&hesap, carino, parts[i], QString(), QString(), lines[i].quantity, 0, 0, 0,
                         hesap.Sirano(), 0, 0, 0, 0);
        return 0;
    });
    const auto footer = [](QWidget& w) {
        QStringList shown;
        for (const char* l : {"aratoplaml", "indiriml", "nettutarl", "vergil", "geneltoplaml"})
            shown << child<QLabel>(w, l).text();
        // Strips one leading zero only when a single digit follows before the comma: "00,00"
        // becomes "0,00", while "040,00" and "432,00" stay as they are.
        shown.last().remove(QRegularExpression(QStringLiteral("^0(?=\\d,)"))); // "00,00" for zero
        return shown;
    };

    BasketTab& sepet = m_demo->screen<BasketTab>();
    QSignalSpy sepetYuklendi(&sepet, &BasketTab::yuklendi);
    m_demo->clickTab(sepet);
    QVERIFY(sepetYuklendi.wait(20000));
    QCOMPARE(footer(sepet), totals);
    QString confirmed;
    auto answered = answerNext<TONAYSIP>([&](TONAYSIP& w) {
        // The confirmation's total is the text after "Tutar    : " in Label2.
        confirmed = child<QLabel>(w, "Label2").text().section(QStringLiteral("Tutar    : "), 1);
        for (const char* box : {"teslimbox", "boxkargo"}) {
            QRadioButton* first =
                child<QWidget>(w, box).findChildren<QRadioButton*>().value(box[0] == 'b' ? 2 : 0);
            QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(5, first->height() / 2));
            QTRY_VERIFY_WITH_TIMEOUT(!w.isLoading(), 20000);
        }
        QTest::mouseClick(&child<QPushButton>(w, "Button1"), Qt::LeftButton);
    });
    // The basket's Button1 opens the confirmation, which the handler above answers.
    QTest::mouseClick(&child<QPushButton>(sepet, "Button1"), Qt::LeftButton);
    QVERIFY(DemoServerFixture::idle(sepet.calls()));
    QVERIFY(*answered);
    QCOMPARE(confirmed, totals[4]);
    QCOMPARE(m_demo->platform().texts().constLast(), QStringLiteral("Siparişiniz Gönderildi !"));

    QVERIFY(show());
    int row = -1;
    int newest = 0;
    // The newest order is the one with the highest IDNO, found however the grid is sorted.
    for (int r = 0; r < tab().ONCEKILER.recordCount(); ++r) {
        tab().ONCEKILER.setRecNo(tab().grid()->datasetRow(r) + 1);
        const int no = tab().ONCEKILER.value(QStringLiteral("IDNO")).toInt();
        if (no > newest) {
            newest = no;
            row = r;
        }
    }
    tab().ONCEKILER.setRecNo(tab().grid()->datasetRow(row) + 1);
    // The list holds the total, the net and the VAT, compared with totals 0, 2 and 3.
    QCOMPARE(money(tab().ONCEKILER.value(QStringLiteral("TUTAR")).toDouble()), totals[0]);
    QCOMPARE(money(tab().ONCEKILER.value(QStringLiteral("NETTUTAR")).toDouble()), totals[2]);
    QCOMPARE(money(tab().ONCEKILER.value(QStringLiteral("VERGI")).toDouble()), totals[3]);

    QStringList detail, balances;
    auto detailShown = answerNext<Tayrinti_siparis>([&](Tayrinti_siparis& w) {
        detail = footer(w);
        w.close();
    });
    focusOrder(row);
    child<QAction>(tab(), "S1").trigger();
    QTRY_VERIFY_WITH_TIMEOUT(*detailShown, 20000);
    QCOMPARE(detail, totals);
    auto balancesShown = answerNext<Tbakiyesiparisler>([&](Tbakiyesiparisler& w) {
        // Waits until the popup lists exactly this order's lines, which is possible only because
        // the earlier balances were zeroed.
        QTRY_VERIFY_WITH_TIMEOUT(w.veri.recordCount() == lines.size(), 20000);
        balances = footer(w);
        w.close();
    });
    child<QAction>(tab(), "SipariBakiyeleriniz1").trigger();
    QTRY_VERIFY_WITH_TIMEOUT(*balancesShown, 20000);
    QCOMPARE(balances, totals);
}

KELVAR_GUI_TEST_MAIN(TstOrdersTab)
#include "tst_orderstab.moc"
