#include "appserver/http/HttpServer.h"

#include "appserver/db/DatabaseError.h"
#include "appserver/http/ElasticPool.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <exception>
#include <netinet/in.h>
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
    set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (req.ranges.size() <= kMaxRanges) return HandlerResponse::Unhandled;
        res.status = 416;
        return HandlerResponse::Handled;
    });
    set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        const char* what = "bilinmeyen hata";
        std::string text;
        bool diskFull = false;
        try {
            std::rethrow_exception(error);
        } catch (const DatabaseError& e) {
            text = e.what();
            what = text.c_str();
            diskFull = e.diskFull();
        } catch (const std::exception& e) {
            text = e.what();
            what = text.c_str();
        } catch (...) {
        }
        std::fprintf(stderr, "kelvar-appserver: %s %s (%s): %s\n", req.method.c_str(), req.path.c_str(),
                     req.remote_addr.c_str(), what);
        if (diskFull) {
            res.status = 503;
            res.set_content(DatabaseError::kDiskFullText, "text/plain; charset=utf-8");
            return;
        }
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
    m_port = bound;
    m_thread = std::thread([this] { listen_after_bind(); });
    while (!is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void HttpServer::stopListening() {
    if (!m_thread.joinable()) return;
    stop();
    endConnections();
    m_thread.join();
}

// The library keeps its connections' sockets to itself: they are this process's connected
// sockets on the server's port. Shutting one down wakes its worker at once (the peer seems
// to have closed); the worker then closes it as usual. Nothing new is accepted by now.
void HttpServer::endConnections() const {
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) return;
    while (const dirent* entry = ::readdir(fds)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end || fd == ::dirfd(fds)) continue;
        sockaddr_storage local{};
        socklen_t size = sizeof local;
        if (::getsockname(int(fd), reinterpret_cast<sockaddr*>(&local), &size) != 0) continue;
        int port = 0;
        if (local.ss_family == AF_INET)
            port = ntohs(reinterpret_cast<const sockaddr_in&>(local).sin_port);
        else if (local.ss_family == AF_INET6)
            port = ntohs(reinterpret_cast<const sockaddr_in6&>(local).sin6_port);
        int listening = 0;
        socklen_t flagSize = sizeof listening;
        if (port != m_port || ::getsockopt(int(fd), SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagSize) != 0 ||
            listening)
            continue;
        ::shutdown(int(fd), SHUT_RDWR);
    }
    ::closedir(fds);
}
