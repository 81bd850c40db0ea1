#pragma once

#include "tests/support/TestHttpServer.h"

#include <QMutex>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

// Stands between the client and the application server: every remote call is passed on
// and its request recorded; a hook may hold a reply back or break it, to stage what a
// network does.
class ForwardingProxy {
public:
    // What to do with a reply: pass it on, or cut the connection before it arrives.
    enum class Reply { Pass, Cut };
    // Runs on the proxy's thread after the server has answered the request (body).
    using Hook = std::function<Reply(const std::string& body)>;
    // Runs before the request is passed on; false keeps it from the server and answers
    // 502, as a proxy does that has lost its server.
    using Gate = std::function<bool(const std::string& body)>;

    // port: where it listens; 0 takes a free one. A test that stops and starts the server's
    // address under a logged-in window gives the same port again.
    explicit ForwardingProxy(int serverPort, Hook hook = {}, Gate gate = {}, int port = 0);
    ~ForwardingProxy();

    int port() const;
    // The recorded requests that call a method ("TServerMethods1." + method), in order.
    QStringList requestsOf(const QString& method) const;

private:
    mutable QMutex m_mutex;
    QStringList m_requests;
    std::unique_ptr<TestHttpServer> m_server;
};
