#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// An HTTP server inside a test: answers POST /datasnap/call with a handler (and GETs with
// another when given), on 127.0.0.1
// and a free port (or a given one). Stops when destroyed.
class TestHttpServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit TestHttpServer(Handler handler, int port = 0);
    // The same, and every GET (any path) answered by get.
    TestHttpServer(Handler handler, Handler get);
    ~TestHttpServer();

    int port() const { return m_port; }
    QString portText() const { return QString::number(m_port); }

    static int freePort(); // a port nobody listens on right now
    // Replies {"result": [...]} with the given JSON values text.
    static void reply(httplib::Response& response, const std::string& values);

private:
    void listen(int port);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
};
