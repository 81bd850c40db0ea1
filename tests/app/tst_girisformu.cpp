/*
 * Drives the login window Tgirisform, the update window Tdosyaindir and the request form
 * Tformistekyeni against a LoginFixture server, with a FakePlatform whose shown(), sounds(),
 * sleeps(), started() and exitCodes() lists the tests inspect. Each test builds the fixture first,
 * so its deployment is installed before the Login helper reads the server port, then the platform,
 * then a Login that shows the form and waits for it to become active. Modal windows opened during
 * a login are handled by whenModal, which polls for them from the event loop. init removes the
 * settings file so every test starts with no stored login.
 */
#include "app/FirmStyle.h"
#include "app/dosyaindiru.h"
#include "app/formistekyeniu.h"
#include "app/girisformu.h"
#include "core/Deployment.h"
#include "core/RemoteCalls.h"
#include "core/utils.h"
#include "kit/net/Connection.h"
#include "kit/sys/IniFile.h"
#include "kit/ui/BrowserView.h"
#include "server/TSonucBilgisi.h"
#include "tests/app/LoginFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/TestHttpServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Kind = FakePlatform::Kind;

namespace {
// The warning expected both for wrong credentials and for an inactive account.
const QString kHatali = QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !");

template <class T>
T* child(QWidget& w, const char* name) {
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    // Stops the run with the missing widget's name instead of letting a null pointer crash later.
    if (!found) qFatal("no child %s", name);
    return found;
}

// Runs fn on the next modal window of type W, once it is up.
template <class W>
void whenModal(std::function<void(W&)> fn) {
    // Parentless timer polling every 10 ms; it frees itself with deleteLater once the window is
    // found, and runs fn after stopping so fn may open further windows.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            fn(*w);
        }
    });
    timer->start();
}

QStringList textsOf(const FakePlatform& platform, Kind kind) {
    // Keeps only entries of the given kind, in the order they were shown.
    QStringList out;
    for (const auto& s : platform.shown())
        if (s.kind == kind) out << s.text;
    return out;
}
} // namespace

class TstGirisform : public QObject {
    Q_OBJECT
private slots:
    void init();
    void rememberedAcrossStarts_data();
    void rememberedAcrossStarts();
    void credentialsCompareExactlyInUpperCase_data();
    void credentialsCompareExactlyInUpperCase();
    void inactiveAccountSavesThenWarns();
    void enterKeys();
    void serverVersions_data();
    void serverVersions();
    void updateProgressText();
    void unregisteredWorkstationEndsAtTheRequestForm();
    void echoDownRetriesUntilVazgec();
    void secondLookupHoldsNoServerCallAndEscStopsIt();
    void serverDownAfterElevenAttempts();
    void failedLookupsAndLoginCalls_data();
    void failedLookupsAndLoginCalls();
    void enterOnVazgecEndsTheProgram();
    void updateHostUnreachable();
    void escapeDoesNotStopTheUpdate();
    void passwordShowsAsterisks();

private:
    struct Login {
        // bagc is declared before form, so the connection exists when the form takes a reference
        // to it and outlives the form on destruction.
        std::unique_ptr<kit::Connection> bagc = std::make_unique<kit::Connection>();
        TSonucBilgisi bilgi;
        std::unique_ptr<Tgirisform> form;
        Login()
            : form(std::make_unique<Tgirisform>(*bagc, bilgi)) {
            // Reads the port from the current deployment, so a LoginFixture must already be
            // installed.
            bagc->setPort(Deployment::current().serverPort);
            form->show();
            QApplication::setActiveWindow(form.get());
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
        }
        QLineEdit* adi() { return child<QLineEdit>(*form, "adi"); }
        QLineEdit* sifre() { return child<QLineEdit>(*form, "sifre"); }
        QCheckBox* hatirla() { return child<QCheckBox>(*form, "benihatirla"); }
        QPushButton* giris() { return child<QPushButton>(*form, "Button1"); }
        void type(const QString& name, const QString& password) {
            adi()->clear();
            sifre()->clear();
            QTest::keyClicks(adi(), name);
            QTest::keyClicks(sifre(), password);
        }
        // Clicks "Giriş" and waits until the login has come to an end of any kind.
        bool run(FakePlatform& platform) {
            // Counted before the click so that only messages raised by this login end the wait.
            const qsizetype before = platform.shown().size();
            QTest::mouseClick(giris(), Qt::LeftButton);
            // True when the form was accepted, a new message appeared, an exit code was requested,
            // or the button is back to an enabled "Giriş!"; false after 20 seconds.
            return QTest::qWaitFor(
                [&] {
                    return form->result() != 0 || platform.shown().size() > before ||
                           !platform.exitCodes().isEmpty() ||
                           (giris()->isEnabled() && giris()->text() == QStringLiteral("Giriş!"));
                },
                20000);
        }
    };
};

