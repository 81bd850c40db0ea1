#include "appserver/db/Database.h"
#include "appserver/db/Statement.h"
#include "balances/BalancesTab.h"
#include "balances/bakiyesiparisleru.h"
#include "basket/BasketTab.h"
#include "basket/ONAYSIPU.h"
#include "catalogue/StockTab.h"
#include "core/stokayarintiU.h"
#include "kit/ui/CountTabWidget.h"
#include "kit/ui/DataGrid.h"
#include "server/OrderSum.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/ForwardingProxy.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <atomic>
#include <cmath>
#include <thread>

namespace {
double twoPlaces(double v) {
    return std::round(v * 100) / 100;
}
// "#,###,##0.00" with Turkish separators, written out independently of the program's formatter.
QString money(double v) {
    const QString plain = QString::number(std::abs(v), 'f', 2);
    QString whole = plain.section(u'.', 0, 0);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u'.');
    return (v < 0 ? QStringLiteral("-") : QString()) + whole + u',' + plain.section(u'.', 1);
}
} // namespace

// The basket tab of a main window logged in to the real application server.
class TstBasketTab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void totalsOfTheSelectedLines();
    void doubleClickTogglesOnSecEditsElsewhere();
    void deletingUpdatesTheCountAndTheTotals();
    void deleteAllOnAnEmptyBasketAsksNothing();
    void overdueWarning();
    void confirmAndSendAnOrder();
    void serverErrorsInUserActionsAreReported_data();
    void serverErrorsInUserActionsAreReported();
    void aCargoTypeThatCannotLoadLeavesTheWindowOpen();
    void showsDuringALoadAreQueuedAndNoLineIsDoubled();
    void aLostOrderAnswerIsSettledByTheBasket_data();
    void aLostOrderAnswerIsSettledByTheBasket();
    void aResendThatStoresNothingIsNotReportedAsSent();
    void theBasketShowsWhatTheOrderIsSavedAt();
    void aPriceChangedAfterTheConfirmationSavesNothing();
    void aFailedReloadSaysTheRowsMayBeOld();
    void anOrderBringsTheBadgesUpToDate();
    void fromSearchToOrder();

private:
    void show(); // the basket tab brought up by a click on its tab, and its load waited for
    void addLines(int count);
    QModelIndex cell(int row, const char* field);
    // The actions below wait until what they started on the tab's calls has ended (windows
    // they open included).
    void doubleClick(int row, const char* field);
    void trigger(const char* action); // a popup menu item
    void click(const char* button);
    QString label(const char* name) { return child<QLabel>(tab(), name).text(); }
    // The next confirmation window: choose runs on it, then "Gönder" is clicked.
    static std::shared_ptr<bool> answerConfirmation(std::function<void(TONAYSIP&)> choose);
    // A radio button of a group box, clicked; a cargo type's firms waited for.
    static void pick(QWidget& box, int index);
    BasketTab& tab() { return m_demo->screen<BasketTab>(); }
    kit::Dataset& sepet() { return tab().sepet(); }
    QString caption() { return m_demo->caption(tab()); }
    QString lastText() { return m_demo->platform().texts().constLast(); }
    std::int64_t count(const char* sql);

    std::unique_ptr<DemoServerFixture> m_demo;
};

void TstBasketTab::initTestCase() {
    m_demo = std::make_unique<DemoServerFixture>(300);
}

void TstBasketTab::init() {
    m_demo->emptyBasket();
    QVERIFY(m_demo->login());
}

void TstBasketTab::cleanup() {
    m_demo->faults().clear();
    m_demo->closeWindow();
}

void TstBasketTab::cleanupTestCase() {
    m_demo.reset();
}

void TstBasketTab::show() {
    QSignalSpy done(&tab(), &BasketTab::yuklendi);
    if (m_demo->tabs().currentWidget()->isAncestorOf(&tab())) m_demo->clickTab(m_demo->screen<StockTab>());
    m_demo->clickTab(tab());
    QVERIFY(done.wait(20000));
}

// Lines put straight into the server's basket: quantities 1, 2, ... at the list price with 10 %.
void TstBasketTab::addLines(int n) {
    const TSonucBilgisi kopya = m_demo->account();
    m_demo->direct([&](TServerMethods1Client& client) {
        const auto stok = client.StokAraGetirKelvar(QStringLiteral("FILTRE"), &kopya);
        stok->first();
        for (int i = 0; i < n; ++i, stok->next())
            client.SepetEkle2(&kopya, kopya.CARINO(), stok->value("STOK_STOKNO").toInt(),
                              stok->text("BARKOD"), stok->text("ADI"), 1 + i, 20,
                              stok->value("FIYAT").toDouble(), 10, kopya.Sirano(), 0, 0, 0, 0);
        return 0;
    });
}

