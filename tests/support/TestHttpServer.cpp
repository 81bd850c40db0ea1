#include "tests/support/TestHttpServer.h"

#include <QTcpServer>
#include <httplib.h>
#include <stdexcept>

TestHttpServer::TestHttpServer(Handler handler, int port)
    : m_server(std::make_unique<httplib::Server>()) {
    m_server->Post("/datasnap/call", [handler = std::move(handler)](const httplib::Request& request,
                                                                    httplib::Response& response) {
        handler(request, response);
    });
    listen(port);
}

TestHttpServer::TestHttpServer(Handler handler, Handler get)
    : m_server(std::make_unique<httplib::Server>()) {
    m_server->Post("/datasnap/call", [handler = std::move(handler)](const httplib::Request& request,
                                                                    httplib::Response& response) {
        handler(request, response);
    });
    m_server->Get(".*", [get = std::move(get)](const httplib::Request& request, httplib::Response& response) {
        get(request, response);
    });
    listen(0);
}

void TestHttpServer::listen(int port) {
    // A given port either binds or yields -1; zero or below lets the library pick any free port
    // and return it, or -1.
    m_port = port > 0 ? (m_server->bind_to_port("127.0.0.1", port) ? port : -1)
                      : m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) throw std::runtime_error("test server could not bind");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
    m_server->stop();
    if (m_thread.joinable()) m_thread.join();
}

// The probe closes its socket when it goes out of scope, leaving the port free again.
int TestHttpServer::freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void TestHttpServer::reply(httplib::Response& response, const std::string& values) {
    response.set_content("{\"result\":[" + values + "]}", "application/json");
}
