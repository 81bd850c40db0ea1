/*
 * Tests the customer selection window (Tseccari) and the login, report and balance windows reached
 * from it, against the demo server that DemoServerFixture starts. CustomerChoice::aramaMetni and
 * CustomerChoice::sec are checked alone with data rows. Each other test registers a workstation,
 * logs in, and hands answerNext a callback for the next window of a given type, then waits until
 * the returned flag is set. What the widgets show is compared with what the server returns through
 * direct calls, or with what customerCode and customerName read from the customers table. All
 * tests share one fixture, so cleanup puts it back into one known state before the next test runs.
 */
#include "app/girisformu.h"
#include "appserver/db/Database.h"
#include "appserver/db/Statement.h"
#include "balances/bakiyesiparisleru.h"
#include "basket/BasketTab.h"
#include "catalogue/StockTab.h"
#include "core/DocumentFile.h"
#include "core/stokayarintiU.h"
#include "kit/data/Dataset.h"
#include "kit/data/DayCount.h"
#include "kit/data/NumberFormat.h"
#include "kit/ui/DataGrid.h"
#include "salesrep/CustomerChoice.h"
#include "salesrep/raporformu.h"
#include "salesrep/seccariu.h"
#include "salesrep/tarihsecu.h"
#include "server/TSonucBilgisi.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/ModalAnswer.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// The customer selection of the sales representatives, against the real server.
class TstSeccari : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test: it points the environment at the temporary home and then builds
    // the fixture.
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void searchText_data();
    void searchText();
    void choice_data();
    void choice();
    void aRepresentativeOrdersForTheCustomerHePicked();
    void anotherCustomerRefreshesTheWindow();
    void aSearchStillComingNeverFillsTheNextCustomersList();
    void onlyHisOwnCustomersAreListed();
    void aCustomerSummaryReportIsSavedAndOpened();
    void aFailingSelectionLeavesTheLoginAtRest();
    void cancellingAtLoginEndsTheProgram();
    void theSalesReportsGroupedByRepresentative();
    void theBalancesOfTheFocusedCustomer();

private:
    QString customerCode(int carino);
    QString customerName(int carino);
    // Looks up a named label of the main window, such as the user name or customer name in the
    // header.
    QLabel& header(const char* name) { return child<QLabel>(m_demo->window(), name); }

    // HOME points here for the whole run, so DocumentFile::path and the saved reports fall inside
    // this directory; aCustomerSummaryReportIsSavedAndOpened checks that the path starts with it.
    QTemporaryDir m_home; // the Documents folder lives here
    // Held by pointer so it can be built in initTestCase after HOME is changed, and ended in
    // cleanupTestCase.
    std::unique_ptr<DemoServerFixture> m_demo;
};

void TstSeccari::initTestCase() {
    // Set before the fixture exists, so nothing it creates can read the real home; unsetting
    // XDG_CONFIG_HOME leaves HOME as the only base for configuration paths.
    qputenv("HOME", m_home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    m_demo = std::make_unique<DemoServerFixture>(300);
}

void TstSeccari::cleanup() {
    // If initTestCase failed there is no fixture, and every later cleanup returns here instead of
    // dereferencing null.
    if (!m_demo) return;
    // Faults set by a test, such as a delayed or failing server method, must not reach the next
    // test.
    m_demo->faults().clear();
    m_demo->closeWindow();
    // BAYI is the resting registration; every test that needs another user registers it again
    // before logging in.
    m_demo->registerWorkstationTo(QStringLiteral("BAYI"));
    // An empty code clears a customer left to be picked at login by an earlier test.
    m_demo->setCustomerToPick({});
}

void TstSeccari::cleanupTestCase() {
    // Ends the fixture and its server at the end of the run, before the test object goes away.
    m_demo.reset();
}

// Reads the carikod of a customer number from the local database of the fixture's server; an
// unknown number gives an empty string. The tests use it to choose the customer picked at login
// and to find text in the report PDF.
QString TstSeccari::customerCode(int carino) {
    Statement q = m_demo->server().pool().local().prepare("SELECT carikod FROM customers WHERE carino = ?");
    q.bind(1, carino);
    return q.step() ? q.text(0) : QString();
}

// Same lookup as customerCode for the adi column; the tests compare it with the customer name
// shown in the header.
QString TstSeccari::customerName(int carino) {
    Statement q = m_demo->server().pool().local().prepare("SELECT adi FROM customers WHERE carino = ?");
    q.bind(1, carino);
    return q.step() ? q.text(0) : QString();
}

// Each row gives what the user typed and what aramaMetni must turn it into before it is sent as a
// search.
void TstSeccari::searchText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    // Both dotless i's become i and the blanks around the text go, so " ıı " gives "ii".
    QTest::newRow("dotless i, then trimmed") << QStringLiteral(" ıı ") << QStringLiteral("ii");
    QTest::newRow("capitals unchanged") << QStringLiteral("İSTANBUL") << QStringLiteral("İSTANBUL");
    QTest::newRow("only the dotless i") << QStringLiteral("IĞDIR ılgaz") << QStringLiteral("IĞDIR ilgaz");
    // No text stays no text, which the row names as a request for all customers.
    QTest::newRow("empty asks for all") << QString() << QString();
}

