#include "kit/transport/HttplibChannel.h"

#include <cstdlib>
#include <httplib.h>

namespace kit {

// cpp-httplib connects lazily inside a request; opening a connection is an explicit step
// here, so the session exposes the library's own connect on its keep-alive socket.
struct HttplibChannel::Session : public httplib::ClientImpl {
    using httplib::ClientImpl::ClientImpl;

    bool connect(httplib::Error& error) {
        std::lock_guard<std::mutex> guard(socket_mutex_);
        if (socket_.is_open()) return true;
        return create_and_connect_socket(socket_, error);
    }
};

namespace {
HttpChannel::Failure failureOf(httplib::Error error) {
    switch (error) {
    case httplib::Error::Success:
        return HttpChannel::Failure::None;
    case httplib::Error::Connection:
        return HttpChannel::Failure::Connection;
    case httplib::Error::ConnectionTimeout:
        return HttpChannel::Failure::ConnectionTimeout;
    case httplib::Error::Read:
        return HttpChannel::Failure::Read;
    case httplib::Error::Write:
        return HttpChannel::Failure::Write;
    default:
        return HttpChannel::Failure::Other;
    }
}
} // namespace

HttplibChannel::HttplibChannel(const Settings& settings)
    : m_session(std::make_unique<Session>(settings.host, settings.port)) {
    m_session->set_keep_alive(true);
    // A call is a small request and a reply: without this, Nagle's algorithm and delayed
    // acknowledgements hold every call back by tens of milliseconds.
    m_session->set_tcp_nodelay(true);
    m_session->set_connection_timeout(std::chrono::milliseconds(settings.connectTimeoutMs));
    m_session->set_read_timeout(std::chrono::milliseconds(settings.readTimeoutMs));
    m_session->set_write_timeout(std::chrono::milliseconds(settings.readTimeoutMs));
}

HttplibChannel::~HttplibChannel() = default;

HttpChannel::Failure HttplibChannel::connect(std::string& failureName) {
    httplib::Error error = httplib::Error::Success;
    if (m_session->connect(error)) return Failure::None;
    failureName = httplib::to_string(error);
    return failureOf(error);
}

HttpChannel::Answer HttplibChannel::post(const std::string& path, const std::string& body,
                                         const Headers& headers, std::size_t limit, std::size_t padding,
                                         std::string& reply) {
    Answer answer;
    httplib::Request request;
    request.method = "POST";
    request.path = path;
    request.set_header("Content-Type", "application/json");
    request.set_header("Accept", "application/json");
    for (const auto& [name, value] : headers)
        request.set_header(name, value);
    request.body = body;
    request.response_handler = [&](const httplib::Response& response) {
        // Refuse a declared oversize body before reading it; size the buffer for the parser.
        const std::string length = response.get_header_value("Content-Length");
        if (!length.empty()) {
            const unsigned long long declared = std::strtoull(length.c_str(), nullptr, 10);
            if (declared > limit) {
                answer.tooLarge = true;
                return false;
            }
            reply.reserve(std::size_t(declared) + padding);
        }
        return true;
    };
    request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
        if (reply.size() + length > limit) {
            answer.tooLarge = true;
            return false;
        }
        reply.append(data, length);
        return true;
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    if (!m_session->send(request, response, error)) {
        answer.failure = failureOf(error);
        if (answer.failure == Failure::None) answer.failure = Failure::Other; // refused by our own handler
        answer.failureName = httplib::to_string(error);
    }
    answer.status = response.status;
    return answer;
}

void HttplibChannel::stop() {
    m_session->stop();
}

} // namespace kit