void TstGirisform::init() {
    // Standard paths are switched to Qt's test mode before the settings file is located and
    // removed.
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(Tgirisform::AyarDosyasi());
}

void TstGirisform::rememberedAcrossStarts_data() {
    QTest::addColumn<bool>("remember");
    QTest::newRow("ticked") << true;
    QTest::newRow("not ticked") << false;
}

void TstGirisform::rememberedAcrossStarts() {
    QFETCH(bool, remember);
    LoginFixture server;
    FakePlatform platform;
    {
        Login first;
        QVERIFY(first.hatirla()->isChecked()); // ticked when nothing is stored
        QVERIFY(first.adi()->text().isEmpty());
        first.type(QStringLiteral("BAYI"), QStringLiteral("kelvar1")); // a typed "i" would be "İ"
        first.hatirla()->setChecked(remember);
        QVERIFY(first.run(platform));
        QCOMPARE(first.form->result(), int(QDialog::Accepted));
        // The workstation address comes from the echo, not from the record's Disip value.
        QCOMPARE(first.bilgi.Disip(), LoginFixture::kAdres);
        QCOMPARE(first.bilgi.CariAdi(), QStringLiteral("ÖZ KELVAR OTO YEDEK PARÇA"));
        // The workstation fields are this machine's, not the server's.
        QCOMPARE(first.bilgi.BILGISAYARID(), first.form->idsi());
        // The server name follows the deployment's serverHost.
        QCOMPARE(SunucuAdi, QStringLiteral("127.0.0.1"));
        QVERIFY(ResimAdresi.endsWith(QStringLiteral("/resimgoster.ashx?id=")));
    }
    // Name and password are stored either way; only the tick decides whether they show.
    const kit::IniFile ayar(Tgirisform::AyarDosyasi());
    // Stored upper case although "kelvar1" was typed.
    QCOMPARE(ayar.readString(QStringLiteral("kullanici"), QStringLiteral("isim")), QStringLiteral("BAYI"));
    QCOMPARE(ayar.readString(QStringLiteral("kullanici"), QStringLiteral("sifre")),
             QStringLiteral("KELVAR1"));
    // The default is the opposite of the expected value, so the comparison passes only if the key
    // was actually written.
    QCOMPARE(ayar.readBool(QStringLiteral("kullanici"), QStringLiteral("hatırla"), !remember), remember);
    // 0x0077 covers the group and other permission bits; none of them may be set.
    QCOMPARE(QFile::permissions(Tgirisform::AyarDosyasi()) & 0x0077,
             QFileDevice::Permissions()); // owner only

    // A new window in the same test reads back the file written by the first one.
    Login second;
    QCOMPARE(second.hatirla()->isChecked(), remember);
    QCOMPARE(second.adi()->text(), remember ? QStringLiteral("BAYI") : QString());
    QCOMPARE(second.sifre()->text(), remember ? QStringLiteral("KELVAR1") : QString());
    QVERIFY(platform.exitCodes().isEmpty());
}

