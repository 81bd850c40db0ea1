/*
 * Tests the order balances window, its "Bakiye Değiştir" and "Fiyat Değiştir" dialogs and its pure
 * helpers against the demo server that DemoServerFixture runs. Helper cases call static functions
 * only (net price text, column keys). Flow cases log in, open the tab, focus a grid row, queue the
 * answers to modal questions (platform().answer) and dialogs (answerNext), and then trigger the
 * window's actions B1, B2 or F1. Each change is followed by a reload that the yuklendi signal
 * reports. Results are checked both in the messages the platform recorded and by reading the
 * server directly through direct(). cleanup clears injected faults and closes the window after
 * every row, so no dialog or fault carries into the next one.
 */
#include "balances/BalancesTab.h"
#include "balances/bakiyedegistiru.h"
#include "balances/bakiyesiparisleru.h"
#include "balances/fiyatdegistiru.h"
#include "catalogue/StockTab.h"
#include "core/ClientContext.h"
#include "core/RemoteCalls.h"
#include "kit/ui/CurrencyEdit.h"
#include "kit/ui/DataGrid.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using Acilis = Tbakiyesiparisler::Acilis;
using Anahtar = Tbakiyesiparisler::Anahtar;
// Needed so Acilis can be a QTest data column in columnsByOpenerAndType.
Q_DECLARE_METATYPE(Acilis)

// The open order balances, their rules and their dialogs, against the real server.
class TstBalances : public QObject {
    Q_OBJECT
private slots:
    // One demo fixture serves every case.
    void initTestCase();
    // Runs after every case and data row.
    void cleanup();
    void cleanupTestCase();
    void netPrice_data();
    void netPrice();
    void newQuantity_data();
    void newQuantity();
    void priceAndRateAsTyped_data();
    void priceAndRateAsTyped();
    void columnsByOpenerAndType_data();
    void columnsByOpenerAndType();
    void theTabShowsTheBalancesAndTheFocusedOrder();
    void deleteAndChangeABalance();
    void aSalesManagerChangesAPrice();
    void aRefusedChangeIsNotReportedAsDone();

private:
    Tbakiyesiparisler& openTab();
    void focus(Tbakiyesiparisler& w, int row);
    std::unique_ptr<DemoServerFixture> m_demo;
};

void TstBalances::initTestCase() {
    m_demo = std::make_unique<DemoServerFixture>(300);
}

void TstBalances::cleanup() {
    m_demo->faults().clear();
    m_demo->closeWindow();
}

void TstBalances::cleanupTestCase() {
    m_demo.reset();
}

void TstBalances::netPrice_data() {
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("withVat");
    QTest::newRow("10 %") << 100.0 << 10.0 << "90,00"
                          << "108,00";
    QTest::newRow("no discount") << 100.0 << 0.0 << "100,00"
                                 << "120,00";
    QTest::newRow("a negative discount takes nothing") << 100.0 << -5.0 << "100,00"
                                                       << "120,00";
    QTest::newRow("two integer digits") << 4.0 << 50.0 << "02,00"
                                        << "02,40";
}

void TstBalances::netPrice() {
    QFETCH(double, price);
    QFETCH(double, discount);
    QFETCH(QString, net);
    QFETCH(QString, withVat);
    // NetHesapla returns the texts the dialog shows, not numbers.
    const Tfiyatdegistir::Net n = Tfiyatdegistir::NetHesapla(price, discount);
    QCOMPARE(n.net, net);
    QCOMPARE(n.kdvDahil, withVat);
    // Computed at once when the dialog opens: the labels never show their design text.
    Tfiyatdegistir w(nullptr, price, std::max(0.0, discount));
    if (discount >= 0) QCOMPARE(child<QLabel>(w, "LBLNET").text(), net);
}

