/*
 * Checks how the payment tab of a logged-in main window opens its payment page, using a demo
 * server fixture. The address rows test PaymentAddress::build alone. The other tests swap the
 * tab's browser choice for two lambdas: one says whether the embedded view loads, the other gives
 * the external program's path. They then read the fixture's fake platform for shown messages and
 * started processes. Each test notes how long those lists are before showing the tab and checks
 * only what was added. The last test fills in the page's card form over HTTP and follows the
 * payment into the statement and its receipt.
 */
#include "account/PaymentAddress.h"
#include "account/PaymentTab.h"
#include "account/StatementTab.h"
#include "account/ayrinti_tahsilatu.h"
#include "catalogue/StockTab.h"
#include "core/DocumentFile.h"
#include "core/utils.h"
#include "kit/data/Dataset.h"
#include "kit/data/NumberFormat.h"
#include "kit/ui/BrowserView.h"
#include "kit/ui/DataGrid.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/ForwardingProxy.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QAction>
#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <httplib.h>

namespace {
// The text expected from the tab when the server stops answering while the balance is fetched;
// only the unreachable row compares against it.
const QString kBaglantiHatasi = QStringLiteral("Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !");
// The warning expected when the embedded view does not load and the external path is blank.
const QString kGuvenliDegil =
    QStringLiteral("Sisteminiz Güvenli Değil\r\nÖdeme Alamıyoruz !\r\nLütfen Windows'u güncelleyiniz");
// Serves as the choice's external path and as the first word expected on the started command line.
const QString kChrome = QStringLiteral("/usr/bin/chromium");

// Reads one query item fully decoded, so percent escapes in a built address must give back the
// original text exactly; a missing key reads as an empty string.
QString queryValue(const QString& address, const QString& key) {
    return QUrlQuery(QUrl(address)).queryItemValue(key, QUrl::FullyDecoded);
}
} // namespace

// "Sanal Pos" in a main window logged in to the real application server, with the browser
// choice replaced so every branch runs whatever this machine has installed.
class TstPaymentTab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    // Qt Test runs each row of a _data slot through the slot of the same name without the suffix,
    // calling init and cleanup around every row.
    void address_data();
    void address();
    void noBalanceSendsTheDealerBackToTheStockList_data();
    void noBalanceSendsTheDealerBackToTheStockList();
    void browserChoice_data();
    void browserChoice();
    void aCardPaymentShowsInTheStatementWithItsReceipt();

private:
    // The tab chosen with a click, its load waited for.
    bool show();
    PaymentTab& tab() { return m_demo->screen<PaymentTab>(); }
    // Asks the server directly, outside the tab, for the account's balance text; the address and
    // the page's amount are checked against this value.
    QString balance() {
        const int carino = m_demo->account().CARINO();
        return m_demo->direct([&](TServerMethods1Client& c) { return c.CariDurumVer(carino); });
    }

    QTemporaryDir m_home; // the Documents folder lives here
    // Created by the first init that needs it and kept across tests, so the server starts once;
    // cleanupTestCase destroys it.
    std::unique_ptr<DemoServerFixture> m_demo;
};

