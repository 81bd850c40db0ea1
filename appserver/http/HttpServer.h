#pragma once

#include <httplib.h>

#include <string>

// cpp-httplib's server with a listen backlog fit for many clients connecting at once: the
// library listens with a backlog of 5, so a burst of clients overflows the queue and some
// of their first calls are lost after the connection seemed open.
class HttpServer : public httplib::Server {
public:
    // Binds (port 0 = any free port) and widens the backlog; the port, or -1.
    int bindWide(const std::string& host, int port);
};