// "Yeni bakiye:" typed as a person does, through the balances window: a whole number from 1
// to 1000 is sent as typed; anything else is refused with the range named, the dialog kept
// open with the text, and nothing sent. The server takes no more than the line's open
// quantity: a higher one it refuses in its own words, and nothing changes.
void TstBalances::newQuantity_data() {
    QTest::addColumn<QString>("typed");
    // A refusal of "" means accepted and sent. "server" means the dialog accepts the value and the
    // server refuses it. Any other text is the dialog's own refusal.
    QTest::addColumn<bool>("byEnter"); // else "Değiştir"
    QTest::addColumn<QString>("refusal");
    const QString range =
        QStringLiteral("Yeni bakiye: %1 kabul edilmez. 1 ile 1000 arasında bir tam sayı giriniz.");
    QTest::newRow("in range") << "7" << true << "";
    // 1000 is inside the dialog's range but above the line's open quantity, so only the server
    // refuses it.
    QTest::newRow("the maximum, Değiştir: above the open quantity") << "1000" << false << "server";
    QTest::newRow("just above") << "1001" << true << range.arg(1001);
    QTest::newRow("just below") << "0" << true << range.arg(0);
    QTest::newRow("5000, Enter") << "5000" << true << range.arg(5000);
    QTest::newRow("5000, Değiştir") << "5000" << false << range.arg(5000);
    // Typed with a decimal comma, the way the dialog reads numbers.
    QTest::newRow("a fraction") << "2,5" << true << range.arg(QStringLiteral("2,5"));
    QTest::newRow("letters")
        << "abc" << true << "Yeni bakiye: \"abc\" bir sayı değil. 1 ile 1000 arasında bir tam sayı giriniz.";
    QTest::newRow("empty") << "" << false
                           << "Yeni bakiye boş bırakılamaz. 1 ile 1000 arasında bir tam sayı giriniz.";
}

void TstBalances::newQuantity() {
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(QString, refusal);
    QVERIFY(m_demo->login());
    const int carino = m_demo->account().CARINO();
    Tbakiyesiparisler& w = openTab();
    // The grid takes clicks again only once loading has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!w.isLoading(), 20000);
    focus(w, 0);
    // datasetRow maps the grid's view row to a 0-based dataset row, and setRecNo counts from 1,
    // hence the + 1.
    w.veri.setRecNo(w.grid()->datasetRow(0) + 1);
    const int line = w.veri.value(QStringLiteral("STOKHAR_NO")).toInt();
    // Reads the line's open quantity straight from the server. -1 means the line is no longer
    // listed.
    const auto serverKalan = [&] {
        const auto rows = m_demo->direct([&](TServerMethods1Client& c) { return c.BakiyelerVer2(carino); });
        return rows->locate(QStringLiteral("STOKHAR_NO"), line)
                   ? rows->value(QStringLiteral("KALAN")).toDouble()
                   : -1.0;
    };
    const double before = serverKalan();
    // Messages are counted first so that only the ones shown in this row are compared.
    const qsizetype shownBefore = m_demo->platform().shown().size();
    bool open = false;
    QString after;
    // The handler runs when the dialog opens. The returned flag is set once it has run, which the
    // test checks after the action.
    auto answered = answerNext<Tbakiyedegistir>([&](Tbakiyedegistir& d) {
        auto& adet = child<QSpinBox>(d, "adet");
        // The click at x = 8 focuses the spin box as a person would. Ctrl+A then Delete empties it
        // before typing.
        QTest::mouseClick(&adet, Qt::LeftButton, {}, QPoint(8, adet.height() / 2));
        QTest::keyClick(&adet, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&adet, Qt::Key_Delete);
        QTest::keyClicks(&adet, typed);
        if (byEnter)
            QTest::keyClick(&adet, Qt::Key_Return);
        else
            QTest::mouseClick(&child<QPushButton>(d, "Button1"), Qt::LeftButton);
        // Read after submitting: a refused value keeps the dialog visible. Button2 then ends the
        // dialog so the action can return.
        open = d.isVisible();
        after = adet.text();
        if (open) QTest::mouseClick(&child<QPushButton>(d, "Button2"), Qt::LeftButton);
    });
    // The queued answer is for the confirmation question that comes before the change.
    m_demo->platform().answer(kit::ModalResult::Yes);
    QSignalSpy reloaded(&w, &Tbakiyesiparisler::yuklendi);
    child<QAction>(w, "B2").trigger();
    QVERIFY(*answered);
    const bool byServer = refusal == QStringLiteral("server");
    // A reload is awaited only when the change went through. On a refusal the row goes on without
    // one.
    if (refusal.isEmpty()) QVERIFY(reloaded.wait(20000));
    // No remote call of the window may still be pending before its messages are read.
    QVERIFY(DemoServerFixture::idle(w.calls()));
    QStringList told;
    for (const auto& m : m_demo->platform().shown().mid(shownBefore))
        told << m.text;
    const QString asked = QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?");
    // On the server's refusal the client shows the question and then the server's text. The dialog
    // has closed, and KALAN is unchanged.
    if (byServer) {
        QCOMPARE(told.size(), 2);
        QCOMPARE(told[0], asked);
        QVERIFY2(told[1].startsWith(QStringLiteral("Bakiye en fazla açık miktar (")), qPrintable(told[1]));
        QVERIFY(!open);
        QCOMPARE(serverKalan(), before);
        return;
    }
    QCOMPARE(told,
             (QStringList{asked, refusal.isEmpty() ? QStringLiteral("Bakiye Değiştirildi !") : refusal}));
    QCOMPARE(open, !refusal.isEmpty());
    if (open) QCOMPARE(after, typed); // what was typed stays to be corrected
    // On success the server's KALAN is the typed number, e.g. "7" → 7.0.
    QCOMPARE(serverKalan(), refusal.isEmpty() ? typed.toDouble() : before);
}

