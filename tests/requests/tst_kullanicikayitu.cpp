/*
 * Tests the password-change request window (Tkullanicikayit) against a demo application server
 * that is started once in initTestCase and shared by every test. init clears injected faults
 * before each test, so a failing or raising method set up for one row cannot affect the next. The
 * tests check the prefill when the window opens from the main window's N4 action, the order of the
 * required-field checks in IstekKontrol, the rows written to the outbox table, and the messages
 * recorded by the fake platform. Each test first records the last outbox id and the count of shown
 * messages. requestsAfter and messagesAfter then return only what was added after those marks, so
 * earlier tests never change a test's counts.
 */
#include "appserver/db/Database.h"
#include "appserver/db/Statement.h"
#include "core/ClientContext.h"
#include "core/utils.h"
#include "requests/kullanicikayitu.h"
#include "server/TMobilCariBilgisi.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/ForwardingProxy.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/ModalAnswer.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// Expected both as the window title and as the outbox row's baslik column.
const QString kBaslik = QStringLiteral("Şifre Değiştirme İsteği");
const QString kGonderildi = QStringLiteral("İsteğiniz Gönderildi!");
// Compared verbatim, including the CR/LF and the blanks before each "!".
const QString kGonderilemedi = QStringLiteral("İsteğiniz Gönderilemedi !\r\nLütfen Tekrar Deneyin !");
// Object names of the window's line edits, in the order opensFromTheMenuPrefilled reads them; the
// expected QStringList there follows this order, so the two must change together.
const char* const kAlanlar[] = {"firmaadi",     "adres1", "adres2", "ilce",      "sehir",
                                "telefon",      "fax",    "vd",     "vn",        "yetkili",
                                "kullaniciadi", "sifre",  "mail",   "kargoambar"};

// One outbox row of type 'istek', with its fields in the column order of requestsAfter's SELECT.
struct Istek {
    QString baslik, govde, kullanici, istenenSifre, durum;
};
} // namespace

// "Şifre Değiştirme İsteği" against the real application server.
class TstKullanicikayit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void opensFromTheMenuPrefilled();
    void aPrefillThatFailsOpensNoWindow();
    void istekKontrol_data();
    void istekKontrol();
    void aRequestLandsInTheOutboxWithoutItsPassword();
    void aRequestNotTakenSaysSo_data();
    void aRequestNotTakenSaysSo();

private:
    // Finds a QLineEdit child by object name; every field helper and test goes through it.
    QLineEdit& edit(QWidget& w, const char* name) { return child<QLineEdit>(w, name); }
    void fillRequired(QWidget& w); // every required field, as a dealer would
    QList<Istek> requestsAfter(int id);
    QList<FakePlatform::Shown> messagesAfter(qsizetype before); // without the connection attempts' texts

    // Created in initTestCase and destroyed in cleanupTestCase, so the server, its database and
    // its outbox persist across all tests.
    std::unique_ptr<DemoServerFixture> m_demo;
    // The logged-in account, read once; its CariAdi and ADI are the expected firm and user names.
    TSonucBilgisi m_hesap;
};

void TstKullanicikayit::initTestCase() {
    m_demo = std::make_unique<DemoServerFixture>(100);
    m_hesap = m_demo->account();
}

void TstKullanicikayit::init() {
    // failMethod calls made in one test or data row would otherwise stay active for the rest.
    m_demo->faults().clear();
}

void TstKullanicikayit::cleanupTestCase() {
    m_demo.reset();
}

// Only fields that are empty after trimming get "X", so prefilled values stay and a field of
// blanks is overwritten.
void TstKullanicikayit::fillRequired(QWidget& w) {
    for (const char* name :
         {"firmaadi", "adres1", "ilce", "sehir", "telefon", "yetkili", "kullaniciadi", "sifre", "mail"})
        if (edit(w, name).text().trimmed().isEmpty()) edit(w, name).setText(QStringLiteral("X"));
}

QList<Istek> TstKullanicikayit::requestsAfter(int id) {
    // COALESCE turns a NULL istenen_sifre into "", so a request without a password compares equal
    // to QString(); "id > ?" with ORDER BY id yields only newer rows, oldest first.
    Statement q = m_demo->server().pool().local().prepare(
        "SELECT baslik, govde, kullanici, COALESCE(istenen_sifre, ''), durum FROM outbox WHERE tur = 'istek' "
        "AND id > ? ORDER BY id");
    q.bind(1, id);
    QList<Istek> found;
    while (q.step())
        found.append({q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)});
    return found;
}