void TstSeccari::searchText() {
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QCOMPARE(CustomerChoice::aramaMetni(typed), sent);
}

// Each row gives the customer number in a one-record list, the focused row and whether sec should
// accept the choice.
void TstSeccari::choice_data() {
    QTest::addColumn<int>("carino");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a customer") << 7 << 0 << true;
    // A valid row still refuses a record whose customer number is 0.
    QTest::newRow("number 0") << 0 << 0 << false;
    // -1 stands for a grid with no focused row.
    QTest::newRow("no focused row") << 7 << -1 << false;
    // Row 3 lies past the single record at row 0.
    QTest::newRow("row past the end") << 7 << 3 << false;
}

// Builds a one-record customer list and an account that starts with the representative's own
// number, code and name.
void TstSeccari::choice() {
    QFETCH(int, carino);
    QFETCH(int, row);
    QFETCH(bool, taken);
    kit::Dataset cariler;
    cariler.addField(QStringLiteral("CARINO"), kit::FieldType::Int32);
    cariler.addField(QStringLiteral("CARIKOD"), kit::FieldType::String);
    cariler.addField(QStringLiteral("CARIADI"), kit::FieldType::String);
    cariler.open();
    cariler.appendRecord({carino, QStringLiteral("120.01.007"), QStringLiteral("ÇAĞLAR OTO")});
    TSonucBilgisi bilgim;
    bilgim.setCARINO(101);
    bilgim.setcarikod(QStringLiteral("REP"));
    bilgim.setCariAdi(QStringLiteral("AHMET YILMAZ"));
    QCOMPARE(CustomerChoice::sec(cariler, row, bilgim), taken);
    // An accepted choice copies all three fields from the record; a refused one must leave every
    // field as it was, so a partial copy fails one of these comparisons.
    QCOMPARE(bilgim.CARINO(), taken ? carino : 101);
    QCOMPARE(bilgim.carikod(), taken ? QStringLiteral("120.01.007") : QStringLiteral("REP"));
    QCOMPARE(bilgim.CariAdi(), taken ? QStringLiteral("ÇAĞLAR OTO") : QStringLiteral("AHMET YILMAZ"));
}