// "Fiyat Değiştir" takes a price of 0 or more and a rate from 0 to 100 as typed; anything
// else is refused with what the field takes, the dialog kept open with the text.
void TstBalances::priceAndRateAsTyped_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<double>("taken");
    // The rate refusal names the typed text, e.g. "İndirim oranı: 150 kabul edilmez…".
    const QString rate =
        QStringLiteral("İndirim oranı: %1 kabul edilmez. 0 ile 100 arasında bir sayı giriniz.");
    QTest::newRow("a rate") << "_iskonto"
                            << "25"
                            << "" << 25.0;
    QTest::newRow("100") << "_iskonto"
                         << "100"
                         << "" << 100.0;
    QTest::newRow("just above 100") << "_iskonto"
                                    << "100,5" << rate.arg(QStringLiteral("100,5")) << 0.0;
    QTest::newRow("150 is not 100") << "_iskonto"
                                    << "150" << rate.arg(150) << 0.0;
    QTest::newRow("a negative rate") << "_iskonto"
                                     << "-1" << rate.arg(-1) << 0.0;
    QTest::newRow("a rate in letters")
        << "_iskonto"
        << "on"
        << "İndirim oranı: \"on\" bir sayı değil. 0 ile 100 arasında bir sayı giriniz." << 0.0;
    QTest::newRow("no rate") << "_iskonto"
                             << ""
                             << "İndirim oranı boş bırakılamaz. 0 ile 100 arasında bir sayı giriniz." << 0.0;
    // Typed with a dot for thousands and a comma for decimals, read as 1250.5.
    QTest::newRow("a price") << "_fiyat"
                             << "1.250,5"
                             << "" << 1250.5;
    QTest::newRow("a negative price")
        << "_fiyat"
        << "-3"
        << "Fiyat: -3 kabul edilmez. 0 ya da daha büyük bir sayı giriniz." << 0.0;
    QTest::newRow("a price in letters")
        << "_fiyat"
        << "abc"
        << "Fiyat: \"abc\" bir sayı değil. 0 ya da daha büyük bir sayı giriniz." << 0.0;
}

void TstBalances::priceAndRateAsTyped() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(double, taken);
    // The dialog starts with price 100 and rate 10.
    Tfiyatdegistir d(nullptr, 100, 10);
    d.show();
    // A rate reads as a percentage, a price as money.
    QCOMPARE(child<kit::CurrencyEdit>(d, "_iskonto").text(), QStringLiteral("%10,00"));
    QCOMPARE(child<kit::CurrencyEdit>(d, "_fiyat").text(), QStringLiteral("100,00 TL"));
    auto& edit = child<kit::CurrencyEdit>(d, field.toLatin1().constData());
    // The click focuses the field, and Ctrl+A with Delete empties it so only the typed text
    // remains.
    QTest::mouseClick(&edit, Qt::LeftButton);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, typed);
    const qsizetype shownBefore = m_demo->platform().shown().size();
    QTest::mouseClick(&child<QPushButton>(d, "Button1"), Qt::LeftButton);
    QStringList told;
    for (const auto& m : m_demo->platform().shown().mid(shownBefore))
        told << m.text;
    QCOMPARE(told, refusal.isEmpty() ? QStringList{} : QStringList{refusal});
    // A refusal leaves the result at 0, not Accepted.
    QCOMPARE(d.result(), int(refusal.isEmpty() ? QDialog::Accepted : 0));
    if (!refusal.isEmpty()) {
        QVERIFY(d.isVisible());
        QCOMPARE(edit.text(), typed);
        return;
    }
    QCOMPARE(field == QLatin1String("_fiyat") ? d.fiyat() : d.iskonto(), taken);
}

