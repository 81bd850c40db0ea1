#include "appserver/http/HttpServer.h"

#include <sys/socket.h>

namespace {
constexpr int kBacklog = 512;
}

int HttpServer::bindWide(const std::string& host, int port) {
    const int bound = port > 0 ? (bind_to_port(host, port) ? port : -1) : bind_to_any_port(host);
    // Listening again on a listening socket only sets its backlog anew.
    if (bound > 0) ::listen(svr_sock_, kBacklog);
    return bound;
}