// SATICI1 logs in through the selection, picks dealer 4 (his), and the line he adds from
// the stock list lands in that dealer's basket.
void TstSeccari::aRepresentativeOrdersForTheCustomerHePicked() {
    // cleanup left the workstation on BAYI, so SATICI1 is registered before he logs in.
    m_demo->registerWorkstationTo(QStringLiteral("SATICI1"));
    // The selection shown at login will pick dealer 4.
    m_demo->setCustomerToPick(customerCode(4));
    const TSonucBilgisi hesap = m_demo->account();
    // Empties dealer 4's basket directly on the server, with a copy of the account switched to
    // customer 4. Without this, lines left by an earlier run would break the later count of
    // exactly 1.
    m_demo->direct([&](TServerMethods1Client& c) {
        TSonucBilgisi k;
        k.Kopyala(hesap);
        k.setCARINO(4);
        return c.SepetHepsiniSil(&k);
    });
    QVERIFY(m_demo->login(QStringLiteral("SATICI1"), QStringLiteral("KELVAR101")));
    // The header shows the logged-in user and the customer picked at login.
    QCOMPARE(header("kullanicilbl").text(), QStringLiteral("SATICI1"));
    QCOMPARE(header("cariadilbl").text(), customerName(4));

    StockTab& stok = m_demo->screen<StockTab>();
    // The spy exists before Return is pressed, so the aramaBitti of this search cannot be missed.
    QSignalSpy done(&stok, &StockTab::aramaBitti);
    typeText(&m_demo->searchEdit(), QStringLiteral("BALATA"));
    QTest::keyClick(&m_demo->searchEdit(), Qt::Key_Return);
    QVERIFY(done.wait(20000));
    // The search must find at least one stock, because the double click below needs a row 0.
    QVERIFY(stok.stok.recordCount() > 0);
    // Registered before the double click opens the stock editor; the callback presses ParcaliTus1
    // in it.
    auto answered = answerNext<Tstokayarinti>([](Tstokayarinti& editor) {
        QTest::mouseClick(&child<QPushButton>(editor, "ParcaliTus1"), Qt::LeftButton);
    });
    // Aims at the centre of the ADI cell of row 0.
    QTableView* view = stok.grid()->view();
    const QPoint at =
        view->visualRect(view->model()->index(0, stok.grid()->columnIndex(QStringLiteral("ADI")))).center();
    // The single click focuses the row, and the double click then opens the editor for it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    // QTRY is used because the line reaches the server after the editor closes. Dealer 4's basket
    // must hold exactly one record.
    QTRY_COMPARE(m_demo->direct([](TServerMethods1Client& c) { return c.SepetVer2(4)->recordCount(); }), 1);
    // Basket 101 must stay empty, so the line went only to the picked dealer.
    QCOMPARE(m_demo->direct([](TServerMethods1Client& c) { return c.SepetVer2(101)->recordCount(); }), 0);
}