// Every shown field is expected as {f, true, true} and every hidden one as {f, false, false},
// shown first. A row with both lists empty expects no keys at all.
void TstBalances::columnsByOpenerAndType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<Acilis>("acilis");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::newRow("2 in the tab") << 2 << Acilis::Sekme
                                  << QStringList{"ILKFIYAT", "ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS"}
                                  << QStringList{};
    QTest::newRow("1 from the menu") << 1 << Acilis::Menu << QStringList{"ELDEKI"} << QStringList{};
    QTest::newRow("3 in the tab") << 3 << Acilis::Sekme << QStringList{} << QStringList{"DURUM"};
    QTest::newRow("3 from the menu") << 3 << Acilis::Menu << QStringList{} << QStringList{"DURUM"};
    QTest::newRow("3 from the customer selection")
        << 3 << Acilis::MusteriSecimi << QStringList{"ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS"}
        << QStringList{};
    QTest::newRow("4 in the tab") << 4 << Acilis::Sekme << QStringList{} << QStringList{};
}

void TstBalances::columnsByOpenerAndType() {
    QFETCH(int, type);
    QFETCH(Acilis, acilis);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    QList<Anahtar> expected;
    for (const QString& f : shown)
        expected.append({f, true, true});
    for (const QString& f : hidden)
        expected.append({f, false, false});
    // The whole list is compared, so both the order and the count of keys matter.
    QCOMPARE(Tbakiyesiparisler::kolonAnahtarlari(type, acilis), expected);
}

// The spy is made before the click, so a load that finishes during clickTab is not missed. It
// waits only when none arrived yet. The returned window lives only while the tab is shown.
Tbakiyesiparisler& TstBalances::openTab() {
    auto& tab = m_demo->screen<BalancesTab>();
    QSignalSpy loaded(&tab, &BalancesTab::yuklendi);
    m_demo->clickTab(tab);
    if (loaded.isEmpty()) loaded.wait(20000);
    return *tab.pencere();
}

