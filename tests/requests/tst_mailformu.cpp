/*
 * Tests the mail window (Tmailform) against a demo application server that is started once and
 * shared by every test, with faults cleared before each test. The send helper types a title and
 * the text line by line, clicks "Gönder" and waits for gonderimBitti. mailsAfter reads the 'mesaj'
 * outbox rows added after a given id and cuts each body at its first empty line. The tests cover
 * opening from the M1 action, the checks in MailKontrol, two mails from one window along with the
 * JSON requests a ForwardingProxy recorded, failures that must not report success, and a window
 * that cannot be closed while a send is under way.
 */
#include "appserver/db/Database.h"
#include "appserver/db/Statement.h"
#include "core/ClientContext.h"
#include "requests/mailformu.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/ForwardingProxy.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// Success text, compared verbatim.
const QString kGonderildi = QStringLiteral("Mail Gönderildi !");
// Failure text, compared verbatim, CR/LF included; aFailedSendSaysSoAndNothingElse also uses it to
// tell which rows keep the proxy.
const QString kHata = QStringLiteral("Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !");

// One outbox row of type 'mesaj'.
struct Mail {
    QString baslik;
    QStringList satirlar; // the text's lines, as the body ends with them
    QString govde;
};
} // namespace

// "Mail Gönder" against the real application server; the window is opened from the main
// window's menu once, the other tests make it on a context of their own.
class TstMailform : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void opensFromTheMenu();
    void mailKontrol_data();
    void mailKontrol();
    void twoMailsFromOneWindowWithTheirLinesAndNoPassword();
    void aFailedSendSaysSoAndNothingElse_data();
    void aFailedSendSaysSoAndNothingElse();
    void noClosingWhileSending();

private:
    // Title and text typed in, "Gönder" clicked, its completion waited for.
    bool send(Tmailform& w, const QString& baslik, const QStringList& satirlar);
    // Returns the 'mesaj' rows with an id above the given one, in id order.
    QList<Mail> mailsAfter(int id);

    std::unique_ptr<DemoServerFixture> m_demo;
    TSonucBilgisi m_hesap;
};

void TstMailform::initTestCase() {
    m_demo = std::make_unique<DemoServerFixture>(100);
    m_hesap = m_demo->account();
}

void TstMailform::init() {
    m_demo->faults().clear();
}

void TstMailform::cleanupTestCase() {
    m_demo.reset();
}

bool TstMailform::send(Tmailform& w, const QString& baslik, const QStringList& satirlar) {
    auto& title = child<QLineEdit>(w, "baslik");
    auto& text = child<QPlainTextEdit>(w, "konu");
    // Both fields are cleared first, so a window that is sent from twice starts each mail empty.
    title.clear();
    text.clear();
    typeText(&title, baslik);
    for (int i = 0; i < satirlar.size(); ++i) {
        // Return is pressed between lines, not after the last, so the text has no trailing
        // newline; an empty entry yields a blank line.
        if (i > 0) QTest::keyClick(&text, Qt::Key_Return);
        typeText(&text, satirlar[i]);
    }
    // The spy exists before the click, so a quick completion is not missed; the result is false if
    // no signal comes within 20 s.
    QSignalSpy done(&w, &Tmailform::gonderimBitti);
    QTest::mouseClick(&child<QPushButton>(w, "Button2"), Qt::LeftButton);
    return done.wait(20000);
}

QList<Mail> TstMailform::mailsAfter(int id) {
    Statement q = m_demo->server().pool().local().prepare(
        "SELECT baslik, govde FROM outbox WHERE tur = 'mesaj' AND id > ? ORDER BY id");
    q.bind(1, id);
    QList<Mail> mails;
    while (q.step()) {
        const QString govde = q.text(1);
        const QStringList lines = govde.split(QLatin1Char('\n'));
        // For lines {"H","","L1","","L2"}, indexOf gives 1 and satirlar is {"L1","","L2"}, so a
        // blank line inside the text survives; with no empty line, indexOf gives -1 and every line
        // is kept.
        mails.append({q.text(0), lines.mid(lines.indexOf(QString()) + 1), govde});
    }
    return mails;
}

// M1 opens the window as the dealer sees it: its captions, the title focused.
void TstMailform::opensFromTheMenu() {
    TForm1* form = m_demo->login();
    QVERIFY(form);
    QString caption, labels, buttons;
    bool titleFocused = false;
    auto answered = answerNext<Tmailform>([&](Tmailform& w) {
        caption = w.windowTitle();
        labels = child<QLabel>(w, "Label1").text() + child<QLabel>(w, "Label2").text();
        buttons = child<QPushButton>(w, "Button2").text() + child<QPushButton>(w, "Button1").text();
        // Read inside the handler, while the window is open.
        titleFocused = QApplication::focusWidget() == &child<QLineEdit>(w, "baslik");
        QTest::mouseClick(&child<QPushButton>(w, "Button1"), Qt::LeftButton); // "Kapat"
    });
    child<QAction>(*form, "M1").trigger();
    // Checked once, right after trigger, without polling.
    QVERIFY(*answered);
    QCOMPARE(caption, QStringLiteral("Mail Gönder"));
    QCOMPARE(labels, QStringLiteral("Konu:Mail:"));
    QCOMPARE(buttons, QStringLiteral("GönderKapat"));
    QVERIFY(titleFocused);
    m_demo->closeWindow();
}