void TstPaymentTab::initTestCase() {
    // HOME is redirected before any fixture exists, so files the application writes for the user
    // fall under the temporary folder.
    qputenv("HOME", m_home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
}

void TstPaymentTab::init() {
    // The address rows need no server, so they return before the fixture is created or any login
    // happens.
    if (QString::fromLatin1(QTest::currentTestFunction()) == QLatin1String("address")) return;
    if (!m_demo) m_demo = std::make_unique<DemoServerFixture>(100);
    // Every other test starts logged in; cleanup closes the window again.
    QVERIFY(m_demo->login());
}

void TstPaymentTab::cleanup() {
    if (!m_demo) return;
    // Injected faults are cleared before the window closes, so a failed method set by one test
    // does not carry into the next.
    m_demo->faults().clear();
    m_demo->closeWindow();
}

void TstPaymentTab::cleanupTestCase() {
    m_demo.reset();
}

bool TstPaymentTab::show() {
    // The spy exists before the clicks, so a load that finishes during them is still seen. When
    // the tab is already in front, the stock list is clicked first so that the last click always
    // switches tabs. Returns false if no loadFinished arrives within 20 s.
    QSignalSpy done(&tab(), &Screen::loadFinished);
    if (m_demo->tabs().currentWidget()->isAncestorOf(&tab())) m_demo->clickTab(m_demo->screen<StockTab>());
    m_demo->clickTab(tab());
    return done.wait(20000);
}

void TstPaymentTab::address_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("cariAdi");
    QTest::addColumn<QString>("bakiye");
    QTest::addColumn<QString>("expected");
    // Every expected address fixes the whole query: carino is the 42 passed below, sube is always
    // MERKEZ, and firmasi and bakiye are percent-encoded as UTF-8, with the comma becoming %2C.
    QTest::newRow("plain")
        << "https://pos.example.com.tr/"
        << "KELVAR"
        << "1250,50"
        << "https://pos.example.com.tr/velmira.html?carino=42&sube=MERKEZ&firmasi=KELVAR&bakiye="
           "1250%2C50";
    // A base without a trailing slash still gets exactly one slash before the page name.
    QTest::newRow("base without a closing slash")
        << "http://127.0.0.1:9091"
        << "A"
        << "1"
        << "http://127.0.0.1:9091/velmira.html?carino=42&sube=MERKEZ&firmasi=A&bakiye=1";
    // Blanks become %20, not +, and a balance made only of blanks is kept as it is rather than
    // trimmed away.
    QTest::newRow("blanks, and a balance of blanks")
        << "https://h/"
        << "OTO YEDEK LTD."
        << "   "
        << "https://h/velmira.html?carino=42&sube=MERKEZ&firmasi=OTO%20YEDEK%20LTD.&bakiye=%20%20%20";
    QTest::newRow("Turkish letters") << "https://h/"
                                     << "ÇİĞÖŞÜ ığ"
                                     << "0"
                                     << "https://h/velmira.html?carino=42&sube=MERKEZ&firmasi="
                                        "%C3%87%C4%B0%C4%9E%C3%96%C5%9E%C3%9C%20%C4%B1%C4%9F&bakiye=0";
    // Characters that mean something in a query are escaped, e.g. & as %26, = as %3D and + as %2B.
    // Otherwise the name would split into extra items or decode + as a space.
    QTest::newRow("&, #, =, + and %") << "https://h/"
                                      << "A&B #1 =C+D %5"
                                      << "-3,00"
                                      << "https://h/velmira.html?carino=42&sube=MERKEZ&firmasi="
                                         "A%26B%20%231%20%3DC%2BD%20%255&bakiye=-3%2C00";
}

// Each value arrives whole: the address is what the page is asked for, and read back it
// gives the name and the balance exactly as they were.
void TstPaymentTab::address() {
    QFETCH(QString, base);
    QFETCH(QString, cariAdi);
    QFETCH(QString, bakiye);
    QFETCH(QString, expected);
    const QString built = PaymentAddress::build(base, 42, cariAdi, bakiye);
    // Both kinds of check are needed: the exact string fixes the encoding, and the decoded
    // read-back proves that no value was lost to it.
    QCOMPARE(built, expected);
    QCOMPARE(queryValue(built, QStringLiteral("firmasi")), cariAdi);
    QCOMPARE(queryValue(built, QStringLiteral("bakiye")), bakiye);
    QCOMPARE(queryValue(built, QStringLiteral("sube")), QStringLiteral("MERKEZ"));
    QCOMPARE(queryValue(built, QStringLiteral("carino")), QStringLiteral("42"));
}

void TstPaymentTab::noBalanceSendsTheDealerBackToTheStockList_data() {
    QTest::addColumn<bool>("unreachable");
    // In the false row only CariDurumVer fails. In the true row the login goes through a proxy
    // that is destroyed afterwards.
    QTest::newRow("the balance call fails") << false;
    QTest::newRow("the server cannot be reached") << true;
}

