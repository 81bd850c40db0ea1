/*
 * Qt Test cases for the main window TForm1, checking what it shows for the account a login
 * returns. Most cases set up a LoginFixture server and a FakePlatform, then call started(), which
 * queues answers for the login, customer selection and advertisement dialogs, runs FormCreate and
 * waits for baslangicBitti. FakePlatform records the message boxes, opened links and exit codes
 * the window asks for, so a test can queue an answer and then read what was asked. Other cases
 * read CustomerTypeSwitches' column tables directly, run the whole start against a real AppServer
 * with the Deployment pointed at it, or measure the tab bar and header at fixed window sizes
 * through DemoServerFixture.
 */
#include "app/Unit1.h"
#include "app/girisformu.h"
#include "appserver/AppServer.h"
#include "core/CustomerTypeSwitches.h"
#include "core/Deployment.h"
#include "core/utils.h"
#include "kit/ui/CountTabBar.h"
#include "kit/ui/CountTabWidget.h"
#include "kit/ui/ElidedLabel.h"
#include "promotions/acilisreklamu.h"
#include "salesrep/seccariu.h"
#include "tests/app/LoginFixture.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Grid = CustomerTypeSwitches::Grid;
using Column = CustomerTypeSwitches::Column;

namespace {
// Logs in as the fixture's account and waits for the start-up loads.
std::unique_ptr<TForm1> started(FakePlatform& platform) {
    auto form = std::make_unique<TForm1>();
    // The spy is attached before FormCreate runs, so a baslangicBitti emitted while the start is
    // still inside FormCreate is counted and done.wait returns at once instead of waiting out its
    // twenty seconds.
    QSignalSpy done(form.get(), &TForm1::baslangicBitti);
    // Every answer is queued before FormCreate because the dialogs are modal and open inside that
    // call; the test has no other chance to reach them until it returns.
    LoginFixture::answerLogin(QStringLiteral("BAYI"), QStringLiteral("KELVAR1"));
    // A representative's login goes through the customer selection; the stand-in server
    // has no customers, so the window is taken as answered.
    answerNext<Tseccari>([](Tseccari& w) { w.accept(); }, 3000);
    // The opening advertisements of a server that has some: closed.
    answerNext<Tacilisreklam>([](Tacilisreklam& w) { w.reject(); }, 20000);
    // Both ways a start can fail come back as null: FormCreate returning false (the login was
    // given up) and a start that does not signal within twenty seconds. Callers turn the null into
    // a QVERIFY failure.
    if (!form->FormCreate()) return nullptr;
    form->show();
    if (!done.wait(20000)) return nullptr;
    Q_UNUSED(platform);
    return form;
}
} // namespace

class TstUnit1 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void switchesByCustomerType_data();
    void switchesByCustomerType();
    void gridColumnSwitches();
    void loginAbandonedEndsTheProgram();
    void exitQuestion();
    void webSiteMenu();
    void againstTheDemoServer();
    void everyTabIsReachableAtAThousandPixels();
    void headerLabelsKeepTheirTextBeforeTheBanner();
};

// Runs before each test function. Test mode moves QStandardPaths to separate test locations, and
// deleting the settings file Tgirisform::AyarDosyasi names means no test's login starts from
// settings an earlier test saved.
void TstUnit1::init() {
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(Tgirisform::AyarDosyasi());
}

// One row per customer type 1 to 4. rep is whether musteritus and R1 show; campaignTab is whether
// the skampanyali tab shows. Types 1 and 2 both count as representatives, and type 4 is the only
// one of the four without the campaign tab.
void TstUnit1::switchesByCustomerType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("rep");
    QTest::addColumn<bool>("campaignTab");
    QTest::newRow("1 sales representative") << 1 << true << true;
    QTest::newRow("2 sales manager") << 2 << true << true;
    QTest::newRow("3 dealer") << 3 << false << true;
    QTest::newRow("4 dealer without campaigns") << 4 << false << false;
}

