// kelvar-appserver: the distributor's application server for demos, tests and small
// deployments. See docs/appserver.md.
#include "appserver/AppServer.h"
#include "appserver/admin/AdminCommands.h"
#include "kelvar_config.h"
#include "kit/sys/SystemIdentity.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <malloc.h>
#include <thread>

namespace {
// SIGINT and SIGTERM are blocked in every thread and taken by one waiting thread, which
// asks the event loop to quit; the servers then stop cleanly.
void quitOnSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int signal = 0;
        sigwait(&set, &signal);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        // Running statements are interrupted at once; a connection that sends nothing would
        // hold a worker until its idle time-out. 1.5 seconds on, the process ends anyway:
        // every write is a committed transaction or none.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        std::fprintf(stderr, "kelvar-appserver: 1,5 saniyede durmadı, bağlantılar kesildi.\n");
        std::_Exit(0);
    }).detach();
}

bool isLoopback(const QString& address) {
    return address.startsWith(QLatin1String("127.")) || address == QLatin1String("::1") ||
           address == QLatin1String("localhost");
}
} // namespace

int main(int argc, char** argv) {
    quitOnSignals(); // before any thread starts, so all of them inherit the mask
    // Replies and requests of a few hundred kilobytes come and go with every large call: such
    // blocks are mapped on their own and returned when freed, and a few arenas serve the many
    // workers, so the memory a burst of large calls took does not stay with the process.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 4);
    // Documents and pictures are drawn with Qt Gui; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvar-appserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kelvar Otomotiv B2B uygulama sunucusu"));
    parser.addHelpOption();
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("Veritabanı dosyası (yoksa oluşturulur)."),
                                QStringLiteral("FILE"), QStringLiteral("kelvar.sqlite"));
    const QCommandLineOption bind(QStringLiteral("bind"), QStringLiteral("Dinlenecek adres."),
                                  QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Uzak çağrı portu (0: boş bir port)."), QStringLiteral("N"),
                                  QStringLiteral("9090"));
    const QCommandLineOption webPort(QStringLiteral("web-port"), QStringLiteral("Web portu."),
                                     QStringLiteral("N"), QStringLiteral("9091"));
    const QCommandLineOption demoParts(
        QStringLiteral("demo-parts"),
        QStringLiteral("Yeni veritabanındaki örnek parça sayısı (en çok 1000000)."), QStringLiteral("N"),
        QStringLiteral("50000"));
    const QCommandLineOption demoStatementRows(
        QStringLiteral("demo-statement-rows"),
        QStringLiteral("Yeni veritabanında BAYI3'ün cari ekstre satır sayısı (en çok 1000000)."),
        QStringLiteral("N"), QStringLiteral("3000"));
    const QCommandLineOption searchRows(QStringLiteral("search-rows"),
                                        QStringLiteral("Bir stok aramasının döndürdüğü en çok satır."),
                                        QStringLiteral("N"), QStringLiteral("1000"));
    const QCommandLineOption expectVersion(QStringLiteral("expect-version"),
                                           QStringLiteral("Giriş kaydında bildirilen istemci sürümü."),
                                           QStringLiteral("N"), QStringLiteral("6"));
    const QCommandLineOption updateKey(
        QStringLiteral("update-key"),
        QStringLiteral("Örnek kurulum dosyasını bu Ed25519 özel anahtarıyla (PEM) imzalayıp yayınlar."),
        QStringLiteral("FILE"));
    const QCommandLineOption updateDir(
        QStringLiteral("update-dir"),
        QStringLiteral("KelvarSetup.exe ve imzası KelvarSetup.exe.sig bu klasörden yayınlanır."),
        QStringLiteral("DIR"));
    const QCommandLineOption trustedProxy(
        QStringLiteral("trusted-proxy"),
        QStringLiteral("Önündeki vekil sunucunun adresi: bu adresten gelen isteklerde çağıranın adresi "
                       "X-Forwarded-For başlığından alınır (birden çok verilebilir)."),
        QStringLiteral("ADDRESS"));
    const QCommandLineOption noPaymentPage(
        QStringLiteral("no-payment-page"),
        QStringLiteral("Gösterim amaçlı kredi kartı ödeme sayfasını (/velmira.html) kapatır; sayfa "
                       "\"kapalı\" metniyle 404 döner."));
    parser.addOptions({db, bind, port, webPort, demoParts, demoStatementRows, searchRows, expectVersion,
                       updateKey, updateDir, trustedProxy, noPaymentPage});
    AdminCommands::addOptions(parser);
    parser.process(app);

    ServerSettings settings;
    settings.databasePath = parser.value(db);
    settings.bindAddress = parser.value(bind);
    settings.updateKeyPath = parser.value(updateKey);
    settings.updateDir = parser.value(updateDir);
    settings.trustedProxies = parser.values(trustedProxy);
    settings.paymentPage = !parser.isSet(noPaymentPage);
    bool ok = true;
    auto number = [&](const QCommandLineOption& option, int low, int high) {
        bool valid = false;
        const int value = parser.value(option).toInt(&valid);
        if (!valid || value < low || value > high) {
            std::fprintf(stderr, "--%s: %d ile %d arasında bir sayı olmalı\n",
                         qPrintable(option.names().first()), low, high);
            ok = false;
        }
        return value;
    };
    settings.port = number(port, 0, 65535); // 0: any free port (the start-up line names it)
    settings.webPort = number(webPort, 0, 65535);
    settings.demoParts = number(demoParts, 0, 1000000);
    settings.demoStatementRows = number(demoStatementRows, 1, 1000000);
    settings.searchRows = number(searchRows, 1, 1000000);
    settings.expectVersion = number(expectVersion, 0, 1000000);
    if (!ok) return 2;
    settings.ownWorkstation = kit::SystemIdentity::current().workstationId(
        kelvar::config::kSharedDiskSerials, kelvar::config::kSharedWorkstationId);

    try {
        AppServer server(settings);
        if (AdminCommands::wanted(parser)) {
            server.prepareDatabase();
            return AdminCommands::run(parser, server.pool().local());
        }
        if (!AdminCommands::stageFaults(parser, server.faults(), isLoopback(settings.bindAddress))) return 2;
        server.start();
        std::printf(
            "Kelvar uygulama sunucusu: http://%s:%d/datasnap/call, web http://%s:%d/, veritabanı %s\n",
            qPrintable(settings.bindAddress), server.port(), qPrintable(settings.bindAddress),
            server.webPort(), qPrintable(settings.databasePath));
        std::fflush(stdout);
        const int rc = app.exec();
        server.stop();
        std::printf("Sunucu durdu.\n");
        return rc;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvar-appserver: %s\n", e.what());
        return 1;
    }
}
