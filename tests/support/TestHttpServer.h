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

// An HTTP server inside a test: answers POST /datasnap/call with a handler, on 127.0.0.1
// and a free port (or a given one). Stops when destroyed.
class TestHttpServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit TestHttpServer(Handler handler, int port = 0);
    ~TestHttpServer();

    int port() const { return m_port; }
    QString portText() const { return QString::number(m_port); }

    static int freePort(); // a port nobody listens on right now
    // Replies {"result": [...]} with the given JSON values text.
    static void reply(httplib::Response& response, const std::string& values);

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
};