// No balance, no page: the one message (after the connection attempts' own), no browser,
// and the stock list in front.
void TstPaymentTab::noBalanceSendsTheDealerBackToTheStockList() {
    QFETCH(bool, unreachable);
    std::unique_ptr<ForwardingProxy> proxy;
    if (unreachable) {
        // The window from init is closed first, so the new login and every later call go through
        // the proxy's port.
        m_demo->closeWindow();
        proxy = std::make_unique<ForwardingProxy>(m_demo->server().port());
        QVERIFY(m_demo->loginThrough(proxy->port()));
        // Once the proxy is gone, the port the window uses no longer answers, but the server
        // itself keeps running for later tests.
        proxy.reset(); // the server's address answers no more
    } else {
        // The server answers CariDurumVer with this error text, and the tab is expected to show it
        // word for word.
        m_demo->faults().failMethod(QStringLiteral("CariDurumVer"), QStringLiteral("bakiye yok"));
    }
    // Counts calls to the first choice function. The test expects zero, which shows the browser
    // choice is never asked for without a balance.
    int asked = 0;
    tab().setBrowserChoice({[&] {
                                ++asked;
                                return true;
                            },
                            [] { return kChrome; }});
    // Both lengths are taken before the show, so only messages and processes caused by this show
    // are counted.
    const qsizetype before = m_demo->platform().shown().size();
    const qsizetype startedBefore = m_demo->platform().started().size();
    QVERIFY(show());
    QList<FakePlatform::Shown> messages;
    for (const FakePlatform::Shown& s : m_demo->platform().shown().mid(before))
        // The attempts' own texts are plain; another screen's load that the proxy's going cut
        // (on a busy machine one may still run) reports the standard message of its own.
        if (s.kind != FakePlatform::Kind::Plain && s.text != kBaglantiKurulamiyor) messages << s;
    // The texts are joined into the failure message, so an unexpected extra message is visible in
    // the log.
    QStringList texts;
    for (const FakePlatform::Shown& s : messages)
        texts << s.text;
    QVERIFY2(messages.size() == 1, qPrintable(texts.join(QStringLiteral(" | "))));
    QCOMPARE(messages[0].kind, FakePlatform::Kind::Message);
    // The server's refusal in its own words; a server that cannot be reached in the tab's.
    QCOMPARE(messages[0].text, unreachable ? kBaglantiHatasi : QStringLiteral("bakiye yok"));
    QCOMPARE(messages[0].request.type, kit::MsgDlgType::Error);
    // The stock list being in front shows the tab left itself after the error.
    QVERIFY(m_demo->tabs().currentWidget()->isAncestorOf(&m_demo->screen<StockTab>()));
    QCOMPARE(asked, 0);
    QVERIFY(tab().sitem() == nullptr);
    QCOMPARE(m_demo->platform().started().size(), startedBefore);
}

void TstPaymentTab::browserChoice_data() {
    QTest::addColumn<bool>("embedded");
    QTest::addColumn<QString>("external");
    QTest::newRow("the embedded view") << true << kChrome;
    QTest::newRow("Chrome or Chromium") << false << kChrome;
    // A path of only blanks counts as no browser, because the check below takes
    // external.trimmed().isEmpty() as the warning case.
    QTest::newRow("no browser") << false << "  ";
}