QModelIndex TstBasketTab::cell(int row, const char* field) {
    QTableView* view = tab().grid()->view();
    return view->model()->index(row, tab().grid()->rows()->columnOf(QString::fromLatin1(field)));
}

void TstBasketTab::doubleClick(int row, const char* field) {
    QTableView* view = tab().grid()->view();
    const QModelIndex at = cell(row, field);
    view->scrollTo(at);
    const QPoint centre = view->visualRect(at).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(DemoServerFixture::idle(tab().calls()));
}

void TstBasketTab::trigger(const char* action) {
    child<QAction>(tab(), action).trigger();
    QVERIFY(DemoServerFixture::idle(tab().calls()));
}

void TstBasketTab::click(const char* button) {
    QTest::mouseClick(&child<QPushButton>(tab(), button), Qt::LeftButton);
    QVERIFY(DemoServerFixture::idle(tab().calls()));
}

std::shared_ptr<bool> TstBasketTab::answerConfirmation(std::function<void(TONAYSIP&)> choose) {
    return answerNext<TONAYSIP>([choose](TONAYSIP& w) {
        choose(w);
        if (w.isVisible()) QTest::mouseClick(&child<QPushButton>(w, "Button1"), Qt::LeftButton);
    });
}

void TstBasketTab::pick(QWidget& box, int index) {
    QRadioButton* button = box.findChildren<QRadioButton*>().value(index);
    if (button) QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
    if (auto* onay = qobject_cast<TONAYSIP*>(box.window()))
        QTRY_VERIFY_WITH_TIMEOUT(!onay->isLoading(), 20000);
}

std::int64_t TstBasketTab::count(const char* sql) {
    Statement q = m_demo->server().pool().local().prepare(sql);
    q.bind(1, m_demo->account().CARINO());
    q.step();
    return q.int64(0);
}

void TstBasketTab::totalsOfTheSelectedLines() {
    addLines(3);
    show();
    QCOMPARE(sepet().recordCount(), 3);
    QCOMPARE(caption(), QStringLiteral("3=Sepet"));
    click("Button4"); // "Hepsini Seç": every line, on the server too
    QList<double> tutar;
    for (int r = 0; r < 3; ++r) {
        sepet().setRecNo(tab().grid()->datasetRow(r) + 1);
        tutar << sepet().value("TUTAR").toDouble();
    }
    QCOMPARE(label("aratoplaml"), money(twoPlaces(tutar[0] + tutar[1] + tutar[2])));

    // The second line unselected by a double-click on its "Seç" cell: lines one and three count.
    doubleClick(1, "SEC");
    QCOMPARE(label("aratoplaml"), money(twoPlaces(tutar[0] + tutar[2])));
    show(); // the server holds the selection
    int selected = 0;
    for (sepet().first(); !sepet().eof(); sepet().next())
        selected += sepet().value("SEC").toInt();
    QCOMPARE(selected, 2);
    click("Button5"); // "Seçimleri Kaldır"
    QCOMPARE(label("geneltoplaml"), QStringLiteral("0,00"));
    QVERIFY(child<QWidget>(tab(), "GroupBox2").isHidden());
}

void TstBasketTab::doubleClickTogglesOnSecEditsElsewhere() {
    addLines(1);
    show();
    int editors = 0;
    auto answered = answerNext<Tstokayarinti>([&](Tstokayarinti& e) {
        ++editors;
        QTest::mouseClick(&child<QPushButton>(e, "ParcaliTus2"), Qt::LeftButton); // "Vazgeç"
    });
    doubleClick(0, "STOKADI");
    QVERIFY(*answered);
    QCOMPARE(editors, 1);
    sepet().setRecNo(tab().grid()->datasetRow(0) + 1);
    const int before = sepet().value("SEC").toInt();
    doubleClick(0, "SEC");
    QCOMPARE(editors, 1);
    sepet().setRecNo(tab().grid()->datasetRow(0) + 1);
    QCOMPARE(sepet().value("SEC").toInt(), before == 0 ? 1 : 0);
}