void TstUnit1::switchesByCustomerType() {
    QFETCH(int, type);
    QFETCH(bool, rep);
    QFETCH(bool, campaignTab);
    LoginFixture server;
    // The fixture's dealer of the row's type, given a phone and a mail so that the saticilbl text,
    // which is built from them, can be compared in full.
    TSonucBilgisi hesap = LoginFixture::bayi(type);
    hesap.setSaticiTelefon(QStringLiteral("0 532 000 00 00"));
    hesap.setSaticiMail(QStringLiteral("ahmet@kelvar.example"));
    server.setHesap(hesap);
    FakePlatform platform;
    const auto form = started(platform);
    QVERIFY(form);
    const auto& tabs = child<kit::CountTabWidget>(*form, "sPageControl1");
    // tabVisible looks up the page widget by its object name, finds its index in the tab widget
    // and asks whether that tab shows.
    const auto tabVisible = [&](const char* page) {
        return tabs.isTabVisible(tabs.indexOf(&child<QWidget>(*form, page)));
    };
    QCOMPARE(child<QPushButton>(*form, "musteritus").isVisible(), rep);
    QCOMPARE(child<QAction>(*form, "R1").isVisible(), rep);
    QCOMPARE(tabVisible("skampanyali"), campaignTab);
    // These eight pages show for each of the four rows; skampanyali is the one page whose
    // visibility depends on the type.
    for (const char* page : {"sstoklistesi", "ssepet", "sonceki", "sccariekstre", "syeniler",
                             "sTabSheetduyuru", "sTabbakiyeler", "ss"})
        QVERIFY(tabVisible(page));
    // The header, filled by the start-up task.
    QCOMPARE(child<QLabel>(*form, "kullanicilbl").text(), QStringLiteral("BAYI"));
    QCOMPARE(child<QLabel>(*form, "cariadilbl").text(), QStringLiteral("ÖZ KELVAR OTO YEDEK PARÇA"));
    QCOMPARE(child<QLabel>(*form, "saticilbl").text(),
             QStringLiteral("AHMET YILMAZ Telefonu: 0 532 000 00 00 email: ahmet@kelvar.example"));
    // After the start the stock list page is current, both titles are set, and bagc uses the port
    // the current Deployment names.
    QCOMPARE(tabs.currentWidget(), &child<QWidget>(*form, "sstoklistesi"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Kelvar Otomotiv B2B Programı"));
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Kelvar Otomotiv B2B"));
    QCOMPARE(form->bagc.port(), Deployment::current().serverPort);
    // An empty exitCodes list means the window asked for no exit during the start.
    QVERIFY(platform.exitCodes().isEmpty());
}

void TstUnit1::gridColumnSwitches() {
    // Column is built from a field name and two booleans; shown sets both, hidden clears both.
    // Types 1 and 2 get the three quantity columns on the stock, new and campaign grids and KALAN
    // alone on the basket. Type 3 hides DURUM in the basket and has no entries for the stock grid.
    // Type 4 hides KAMPFIYAT and K on the stock and new grids, in a different order on each, which
    // QCOMPARE checks too, and has no basket entries.
    const auto shown = [](const char* f) { return Column{QString::fromLatin1(f), true, true}; };
    const auto hidden = [](const char* f) { return Column{QString::fromLatin1(f), false, false}; };
    const QList<Column> quantities = {shown("KALAN"), shown("ALINANSIPARIS"), shown("VERILENSIPARIS")};
    for (int type : {1, 2}) {
        for (Grid g : {Grid::Stok, Grid::Yeniler, Grid::Kampanyali})
            QCOMPARE(CustomerTypeSwitches::columns(g, type), quantities);
        QCOMPARE(CustomerTypeSwitches::columns(Grid::Sepet, type), QList<Column>{shown("KALAN")});
    }
    QCOMPARE(CustomerTypeSwitches::columns(Grid::Sepet, 3), QList<Column>{hidden("DURUM")});
    QVERIFY(CustomerTypeSwitches::columns(Grid::Stok, 3).isEmpty());
    QCOMPARE(CustomerTypeSwitches::columns(Grid::Stok, 4), (QList<Column>{hidden("KAMPFIYAT"), hidden("K")}));
    QCOMPARE(CustomerTypeSwitches::columns(Grid::Yeniler, 4),
             (QList<Column>{hidden("K"), hidden("KAMPFIYAT")}));
    QVERIFY(CustomerTypeSwitches::columns(Grid::Sepet, 4).isEmpty());
}

void TstUnit1::loginAbandonedEndsTheProgram() {
    LoginFixture server;
    FakePlatform platform;
    TForm1 form;
    // The login dialog is modal and opens inside FormCreate, so the test cannot reach it from its
    // own code. A 10 ms timer owned by the form polls for the active modal widget, and once that
    // is a Tgirisform it stops itself and rejects the dialog, so no later modal dialog is touched.
    auto* timer = new QTimer(&form);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, [timer] {
        if (auto* login = qobject_cast<Tgirisform*>(QApplication::activeModalWidget())) {
            timer->stop();
            login->reject(); // the close box
        }
    });
    timer->start();
    // Giving up the login makes FormCreate return false, record exit code 0 with the platform and
    // leave the window hidden.
    QVERIFY(!form.FormCreate());
    QCOMPARE(platform.exitCodes(), QList<int>{0});
    QVERIFY(!form.isVisible());
}

void TstUnit1::exitQuestion() {
    LoginFixture server;
    FakePlatform platform;
    const auto form = started(platform);
    QVERIFY(form);
    auto& araedit = child<QLineEdit>(*form, "araedit");
    araedit.setText(QStringLiteral("FİLTRE"));
    // The queued No answers the confirmation that close() raises. The close is refused: the window
    // stays visible, the filter text is kept and no exit code is recorded.
    platform.answer(kit::ModalResult::No);
    form->close();
    QVERIFY(form->isVisible());
    QCOMPARE(araedit.text(), QStringLiteral("FİLTRE"));
    QVERIFY(platform.exitCodes().isEmpty());
    // The last message shown is the question: type Confirmation, buttons Yes and No, focus on Yes.
    const auto question = platform.shown().constLast();
    QCOMPARE(question.text, QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"));
    QCOMPARE(question.request.type, kit::MsgDlgType::Confirmation);
    QCOMPARE(question.request.focus, kit::MsgDlgBtn::Yes);
    QVERIFY(question.request.buttons == (kit::MsgDlgButtons{kit::MsgDlgBtn::Yes, kit::MsgDlgBtn::No}));

    // With Yes queued, triggering G1 must show a second message (two in all) and record exit code
    // 0.
    platform.answer(kit::ModalResult::Yes);
    child<QAction>(*form, "G1").trigger(); // "Çıkış" asks the same
    QCOMPARE(platform.texts().size(), 2);
    QCOMPARE(platform.exitCodes(), QList<int>{0});
}

void TstUnit1::webSiteMenu() {
    LoginFixture server;
    FakePlatform platform;
    const auto form = started(platform);
    QVERIFY(form);
    // Separators are written as "-" so the whole menu, order and separators included, compares as
    // one list; the web site item's caption comes from the current Deployment.
    const QList<QAction*> items = form->Genelmenu()->actions();
    QStringList captions;
    for (QAction* a : items)
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(captions, (QStringList{"Mail Gönder", "-", "Şifre Değiştirme İsteği", "-",
                                    Deployment::current().webSiteName, "-", "Çıkış", "-", "Raporlar"}));
    auto& araedit = child<QLineEdit>(*form, "araedit");
    // The search text is set first: opening the site must leave that text selected in the field
    // rather than cleared.
    araedit.setText(QStringLiteral("BALATA"));
    child<QAction>(*form, "httpwwwdorvexcom1").trigger();
    // The opened address is the root of the LoginFixture server's own HTTP port on the loopback
    // host, so the link follows the running Deployment.
    QCOMPARE(platform.opened(), QStringList{QStringLiteral("http://127.0.0.1:%1/").arg(server.port())});
    QCOMPARE(araedit.selectedText(), QStringLiteral("BALATA"));
}

// The whole start against the real application server: this workstation is the demo dealer's.
void TstUnit1::againstTheDemoServer() {
    // Ports 0 let the system pick free ports, read back through port() and webPort().
    // ownWorkstation is this machine's own identifier from BilgisayarIdAl, so the login the window
    // sends for this machine is answered with the demo dealer's record.
    QTemporaryDir dir;
    ServerSettings settings;
    settings.databasePath = dir.filePath(QStringLiteral("demo.sqlite"));
    settings.port = 0;
    settings.webPort = 0;
    settings.demoParts = 500;
    settings.ownWorkstation = BilgisayarIdAl();
    AppServer server(settings);
    server.start();
    // The built-in Deployment is copied and pointed at this server's ports for the remote calls
    // and for the web, echo and update hosts, then installed for started().
    Deployment d = Deployment::builtIn();
    d.serverPort = QString::number(server.port());
    d.webHost = d.echoHost = d.updateHost = QStringLiteral("127.0.0.1:%1").arg(server.webPort());
    Deployment::install(d);

    FakePlatform platform;
    const auto form = started(platform);
    // The built-in Deployment is put back before the QVERIFY below, which returns from the
    // function on failure; a failed start therefore leaves no later test pointed at a server that
    // is stopped.
    Deployment::install(Deployment::builtIn());
    QVERIFY(form);
    QCOMPARE(child<QLabel>(*form, "kullanicilbl").text(), QStringLiteral("BAYI"));
    QVERIFY(!child<QLabel>(*form, "cariadilbl").text().isEmpty());
    QVERIFY(child<QLabel>(*form, "saticilbl").text().contains(QStringLiteral(" Telefonu: ")));
    // sbilgi holds what the login returned: the address the server saw for this caller and
    // customer type 3.
    QCOMPARE(form->sbilgi.Disip(), QStringLiteral("127.0.0.1"));
    QCOMPARE(form->sbilgi.MusteriTipi(), 3);
    // No message box was shown at any point of the start.
    QVERIFY(platform.texts().isEmpty());
    server.stop();
}

// Nine tabs of 120 pixels in a window of 1000: they narrow into one row (a second would
// take the lists 50 pixels) and every tab is whole and can be clicked.
void TstUnit1::everyTabIsReachableAtAThousandPixels() {
    DemoServerFixture demo(100);
    // The window is opened at 1000 by 700 through DemoServerFixture's login.
    TForm1* window = demo.login(QStringLiteral("BAYI"), QStringLiteral("KELVAR1"), QSize(1000, 700));
    QVERIFY(window);
    QCOMPARE(window->size(), QSize(1000, 700)); // the tabs do not make the window larger than asked
    kit::CountTabWidget& tabs = demo.tabs();
    kit::CountTabBar* bar = tabs.countTabBar();
    // A single row of tabs, and a bar 50 pixels high.
    QCOMPARE(bar->rowCount(), 1);
    QCOMPARE(bar->height(), 50);
    // Each visible tab, from the last to the first, must lie wholly inside the bar, be narrowed to
    // between 80 and 119 pixels, and become current when clicked at its centre; hidden tabs have
    // no place in the bar and are skipped. The width is printed when the width check fails.
    for (int i = tabs.count() - 1; i >= 0; --i) {
        if (!tabs.isTabVisible(i)) continue;
        const QRect r = bar->rowTabRect(i);
        QVERIFY(bar->rect().contains(r));
        QVERIFY2(r.width() < 120 && r.width() >= 80, qPrintable(QString::number(r.width())));
        QTest::mouseClick(bar, Qt::LeftButton, {}, r.center());
        QCOMPARE(tabs.currentIndex(), i);
    }
    QCOMPARE(tabs.tabText(tabs.indexOf(&child<QWidget>(*window, "ss"))), QStringLiteral("Sanal Pos"));
}

// The header's user, customer and representative are read whole at a thousand pixels: the
// banner beside them gets what they leave (here none), and its full width again on a wide
// window.
void TstUnit1::headerLabelsKeepTheirTextBeforeTheBanner() {
    DemoServerFixture demo(100);
    TForm1* window = demo.login(QStringLiteral("BAYI"), QStringLiteral("KELVAR1"), QSize(1000, 700));
    QVERIFY(window);
    const QLabel& banner = child<QLabel>(*window, "GifResim1");
    const QLabel& representative = child<QLabel>(*window, "saticilbl");
    // QTRY_ checks poll the event loop until they hold or their time runs out, so these waits
    // cover the banner and header texts that arrive after the login.
    QTRY_VERIFY(banner.movie() || !banner.pixmap().isNull());  // the banner has come
    // full is the width the banner must reach on a wide window. Worked: a 500-pixel picture gives
    // 409, a 300-pixel one gives 300.
    const int full = std::min(banner.sizeHint().width(), 409); // its picture, at most its designed width
    QTRY_VERIFY(representative.text().contains(QStringLiteral(" email: ")));
    for (const char* name : {"kullanicilbl", "cariadilbl", "saticilbl"}) {
        const QLabel& label = child<QLabel>(*window, name);
        // A label at least as wide as its text's advance in its own font shows the text without
        // cutting it.
        QTRY_VERIFY2(label.width() >= label.fontMetrics().horizontalAdvance(label.text()), name);
    }
    // At 1000 pixels the three labels take all the room, so the banner is left with none.
    QCOMPARE(banner.width(), 0);

    // Widening to 1600 gives the banner its full width back; going back to 1000 takes it to 0
    // again, so the width follows each resize instead of being fixed at the first layout.
    window->resize(1600, 900);
    QTRY_COMPARE(banner.width(), full);

    window->resize(1000, 700); // and back, by the window's own resize
    QTRY_COMPARE(banner.width(), 0);
    QTRY_VERIFY(representative.width() >=
                representative.fontMetrics().horizontalAdvance(representative.text()));

    // Narrower, the representative's line ends in "…" (its whole text its tool tip) and
    // never widens the window.
    window->resize(800, 600);
    // The cast relies on saticilbl being a kit::ElidedLabel; isElided reports the shortened
    // display while text() still returns the whole text.
    const auto& line = static_cast<const kit::ElidedLabel&>(representative);
    QTRY_VERIFY(line.isElided());
    QVERIFY(representative.text().contains(QStringLiteral(" email: ")));
    QCOMPARE(window->width(), 800);
    // A minimum size hint of at most 800 is what lets the window stay at 800 rather than being
    // widened by the label.
    QVERIFY(window->minimumSizeHint().width() <= 800);
}

KELVAR_GUI_TEST_MAIN(TstUnit1)

#include "tst_unit1.moc"