// The embedded view when its engine loads, else the external browser started maximised on
// the same address, else the warning; the tab stays in front in every case.
void TstPaymentTab::browserChoice() {
    QFETCH(bool, embedded);
    QFETCH(QString, external);
    // Both lambdas capture the row's values by copy, so they stay valid after this function
    // returns.
    tab().setBrowserChoice({[embedded] { return embedded; }, [external] { return external; }});
    // The account and balance are read before the show, so the expected address is built from the
    // values the tab is expected to fetch.
    const TSonucBilgisi hesap = m_demo->account();
    const QString bakiye = balance();
    QVERIFY(!bakiye.isEmpty());
    const qsizetype before = m_demo->platform().shown().size();
    const qsizetype startedBefore = m_demo->platform().started().size();
    QVERIFY(show());
    const QList<QStringList> started = m_demo->platform().started().mid(startedBefore);
    QVERIFY(m_demo->tabs().currentWidget()->isAncestorOf(&tab()));
    // Rebuilds the expected address with the same function, using the fixture's web port, so this
    // test depends only on the encoding already fixed by address().
    const QString expected =
        PaymentAddress::build(QStringLiteral("http://127.0.0.1:%1/").arg(m_demo->server().webPort()),
                              hesap.CARINO(), hesap.CariAdi(), bakiye);
    // Guards that the account name survives the encoding, so a mismatch below points at the tab
    // rather than at the name.
    QCOMPARE(queryValue(expected, QStringLiteral("firmasi")), hesap.CariAdi());
    const QList<FakePlatform::Shown> shown = m_demo->platform().shown().mid(before);
    if (embedded) {
        QVERIFY(tab().sitem());
        QVERIFY(tab().sitem()->isVisible());
        QCOMPARE(tab().sitem()->url(), QUrl(expected));
        // If the engine failed, loadError is printed with the failure.
        QVERIFY2(tab().sitem()->hasEngine(), qPrintable(tab().sitem()->loadError()));
        QVERIFY(shown.isEmpty());
        QVERIFY(started.isEmpty());
    } else if (!external.trimmed().isEmpty()) {
        QVERIFY(!tab().sitem());
        // Exactly one process: the external path, --start-maximized, then the address as the last
        // argument.
        QCOMPARE(started, (QList<QStringList>{{kChrome, QStringLiteral("--start-maximized"), expected}}));
        QVERIFY(shown.isEmpty());
    } else {
        QVERIFY(!tab().sitem());
        QVERIFY(started.isEmpty());
        // Exactly one message, the warning, with no view and no process.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kGuvenliDegil);
        QCOMPARE(shown[0].request.type, kit::MsgDlgType::Warning);
    }
}