void TstGirisform::credentialsCompareExactlyInUpperCase_data() {
    QTest::addColumn<QString>("serverPassword");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("lower case typed, upper case stored") << "KELVAR1"
                                                         << "kelvar1" << true;
    // Typed text turns upper case, so a lower-case stored password cannot match.
    QTest::newRow("lower case stored never matches") << "kelvar1"
                                                     << "kelvar1" << false;
    QTest::newRow("wrong password") << "KELVAR1"
                                    << "KELVAR2" << false;
    QTest::newRow("empty password") << "KELVAR1"
                                    << "" << false;
}

void TstGirisform::credentialsCompareExactlyInUpperCase() {
    QFETCH(QString, serverPassword);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    LoginFixture server;
    TSonucBilgisi hesap = LoginFixture::bayi();
    hesap.setSIFRE(serverPassword);
    server.setHesap(hesap);
    FakePlatform platform;
    Login login;
    login.type(QStringLiteral("BAYI"), typed);
    // The password field upper-cases what is typed.
    QCOMPARE(login.sifre()->text(), typed.toUpper());
    QVERIFY(login.run(platform));
    if (accepted) {
        QCOMPARE(login.form->result(), int(QDialog::Accepted));
        QVERIFY(platform.texts().isEmpty());
        return;
    }
    QCOMPARE(login.form->result(), 0);
    QCOMPARE(platform.texts(), QStringList{kHatali});
    QCOMPARE(platform.shown().constFirst().request.type, kit::MsgDlgType::Warning);
    QVERIFY(login.giris()->isEnabled());
    QCOMPARE(login.giris()->text(), QStringLiteral("Giriş!"));
    // The name is left selected so the user can retype it.
    QVERIFY(login.adi()->hasSelectedText());
    QVERIFY(!QFile::exists(Tgirisform::AyarDosyasi())); // nothing is stored for a failed check
}

void TstGirisform::inactiveAccountSavesThenWarns() {
    LoginFixture server;
    TSonucBilgisi hesap = LoginFixture::bayi();
    hesap.setAKTIF(0);
    server.setHesap(hesap);
    FakePlatform platform;
    Login login;
    login.type(QStringLiteral("BAYI"), QStringLiteral("KELVAR1"));
    QVERIFY(login.run(platform));
    QCOMPARE(platform.texts(), QStringList{kHatali});
    QCOMPARE(login.form->result(), 0);
    // Unlike a failed password check, the settings are written before the inactive account is
    // refused.
    const kit::IniFile ayar(Tgirisform::AyarDosyasi());
    QCOMPARE(ayar.readString(QStringLiteral("kullanici"), QStringLiteral("sifre")),
             QStringLiteral("KELVAR1"));
}