// A deleted line leaves the count and the totals: the confirmation shows the amount of the
// lines that are left.
void TstBasketTab::deletingUpdatesTheCountAndTheTotals() {
    addLines(3);
    show();
    click("Button4");
    const QString captionBefore = caption();
    tab().grid()->view()->setCurrentIndex(cell(0, "STOKADI"));
    m_demo->platform().answer(kit::ModalResult::No);
    trigger("SatrSil1");
    QCOMPARE(sepet().recordCount(), 3); // "Hayır": nothing happens
    const auto question = m_demo->platform().shown().constLast();
    QCOMPARE(question.text, QStringLiteral("Satırı silmek istiyor musunuz "));
    QCOMPARE(question.request.focus, kit::MsgDlgBtn::No);
    m_demo->platform().answer(kit::ModalResult::Yes);
    trigger("SatrSil1");
    QCOMPARE(lastText(), QStringLiteral("Satır silindi !"));
    QCOMPARE(sepet().recordCount(), 2);
    QCOMPARE(captionBefore, QStringLiteral("3=Sepet"));
    QCOMPARE(caption(), QStringLiteral("2=Sepet"));
    double gross = 0, discount = 0, vat = 0;
    for (sepet().first(); !sepet().eof(); sepet().next()) {
        gross = twoPlaces(gross + sepet().value("TUTAR").toDouble());
        discount = twoPlaces(discount + sepet().value("INDIRIMTUTAR").toDouble());
        vat = twoPlaces(vat + sepet().value("VERGITUTARI").toDouble());
    }
    const QString left = money(twoPlaces(vat + twoPlaces(gross - discount)));
    QCOMPARE(label("geneltoplaml"), left);
    QString shown;
    auto answered = answerNext<TONAYSIP>([&](TONAYSIP& w) {
        shown = child<QLabel>(w, "Label2").text().section(QStringLiteral("Tutar    : "), 1);
        QTest::mouseClick(&child<QPushButton>(w, "Button2"), Qt::LeftButton);
    });
    click("Button1");
    QVERIFY(*answered);
    QCOMPARE(shown, left);
    show();
    QCOMPARE(caption(), QStringLiteral("2=Sepet"));
}

void TstBasketTab::deleteAllOnAnEmptyBasketAsksNothing() {
    addLines(2);
    show();
    m_demo->platform().answer(kit::ModalResult::Yes);
    trigger("HepsiniSil1");
    QCOMPARE(lastText(), QStringLiteral("Sepet Silindi !"));
    QCOMPARE(sepet().recordCount(), 0);
    const qsizetype shown = m_demo->platform().shown().size();
    trigger("HepsiniSil1"); // empty now: no question
    QCOMPARE(m_demo->platform().shown().size(), shown);
}