QList<FakePlatform::Shown> TstKullanicikayit::messagesAfter(qsizetype before) {
    QList<FakePlatform::Shown> messages;
    // mid(before) skips everything shown before the mark, and Plain entries are dropped.
    for (const FakePlatform::Shown& s : m_demo->platform().shown().mid(before))
        if (s.kind != FakePlatform::Kind::Plain) messages << s;
    return messages;
}

// N4 opens the window with the firm's card from the server and the login record's names;
// what only the dealer knows stays empty.
void TstKullanicikayit::opensFromTheMenuPrefilled() {
    // login returns the main window, or null when the login fails.
    TForm1* form = m_demo->login();
    QVERIFY(form);
    // The card is read straight from the server method, independent of the window, to build the
    // expected field values.
    const std::unique_ptr<TMobilCariBilgisi> kart =
        m_demo->direct([](TServerMethods1Client& c) { return c.MobilCariBilgisiGetir(0, BilgisayarIdAl()); });
    QVERIFY(kart);
    // Without a non-empty address, two empty strings would match and the prefill would go
    // unproven.
    QVERIFY(!kart->ADRES1().isEmpty());
    QString caption, lblid, labels;
    QStringList values;
    // The handler runs when the window is shown, copies its state and closes it with "Kapat", so
    // the action can return.
    auto answered = answerNext<Tkullanicikayit>([&](Tkullanicikayit& w) {
        caption = w.windowTitle();
        lblid = child<QLabel>(w, "lblid").text();
        for (const char* name :
             {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8"})
            labels += child<QLabel>(w, name).text() + QLatin1Char('|');
        for (const char* name : kAlanlar)
            values << edit(w, name).text();
        QTest::mouseClick(&child<QPushButton>(w, "Button1"), Qt::LeftButton); // "Kapat"
    });
    child<QAction>(*form, "N4").trigger();
    // Polls for up to 20 s instead of checking once, since the handler runs only after the window
    // opens.
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QCOMPARE(caption, kBaslik);
    QCOMPARE(lblid, QStringLiteral("Bilgisayar ID: ") + BilgisayarIdAl());
    QCOMPARE(labels, QStringLiteral("Firma Adı:|Adres:|Adres2:|İlçe/Şehir:|Telefon/Fax:|Vergi Dairesi / "
                                    "No:|Yetkili:|Kullanıcı Adı:|"));
    // Index 9 (yetkili) and 11 to 13 (sifre, mail, kargoambar) stay empty; kullaniciadi comes from
    // the login record's ADI.
    QCOMPARE(values,
             (QStringList{m_hesap.CariAdi(), kart->ADRES1(), kart->ADRES2(), kart->ILCE(), kart->SEHIR(),
                          kart->TEL1(), kart->FAX1(), kart->VERGIDAIRESI(), kart->VERGINO(), QString(),
                          m_hesap.ADI(), QString(), QString(), QString()}));
    m_demo->closeWindow();
}

// An error while the card is fetched reaches the error report; the window does not open.
void TstKullanicikayit::aPrefillThatFailsOpensNoWindow() {
    TForm1* form = m_demo->login();
    QVERIFY(form);
    // The server method now raises with this text, which must appear as the last error report.
    m_demo->faults().failMethod(QStringLiteral("MobilCariBilgisiGetir"),
                                QStringLiteral("Cari kartı okunamadı"));
    // A window that opened all the same would be closed here, not left waiting.
    auto answered = answerNext<Tkullanicikayit>([](Tkullanicikayit& w) { w.reject(); });
    child<QAction>(*form, "N4").trigger();
    // Waits until the form has no pending calls, so the absence of a window is checked after the
    // fetch has failed.
    QVERIFY(DemoServerFixture::idle(form->calls()));
    QVERIFY(!*answered);
    QCOMPARE(m_demo->platform().shown().constLast().kind, FakePlatform::Kind::ErrorReport);
    QCOMPARE(m_demo->platform().shown().constLast().text, QStringLiteral("Cari kartı okunamadı"));
    m_demo->closeWindow();
}

void TstKullanicikayit::istekKontrol_data() {
    QTest::addColumn<QString>("field"); // emptied; empty: none
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("firmaadi") << "firmaadi"
                              << ""
                              << "Firma Adı boş olamaz !";
    QTest::newRow("adres1") << "adres1"
                            << ""
                            << "Adres boş olamaz !";
    QTest::newRow("ilce") << "ilce"
                          << ""
                          << "İlçe Adı boş olamaz !";
    QTest::newRow("sehir") << "sehir"
                           << ""
                           << "Şehir Adı boş olamaz !";
    QTest::newRow("telefon") << "telefon"
                             << ""
                             << "Telefon  boş olamaz !";
    // Three blanks must count as empty, and the selected text must be exactly those three blanks.
    QTest::newRow("yetkili of blanks") << "yetkili"
                                       << "   "
                                       << "Yetkili  boş olamaz !";
    QTest::newRow("kullaniciadi") << "kullaniciadi"
                                  << ""
                                  << "Kullanıcı  boş olamaz !";
    QTest::newRow("sifre") << "sifre"
                           << ""
                           << "Şifre  boş olamaz !";
    QTest::newRow("mail") << "mail"
                          << ""
                          << "Mail  boş olamaz !";
    // All required fields are filled, so IstekKontrol must return true and show nothing.
    QTest::newRow("optional fields empty") << ""
                                           << ""
                                           << "";
}

// The first empty required field, in the window's order, is named, selected and focused;
// nothing is sent. adres2, fax, vd, vn and kargoambar may stay empty.
void TstKullanicikayit::istekKontrol() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    auto ctx = m_demo->context();
    Tkullanicikayit w(nullptr, *ctx);
    w.show();
    fillRequired(w);
    if (!field.isEmpty()) {
        // For the "adres1" row, adres1 and mail are both empty, and the warning must be the adres1
        // one, not "Mail  boş olamaz !".
        edit(w, qPrintable(field)).setText(value);
        // A later empty field is named only after this one.
        edit(w, "mail").setText(field == QLatin1String("mail") ? value : QString());
    }
    const qsizetype before = m_demo->platform().shown().size();
    // IstekKontrol returns true exactly when no warning is expected.
    QCOMPARE(w.IstekKontrol(), message.isEmpty());
    const QList<FakePlatform::Shown> shown = m_demo->platform().shown().mid(before);
    if (message.isEmpty()) {
        QVERIFY(shown.isEmpty());
        return;
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, message);
    QCOMPARE(shown[0].request.type, kit::MsgDlgType::Warning);
    // The named field must hold focus, and its whole content, possibly blanks or empty, must be
    // selected.
    QCOMPARE(w.focusWidget()->objectName(), field);
    QCOMPARE(edit(w, qPrintable(field)).selectedText(), value);

    // Clicking "Gönder" must repeat the same warning and leave the outbox's last id unchanged.
    const int last = m_demo->lastOutboxId();
    QTest::mouseClick(&child<QPushButton>(w, "Button2"), Qt::LeftButton); // "Gönder"
    QCOMPARE(m_demo->platform().shown().constLast().text, message);
    QCOMPARE(m_demo->lastOutboxId(), last);
}

// Sent twice, confirmed twice, the window stays; the fields as typed, blanks included;
// the password asked for waits beside the body, never in it.
void TstKullanicikayit::aRequestLandsInTheOutboxWithoutItsPassword() {
    auto ctx = m_demo->context();
    Tkullanicikayit w(nullptr, *ctx);
    w.show();
    // The spy is attached before CariBilgisiDoldur starts, so a bitti emitted early is still
    // caught.
    QSignalSpy ended(&w, &Tkullanicikayit::bitti);
    w.CariBilgisiDoldur();
    QVERIFY(ended.wait(20000));
    // These optional fields are emptied so that blank lines such as "Faks: " can be checked in the
    // body.
    for (const char* name : {"adres2", "fax", "vd", "vn"})
        edit(w, name).clear();
    typeText(&edit(w, "yetkili"), QStringLiteral("  Ali Veli  "));
    edit(w, "kullaniciadi").clear();
    // Typed in lower case; the stored kullanici must be the upper-case ADI.
    typeText(&edit(w, "kullaniciadi"), m_hesap.ADI().toLower());
    // Typed as "yeni5" and stored as "YENI5" in istenen_sifre, never in the body.
    typeText(&edit(w, "sifre"), QStringLiteral("yeni5"));
    typeText(&edit(w, "mail"), QStringLiteral("ali@example.com"));
    const int last = m_demo->lastOutboxId();
    const qsizetype before = m_demo->platform().shown().size();
    // Each send is awaited through bitti before the next, and the window must still be visible
    // after both.
    QTest::mouseClick(&child<QPushButton>(w, "Button2"), Qt::LeftButton);
    QVERIFY(ended.wait(20000));
    QTest::mouseClick(&child<QPushButton>(w, "Button2"), Qt::LeftButton);
    QVERIFY(ended.wait(20000));
    QVERIFY(w.isVisible());

    const QList<FakePlatform::Shown> shown = messagesAfter(before);
    QCOMPARE(shown.size(), 2);
    for (const FakePlatform::Shown& s : shown) {
        QCOMPARE(s.text, kGonderildi);
        QCOMPARE(s.request.type, kit::MsgDlgType::Information);
    }
    const QList<Istek> sent = requestsAfter(last);
    QCOMPARE(sent.size(), 2);
    for (const Istek& r : sent) {
        QCOMPARE(r.baslik, kBaslik);
        QCOMPARE(r.kullanici, m_hesap.ADI()); // upper case, as the login takes it
        QCOMPARE(r.istenenSifre, QStringLiteral("YENI5"));
        QCOMPARE(r.durum, QStringLiteral("bekliyor"));
        QVERIFY(!r.govde.contains(QStringLiteral("YENI5")));
        const QStringList lines = r.govde.split(QLatin1Char('\n'));
        // The blanks around the typed yetkili survive: "Yetkili: " followed by the value with its
        // two leading and two trailing blanks.
        QVERIFY(lines.contains(QStringLiteral("Yetkili:   Ali Veli  ")));
        QVERIFY(lines.contains(QStringLiteral("Firma: ") + m_hesap.CariAdi()));
        QVERIFY(lines.contains(QStringLiteral("Faks: ")));
        // kargoambar is never filled, so its line ends right after the label.
        QVERIFY(lines.contains(QStringLiteral("Kargo Ambarı: ")));
        QVERIFY(lines.contains(QStringLiteral("E-posta: ali@example.com")));
    }
}

void TstKullanicikayit::aRequestNotTakenSaysSo_data() {
    QTest::addColumn<QString>("failing"); // a method that raises
    QTest::addColumn<int>("firmaLength");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    // In the first row, the 201-character firm name makes the server answer 0; the other rows use
    // a 10-character name.
    QTest::newRow("the server refuses it (answer 0)")
        << "" << 201 << true << int(FakePlatform::Kind::Message) << kGonderilemedi;
    QTest::newRow("the call raises") << "MailGonserCari" << 10 << true << int(FakePlatform::Kind::ErrorReport)
                                     << "MailGonserCari çalışmadı";
    // reachable false destroys the proxy after the context has taken its port, so no connection
    // can be made.
    QTest::newRow("no connection") << "" << 10 << false << int(FakePlatform::Kind::Message)
                                   << "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!";
}

// Never "İsteğiniz Gönderildi!" for a request the server did not take; the window stays.
void TstKullanicikayit::aRequestNotTakenSaysSo() {
    QFETCH(QString, failing);
    QFETCH(int, firmaLength);
    QFETCH(bool, reachable);
    QFETCH(int, kind);
    QFETCH(QString, message);
    // The proxy exists first so the context gets its port; resetting it later is how "no
    // connection" is produced.
    auto proxy = std::make_unique<ForwardingProxy>(m_demo->server().port());
    auto ctx = m_demo->context(proxy->port());
    if (!reachable) proxy.reset();
    if (!failing.isEmpty()) m_demo->faults().failMethod(failing, failing + QStringLiteral(" çalışmadı"));
    Tkullanicikayit w(nullptr, *ctx);
    w.show();
    fillRequired(w);
    // firmaLength 10 gives "FFFFFFFFFF"; 201 gives the name the server refuses.
    edit(w, "firmaadi").setText(QString(firmaLength, u'F'));
    const int last = m_demo->lastOutboxId();
    const qsizetype before = m_demo->platform().shown().size();
    QSignalSpy ended(&w, &Tkullanicikayit::bitti);
    QTest::mouseClick(&child<QPushButton>(w, "Button2"), Qt::LeftButton);
    QVERIFY(ended.wait(20000));
    const QList<FakePlatform::Shown> shown = messagesAfter(before);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(int(shown[0].kind), kind);
    QCOMPARE(shown[0].text, message);
    // Only Message entries are checked for an Error dialog type; error reports are not.
    if (shown[0].kind == FakePlatform::Kind::Message) QCOMPARE(shown[0].request.type, kit::MsgDlgType::Error);
    QVERIFY(w.isVisible());
    // In every row the outbox gains no row.
    QCOMPARE(m_demo->lastOutboxId(), last);
}

KELVAR_GUI_TEST_MAIN(TstKullanicikayit)
#include "tst_kullanicikayitu.moc"