void TstGirisform::enterKeys() {
    LoginFixture server;
    FakePlatform platform;
    Login login;
    // Enter with an empty field: the standard warning box with the error beep, focus back.
    QTest::keyClicks(login.adi(), QStringLiteral("   "));
    QTest::keyClick(login.adi(), Qt::Key_Return);
    QTest::keyClick(login.sifre(), Qt::Key_Return);
    QCOMPARE(textsOf(platform, Kind::Warning),
             (QStringList{QStringLiteral("Lütfen kullanıcı adını giriniz !"),
                          QStringLiteral("Lütfen kullanıcı şifresini giriniz !")}));
    // One beep per warning.
    QCOMPARE(platform.sounds().size(), 2);
    QCOMPARE(server.loginCalls.load(), 0);

    // Enter in the name moves on to the password; Enter in the password starts the login.
    login.type(QStringLiteral("BAYI"), QString());
    QTest::keyClick(login.adi(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), login.sifre());
    QTest::keyClicks(login.sifre(), QStringLiteral("KELVAR1"));
    // The keypad Enter key starts the login as Return does.
    QTest::keyClick(login.sifre(), Qt::Key_Enter);
    // The button changes as soon as the key is handled, before any reply arrives.
    QCOMPARE(login.giris()->text(), QStringLiteral("Bağlanıyor..."));
    QVERIFY(!login.giris()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(login.form->result(), int(QDialog::Accepted), 20000);
    QCOMPARE(server.loginCalls.load(), 1);
}

void TstGirisform::serverVersions_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("updateStatus");
    // Carried as an int and cast back to LoginFixture::Signed in the test.
    QTest::addColumn<int>("signature"); // LoginFixture::Signed
    QTest::addColumn<QString>("error"); // the report when nothing is started
    const int valid = int(LoginFixture::Signed::Valid);
    // 6 matches the client's version, so no download; both 5 and 7 trigger one.
    QTest::newRow("6: no update") << 6 << 200 << valid << QString();
    QTest::newRow("5: update") << 5 << 200 << valid << QString();
    QTest::newRow("7: update") << 7 << 200 << valid << QString();
    QTest::newRow("7: error page starts nothing")
        << 7 << 404 << valid << QStringLiteral("Hata Oluştu !\r\nHata: Sunucu 404 durum koduyla cevap verdi");
    QTest::newRow("7: signed by another key starts nothing")
        << 7 << 200 << int(LoginFixture::Signed::OtherKey)
        << QStringLiteral("Hata Oluştu !\r\nHata: Güncelleme dosyasının imzası geçersiz");
    QTest::newRow("7: no signature starts nothing")
        << 7 << 200 << int(LoginFixture::Signed::Missing)
        << QStringLiteral(
               "Hata Oluştu !\r\nHata: Güncellemenin imzası alınamadı: Sunucu 404 durum koduyla cevap "
               "verdi");
}

void TstGirisform::serverVersions() {
    QFETCH(int, version);
    QFETCH(int, updateStatus);
    QFETCH(int, signature);
    QFETCH(QString, error);
    LoginFixture server;
    server.updateStatus = updateStatus;
    server.updateSigned = LoginFixture::Signed(signature);
    TSonucBilgisi hesap = LoginFixture::bayi();
    hesap.setVersion(version);
    server.setHesap(hesap);
    FakePlatform platform;
    Login login;
    login.type(QStringLiteral("BAYI"), QStringLiteral("KELVAR1"));
    QString notice;
    // Registered before the click because the download window is modal and opens during the login.
    if (version != 6) {
        whenModal<Tdosyaindir>([&](Tdosyaindir& w) {
            notice = w.notText();
            w.FormActivate(); // also when the platform sent no activation
            w.FormActivate(); // a second activation starts nothing
        });
    }
    QVERIFY(login.run(platform));
    // Where the downloaded setup program is expected to land.
    const QString setup = YerelVeriKlasoru() + QStringLiteral("/KelvarSetup.exe");
    if (version == 6) {
        QCOMPARE(server.updateGets.load(), 0);
        QVERIFY(platform.exitCodes().isEmpty());
        return;
    }
    QCOMPARE(notice,
             QStringLiteral("Kelvar Otomotiv B2B Programının\r\nYeni versiyonu indirilecektir\r\nLütfen "
                            "Bekleyiniz...!\r\nVersion: %1-6")
                 .arg(version));
    // One GET despite two activations.
    QCOMPARE(server.updateGets.load(), 1);
    // The program asks to exit with 0 in every update case, whether or not the setup started.
    QCOMPARE(platform.exitCodes().value(0, -1), 0);
    if (error.isEmpty()) {
        // The setup is started once, with "/silent".
        QCOMPARE(platform.started(), (QList<QStringList>{{setup, QStringLiteral("/silent")}}));
        QFile file(setup);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), server.updateBody);
        QVERIFY(file.permissions() & QFileDevice::ExeOwner);
    } else {
        QVERIFY(platform.started().isEmpty());
        // A file that fails its checks is not left on disk.
        QVERIFY(!QFile::exists(setup));
        QCOMPARE(textsOf(platform, Kind::ErrorReport), QStringList{error});
    }
}

