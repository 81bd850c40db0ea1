#pragma once

#include "appserver/db/DatabasePool.h"
#include "appserver/http/Dispatcher.h"
#include "appserver/http/Faults.h"
#include "appserver/http/RemoteServer.h"
#include "appserver/http/ServerSettings.h"
#include "appserver/web/WebServer.h"

// The whole application server: the database (migrated, seeded when new), every remote
// method, the remote-call endpoint and the web side. main() runs one; tests start one
// in-process on free ports with a temporary database.
class AppServer {
public:
    explicit AppServer(ServerSettings settings);
    ~AppServer();

    // Migrates the database (seeding demo data into a new one), then binds both ports
    // (0 = any free one). Throws when it cannot.
    void start();
    void prepareDatabase();
    void publishUpdate(); // the update package of the settings, signed
    void stop();

    int port() const { return m_port; }
    int webPort() const { return m_webPort; }
    const ServerSettings& settings() const { return m_settings; }
    Faults& faults() { return m_faults; }
    DatabasePool& pool() { return m_pool; }
    RemoteServer& remote() { return m_remote; }

private:
    ServerSettings m_settings;
    DatabasePool m_pool;
    Dispatcher m_methods;
    Faults m_faults;
    RemoteServer m_remote;
    WebServer m_web;
    int m_port = 0;
    int m_webPort = 0;
};
