#include "appserver/AppServer.h"

#include "appserver/db/Migrator.h"
#include "appserver/demo/DemoData.h"
#include "appserver/methods/MethodCatalogue.h"

AppServer::AppServer(ServerSettings settings)
    : m_settings(std::move(settings))
    , m_pool(m_settings.databasePath)
    , m_remote(m_settings, m_pool, m_methods, m_faults)
    , m_web(m_pool) {
    MethodCatalogue::registerAll(m_methods);
}

AppServer::~AppServer() {
    stop();
}

void AppServer::prepareDatabase() {
    Database& db = m_pool.local();
    const bool fresh = Migrator::current(db) == 0;
    Migrator::migrate(db);
    if (fresh) {
        DemoData demo(db, m_settings);
        demo.generate();
    }
}

void AppServer::start() {
    m_pool.resume();
    prepareDatabase();
    m_webPort = m_web.start(m_settings.bindAddress, m_settings.webPort);
    m_port = m_remote.start(m_settings.bindAddress, m_settings.port);
}

void AppServer::stop() {
    m_pool.interruptAll(); // a long query does not hold the stop up
    m_remote.stop();
    m_web.stop();
}