// The label shows the server's warning for the dealer, or stays empty; shown again, it is
// emptied first.
void TstBasketTab::overdueWarning() {
    const int carino = m_demo->account().CARINO();
    const QString expected =
        m_demo->direct([&](TServerMethods1Client& c) { return c.CariVadeGunGecmismiBul(carino); });
    QVERIFY(!expected.isEmpty()); // the demo dealer is overdue
    auto& uyari = child<QLabel>(tab(), "lbluyarbakiye");
    uyari.setText(QStringLiteral("eski"));
    show(); // the warning comes with the basket's load
    QCOMPARE(uyari.text(), expected);
    QCOMPARE(uyari.palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(uyari.font().bold());
}

// Nothing selected: no window. Then one of two lines selected and sent through the
// confirmation: the choices, the checks, and the order as the server stores it.
void TstBasketTab::confirmAndSendAnOrder() {
    addLines(2);
    show();
    click("Button5");
    click("Button1");
    QCOMPARE(lastText(), QStringLiteral("Gönderilecek Parça Yok "));

    doubleClick(0, "SEC");
    QString summary, total, single, warning, blankCheck;
    bool preselected = false, noTypeAtFirst = true;
    auto answered = answerConfirmation([&](TONAYSIP& w) {
        summary = child<QLabel>(w, "Label2").text();
        total = label("geneltoplaml");
        const QList<QRadioButton*> states = child<QWidget>(w, "teslimbox").findChildren<QRadioButton*>();
        const QList<QRadioButton*> types = child<QWidget>(w, "boxkargo").findChildren<QRadioButton*>();
        preselected = states.size() == 3 && states[1]->isChecked() && types.size() == 3;
        for (QRadioButton* t : types)
            noTypeAtFirst = noTypeAtFirst && !t->isChecked();
        auto& combo = child<QComboBox>(w, "kargocombo");
        pick(child<QWidget>(w, "boxkargo"), 2); // one firm: chosen at once, with its warning
        single = combo.currentText();
        warning = child<QLabel>(w, "uyarikargo").text();
        pick(child<QWidget>(w, "boxkargo"), 0); // four firms: the blank stays
        typeText(&child<QPlainTextEdit>(w, "aciklamagir"), QStringLiteral("Acil, teşekkürler"));
        QTest::mouseClick(&child<QPushButton>(w, "Button1"), Qt::LeftButton);
        blankCheck = m_demo->platform().texts().constLast();
        combo.setCurrentText(QStringLiteral("MNG Kargo"));
    });
    click("Button1");
    QVERIFY(*answered);
    QVERIFY(preselected);
    QVERIFY(noTypeAtFirst);
    QVERIFY(summary.startsWith(QStringLiteral("Kullanıcı: BAYI\nCari     : ")));
    QVERIFY(summary.endsWith(QStringLiteral("\nTutar    : ") + total));
    QCOMPARE(single, QStringLiteral("Kelvar Anlaşmalı Ambar"));
    QCOMPARE(warning, QStringLiteral("Ambar siparişleri ertesi iş günü yola çıkar."));
    QCOMPARE(blankCheck, QStringLiteral("Lütfen Kargo  Seçiniz !"));
    QCOMPARE(lastText(), QStringLiteral("Siparişiniz Gönderildi !"));
    QCOMPARE(sepet().recordCount(), 1); // only the unselected line is left

    Statement order = m_demo->server().pool().local().prepare(
        "SELECT teslim_id, kargo_id, aciklama FROM orders WHERE carino = ? ORDER BY sirano DESC LIMIT 1");
    order.bind(1, m_demo->account().CARINO());
    QVERIFY(order.step());
    QCOMPARE(order.text(2), QStringLiteral("Acil, teşekkürler"));
    QCOMPARE(order.text(1).toInt(), 1);
    QCOMPARE(order.text(0).toInt(), 2); // the second delivery state, as preselected
}

// A server error in a user action reaches the default error report with the server's
// text, and the client goes on: the tab works afterwards.
void TstBasketTab::serverErrorsInUserActionsAreReported_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("action");
    QTest::newRow("confirmation fills its delivery states") << "TeslimVer"
                                                            << "Gönder";
    QTest::newRow("confirmation fills its cargo types") << "KargoVer"
                                                        << "Gönder";
    QTest::newRow("reload after Satır Sil") << "SepetVer2"
                                            << "Satır Sil";
    QTest::newRow("reload after Hepsini Sil") << "SepetVer2"
                                              << "Hepsini Sil";
    QTest::newRow("reload after a sent order") << "SepetVer2"
                                               << "Sipariş";
}

void TstBasketTab::serverErrorsInUserActionsAreReported() {
    QFETCH(QString, method);
    QFETCH(QString, action);
    addLines(2);
    show();
    click("Button4");
    const QString text = QStringLiteral("%1 şu an yanıt veremiyor").arg(method);
    m_demo->faults().failMethod(method, text);
    m_demo->platform().answer(kit::ModalResult::Yes);
    tab().grid()->view()->setCurrentIndex(cell(0, "STOKADI"));
    std::shared_ptr<bool> confirmed;
    if (action == QStringLiteral("Gönder")) {
        click("Button1"); // the window cannot be filled: it is not shown
    } else if (action == QStringLiteral("Satır Sil")) {
        trigger("SatrSil1");
    } else if (action == QStringLiteral("Hepsini Sil")) {
        trigger("HepsiniSil1");
    } else {
        // The basket is fetched before the confirmation shows; its reload after the order fails.
        m_demo->faults().clear();
        confirmed = answerConfirmation([&](TONAYSIP& w) {
            m_demo->faults().failMethod(method, text);
            pick(child<QWidget>(w, "boxkargo"), 2);
        });
        click("Button1");
        QVERIFY(*confirmed);
    }
    const FakePlatform::Shown report = m_demo->platform().shown().constLast();
    QCOMPARE(report.kind, FakePlatform::Kind::ErrorReport);
    QCOMPARE(report.text, text);
    // The client goes on.
    m_demo->faults().clear();
    show();
    QVERIFY(tab().grid()->isEnabled());
    QCOMPARE(caption(), QString::number(sepet().recordCount()) + QStringLiteral("=Sepet"));
}