void TstGirisform::updateProgressText() {
    LoginFixture server;
    Tdosyaindir w(nullptr, 7);
    w.NetHTTPClient1ReceiveData(0, 5000); // no length: nothing changes
    QCOMPARE(w.bilgiText(), QString());
    w.NetHTTPClient1ReceiveData(3 * 1024 * 1024, 1024 * 1024 + 512 * 1024);
    // 1.5 MiB of 3 MiB received gives 50 percent and 1,50/3,00 Mb, with a comma as the decimal
    // mark.
    QCOMPARE(w.bilgiText(), QStringLiteral("Bilgi: %50,00  İndirilen: 1,50/3,00 Mb"));
    auto* bar = w.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    // The bar's range and value are in bytes.
    QCOMPARE(bar->maximum(), 3 * 1024 * 1024);
    QCOMPARE(bar->value(), 1024 * 1024 + 512 * 1024);
    // A negative total is ignored like a zero one.
    w.NetHTTPClient1ReceiveData(-1, 10); // a length the server did not send leaves it as it was
    QCOMPARE(w.bilgiText(), QStringLiteral("Bilgi: %50,00  İndirilen: 1,50/3,00 Mb"));
}

void TstGirisform::unregisteredWorkstationEndsAtTheRequestForm() {
    LoginFixture server;
    TSonucBilgisi hesap = LoginFixture::bayi();
    // Marks the workstation as not registered.
    hesap.setVarmi(false);
    server.setHesap(hesap);
    FakePlatform platform;
    Login login;
    login.type(QStringLiteral("BAYI"), QStringLiteral("KELVAR1")); // right credentials do not help
    QString caption;
    QUrl address;
    bool engine = false;
    QString engineError;
    whenModal<Tformistekyeni>([&](Tformistekyeni& w) {
        caption = w.windowTitle();
        address = w.sitem()->url();
        engine = w.sitem()->hasEngine();
        engineError = w.sitem()->loadError();
        w.findChild<QPushButton*>(QStringLiteral("Button1"))->click(); // "Kapat"
    });
    QVERIFY(login.run(platform));
    QCOMPARE(caption, QStringLiteral("Kelvar Otomotiv B2B İstek Formu"));
    QVERIFY2(engine, qPrintable(engineError)); // the request form in the browser engine
    // The request form gets carino=0 and an empty user name rather than the record's values, plus
    // this machine's id.
    QCOMPARE(address.toString(),
             QStringLiteral("http://127.0.0.1:%1/formmailgonder.aspx?carino=0&kullanici=&id=%2")
                 .arg(server.port())
                 .arg(login.form->idsi()));
    QCOMPARE(platform.exitCodes(), QList<int>{0});
    // Nothing is stored when the login ends at the request form.
    QVERIFY(!QFile::exists(Tgirisform::AyarDosyasi()));
}

void TstGirisform::echoDownRetriesUntilVazgec() {
    LoginFixture server;
    // Every lookup fails, so the login never reaches BuyukGetir.
    server.echoStatus = 503;
    FakePlatform platform;
    Login login;
    login.type(QStringLiteral("BAYI"), QStringLiteral("KELVAR1"));
    QTest::mouseClick(login.giris(), Qt::LeftButton);
    QTRY_VERIFY(platform.sleeps().size() >= 3);
    // The retries wait 1000 ms each, through the platform.
    QCOMPARE(platform.sleeps().mid(0, 3), (QList<int>{1000, 1000, 1000}));
    QCOMPARE(login.giris()->text(), QStringLiteral("Bağlanıyor..."));
    QTest::mouseClick(child<QPushButton>(*login.form, "Button2"),
                      Qt::LeftButton); // "Vazgeç" ends the program while the lookup retries
    QCOMPARE(platform.exitCodes(), QList<int>{0});
    // The retrying worker gives up instead of running on.
    const qsizetype after = platform.sleeps().size();
    QTest::qWait(300);
    // At most one more wait, one already under way, may follow the exit request.
    QVERIFY(platform.sleeps().size() <= after + 1);
    QCOMPARE(server.loginCalls.load(), 0);
}

