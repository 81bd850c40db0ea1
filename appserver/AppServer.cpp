#include "appserver/AppServer.h"

#include "appserver/db/Migrator.h"
#include "appserver/demo/DemoData.h"
#include "appserver/methods/MethodCatalogue.h"
#include "kit/sys/Signature.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <stdexcept>

AppServer::AppServer(ServerSettings settings)
    : m_settings(std::move(settings))
    , m_pool(m_settings.databasePath)
    , m_remote(m_settings, m_pool, m_methods, m_faults)
    , m_web(m_pool, CallerAddress(m_settings.trustedProxies), m_settings.paymentPage) {
    MethodCatalogue::registerAll(m_methods);
}

AppServer::~AppServer() {
    stop();
}

namespace {
// The turn of the servers starting on one PostgreSQL database (beside the writers' own).
constexpr long long kPrepareLock = 5380001;
} // namespace

void AppServer::prepareDatabase() {
    Database& db = m_pool.local();
    // One writer's turn for the whole: servers started together on one database read its
    // version one after the other, so only the first migrates or fills it.
    // On PostgreSQL the turn is a session lock taken before the transaction, whose snapshot
    // then shows what the server before it wrote.
    const std::string key = std::to_string(kPrepareLock);
    if (db.postgres()) db.exec("SELECT pg_advisory_lock(" + key + ")");
    const auto unlock = qScopeGuard([&db, &key] {
        try {
            if (db.postgres()) db.exec("SELECT pg_advisory_unlock(" + key + ")");
        } catch (const std::exception&) {
            // a lost session has dropped its lock with it
        }
    });
    bool fresh = false;
    db.transaction([&] {
        fresh = Migrator::current(db) == 0;
        Migrator::migrate(db);
        if (fresh) DemoData(db, m_settings).generate();
    });
}

void AppServer::start() {
    m_pool.resume();
    prepareDatabase();
    publishUpdate();
    m_webPort = m_web.start(m_settings.bindAddress, m_settings.webPort);
    m_port = m_remote.start(m_settings.bindAddress, m_settings.port);
}

void AppServer::publishUpdate() {
    const auto read = [](const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("%1 okunamadı").arg(path).toStdString());
        return file.readAll();
    };
    if (!m_settings.updateDir.isEmpty()) {
        const QDir dir(m_settings.updateDir);
        m_web.publishUpdate(read(dir.filePath(QStringLiteral("KelvarSetup.exe"))),
                            read(dir.filePath(QStringLiteral("KelvarSetup.exe.sig"))));
    } else if (!m_settings.updateKeyPath.isEmpty()) {
        const QByteArray setup = WebServer::demoSetup();
        m_web.publishUpdate(setup, kit::Signature::sign(read(m_settings.updateKeyPath), setup));
    }
}

void AppServer::stop() {
    m_pool.interruptAll(); // a long query does not hold the stop up
    m_remote.stop();
    m_web.stop();
}
