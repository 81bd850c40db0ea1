/*
 * Runs a local HTTP server that passes each request body to the application server's call endpoint
 * and returns the answer. Every body is recorded under the mutex before the gate runs, so requests
 * the gate refuses are still listed. The gate can refuse a call before it reaches the server, and
 * the hook can break the reply after the server has already handled it.
 */
#include "tests/support/ForwardingProxy.h"

#include <httplib.h>

ForwardingProxy::ForwardingProxy(int serverPort, Hook hook, Gate gate, int port) {
    m_server = std::make_unique<TestHttpServer>(
        [this, serverPort, hook, gate](const httplib::Request& request, httplib::Response& response) {
            {
                QMutexLocker lock(&m_mutex);
                m_requests << QString::fromStdString(request.body);
            }
            // A refused request gets a 502 with an HTML page, and the server never sees it.
            if (gate && !gate(request.body)) {
                response.status = 502;
                response.set_content("<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html");
                return;
            }
            // The call's own headers pass, as through the cluster's proxy.
            httplib::Headers headers;
            for (const auto& [name, value] : request.headers)
                if (name.rfind("Kelvar-", 0) == 0) headers.emplace(name, value);
            httplib::Client server("127.0.0.1", serverPort);
            const auto reply = server.Post("/datasnap/call", headers, request.body, "application/json");
            if (!reply) {
                // When the server cannot be reached, a bare 502 with no body is returned.
                response.status = 502;
                return;
            }
            response.status = reply->status;
            // The hook runs after the server has acted, so a Cut reply still leaves the call's
            // effects on the server.
            if (hook && hook(request.body) == Reply::Cut) {
                // The connection breaks before the answer arrives.
                response.set_content_provider(
                    reply->body.size(), "application/json",
                    [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                return;
            }
            response.set_content(reply->body, "application/json");
        },
        port);
}

ForwardingProxy::~ForwardingProxy() = default;

int ForwardingProxy::port() const {
    return m_server->port();
}

QStringList ForwardingProxy::requestsOf(const QString& method) const {
    QMutexLocker lock(&m_mutex);
    QStringList out;
    // The closing quote requires the whole method name, so "Get" does not match a request for
    // "GetAll".
    const QString command = QStringLiteral("\"TServerMethods1.") + method + u'"';
    for (const QString& r : m_requests)
        if (r.contains(command)) out << r;
    return out;
}