// "Başka Cari Seç": a customer found by typing, then the header, the basket and an empty
// stock list for him.
void TstSeccari::anotherCustomerRefreshesTheWindow() {
    // MUDUR logs in and first fills the stock list, so that a stock count of 0 later shows that
    // picking a customer emptied it.
    m_demo->registerWorkstationTo(QStringLiteral("MUDUR"));
    QVERIFY(m_demo->login(QStringLiteral("MUDUR"), QStringLiteral("KELVAR102")));
    StockTab& stok = m_demo->screen<StockTab>();
    QSignalSpy done(&stok, &StockTab::aramaBitti);
    typeText(&m_demo->searchEdit(), QStringLiteral("FILTRE"));
    QTest::keyClick(&m_demo->searchEdit(), Qt::Key_Return);
    QVERIFY(done.wait(20000));
    QVERIFY(stok.stok.recordCount() > 0);
    // Moves to the basket tab, so the later check that the stock tab is current again shows that
    // the refresh switched tabs.
    m_demo->clickTab(m_demo->screen<BasketTab>());

    const QString name = customerName(2); // "ŞİMŞEK OTOMOTİV LTD. ŞTİ."
    // Starts at -1, so a callback that never reached the count fails the comparison with 1.
    int listed = -1;
    auto answered = answerNext<Tseccari>([&](Tseccari& w) {
        // A check that bails out must not leave the window waiting modally.
        const auto closeOnFailure = qScopeGuard([&w] {
            if (w.isVisible()) w.reject();
        });
        // The spy exists before Return is pressed in the window's search edit.
        QSignalSpy loaded(&w, &Tseccari::listelendi);
        auto& edit = child<QLineEdit>(w, "NEdit1");
        // Lowercase "şimşek" typed here must still find dealer 2 as the single record.
        typeText(&edit, QStringLiteral("şimşek"));
        QTest::keyClick(&edit, Qt::Key_Return);
        QVERIFY(loaded.wait(20000));
        listed = w.CARILER.recordCount();
        // Button1 takes the customer in the focused row, which is the one record found.
        QTest::mouseClick(&child<QPushButton>(w, "Button1"), Qt::LeftButton);
    });
    // musteritus opens the selection window that the callback above answers.
    QTest::mouseClick(&child<QPushButton>(m_demo->window(), "musteritus"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QCOMPARE(listed, 1);
    QCOMPARE(header("cariadilbl").text(), name);
    // After the pick the stock list is empty and its caption shows 0, the stock tab is current and
    // the search edit has the focus.
    QCOMPARE(stok.stok.recordCount(), 0);
    QCOMPARE(m_demo->caption(stok), QStringLiteral("0=Stok Listesi"));
    QVERIFY(m_demo->tabs().currentWidget()->isAncestorOf(&stok));
    QCOMPARE(m_demo->window().focusWidget(), &m_demo->searchEdit());
    // The server's count for dealer 2's basket; the basket tab must reach it, and QTRY waits
    // because it may arrive after the header.
    const int basket = m_demo->direct([](TServerMethods1Client& c) { return c.SepetVer2(2)->recordCount(); });
    QTRY_COMPARE(m_demo->screen<BasketTab>().sepet().recordCount(), basket);

    // Closing the window keeps the customer; the refresh runs all the same.
    answered = answerNext<Tseccari>([](Tseccari& w) { w.close(); });
    QTest::mouseClick(&child<QPushButton>(m_demo->window(), "musteritus"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    // The header still names dealer 2.
    QCOMPARE(header("cariadilbl").text(), name);
}

// A search for one customer is still on its way when the manager picks another: its prices
// never reach the emptied list of the new customer.
void TstSeccari::aSearchStillComingNeverFillsTheNextCustomersList() {
    m_demo->registerWorkstationTo(QStringLiteral("MUDUR"));
    QVERIFY(m_demo->login(QStringLiteral("MUDUR"), QStringLiteral("KELVAR102")));
    StockTab& stok = m_demo->screen<StockTab>();
    QSignalSpy done(&stok, &StockTab::aramaBitti);
    // The stock search is slowed on the server, so its reply is still on the way while the
    // selection window is open.
    m_demo->faults().delayMethod(QStringLiteral("StokAraGetirKelvar"), 1500);
    typeText(&m_demo->searchEdit(), QStringLiteral("FILTRE"));
    QTest::keyClick(&m_demo->searchEdit(), Qt::Key_Return);
    // Confirms that the search is in flight before the customer changes.
    QVERIFY(stok.isLoading());
    auto answered = answerNext<Tseccari>([&](Tseccari& w) {
        QSignalSpy loaded(&w, &Tseccari::listelendi);
        auto& edit = child<QLineEdit>(w, "NEdit1");
        typeText(&edit, QStringLiteral("şimşek"));
        QTest::keyClick(&edit, Qt::Key_Return);
        // No QVERIFY is used here, so no scope guard is needed. Button1 is pressed only if the
        // list loaded, and the line below rejects a window that is still open, so the dialog never
        // stays modal.
        if (loaded.wait(20000)) QTest::mouseClick(&child<QPushButton>(w, "Button1"), Qt::LeftButton);
        if (w.isVisible()) w.reject();
    });
    QTest::mouseClick(&child<QPushButton>(m_demo->window(), "musteritus"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QCOMPARE(header("cariadilbl").text(), customerName(2));
    // Waits longer than the delay set above, so the late reply has arrived before the checks.
    QTest::qWait(2000); // the old search's reply has come by now
    // The late reply left the list empty and its caption at 0, the loading state is over and the
    // grid is usable again.
    QCOMPARE(stok.stok.recordCount(), 0);
    QCOMPARE(m_demo->caption(stok), QStringLiteral("0=Stok Listesi"));
    QVERIFY(!stok.isLoading());
    QVERIFY(stok.grid()->isEnabled());
    // Clears the delay here as well as in cleanup, so nothing slow is left for the rest of this
    // test.
    m_demo->faults().clear();
}

// SATICI1 finds his dealers and the three he shares with SATICI3, not the manager's ones;
// the status buttons list customers of his list only.
void TstSeccari::onlyHisOwnCustomersAreListed() {
    m_demo->registerWorkstationTo(QStringLiteral("SATICI1"));
    QVERIFY(m_demo->login(QStringLiteral("SATICI1"), QStringLiteral("KELVAR101")));
    // The values are collected inside the callback and checked only after the window has closed,
    // in the test body.
    QStringList all, byName, shipped;
    QString basketCaption;
    auto answered = answerNext<Tseccari>([&](Tseccari& w) {
        // A check that bails out must not leave the window waiting modally.
        const auto closeOnFailure = qScopeGuard([&w] {
            if (w.isVisible()) w.reject();
        });
        QSignalSpy loaded(&w, &Tseccari::listelendi);
        // sBitBtn2 lists every customer of the representative.
        QTest::mouseClick(&child<QToolButton>(w, "sBitBtn2"), Qt::LeftButton);
        QVERIFY(loaded.wait(20000));
        // setRecNo counts from 1 and r from 0, hence r + 1.
        for (int r = 0; r < w.CARILER.recordCount(); ++r) {
            w.CARILER.setRecNo(r + 1);
            all << w.CARILER.text(QStringLiteral("CARINO"));
        }
        auto& edit = child<QLineEdit>(w, "NEdit1");
        // Dealer 2 is not on SATICI1's list, so the search by name must return no record.
        typeText(&edit, QStringLiteral("şimşek")); // dealer 2, the manager's
        QTest::keyClick(&edit, Qt::Key_Return);
        QVERIFY(loaded.wait(20000));
        byName << QString::number(w.CARILER.recordCount());
        // sevktus lists a subset; each of its numbers must also be in the full list.
        QTest::mouseClick(&child<QToolButton>(w, "sevktus"), Qt::LeftButton);
        QVERIFY(loaded.wait(20000));
        for (int r = 0; r < w.CARILER.recordCount(); ++r) {
            w.CARILER.setRecNo(r + 1);
            shipped << w.CARILER.text(QStringLiteral("CARINO"));
        }
        // The caption of sepettus is read while the window is still open.
        basketCaption = child<QToolButton>(w, "sepettus").text();
        w.close();
    });
    QTest::mouseClick(&child<QPushButton>(m_demo->window(), "musteritus"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    // Dealers 4 and 3 are listed; 2 and 5 are not.
    QVERIFY(all.contains(QStringLiteral("4")) && all.contains(QStringLiteral("3")));
    QVERIFY(!all.contains(QStringLiteral("2")) && !all.contains(QStringLiteral("5")));
    // byName holds the record count as text, so one "0" entry means the search found nothing.
    QCOMPARE(byName, QStringList{QStringLiteral("0")});
    for (const QString& c : shipped)
        QVERIFY2(all.contains(c), qPrintable(c));
    const TSonucBilgisi hesap = m_demo->account();
    // The server's count of customers with a basket for this account. The caption must be empty
    // when that count is below 1, and show the number otherwise.
    const int withBasket = m_demo->direct([&](TServerMethods1Client& c) { return c.SepetSayisi(&hesap); });
    QCOMPARE(basketCaption, withBasket < 1 ? QString() : QString::number(withBasket));
}

// "Cari Özeti Göster" for customer 12: rapor18.pdf, naming the customer, opened.
void TstSeccari::aCustomerSummaryReportIsSavedAndOpened() {
    m_demo->registerWorkstationTo(QStringLiteral("MUDUR"));
    QVERIFY(m_demo->login(QStringLiteral("MUDUR"), QStringLiteral("KELVAR102")));
    // Resolved under the temporary home set in initTestCase, which the next line checks before
    // anything is removed.
    const QString path = DocumentFile::path(QStringLiteral("rapor18.pdf"));
    QVERIFY(path.startsWith(m_home.path()));
    // Removes a file left from an earlier run, so the exists check below can only pass for this
    // run's report.
    QFile::remove(path);
    bool dateAsked = false, secondDateHidden = false;
    auto answered = answerNext<Tseccari>([&](Tseccari& w) {
        // A check that bails out must not leave the window waiting modally.
        const auto closeOnFailure = qScopeGuard([&w] {
            if (w.isVisible()) w.reject();
        });
        QSignalSpy loaded(&w, &Tseccari::listelendi);
        QTest::mouseClick(&child<QToolButton>(w, "sBitBtn2"), Qt::LeftButton);
        QVERIFY(loaded.wait(20000));
        // Focuses the grid row of customer 12. Dataset rows count from 0 here, while setRecNo
        // counts from 1.
        for (int r = 0; r < w.CARILER.recordCount(); ++r) {
            w.CARILER.setRecNo(r + 1);
            if (w.CARILER.value(QStringLiteral("CARINO")).toInt() == 12) w.grid()->setCurrentDatasetRow(r);
        }
        // Registered before C1 is triggered; it records that the date dialog appeared with its
        // second picker hidden, then confirms it.
        answerNext<Ttarihsec>([&](Ttarihsec& d) {
            dateAsked = true;
            secondDateHidden = child<QWidget>(d, "DateTimePicker2").isHidden();
            QTest::mouseClick(&child<QPushButton>(d, "Button1"), Qt::LeftButton);
        });
        // The spy exists before the trigger, so the raporBitti of this report cannot be missed.
        QSignalSpy reported(&w, &Tseccari::raporBitti);
        child<QAction>(w, "C1").trigger();
        // Closing the window would drop the report still coming.
        QVERIFY(reported.wait(20000));
        w.close();
    });
    QTest::mouseClick(&child<QPushButton>(m_demo->window(), "musteritus"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QVERIFY(dateAsked);
    QVERIFY(secondDateHidden);
    QVERIFY(QFile::exists(path));
    // The platform fake records the files it was asked to open; the last one must be the saved
    // report.
    QCOMPARE(m_demo->platform().opened().constLast(), path);
    QProcess text;
    // pdftotext writes the PDF's text to standard output when given "-", and it must be on the
    // PATH. The content is printed when a check fails.
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(20000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(content.contains(customerCode(12)), qPrintable(content));
    QVERIFY2(content.contains(customerName(12)), qPrintable(content));
}

// The selection cannot open (the server refuses its counters): the error is reported and
// the login window waits, "Giriş" enabled, for another try.
void TstSeccari::aFailingSelectionLeavesTheLoginAtRest() {
    m_demo->registerWorkstationTo(QStringLiteral("SATICI1"));
    // The server fails TusSonuclariVer with this message, so the selection cannot open after the
    // login succeeds.
    m_demo->faults().failMethod(QStringLiteral("TusSonuclariVer"), QStringLiteral("Sayaçlar hazır değil."));
    // The main window is built directly instead of through the fixture's login, because the test
    // needs FormCreate's result.
    TForm1 window;
    bool atRest = false;
    answerNext<Tgirisform>([&](Tgirisform& giris) {
        auto& adi = child<QLineEdit>(giris, "adi");
        auto& sifre = child<QLineEdit>(giris, "sifre");
        // The fields are cleared first so that the typed name and password are all they contain.
        adi.clear();
        sifre.clear();
        QTest::keyClicks(&adi, QStringLiteral("SATICI1"));
        QTest::keyClicks(&sifre, QStringLiteral("KELVAR101"));
        auto& giriş = child<QPushButton>(giris, "Button1");
        QTest::mouseClick(&giriş, Qt::LeftButton);
        // Waits until the last text the platform showed is the server's message; the isEmpty test
        // comes first because constLast needs a non-empty list.
        QTRY_VERIFY_WITH_TIMEOUT(!m_demo->platform().texts().isEmpty() &&
                                     m_demo->platform().texts().constLast() ==
                                         QStringLiteral("Sayaçlar hazır değil."),
                                 20000);
        // "Giriş" must be enabled again for another try.
        QTRY_VERIFY(giriş.isEnabled());
        // Visibility is read before reject, which closes the dialog as its close box would.
        atRest = giris.isVisible();
        giris.reject();
    });
    QVERIFY(!window.FormCreate()); // the window was left by its close box: the program ends
    QVERIFY(atRest);
    // The failure was shown to the user as an error report.
    QCOMPARE(m_demo->platform().shown().constLast().kind, FakePlatform::Kind::ErrorReport);
}

void TstSeccari::cancellingAtLoginEndsTheProgram() {
    m_demo->registerWorkstationTo(QStringLiteral("SATICI1"));
    // Exit codes from earlier tests are skipped; only the ones recorded from here on are checked.
    const int exits = int(m_demo->platform().exitCodes().size());
    TForm1 window;
    answerNext<Tgirisform>([](Tgirisform& giris) {
        child<QLineEdit>(giris, "adi").clear();
        child<QLineEdit>(giris, "sifre").clear();
        QTest::keyClicks(&child<QLineEdit>(giris, "adi"), QStringLiteral("SATICI1"));
        QTest::keyClicks(&child<QLineEdit>(giris, "sifre"), QStringLiteral("KELVAR101"));
        // Registered inside the login callback before Button1 is pressed, so it is waiting when
        // the selection opens after login; Button2 cancels the selection.
        answerNext<Tseccari>(
            [](Tseccari& w) { QTest::mouseClick(&child<QPushButton>(w, "Button2"), Qt::LeftButton); });
        QTest::mouseClick(&child<QPushButton>(giris, "Button1"), Qt::LeftButton);
    });
    QVERIFY(!window.FormCreate());
    // Cancelling recorded at least one new exit, and the first new one has code 0.
    QVERIFY(m_demo->platform().exitCodes().size() > exits);
    QCOMPARE(m_demo->platform().exitCodes().at(exits), 0);
}

// The manager's orders report over half a year: one folded group per representative, each
// with the sum and count of its orders as the server's rows give them; then the stocks
// report loads alone.
void TstSeccari::theSalesReportsGroupedByRepresentative() {
    m_demo->registerWorkstationTo(QStringLiteral("MUDUR"));
    QVERIFY(m_demo->login(QStringLiteral("MUDUR"), QStringLiteral("KELVAR102")));
    // The day is read once, so the server call and the dialog's dates cover the same 180 days.
    const QDate today = QDate::currentDate();
    const TSonucBilgisi hesap = m_demo->account();
    const auto rows = m_demo->direct([&](TServerMethods1Client& c) {
        return c.RaporAlinanSiparisler(&hesap, kit::DayCount::fromDate(today.addDays(-180)),
                                       kit::DayCount::fromDate(today));
    });
    // The rows are grouped by SATICIADI, summing TUTAR and counting rows. Two rows of one
    // representative with 10.00 and 5.50 give (15.5, 2) under his name. QMap keeps the names
    // sorted, and the grid's groups are compared in that order.
    QMap<QString, std::pair<double, int>> expected; // representative -> sum of TUTAR, orders
    for (rows->first(); !rows->eof(); rows->next()) {
        auto& e = expected[rows->text(QStringLiteral("SATICIADI"))];
        e.first += rows->value(QStringLiteral("TUTAR")).toDouble();
        ++e.second;
    }
    // At least two representatives are needed for the grouping to be tested at all.
    QVERIFY(expected.size() >= 2);

    // Starts at -1, so a callback that stopped early fails the comparisons.
    int shown = -1, stocks = -1, ordersAfterStocks = -1;
    QStringList groups, sums, counts;
    bool allFolded = true; // and their sums whole
    auto answered = answerNext<Traporform>([&](Traporform& w) {
        child<QDateTimeEdit>(w, "tarih1").setDate(today.addDays(-180));
        child<QDateTimeEdit>(w, "tarih2").setDate(today);
        // A check that bails out must not leave the window waiting modally.
        const auto closeOnFailure = qScopeGuard([&w] {
            if (w.isVisible()) w.reject();
        });
        // One spy serves both reports; each wait takes the next raporBitti.
        QSignalSpy loaded(&w, &Traporform::raporBitti);
        QTest::mouseClick(&child<QPushButton>(w, "Button1"), Qt::LeftButton);
        QVERIFY(loaded.wait(20000));
        shown = w.siparis.recordCount();
        kit::DataGrid* g = w.siparisGrid();
        QFont bold = g->view()->font();
        bold.setBold(true);
        // The TUTAR column's width is the limit for each group's bold summary text.
        const int tutar = g->view()->columnWidth(g->columnIndex(QStringLiteral("TUTAR")));
        for (int i = 0; i < g->groupCount(); ++i) {
            // Each folded group's sum fits its column.
            if (QFontMetrics(bold).horizontalAdvance(g->groupSummaryText(i, QStringLiteral("TUTAR"))) > tutar)
                allFolded = false;
            groups << g->groupText(i);
            sums << g->groupSummaryText(i, QStringLiteral("TUTAR"));
            // The TARIH summary of a group holds its order count, compared below with the number
            // of server rows.
            counts << g->groupSummaryText(i, QStringLiteral("TARIH"));
            // An expanded group also clears the flag.
            allFolded = allFolded && !g->isGroupExpanded(i);
        }
        auto& tabs = child<QTabWidget>(w, "PageControl1");
        // Clicks the centre of the second tab, then the same Button1 loads the stocks report.
        QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(1).center());
        QTest::mouseClick(&child<QPushButton>(w, "Button1"), Qt::LeftButton);
        QVERIFY(loaded.wait(20000));
        stocks = w.stok.recordCount();
        // Loading stocks must leave the order rows as they were.
        ordersAfterStocks = w.siparis.recordCount();
        w.close();
    });
    // R1 opens the report window that the callback above answers.
    child<QAction>(m_demo->window(), "R1").trigger(); // "Raporlar"
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QCOMPARE(shown, rows->recordCount());
    QCOMPARE(groups, QStringList(expected.keys()));
    QVERIFY(allFolded);
    QStringList wantSums, wantCounts;
    // The expected sums use the pattern "#,###,##0.00" with two decimal places; counts are plain
    // integers.
    for (const auto& [sum, count] : expected) {
        wantSums << kit::NumberFormat::format(sum, u"#,###,##0.00");
        wantCounts << QString::number(count);
    }
    QCOMPARE(sums, wantSums);
    QCOMPARE(counts, wantCounts);
    QVERIFY(stocks > 0);
    QCOMPARE(ordersAfterStocks, shown);
}

// "Bakiyelerini Göster": dealer 7's open balances, maximised, with the stock columns a
// representative sees; the customer he acts for stays the one he picked.
void TstSeccari::theBalancesOfTheFocusedCustomer() {
    m_demo->registerWorkstationTo(QStringLiteral("SATICI1"));
    // Dealer 4 is picked at login, while the balances are opened for dealer 7; the last check
    // shows that the header keeps dealer 4.
    m_demo->setCustomerToPick(customerCode(4));
    QVERIFY(m_demo->login(QStringLiteral("SATICI1"), QStringLiteral("KELVAR101")));
    // Read straight from the server; a count above 0 makes the comparison with the window
    // meaningful.
    const int balances =
        m_demo->direct([](TServerMethods1Client& c) { return c.BakiyelerVer2(7)->recordCount(); });
    QVERIFY(balances > 0);
    int shown = -1;
    // priceChange starts true, so it becomes false only if the callback saw F1 hidden.
    bool maximised = false, stockColumns = false, priceChange = true;
    auto answered = answerNext<Tseccari>([&](Tseccari& w) {
        // A check that bails out must not leave the window waiting modally.
        const auto closeOnFailure = qScopeGuard([&w] {
            if (w.isVisible()) w.reject();
        });
        QSignalSpy loaded(&w, &Tseccari::listelendi);
        QTest::mouseClick(&child<QToolButton>(w, "sBitBtn2"), Qt::LeftButton);
        QVERIFY(loaded.wait(20000));
        // Focuses dealer 7's row; setRecNo counts from 1, the grid row from 0.
        for (int r = 0; r < w.CARILER.recordCount(); ++r) {
            w.CARILER.setRecNo(r + 1);
            if (w.CARILER.value(QStringLiteral("CARINO")).toInt() == 7) w.grid()->setCurrentDatasetRow(r);
        }
        // Registered before B1 is triggered, so it is waiting when the balances window opens; it
        // records what it sees and closes the window.
        auto balancesShown = answerNext<Tbakiyesiparisler>([&](Tbakiyesiparisler& b) {
            shown = b.veri.recordCount();
            maximised = b.windowState().testFlag(Qt::WindowMaximized);
            stockColumns = b.grid()->isColumnVisible(QStringLiteral("ELDEKI")) &&
                           b.grid()->isColumnVisible(QStringLiteral("ALINANSIPARIS"));
            priceChange = child<QAction>(b, "F1").isVisible(); // type 1: no price changes
            b.close();
        });
        child<QAction>(w, "B1").trigger();
        // The balances come on the selection's calls: its window closing would drop them.
        QTRY_VERIFY_WITH_TIMEOUT(*balancesShown, 20000);
        w.close();
    });
    QTest::mouseClick(&child<QPushButton>(m_demo->window(), "musteritus"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QCOMPARE(shown, balances);
    QVERIFY(maximised);
    QVERIFY(stockColumns);
    QVERIFY(!priceChange);
    QCOMPARE(header("cariadilbl").text(), customerName(4));
}

// Builds the application object that the widgets need and runs each private slot; the moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstSeccari)
#include "tst_seccari.moc"