void TstMailform::mailKontrol_data() {
    QTest::addColumn<QString>("baslik");
    QTest::addColumn<QString>("konu");
    QTest::addColumn<QString>("message"); // empty: may send
    QTest::addColumn<QString>("focus");
    const QString noTitle = QStringLiteral("Lütfen Başlık Giriniz !");
    const QString noText = QStringLiteral("Lütfen Konu Giriniz !");
    QTest::newRow("nothing") << ""
                             << "" << noTitle << "baslik";
    // A title of blanks counts as missing.
    QTest::newRow("title of blanks") << "   "
                                     << "metin" << noTitle << "baslik";
    QTest::newRow("no text") << "Soru"
                             << "" << noText << "konu";
    // Text made only of blanks and line breaks counts as missing.
    QTest::newRow("text of blanks and line breaks") << "Soru"
                                                    << "  \n \n"
                                                    << noText << "konu";
    // Blanks around a valid title are allowed; the check passes and nothing is shown.
    QTest::newRow("title with blanks around") << "  Soru  "
                                              << "metin"
                                              << ""
                                              << "";
}

// The first missing input is named, selected and focused; nothing goes to the server.
void TstMailform::mailKontrol() {
    QFETCH(QString, baslik);
    QFETCH(QString, konu);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    auto ctx = m_demo->context();
    Tmailform w(nullptr, *ctx);
    w.show();
    child<QLineEdit>(w, "baslik").setText(baslik);
    child<QPlainTextEdit>(w, "konu").setPlainText(konu);
    const qsizetype before = m_demo->platform().shown().size();
    // MailKontrol returns true exactly when no warning is expected.
    QCOMPARE(w.MailKontrol(), message.isEmpty());
    const QList<FakePlatform::Shown> shown = m_demo->platform().shown().mid(before);
    if (message.isEmpty()) {
        QVERIFY(shown.isEmpty());
        return;
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, message);
    QCOMPARE(shown[0].request.type, kit::MsgDlgType::Warning);
    QCOMPARE(w.focusWidget()->objectName(), focus);
    if (focus == QLatin1String("baslik"))
        QCOMPARE(child<QLineEdit>(w, "baslik").selectedText(), baslik);
    else
        QCOMPARE(child<QPlainTextEdit>(w, "konu").textCursor().selectedText().size(), konu.size());

    // "Gönder" checks the same and sends nothing.
    const int last = m_demo->lastOutboxId();
    QTest::mouseClick(&child<QPushButton>(w, "Button2"), Qt::LeftButton);
    QCOMPARE(m_demo->platform().shown().constLast().text, message);
    // After a refused check, "Gönder" stays usable.
    QVERIFY(child<QPushButton>(w, "Button2").isEnabled());
    QCOMPARE(m_demo->lastOutboxId(), last);
}

// The title as typed, the text's lines in order (blanks, commas and quotes intact); the
// dealer's password travels nowhere; the same window sends again.
void TstMailform::twoMailsFromOneWindowWithTheirLinesAndNoPassword() {
    // Held on the stack for the whole test, so it records both sends for the inspection below.
    ForwardingProxy proxy(m_demo->server().port());
    auto ctx = m_demo->context(proxy.port());
    Tmailform w(nullptr, *ctx);
    w.show();
    const int last = m_demo->lastOutboxId();
    const qsizetype before = m_demo->platform().shown().size();
    // A comma, quotes and an empty line, to show the text's lines arrive unchanged.
    const QStringList first = {QStringLiteral("Merhaba"), QStringLiteral("Fren balatası, ön"),
                               QStringLiteral("\"acil\" dedi"), QString(), QStringLiteral("Teşekkürler")};
    // The blanks around the title must be stored as typed.
    QVERIFY(send(w, QStringLiteral("  Sipariş sorusu  "), first));
    QVERIFY(send(w, QStringLiteral("İkinci"), {QStringLiteral("tek satır")}));

    QList<FakePlatform::Shown> shown = m_demo->platform().shown().mid(before);
    QCOMPARE(shown.size(), 2);
    for (const FakePlatform::Shown& s : shown) {
        QCOMPARE(s.text, kGonderildi);
        QCOMPARE(s.request.type, kit::MsgDlgType::Information);
    }
    const QList<Mail> mails = mailsAfter(last);
    QCOMPARE(mails.size(), 2);
    QCOMPARE(mails[0].baslik, QStringLiteral("  Sipariş sorusu  "));
    QCOMPARE(mails[0].satirlar, first);
    QCOMPARE(mails[1].baslik, QStringLiteral("İkinci"));
    QCOMPARE(mails[1].satirlar, QStringList{QStringLiteral("tek satır")});
    QVERIFY(mails[0].govde.contains(QStringLiteral("Firma: ") + m_hesap.CariAdi()));

    // What went over the wire: the firm's card, no password, no cargo depot.
    const QStringList requests = proxy.requestsOf(QStringLiteral("MailGonserCariNormal"));
    QCOMPARE(requests.size(), 2);
    for (const QString& r : requests) {
        // The password is searched for in the whole raw request, not only in its slot.
        QVERIFY(!r.contains(m_hesap.SIFRE()));
        const QJsonArray params = QJsonDocument::fromJson(r.toUtf8()).object().value("params").toArray();
        QCOMPARE(params.size(), 17);
        QCOMPARE(params[2].toString(), m_hesap.CariAdi()); // firmaadi
        QCOMPARE(params[13].toString(), QString());        // sifre
        QCOMPARE(params[15].toString(), QString());        // kargoambar
    }
    for (const Mail& m : mails)
        QVERIFY(!m.govde.contains(m_hesap.SIFRE()));
}

