#pragma once

#include <QString>
#include <httplib.h>
#include <thread>

// cpp-httplib's server as both of our servers run it: bound with a listen backlog fit for
// many clients connecting at once (the library's own is 5, so a burst of clients overflows
// the queue and some first calls are lost after the connection seemed open), listening on
// a thread of its own until stopped. Connections are served by an ElasticPool, so idle,
// slow or kept-alive connections never starve the others; a connection that sends nothing
// for kIdleSeconds is closed. A failed handler's text stays in the log; a full disk is
// named to the caller.
class HttpServer : public httplib::Server {
public:
    static constexpr int kIdleSeconds = 10;
    static constexpr int kKeptWorkers = 8;
    static constexpr int kMaxWorkers = 1024;
    // Parts a Range header may ask for: more (each a copy of up to the whole body, 2,000
    // parts in a header) is answered 416 with no body.
    static constexpr std::size_t kMaxRanges = 5;

    HttpServer();
    ~HttpServer() override;

    // Binds (port 0 = any free port) and starts listening; the port. Throws when it cannot bind.
    int start(const QString& address, int port);
    // Stops accepting, ends the open connections (a held or half-sent one would keep its
    // worker until its idle time-out) and waits for the workers; safe to call twice.
    void stopListening();

private:
    void endConnections() const;

    std::thread m_thread;
    int m_port = 0;
};
