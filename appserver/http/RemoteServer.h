#pragma once

#include "appserver/http/CallHeaders.h"
#include "kit/net/WireLimits.h"

#include <QString>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

class HttpServer;
class DatabasePool;
class Dispatcher;
class Faults;
struct ServerSettings;

// The remote-call endpoint: POST /datasnap/call, one remote method per request, answered
// {"result": [...]} or a non-200 {"error": text}. Bad requests never reach a method.
class RemoteServer {
public:
    RemoteServer(const ServerSettings& settings, DatabasePool& pool, const Dispatcher& methods,
                 Faults& faults);
    ~RemoteServer();

    int start(const QString& address,
              int port); // 0 = any free port; returns the port; throws when it cannot bind
    void stop();

    // One call, as the endpoint runs it: (HTTP status, body). from is the caller's address
    // for the log; headers are the request's, for the methods that read some.
    std::pair<int, std::string> handle(std::string body, const std::string& from = "local",
                                       const CallHeaders& headers = {});

private:
    const ServerSettings& m_settings;
    DatabasePool& m_pool;
    const Dispatcher& m_methods;
    Faults& m_faults;
    kit::WireLimits m_limits;
    std::mutex m_writes; // one writing call at a time: SQLite's busy wait sleeps in steps
    std::unique_ptr<HttpServer> m_server;
};