// The address asked again after the login call: the server's call is over while the lookup
// retries, the status line counts the tries, and Esc puts the window at rest, nothing said.
void TstGirisform::secondLookupHoldsNoServerCallAndEscStopsIt() {
    LoginFixture server;
    server.echoDownAfterLogin = true;
    FakePlatform platform;
    Login login;
    // Typed in lower case; the field upper-cases it.
    login.type(QStringLiteral("bayi"), QStringLiteral("KELVAR1"));
    QTest::mouseClick(login.giris(), Qt::LeftButton);
    // By now the login call has answered and the second lookup is retrying.
    QTRY_VERIFY(platform.sleeps().size() >= 2);
    QCOMPARE(server.loginCalls.load(), 1);
    auto* calls = login.form->findChild<RemoteCalls*>();
    QVERIFY(calls);
    // The retry does not keep the remote-call object busy.
    QVERIFY(!calls->isBusy());
    const QLabel* durum = child<QLabel>(*login.form, "baglantiDurumu");
    QTRY_VERIFY2(durum->text().startsWith(QStringLiteral("Genel adres alınamadı: deneme ")),
                 qPrintable(durum->text()));
    QVERIFY(!login.giris()->isEnabled());
    // Escape ends the retries without any message or exit.
    QTest::keyClick(login.form.get(), Qt::Key_Escape);
    QTRY_VERIFY(login.giris()->isEnabled());
    QCOMPARE(login.giris()->text(), QStringLiteral("Giriş!"));
    QVERIFY(durum->text().isEmpty());
    QVERIFY(platform.shown().isEmpty());
    QCOMPARE(login.form->result(), 0);
    QVERIFY(platform.exitCodes().isEmpty());
}

void TstGirisform::serverDownAfterElevenAttempts() {
    LoginFixture server;
    Deployment d = Deployment::current();
    // A free port with no listener, so every connection attempt fails; the other hosts stay on the
    // fixture.
    d.serverPort = QString::number(TestHttpServer::freePort());
    Deployment::install(d);
    FakePlatform platform;
    Login login;
    login.type(QStringLiteral("BAYI"), QStringLiteral("KELVAR1"));
    QVERIFY(login.run(platform));
    QTRY_COMPARE(textsOf(platform, Kind::Message), QStringList{QStringLiteral("Bağlantı Kurulamadı !")});
    // Eleven attempts, each reporting its own error before the final message.
    QCOMPARE(textsOf(platform, Kind::Plain).size(), 11); // each attempt's own error text
    QVERIFY(login.giris()->isEnabled());
    QCOMPARE(login.form->result(), 0);
}

// An echo that answers 200 with nothing, and a login call that fails or brings no record.
void TstGirisform::failedLookupsAndLoginCalls_data() {
    QTest::addColumn<bool>("echoEmpty");
    QTest::addColumn<int>("reply");
    QTest::addColumn<QString>("message");
    // The lookup fails before the login call, so loginCalls stays 0 in this row.
    QTest::newRow("empty echo") << true << int(LoginFixture::Login::Record)
                                << "Bağlantı Kurulamıyor Lütfen Tekrar Deneyiniz !";
    QTest::newRow("BuyukGetir raises") << false << int(LoginFixture::Login::Error) << "Bağlantı Kurulamadı !";
    QTest::newRow("BuyukGetir gives null")
        << false << int(LoginFixture::Login::Null) << "Bağlantı Kurulamadı !";
}