// Clicks the centre of the row's BARKOD cell, making that row current as a user's click does.
void TstBalances::focus(Tbakiyesiparisler& w, int row) {
    QTableView* view = w.grid()->view();
    const QPoint at =
        view->visualRect(view->model()->index(row, w.grid()->columnIndex(QStringLiteral("BARKOD")))).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

void TstBalances::theTabShowsTheBalancesAndTheFocusedOrder() {
    QVERIFY(m_demo->login());
    const int carino = m_demo->account().CARINO();
    // The balance count comes from the server directly, to compare with what the window loaded.
    const int balances =
        m_demo->direct([&](TServerMethods1Client& c) { return c.BakiyelerVer2(carino)->recordCount(); });
    QVERIFY(balances > 0);
    Tbakiyesiparisler& w = openTab();
    QCOMPARE(w.veri.recordCount(), balances);
    QVERIFY(!child<QPushButton>(w, "Button1").isVisible());  // inside the tab: no "Kapat"
    QVERIFY(!w.popup()->actions().constLast()->isVisible()); // a dealer of type 3: no "Fiyat Değiştir"
    QVERIFY(!w.grid()->isColumnVisible(QStringLiteral("DURUM")));
    focus(w, 1);
    // Points the dataset at the focused row to read its order number.
    w.veri.setRecNo(w.grid()->datasetRow(1) + 1);
    const int siparis = w.veri.value(QStringLiteral("IDNO")).toInt();
    const auto dip =
        m_demo->direct([&](TServerMethods1Client& c) { return c.SiparisAytintisiDip(0, siparis); });
    QTRY_COMPARE(child<QLabel>(w, "_sipdurun").text(), dip->Durumu()); // once the cursor has rested
    // The tab hidden: its window goes; shown again, a new one.
    QPointer<Tbakiyesiparisler> first = &w;
    m_demo->clickTab(m_demo->screen<StockTab>());
    // The QPointer becomes null because the window was deleted when the tab was hidden.
    QVERIFY(first.isNull());
    openTab();
    QVERIFY(m_demo->screen<BalancesTab>().pencere());
    // The new window loads the same balances again.
    QVERIFY(m_demo->screen<BalancesTab>().pencere()->veri.recordCount() == balances);
}

void TstBalances::deleteAndChangeABalance() {
    QVERIFY(m_demo->login());
    const int carino = m_demo->account().CARINO();
    Tbakiyesiparisler& w = openTab();
    const auto lineAt = [&](int row) {
        w.veri.setRecNo(w.grid()->datasetRow(row) + 1);
        return w.veri.value(QStringLiteral("STOKHAR_NO")).toInt();
    };
    const auto serverKalan = [&](int line) {
        const auto rows = m_demo->direct([&](TServerMethods1Client& c) { return c.BakiyelerVer2(carino); });
        return rows->locate(QStringLiteral("STOKHAR_NO"), line)
                   ? rows->value(QStringLiteral("KALAN")).toDouble()
                   : -1.0;
    };

    // "Bakiyeyi Sil": "Hayır" sends nothing, "Evet" closes the balance.
    const int deleted = lineAt(0);
    focus(w, 0);
    // The "Hayır" answer is queued before the action is triggered.
    m_demo->platform().answer(kit::ModalResult::No);
    child<QAction>(w, "B1").trigger();
    // The delete question opens with "Hayır" focused as its default button.
    QCOMPARE(m_demo->platform().shown().constLast().request.focus, kit::MsgDlgBtn::No);
    QVERIFY(serverKalan(deleted) > 0);
    m_demo->platform().answer(kit::ModalResult::Yes);
    QSignalSpy reloaded(&w, &Tbakiyesiparisler::yuklendi); // the change, then the balances again
    child<QAction>(w, "B1").trigger();
    QVERIFY(reloaded.wait(20000));
    // -1 shows the line is gone from the server's balances.
    QCOMPARE(serverKalan(deleted), -1.0);
    // The reloaded window no longer lists the line either.
    QVERIFY(!w.veri.locate(QStringLiteral("STOKHAR_NO"), deleted));

    // "Bakiye Değiştir": 0 and Enter keep the dialog open, 7 and Enter change the balance.
    const int changed = lineAt(0);
    QTRY_VERIFY_WITH_TIMEOUT(!w.isLoading(), 20000); // the grid takes clicks again
    focus(w, 0);
    bool stayedOpen = false;
    auto answered = answerNext<Tbakiyedegistir>([&](Tbakiyedegistir& d) {
        auto& adet = child<QSpinBox>(d, "adet");
        // Selecting all first makes the typed text replace the old value.
        adet.selectAll();
        QTest::keyClicks(&adet, QStringLiteral("0"));
        QTest::keyClick(&adet, Qt::Key_Return);
        // Read after entering 0: the refused value kept the dialog open for the 7 that follows.
        stayedOpen = d.isVisible();
        adet.selectAll();
        QTest::keyClicks(&adet, QStringLiteral("7"));
        QTest::keyClick(&adet, Qt::Key_Return);
    });
    m_demo->platform().answer(kit::ModalResult::Yes);
    // Drops the signal from the delete's reload, so the wait below sees only the change's reload.
    reloaded.clear();
    child<QAction>(w, "B2").trigger();
    QVERIFY(*answered);
    QVERIFY(reloaded.wait(20000));
    QVERIFY(stayedOpen);
    QCOMPARE(m_demo->platform().texts().constLast(), QStringLiteral("Bakiye Değiştirildi !"));
    QCOMPARE(serverKalan(changed), 7.0);
    QVERIFY(w.veri.locate(QStringLiteral("STOKHAR_NO"), changed));
    QCOMPARE(w.veri.value(QStringLiteral("KALAN")).toDouble(), 7.0);
}

// A sales manager acting for the demo dealer (as the customer selection leaves the login
// record) changes a price from the modal window.
void TstBalances::aSalesManagerChangesAPrice() {
    // The manager's record is fetched by its user code. CARINO 1 is the account whose balances are
    // read back at the end.
    TSonucBilgisi mudur =
        *m_demo->direct([](TServerMethods1Client& c) { return c.BuyukGetir(QStringLiteral("DEMO-MUDUR")); });
    mudur.setCARINO(1);
    kit::Connection bagc;
    bagc.setHostName(QStringLiteral("127.0.0.1"));
    bagc.setPort(QString::number(m_demo->server().port()));
    ClientContext context(bagc, mudur, nullptr);
    int line = 0;
    bool f1 = false, reloaded = false;
    QString shownDiscount;
    // Ac shows the window modally, so every step inside the window runs from this handler while it
    // is open.
    auto answered = answerNext<Tbakiyesiparisler>([&](Tbakiyesiparisler& w) {
        f1 = child<QAction>(w, "F1").isVisible();
        focus(w, 0);
        w.veri.setRecNo(w.grid()->datasetRow(0) + 1);
        line = w.veri.value(QStringLiteral("STOKHAR_NO")).toInt();
        // Registered before F1 is triggered, so the price dialog is answered as soon as it opens.
        // It sets price 80 and rate 25.
        answerNext<Tfiyatdegistir>([](Tfiyatdegistir& d) {
            auto& fiyat = child<kit::CurrencyEdit>(d, "_fiyat");
            fiyat.selectAll();
            QTest::keyClicks(&fiyat, QStringLiteral("80"));
            auto& iskonto = child<kit::CurrencyEdit>(d, "_iskonto");
            iskonto.selectAll();
            QTest::keyClicks(&iskonto, QStringLiteral("25"));
            QTest::mouseClick(&child<QPushButton>(d, "Button1"), Qt::LeftButton);
        });
        QSignalSpy yuklendi(&w, &Tbakiyesiparisler::yuklendi); // the change runs on the window's calls
        child<QAction>(w, "F1").trigger();
        reloaded = yuklendi.wait(20000);
        // After the reload, reads the discount text the window now shows for the changed line.
        if (w.veri.locate(QStringLiteral("STOKHAR_NO"), line))
            shownDiscount = w.veri.text(QStringLiteral("INDIRIMYAZI"));
        // Closing the window ends the modal call, so Ac returns.
        w.close();
    });
    RemoteCalls yol(nullptr, context);
    Tbakiyesiparisler::Ac(yol, nullptr, context, mudur, ClientContext::BakiyeAcilis::MusteriSecimi);
    // The flag is set inside the window's handler, so it is polled until Ac has run it.
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QVERIFY(f1);
    QVERIFY(reloaded);
    QCOMPARE(m_demo->platform().texts().constLast(), QStringLiteral("Fiyat Değiştirildi !"));
    const auto rows = m_demo->direct([](TServerMethods1Client& c) { return c.BakiyelerVer2(1); });
    QVERIFY(rows->locate(QStringLiteral("STOKHAR_NO"), line));
    QCOMPARE(rows->value(QStringLiteral("BIRIMFIYAT")).toDouble(), 80.0);
    QCOMPARE(rows->value(QStringLiteral("INDIRIMORANI1")).toDouble(), 25.0);
    // The window's discount text is the new one.
    QCOMPARE(shownDiscount, rows->text(QStringLiteral("INDIRIMYAZI")));
    // The discount text begins with the new rate of 25.
    QVERIFY(shownDiscount.startsWith(QStringLiteral("25")));
}

// A login record that says type 2 but whose user the server knows as a dealer: the server
// answers 0, the window says so and nothing reads as done.
void TstBalances::aRefusedChangeIsNotReportedAsDone() {
    TSonucBilgisi bayi = m_demo->account();
    // The record claims type 2, which the server does not grant this user.
    bayi.setMusteriTipi(2);
    kit::Connection bagc;
    bagc.setHostName(QStringLiteral("127.0.0.1"));
    bagc.setPort(QString::number(m_demo->server().port()));
    ClientContext context(bagc, bayi, nullptr);
    QStringList texts;
    bool reloaded = false;
    auto answered = answerNext<Tbakiyesiparisler>([&](Tbakiyesiparisler& w) {
        focus(w, 0);
        // The price dialog is accepted with its values unchanged.
        answerNext<Tfiyatdegistir>(
            [](Tfiyatdegistir& d) { QTest::mouseClick(&child<QPushButton>(d, "Button1"), Qt::LeftButton); });
        QSignalSpy yuklendi(&w, &Tbakiyesiparisler::yuklendi); // the change runs on the window's calls
        child<QAction>(w, "F1").trigger();
        reloaded = yuklendi.wait(20000);
        w.close();
    });
    // Messages are counted here so that only those from this window are compared.
    const qsizetype before = m_demo->platform().shown().size();
    RemoteCalls yol(nullptr, context);
    Tbakiyesiparisler::Ac(yol, nullptr, context, bayi, ClientContext::BakiyeAcilis::Menu);
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QVERIFY(reloaded);
    for (const auto& s : m_demo->platform().shown().mid(before))
        texts << s.text;
    // Exactly one message, an error saying the price could not be changed, and no message
    // reporting success.
    QCOMPARE(texts, QStringList{QStringLiteral("Fiyat Değiştirilemedi !")});
    QCOMPARE(m_demo->platform().shown().constLast().request.type, kit::MsgDlgType::Error);
}

KELVAR_GUI_TEST_MAIN(TstBalances)
#include "tst_balances.moc"