void TstMailform::aFailedSendSaysSoAndNothingElse_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("baslik");
    QTest::addColumn<QString>("message"); // after the connection attempts' own texts; empty: none
    QTest::newRow("the firm's card fails") << "MobilCariBilgisiGetir"
                                           << "Soru" << kHata;
    QTest::newRow("the mail fails") << "MailGonserCariNormal"
                                    << "Soru" << kHata;
    // The server keeps no title of that length and answers 0.
    QTest::newRow("the server refuses it") << "" << QString(201, u'X') << kHata;
    // Only this row expects a message other than kHata, so only here is the proxy dropped.
    QTest::newRow("no connection") << ""
                                   << "Soru"
                                   << "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!";
}

// No success text unless the server took the mail; "Gönder" is back for another try.
void TstMailform::aFailedSendSaysSoAndNothingElse() {
    QFETCH(QString, failing);
    QFETCH(QString, baslik);
    QFETCH(QString, message);
    auto proxy = std::make_unique<ForwardingProxy>(m_demo->server().port());
    auto ctx = m_demo->context(proxy->port());
    // Dropping the proxy after the context has taken its port leaves nothing listening there.
    if (message != kHata) proxy.reset();
    if (!failing.isEmpty()) m_demo->faults().failMethod(failing, QStringLiteral("%1 çalışmadı").arg(failing));
    Tmailform w(nullptr, *ctx);
    w.show();
    const int last = m_demo->lastOutboxId();
    const qsizetype before = m_demo->platform().shown().size();
    QVERIFY(send(w, baslik, {QStringLiteral("metin")}));
    QList<FakePlatform::Shown> messages;
    // Same filter as in the other test file: Plain entries are dropped.
    for (const FakePlatform::Shown& s : m_demo->platform().shown().mid(before))
        if (s.kind != FakePlatform::Kind::Plain) messages << s;
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, message);
    // Every failure, "no connection" included, is shown as an Error dialog.
    QCOMPARE(messages[0].request.type, kit::MsgDlgType::Error);
    QVERIFY(child<QPushButton>(w, "Button2").isEnabled());
    // No row reaches the outbox in any case.
    QCOMPARE(m_demo->lastOutboxId(), last);
}

// While the mail is on its way neither "Kapat", the close box nor Escape closes the window.
void TstMailform::noClosingWhileSending() {
    // The 1500 ms delay keeps the send in flight long enough to try every way of closing.
    m_demo->faults().delayMethod(QStringLiteral("MailGonserCariNormal"), 1500);
    auto ctx = m_demo->context();
    Tmailform w(nullptr, *ctx);
    w.show();
    typeText(&child<QLineEdit>(w, "baslik"), QStringLiteral("Soru"));
    typeText(&child<QPlainTextEdit>(w, "konu"), QStringLiteral("metin"));
    QSignalSpy done(&w, &Tmailform::gonderimBitti);
    auto& gonder = child<QPushButton>(w, "Button2");
    QTest::mouseClick(&gonder, Qt::LeftButton);
    // "Gönder" is disabled as soon as it is clicked, before the send completes.
    QVERIFY(!gonder.isEnabled());
    QTest::mouseClick(&child<QPushButton>(w, "Button1"), Qt::LeftButton);
    // close() returns false because the close is refused during the send.
    QVERIFY(!w.close());
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QVERIFY(done.wait(20000));
    QVERIFY(gonder.isEnabled());
    // The delayed send still succeeds once the delay has passed.
    QCOMPARE(m_demo->platform().shown().constLast().text, kGonderildi);
    // Once the send is done, "Kapat" closes the window again.
    QTest::mouseClick(&child<QPushButton>(w, "Button1"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

KELVAR_GUI_TEST_MAIN(TstMailform)
#include "tst_mailformu.moc"