// The page the tab opens, used as a dealer does: it shows the balance, takes the card,
// asks for a confirmation; the payment is then a row of "Cari Ekstre" whose receipt
// "PDF Al" saves.
void TstPaymentTab::aCardPaymentShowsInTheStatementWithItsReceipt() {
    // Refusing the embedded view makes the tab start the external program, so the address can be
    // read from the started command line.
    tab().setBrowserChoice({[] { return false; }, [] { return kChrome; }});
    const qsizetype startedBefore = m_demo->platform().started().size();
    QVERIFY(show());
    QCOMPARE(m_demo->platform().started().size(), startedBefore + 1);
    // The address is the last argument of the last command started.
    const QUrl address(m_demo->platform().started().constLast().constLast());
    const QString bakiye = balance();

    httplib::Client web("127.0.0.1", m_demo->server().webPort());
    // Only the path and the query are sent, because the client already holds the host and port.
    auto page = web.Get(address.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString());
    QVERIFY(page);
    QCOMPARE(page->status, 200);
    // The amount to pay is the balance, as the page writes amounts.
    const double tutar = QString(bakiye).replace(u',', u'.').toDouble();
    // The page is expected to offer an amount to pay, so the demo balance must be positive.
    QVERIFY(tutar > 0);
    // The form's tutar field must hold the balance formatted with the #,###,##0.00 pattern.
    QVERIFY(QString::fromStdString(page->body)
                .contains(QStringLiteral("name=\"tutar\" value=\"%1\"")
                              .arg(kit::NumberFormat::format(tutar, u"#,###,##0.00"))));
    // The card expires a year from today, so the date stays valid whenever the test runs. The
    // amount is written in the page's own format and comes back below as 1234.56.
    const httplib::Params card = {
        {"islem", "kontrol"},
        {"carino", QString::number(m_demo->account().CARINO()).toStdString()},
        {"sube", "MERKEZ"},
        {"kartsahibi", "ALİ VELİ"},
        {"kartno", "5555 5555 5555 4444"},
        {"sonkullanma", QDate::currentDate().addYears(1).toString(QStringLiteral("MM/yy")).toStdString()},
        {"cvv", "321"},
        {"tutar", "1.234,56"}};
    // The check step answers with a hex token that the confirm step must send back; an empty
    // capture means no token was issued.
    auto checked = web.Post("/velmira.html", card);
    QCOMPARE(checked->status, 200);
    static const QRegularExpression tokenField(QStringLiteral("name=\"token\" value=\"([0-9a-f]+)\""));
    const QString token = tokenField.match(QString::fromStdString(checked->body)).captured(1);
    QVERIFY(!token.isEmpty());
    auto paid =
        web.Post("/velmira.html", httplib::Params{{"islem", "onayla"}, {"token", token.toStdString()}});
    QCOMPARE(paid->status, 200);
    // The confirmation page carries the new document number, which is used to find the payment's
    // row in the statement.
    static const QRegularExpression evrakField(QStringLiteral("id=\"evrakno\">([^<]+)<"));
    const QString evrak = evrakField.match(QString::fromStdString(paid->body)).captured(1);
    QVERIFY(!evrak.isEmpty());

    StatementTab& ekstre = m_demo->screen<StatementTab>();
    // The spy is created before the click so the yuklendi signal is not missed.
    QSignalSpy loaded(&ekstre, &StatementTab::yuklendi);
    m_demo->clickTab(ekstre);
    QVERIFY(loaded.wait(20000));
    int row = -1;
    // setRecNo is 1-based while row is 0-based, hence r + 1. The loop stops at the first match and
    // leaves the dataset on it, so the value checks below read that row.
    for (int r = 0; r < ekstre.EKSTRE.recordCount() && row < 0; ++r) {
        ekstre.EKSTRE.setRecNo(r + 1);
        if (ekstre.EKSTRE.text(QStringLiteral("EVRAK")) == evrak) row = r;
    }
    QVERIFY(row >= 0);
    QCOMPARE(ekstre.EKSTRE.value(QStringLiteral("TURADI")).toString(), QStringLiteral("Tahsilat"));
    // The 1.234,56 entered on the card form must arrive as a credit of 1234.56.
    QCOMPARE(ekstre.EKSTRE.value(QStringLiteral("ALACAK")).toDouble(), 1234.56);

    QByteArray pdf;
    // The handler is registered before the action that opens the window. It runs once the window
    // appears, stores the saved file's bytes in pdf, and closes the window.
    auto answered = answerNext<Tayrinti_tahsilat>([&](Tayrinti_tahsilat& w) {
        // The button is clicked only if it is shown; otherwise pdf stays empty and the last check
        // fails.
        if (w.belgeyaz()->isVisible()) {
            QSignalSpy ended(&w, &Tayrinti_tahsilat::belgeBitti); // on the window's calls
            QTest::mouseClick(w.belgeyaz(), Qt::LeftButton);      // "PDF Al"
            ended.wait(20000);
            // The file name uses the window's sirano, the same way the statement test builds it.
            QFile saved(DocumentFile::path(QStringLiteral("sanalposodeme%1.pdf").arg(w.sirano)));
            if (saved.open(QIODevice::ReadOnly)) pdf = saved.readAll();
        }
        w.close();
    });
    // Makes the found row current before triggering H1; QTRY then waits up to 20 s for the handler
    // to finish.
    ekstre.grid()->setCurrentDatasetRow(row);
    child<QAction>(ekstre, "H1").trigger(); // "Hareket İncele"
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QVERIFY(pdf.startsWith("%PDF"));
}

KELVAR_GUI_TEST_MAIN(TstPaymentTab)
#include "tst_paymenttab.moc"
