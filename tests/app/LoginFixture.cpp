/*
 * Runs a local HTTP server that answers the remote calls and web requests a login makes, and
 * installs a deployment whose server, web, echo and update hosts all point at it. The first
 * handler picks the remote method by searching the request body and writes its reply with
 * kit::WireWriter. The second handler serves the address echo, the setup file and its signature by
 * path. Tests steer the replies through the public atomics and setHesap while the server threads
 * read them, and the destructor puts the built-in deployment back.
 */
#include "tests/app/LoginFixture.h"

#include "app/girisformu.h"
#include "core/Deployment.h"
#include "kit/net/WireWriter.h"
#include "server/TTusSonuclari.h"
#include "tests/support/TestHttpServer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <httplib.h>
#include <thread>

LoginFixture::LoginFixture()
    : m_hesap(bayi()) {
    // The handlers capture this and read m_key, m_other and m_hesap, which are declared before
    // m_server and so already exist when the server is built.
    m_server = std::make_unique<TestHttpServer>(
        [this](const httplib::Request& request, httplib::Response& response) {
            // What the start-up asks besides the login: no news, no banners, no
            // advertisements, no badge counts.
            const auto answered = [&](const char* method,
                                      const std::function<void(kit::WireWriter&)>& write) {
                // The closing quote is part of the match, so asking for "BannerResimVer" does not
                // also match a body naming "BannerResimVer2".
                if (request.body.find(std::string("TServerMethods1.") + method + "\"") == std::string::npos)
                    return false;
                kit::WireWriter writer = kit::WireWriter::reply();
                write(writer);
                response.set_content(writer.finish(), "application/json");
                return true;
            };
            if (answered("KayanYaziGetir", [](kit::WireWriter& w) { w.addString(QString()); })) return;
            // Each of the three banner calls gets an integer 0 followed by an empty stream.
            for (const char* banner : {"BannerResimVer", "BannerResimVer2", "BannerResimVer3"}) {
                if (answered(banner, [](kit::WireWriter& w) {
                        w.addInt(0);
                        w.addStream(QByteArray());
                    }))
                    return;
            }
            if (answered("AcilisReklamAdet", [](kit::WireWriter& w) { w.addInt(0); })) return;
            if (answered("BalonGetir", [](kit::WireWriter& w) {
                    // A table with the single Int32 column SEPET and no rows.
                    w.beginTable({{QStringLiteral("SEPET"), kit::FieldType::Int32}});
                    w.endTable();
                }))
                return;
            // The customer selection's opening calls, for a representative's login.
            if (request.body.find("TServerMethods1.SepetSayisi") != std::string::npos) {
                kit::WireWriter writer = kit::WireWriter::reply();
                writer.addInt(0);
                response.set_content(writer.finish(), "application/json");
                return;
            }
            if (request.body.find("TServerMethods1.TusSonuclariVer") != std::string::npos) {
                // A default-constructed counters record.
                const TTusSonuclari counters;
                kit::WireWriter writer = kit::WireWriter::reply();
                writer.addRecord(&counters);
                response.set_content(writer.finish(), "application/json");
                return;
            }
            // BuyukGetir is tested last; any method not matched above gets a 500, so an unexpected
            // call surfaces as a failed login instead of passing silently.
            if (request.body.find("TServerMethods1.BuyukGetir") == std::string::npos) {
                response.status = 500;
                response.set_content(R"({"error":"beklenmeyen çağrı"})", "application/json");
                return;
            }
            // Counted before the Error check, so a failing login call still raises loginCalls to
            // 1.
            ++loginCalls;
            if (loginReply == Login::Error) {
                response.status = 500;
                response.set_content(R"({"error":"Oturum tablosu kilitli"})", "application/json");
                return;
            }
            // Copied under the mutex because the test thread may call setHesap while this server
            // thread reads.
            const TSonucBilgisi record = hesap();
            kit::WireWriter writer = kit::WireWriter::reply();
            // Login::Null writes a null record rather than an error status.
            writer.addRecord(loginReply == Login::Null ? nullptr : &record);
            response.set_content(writer.finish(), "application/json");
        },
        [this](const httplib::Request& request, httplib::Response& response) {
            if (request.path == "/ip") {
                // With echoDownAfterLogin set, the first lookup gets echoStatus and every lookup
                // after the first BuyukGetir gets 503.
                response.status = echoDownAfterLogin && loginCalls > 0 ? 503 : echoStatus.load();
                // echoEmpty blanks the body even when the status is 200; otherwise the body is the
                // address followed by a newline.
                response.set_content(echoEmpty ? std::string() : kAdres.toStdString() + "\n", "text/plain");
            } else if (request.path == "/exe/KelvarSetup.exe") {
                // Counted before the delay, so a test can see the request arrive while the reply
                // is still held back.
                ++updateGets;
                std::this_thread::sleep_for(std::chrono::milliseconds(updateDelayMs.load()));
                response.status = updateStatus;
                if (updateStatus == 200)
                    response.set_content(updateBody.toStdString(), "application/octet-stream");
                else
                    response.set_content("<html>yok</html>", "text/html");
            } else if (request.path == "/exe/KelvarSetup.exe.sig" && updateSigned != Signed::Missing) {
                // Signs updateBody when asked, with the trusted key for Valid or the other key for
                // OtherKey; Missing fails the condition above and falls through to 404.
                const auto& key = updateSigned == Signed::Valid ? m_key : m_other;
                response.set_content(kit::Signature::sign(key.privatePem, updateBody).toStdString(),
                                     "application/octet-stream");
            } else {
                response.status = 404;
            }
        });
    Deployment d = Deployment::builtIn();
    const QString host = QStringLiteral("127.0.0.1:%1").arg(m_server->port());
    // The application server gets a bare host and a separate port, while the web, echo and update
    // hosts carry host:port.
    d.serverHost = QStringLiteral("127.0.0.1");
    d.serverPort = m_server->portText();
    d.webHost = host;
    d.echoHost = host;
    d.updateHost = host;
    // Matches the /exe/KelvarSetup.exe path the second handler serves.
    d.setupFile = QStringLiteral("KelvarSetup.exe");
    // Only signatures made with m_key verify against this key, which is what separates
    // Signed::Valid from Signed::OtherKey.
    d.updatePublicKey = m_key.publicKey;
    Deployment::install(d);
}

