#pragma once

#include <QString>
#include <httplib.h>
#include <thread>

// cpp-httplib's server as both of our servers run it: bound with a listen backlog fit for
// many clients connecting at once (the library's own is 5, so a burst of clients overflows
// the queue and some first calls are lost after the connection seemed open), listening on
// a thread of its own until stopped. Connections are served by an ElasticPool, so idle,
// slow or kept-alive connections never starve the others; a connection that sends nothing
// for kIdleSeconds is closed.
class HttpServer : public httplib::Server {
public:
    static constexpr int kIdleSeconds = 10;
    static constexpr int kKeptWorkers = 8;
    static constexpr int kMaxWorkers = 1024;

    HttpServer();
    ~HttpServer() override;

    // Binds (port 0 = any free port) and starts listening; the port. Throws when it cannot bind.
    int start(const QString& address, int port);
    void stopListening(); // waits for the listening thread; safe to call twice

private:
    std::thread m_thread;
};