void TstBasketTab::aCargoTypeThatCannotLoadLeavesTheWindowOpen() {
    addLines(1);
    show();
    click("Button4");
    QString reported;
    bool stillOpen = false;
    auto answered = answerNext<TONAYSIP>([&](TONAYSIP& w) {
        m_demo->faults().failMethod(QStringLiteral("KargolarVer"), QStringLiteral("Kargo listesi yok"));
        pick(child<QWidget>(w, "boxkargo"), 0);
        reported = m_demo->platform().texts().constLast();
        stillOpen = w.isVisible();
        QTest::mouseClick(&child<QPushButton>(w, "Button2"), Qt::LeftButton); // "Vazgeç"
    });
    click("Button1");
    QVERIFY(*answered);
    QCOMPARE(reported, QStringLiteral("Kargo listesi yok"));
    QVERIFY(stillOpen);
}

// The basket's load is slow: its reply (an empty basket) arrives only after a part went into
// the basket from the stock list and the basket was reloaded in the foreground. The older
// reply must not overwrite the newer basket, a show meanwhile is queued behind the running
// load, and opening the same part again changes its line instead of adding a second one.
void TstBasketTab::showsDuringALoadAreQueuedAndNoLineIsDoubled() {
    m_demo->closeWindow();
    std::atomic<int> basketCalls = 0;
    std::atomic<bool> release = false;
    ForwardingProxy proxy(m_demo->server().port(), [&](const std::string& body) {
        // The first basket read is answered now by the server and held back here.
        if (body.find("TServerMethods1.SepetVer2") != std::string::npos && ++basketCalls == 1)
            for (int i = 0; i < 2000 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ForwardingProxy::Reply::Pass;
    });
    QVERIFY(m_demo->loginThrough(proxy.port()));

    StockTab& stok = m_demo->screen<StockTab>();
    QTest::keyClicks(&m_demo->searchEdit(), QStringLiteral("FILTRE"));
    QSignalSpy found(&stok, &StockTab::aramaBitti);
    QTest::keyClick(&m_demo->searchEdit(), Qt::Key_Return);
    QVERIFY(found.wait(20000));
    QVERIFY(stok.stok.recordCount() > 0);
    stok.grid()->view()->setCurrentIndex(stok.grid()->view()->model()->index(0, 0));
    stok.stok.setRecNo(stok.grid()->datasetRow(0) + 1);
    const int stokno = stok.stok.value("STOK_STOKNO").toInt();

    QList<bool> partInBasketAtEachLoad;
    connect(&tab(), &BasketTab::yuklendi, this,
            [&] { partInBasketAtEachLoad << sepet().locate(QStringLiteral("STOKNO"), stokno); });
    m_demo->clickTab(tab()); // load 1: its reply is held
    m_demo->clickTab(stok);
    m_demo->clickTab(tab()); // a second show: queued behind load 1
    m_demo->clickTab(stok);
    QTRY_COMPARE_WITH_TIMEOUT(basketCalls.load(), 1, 20000);
    QVERIFY(tab().isLoading());
    const auto sepeteEkle = [&] {
        auto answered = answerNext<Tstokayarinti>([](Tstokayarinti& e) {
            QTest::mouseClick(&child<QPushButton>(e, "ParcaliTus1"), Qt::LeftButton);
        });
        child<QAction>(stok, "S2").trigger(); // "Sepete Ekle"
        QVERIFY(DemoServerFixture::idle(stok.calls()));
        QVERIFY(*answered);
    };
    sepeteEkle();                    // a new line; the basket reloaded at once
    QCOMPARE(basketCalls.load(), 3); // load 1 still alone in the background: load 2 has not started
    release = true;
    QTRY_COMPARE_WITH_TIMEOUT(partInBasketAtEachLoad.size(), 2, 20000);
    QCOMPARE(partInBasketAtEachLoad, (QList<bool>{true, true})); // the older reply did not win
    QCOMPARE(basketCalls.load(), 4);

    sepeteEkle(); // the same part again: its line is changed
    const TSonucBilgisi hesap = m_demo->account();
    const auto onServer =
        m_demo->direct([&](TServerMethods1Client& c) { return c.SepetVer2(hesap.CARINO()); });
    int lines = 0;
    for (onServer->first(); !onServer->eof(); onServer->next())
        lines += onServer->value("STOKNO").toInt() == stokno ? 1 : 0;
    QCOMPARE(lines, 1);
}

// The answer to the order is lost on the way (the connection breaks, a proxy loses the
// server). The order is sent again with its key: stored means found and reported as sent,
// never stored twice; not stored means stored now; a server that stays lost gives the error
// and leaves the basket.
void TstBasketTab::aLostOrderAnswerIsSettledByTheBasket_data() {
    QTest::addColumn<int>("cutAnswers");   // answers cut after the server stored the order
    QTest::addColumn<int>("lostRequests"); // requests a proxy answers 502 without passing them on
    QTest::addColumn<bool>("sent");
    QTest::addColumn<int>("orderCalls");
    QTest::newRow("answer cut after the order was stored") << 1 << 0 << true << 2;
    QTest::newRow("server lost before the order") << 0 << 1 << true << 2;
    QTest::newRow("server lost twice, then there") << 0 << 2 << true << 3;
    QTest::newRow("server lost on every attempt") << 0 << 3 << false << 3;
}

void TstBasketTab::aLostOrderAnswerIsSettledByTheBasket() {
    QFETCH(int, cutAnswers);
    QFETCH(int, lostRequests);
    QFETCH(bool, sent);
    QFETCH(int, orderCalls);
    m_demo->closeWindow();
    std::atomic<int> cuts = cutAnswers;
    std::atomic<int> losses = lostRequests;
    const auto isOrder = [](const std::string& body) {
        return body.find("TServerMethods1.SiparisKaydet") != std::string::npos;
    };
    ForwardingProxy proxy(
        m_demo->server().port(),
        [&](const std::string& body) {
            return isOrder(body) && cuts-- > 0 ? ForwardingProxy::Reply::Cut : ForwardingProxy::Reply::Pass;
        },
        [&](const std::string& body) { return !(isOrder(body) && losses-- > 0); });
    QVERIFY(m_demo->loginThrough(proxy.port()));

    addLines(3);
    show();
    const auto orders = [&] { return count("SELECT COUNT(*) FROM orders WHERE carino = ?"); };
    const auto before = orders();
    auto answered = answerConfirmation([](TONAYSIP& w) {
        pick(child<QWidget>(w, "teslimbox"), 0);
        pick(child<QWidget>(w, "boxkargo"), 2);
    });
    click("Button1");
    QVERIFY(*answered);
    QCOMPARE(proxy.requestsOf(QStringLiteral("SiparisKaydet")).size(), orderCalls);
    if (sent) {
        QCOMPARE(lastText(), QStringLiteral("Siparişiniz Gönderildi !"));
        QCOMPARE(orders(), before + 1);
        QCOMPARE(count("SELECT COUNT(*) FROM order_lines WHERE siparis_sirano = "
                       "(SELECT MAX(sirano) FROM orders WHERE carino = ?)"),
                 3); // the whole order, every selected line
        QCOMPARE(sepet().recordCount(), 0);
    } else {
        const FakePlatform::Shown report = m_demo->platform().shown().constLast();
        QCOMPARE(report.kind, FakePlatform::Kind::ErrorReport);
        QCOMPARE(report.text, QStringLiteral("Sunucu hatası (HTTP 502)."));
        QCOMPARE(orders(), before);
        QCOMPARE(count("SELECT COUNT(*) FROM basket WHERE carino = ? AND secim = 1"), 3);
    }
}

// The whole road: search, two parts into the basket through the editor, one selected,
// sent with a delivery state, cargo type, firm and message; the basket keeps the other
// line and the previous orders hold the new one with the message.
void TstBasketTab::fromSearchToOrder() {
    StockTab& stok = m_demo->screen<StockTab>();
    QTest::keyClicks(&m_demo->searchEdit(), QStringLiteral("balata"));
    QSignalSpy found(&stok, &StockTab::aramaBitti);
    QTest::keyClick(&m_demo->searchEdit(), Qt::Key_Return);
    QVERIFY(found.wait(20000));
    QVERIFY(stok.stok.recordCount() >= 2);
    QTableView* stockView = stok.grid()->view();
    for (int row : {0, 1}) {
        auto answered = answerNext<Tstokayarinti>([](Tstokayarinti& e) {
            QTest::mouseClick(&child<QPushButton>(e, "ParcaliTus1"), Qt::LeftButton);
        });
        const int adi = stok.grid()->rows()->columnOf(QStringLiteral("ADI"));
        const QPoint at = stockView->visualRect(stockView->model()->index(row, adi)).center();
        QTest::mouseClick(stockView->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(stockView->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(DemoServerFixture::idle(stok.calls()));
        QVERIFY(*answered);
    }
    show();
    QCOMPARE(sepet().recordCount(), 2);
    click("Button5");
    doubleClick(0, "SEC");
    sepet().setRecNo(tab().grid()->datasetRow(0) + 1);
    const QString sent = sepet().text(QStringLiteral("BARKOD"));
    auto answered = answerConfirmation([](TONAYSIP& w) {
        pick(child<QWidget>(w, "teslimbox"), 2);
        pick(child<QWidget>(w, "boxkargo"), 1);
        child<QComboBox>(w, "kargocombo").setCurrentText(QStringLiteral("Aras Kargo"));
        typeText(&child<QPlainTextEdit>(w, "aciklamagir"), QStringLiteral("Hafta içi teslim, teşekkürler"));
    });
    click("Button1");
    QVERIFY(*answered);
    QCOMPARE(lastText(), QStringLiteral("Siparişiniz Gönderildi !"));
    QCOMPARE(sepet().recordCount(), 1);
    sepet().first();
    QVERIFY(sepet().text(QStringLiteral("BARKOD")) != sent);

    const int carino = m_demo->account().CARINO();
    m_demo->direct([&](TServerMethods1Client& client) {
        const auto orders = client.OncekiSiparisler(carino);
        int newest = 0;
        for (orders->first(); !orders->eof(); orders->next())
            newest = std::max(newest, orders->value(QStringLiteral("IDNO")).toInt());
        [&] {
            QVERIFY(orders->locate(QStringLiteral("IDNO"), newest));
            QCOMPARE(orders->text(QStringLiteral("VERENINNOTU")),
                     QStringLiteral("Hafta içi teslim, teşekkürler"));
            QCOMPARE(orders->text(QStringLiteral("KARGOADI")), QStringLiteral("Aras Kargo"));
            const auto lines = client.SiparisAyrintisi2(carino, newest);
            QCOMPARE(lines->recordCount(), 1);
            lines->first();
            QCOMPARE(lines->text(QStringLiteral("BARKOD")), sent);
        }();
        return 0;
    });
}

KELVAR_GUI_TEST_MAIN(TstBasketTab)

// The first send is lost before the server saw it, and meanwhile the lines left the selection
// elsewhere: the resend stores nothing, and that is not reported as sent.
void TstBasketTab::aResendThatStoresNothingIsNotReportedAsSent() {
    m_demo->closeWindow();
    const int carino = m_demo->account().CARINO();
    std::atomic<int> losses = 1;
    const auto isOrder = [](const std::string& body) {
        return body.find("TServerMethods1.SiparisKaydet") != std::string::npos;
    };
    ForwardingProxy proxy(
        m_demo->server().port(), [](const std::string&) { return ForwardingProxy::Reply::Pass; },
        [&](const std::string& body) {
            if (!isOrder(body) || losses-- <= 0) return true;
            m_demo->server()
                .pool()
                .local()
                .prepare("UPDATE basket SET secim = 0 WHERE carino = ?")
                .bind(1, carino)
                .run();
            return false;
        });
    QVERIFY(m_demo->loginThrough(proxy.port()));
    addLines(2);
    show();
    click("Button4");
    const auto before = count("SELECT COUNT(*) FROM orders WHERE carino = ?");
    auto answered = answerConfirmation([](TONAYSIP& w) { pick(child<QWidget>(w, "boxkargo"), 2); });
    click("Button1");
    QVERIFY(*answered);
    QCOMPARE(proxy.requestsOf(QStringLiteral("SiparisKaydet")).size(), 2);
    QCOMPARE(lastText(), QStringLiteral("Sipariş Göndermede Hata"));
    QCOMPARE(count("SELECT COUNT(*) FROM orders WHERE carino = ?"), before);
}

// Lines stored at other rates than the dealer's own (here 10 % where his rules give more):
// the basket shows them at the rates the order is saved at, and the order holds exactly the
// total the confirmation showed.
void TstBasketTab::theBasketShowsWhatTheOrderIsSavedAt() {
    addLines(2);
    Database& db = m_demo->server().pool().local();
    db.prepare("UPDATE basket SET ind1 = 1, ind2 = 0, tutar = tutar + 7, vergi_tutari = 0 WHERE carino = ?")
        .bind(1, m_demo->account().CARINO())
        .run();
    show();
    click("Button4");
    QString confirmed;
    auto answered = answerConfirmation([&](TONAYSIP& w) {
        confirmed = child<QLabel>(w, "Label2").text().section(QStringLiteral("Tutar    : "), 1);
        pick(child<QWidget>(w, "boxkargo"), 2);
    });
    click("Button1");
    QVERIFY(*answered);
    QCOMPARE(lastText(), QStringLiteral("Siparişiniz Gönderildi !"));
    Statement saved =
        db.prepare("SELECT tutar, indirim_tutar, vergi_tutari FROM order_lines WHERE siparis_sirano = "
                   "(SELECT MAX(sirano) FROM orders WHERE carino = ?) ORDER BY sirano");
    saved.bind(1, m_demo->account().CARINO());
    OrderSum sum;
    int lines = 0;
    while (saved.step()) {
        sum.add({saved.real(0), saved.real(1), saved.real(2)});
        ++lines;
    }
    QCOMPARE(lines, 2);
    QVERIFY(sum.indirim > 0);
    QCOMPARE(confirmed, money(sum.genel));
}

// The admin changes a price while the dealer reads the confirmation: nothing is saved, he
// is told the new figure, and the basket shows it.
void TstBasketTab::aPriceChangedAfterTheConfirmationSavesNothing() {
    addLines(1);
    show();
    click("Button4");
    Database& db = m_demo->server().pool().local();
    const auto before = count("SELECT COUNT(*) FROM orders WHERE carino = ?");
    const QString shownBefore = label("geneltoplaml");
    auto answered = answerConfirmation([&](TONAYSIP& w) {
        db.prepare("UPDATE parts SET liste_fiyat = liste_fiyat + 100, kampanya_fiyat = kampanya_fiyat + 100 "
                   "WHERE stokno IN (SELECT stokno FROM basket WHERE carino = ?)")
            .bind(1, m_demo->account().CARINO())
            .run();
        pick(child<QWidget>(w, "boxkargo"), 2);
    });
    click("Button1");
    QVERIFY(*answered);
    const FakePlatform::Shown report = m_demo->platform().shown().constLast();
    QCOMPARE(report.kind, FakePlatform::Kind::ErrorReport);
    QVERIFY2(report.text.startsWith(QStringLiteral("Fiyatlar değişti: onayladığınız tutar ") + shownBefore),
             qPrintable(report.text));
    QVERIFY(report.text.contains(QStringLiteral("Sipariş kaydedilmedi")));
    QCOMPARE(count("SELECT COUNT(*) FROM orders WHERE carino = ?"), before);
    QVERIFY(DemoServerFixture::idle(tab().calls()));
    QVERIFY(label("geneltoplaml") != shownBefore);
    QVERIFY(report.text.contains(label("geneltoplaml") + QStringLiteral(" TL")));
}

// A line deleted on the server whose reload fails: the grid still shows it, and says its rows
// may be out of date until a basket comes in again.
void TstBasketTab::aFailedReloadSaysTheRowsMayBeOld() {
    addLines(2);
    show();
    QVERIFY(!child<QLabel>(tab(), "lbleski").isVisible());
    tab().grid()->view()->setCurrentIndex(cell(0, "STOKADI"));
    m_demo->faults().failMethod(QStringLiteral("SepetVer2"), QStringLiteral("yenilenemedi"));
    m_demo->platform().answer(kit::ModalResult::Yes);
    trigger("SatrSil1");
    QCOMPARE(count("SELECT COUNT(*) FROM basket WHERE carino = ?"), 1);
    QCOMPARE(sepet().recordCount(), 2);
    QVERIFY(child<QLabel>(tab(), "lbleski").isVisible());
    m_demo->faults().clear();
    show();
    QCOMPARE(sepet().recordCount(), 1);
    QVERIFY(!child<QLabel>(tab(), "lbleski").isVisible());
}

// After an order the open balances' tab counts its lines: the server's count, not the start's.
void TstBasketTab::anOrderBringsTheBadgesUpToDate() {
    addLines(2);
    show();
    click("Button4");
    const Screen& bakiyeler = m_demo->screen<BalancesTab>();
    const QString before = m_demo->caption(bakiyeler);
    auto answered = answerConfirmation([](TONAYSIP& w) { pick(child<QWidget>(w, "boxkargo"), 2); });
    click("Button1");
    QVERIFY(*answered);
    QCOMPARE(lastText(), QStringLiteral("Siparişiniz Gönderildi !"));
    const QString after =
        QString::number(
            count("SELECT COUNT(*) FROM order_lines l JOIN orders o ON o.sirano = l.siparis_sirano "
                  "WHERE o.carino = ? AND l.bakiye > 0")) +
        QStringLiteral("=Bakiyeler");
    QVERIFY(before != after);
    QTRY_COMPARE_WITH_TIMEOUT(m_demo->caption(bakiyeler), after, 20000);
    QCOMPARE(caption(), QStringLiteral("0=Sepet"));
}

#include "tst_baskettab.moc"
