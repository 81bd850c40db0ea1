#include "appserver/http/HttpServer.h"

#include "appserver/http/ElasticPool.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <sys/socket.h>

namespace {
constexpr int kBacklog = 512;
}

HttpServer::HttpServer() {
    new_task_queue = [] { return new ElasticPool(kKeptWorkers, kMaxWorkers); };
    set_read_timeout(std::chrono::seconds(kIdleSeconds));
    set_keep_alive_timeout(kIdleSeconds);
    set_idle_interval(std::chrono::seconds(kIdleSeconds)); // ElasticPool::on_idle
    // A handler's error goes to the log; the caller learns only that something failed (the
    // library's default would send the error's text in a header).
    set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        const char* what = "bilinmeyen hata";
        std::string text;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            text = e.what();
            what = text.c_str();
        } catch (...) {
        }
        std::fprintf(stderr, "kelvar-appserver: %s %s (%s): %s\n", req.method.c_str(), req.path.c_str(),
                     req.remote_addr.c_str(), what);
        res.status = 500;
        res.set_content("Sunucuda bir hata oluştu, işlem yapılamadı.", "text/plain; charset=utf-8");
    });
}

HttpServer::~HttpServer() {
    stopListening();
}

int HttpServer::start(const QString& address, int port) {
    const std::string host = address.toStdString();
    const int bound = port > 0 ? (bind_to_port(host, port) ? port : -1) : bind_to_any_port(host);
    if (bound <= 0)
        throw std::runtime_error(QStringLiteral("%1:%2 dinlenemiyor").arg(address).arg(port).toStdString());
    // Listening again on a listening socket only sets its backlog anew.
    ::listen(svr_sock_, kBacklog);
    m_thread = std::thread([this] { listen_after_bind(); });
    while (!is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void HttpServer::stopListening() {
    stop();
    if (m_thread.joinable()) m_thread.join();
}