void TstGirisform::failedLookupsAndLoginCalls() {
    QFETCH(bool, echoEmpty);
    QFETCH(int, reply);
    QFETCH(QString, message);
    LoginFixture server;
    server.echoEmpty = echoEmpty;
    server.loginReply = LoginFixture::Login(reply);
    FakePlatform platform;
    Login login;
    login.type(QStringLiteral("BAYI"), QStringLiteral("KELVAR1"));
    QVERIFY(login.run(platform));
    QTRY_COMPARE(textsOf(platform, Kind::Message), QStringList{message});
    // The last message is an error box.
    QCOMPARE(platform.shown().constLast().request.type, kit::MsgDlgType::Error);
    QTRY_VERIFY(login.giris()->isEnabled()); // the user may try again
    QCOMPARE(login.form->result(), 0);
    QCOMPARE(server.loginCalls.load(), echoEmpty ? 0 : 1);
    QVERIFY(platform.exitCodes().isEmpty());
}

void TstGirisform::enterOnVazgecEndsTheProgram() {
    LoginFixture server;
    FakePlatform platform;
    Login login;
    login.type(QStringLiteral("BAYI"), QStringLiteral("KELVAR1"));
    QPushButton* vazgec = child<QPushButton>(*login.form, "Button2");
    // With the focus on "Vazgeç", Return activates it instead of starting the login.
    vazgec->setFocus();
    QTest::keyClick(vazgec, Qt::Key_Return);
    QCOMPARE(platform.exitCodes(), QList<int>{0});
    QCOMPARE(server.loginCalls.load(), 0);
}

void TstGirisform::updateHostUnreachable() {
    LoginFixture server;
    Deployment d = Deployment::current();
    // Only the update host points at a port with no listener.
    d.updateHost = QStringLiteral("127.0.0.1:%1").arg(TestHttpServer::freePort());
    Deployment::install(d);
    Tdosyaindir w(nullptr, 7);
    w.show();
    // Built before the activation so the exit request and the error report are seen.
    FakePlatform platform;
    w.FormActivate();
    QTRY_COMPARE(platform.exitCodes(), QList<int>{0});
    QCOMPARE(textsOf(platform, Kind::ErrorReport),
             QStringList{QStringLiteral("Hata Oluştu !\r\nHata: Sunucuya bağlanılamadı")});
    QVERIFY(platform.started().isEmpty());
}

// The download runs without blocking the window: it repaints, and Escape or the close box do
// not take it away before the setup program starts.
void TstGirisform::escapeDoesNotStopTheUpdate() {
    LoginFixture server;
    // Holds the download for 600 ms so Escape and close arrive while it is under way.
    server.updateDelayMs = 600;
    FakePlatform platform;
    Tdosyaindir w(nullptr, 7);
    w.show();
    w.FormActivate();
    QTest::qWait(100); // the transfer waits in the server; the window's loop goes on
    QTest::keyClick(&w, Qt::Key_Escape);
    w.close();
    // Still visible after both Escape and close.
    QVERIFY(w.isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(platform.exitCodes(), QList<int>{0}, 20000);
    QCOMPARE(platform.started().size(), 1);
}

void TstGirisform::passwordShowsAsterisks() {
    LoginFixture server;
    FakePlatform platform;
    const QString before = QApplication::style()->name(); // setStyle frees the old style
    // Uses the first firm style.
    FirmStyle::apply(FirmStyle::names().constFirst());
    {
        Login login;
        login.type(QStringLiteral("BAYI"), QStringLiteral("kelvar1"));
        // Seven characters show as seven asterisks.
        QCOMPARE(login.sifre()->displayText(), QStringLiteral("*******"));
    }
    // Put back after the Login scope, so the form is gone before the style changes.
    QApplication::setStyle(QStyleFactory::create(before));
}

KELVAR_GUI_TEST_MAIN(TstGirisform)

#include "tst_girisformu.moc"
