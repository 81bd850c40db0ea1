#pragma once

#include <QString>
#include <httplib.h>
#include <thread>

// cpp-httplib's server as both of our servers run it: bound with a listen backlog fit for
// many clients connecting at once (the library's own is 5, so a burst of clients overflows
// the queue and some first calls are lost after the connection seemed open), listening on
// a thread of its own until stopped.
class HttpServer : public httplib::Server {
public:
    ~HttpServer() override;

    // Binds (port 0 = any free port) and starts listening; the port. Throws when it cannot bind.
    int start(const QString& address, int port);
    void stopListening(); // waits for the listening thread; safe to call twice

private:
    std::thread m_thread;
};