LoginFixture::~LoginFixture() {
    // Later tests would otherwise keep a deployment pointing at this fixture's port after the
    // server is gone.
    Deployment::install(Deployment::builtIn());
}

int LoginFixture::port() const {
    return m_server->port();
}

TSonucBilgisi LoginFixture::hesap() const {
    QMutexLocker lock(&m_mutex);
    return m_hesap;
}

void LoginFixture::setHesap(const TSonucBilgisi& hesap) {
    QMutexLocker lock(&m_mutex);
    m_hesap = hesap;
}

// Version 6 is the one that triggers no update in the tests, the password is stored upper case,
// and Varmi and AKTIF mark a registered, active account; the workstation fields carry a server
// value that the client is expected to replace.
TSonucBilgisi LoginFixture::bayi(int musteriTipi) {
    TSonucBilgisi b;
    b.setVarmi(true);
    b.setAKTIF(1);
    b.setVersion(6);
    b.setADI(QStringLiteral("BAYI"));
    b.setSIFRE(QStringLiteral("KELVAR1"));
    b.setCARINO(1);
    b.setSirano(11);
    b.setMusteriTipi(musteriTipi);
    b.setCariAdi(QStringLiteral("ÖZ KELVAR OTO YEDEK PARÇA"));
    b.setSaticiAdi(QStringLiteral("AHMET YILMAZ"));
    b.setSaticiTelefon(QString());
    b.setSaticiMail(QString());
    b.setBILGISAYARID(QStringLiteral("SUNUCUNUN"));
    b.setDisip(QStringLiteral("SUNUCUNUN"));
    return b;
}

void LoginFixture::answerLogin(const QString& name, const QString& password) {
    // The timer has no parent; it polls every 10 ms until a Tgirisform is the active modal window,
    // then stops and deletes itself, and it keeps polling if none ever appears.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* login = qobject_cast<Tgirisform*>(QApplication::activeModalWidget());
        if (!login) return;
        timer->stop();
        timer->deleteLater();
        auto* adi = login->findChild<QLineEdit*>(QStringLiteral("adi"));
        auto* sifre = login->findChild<QLineEdit*>(QStringLiteral("sifre"));
        adi->clear();
        sifre->clear();
        QTest::keyClicks(adi, name);
        QTest::keyClicks(sifre, password);
        // "Button1" is the login button.
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    timer->start();
}
