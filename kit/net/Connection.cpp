#include "kit/net/Connection.h"

#include "kit/net/NetError.h"

#include <httplib.h>
#include <simdjson.h>

namespace kit {

// cpp-httplib connects lazily inside a request; opening a connection is an explicit step
// here, so the session exposes the library's own connect on its keep-alive socket.
struct Connection::Session : public httplib::ClientImpl {
    using httplib::ClientImpl::ClientImpl;

    bool connect(httplib::Error& error) {
        std::lock_guard<std::mutex> guard(socket_mutex_);
        if (socket_.is_open()) return true;
        return create_and_connect_socket(socket_, error);
    }
};

namespace {
QString transportText(httplib::Error error, const QString& address) {
    switch (error) {
    case httplib::Error::Connection:
        return QStringLiteral("Sunucuya bağlanılamadı (%1).").arg(address);
    case httplib::Error::ConnectionTimeout:
        return QStringLiteral("Sunucuya bağlanırken zaman aşımı oldu (%1).").arg(address);
    case httplib::Error::Read:
        return QStringLiteral("Sunucunun cevabı okunamadı: bağlantı koptu ya da zaman aşımı oldu (%1).")
            .arg(address);
    case httplib::Error::Write:
        return QStringLiteral("Sunucuya istek gönderilemedi: bağlantı koptu (%1).").arg(address);
    default:
        return QStringLiteral("Sunucuyla iletişim hatası: %1 (%2).")
            .arg(QString::fromStdString(httplib::to_string(error)), address);
    }
}

// The text of an error reply {"error": "..."}; empty when the body is not one.
QString errorText(const std::string& body) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(body).get(root) != simdjson::SUCCESS) return {};
    std::string_view text;
    if (root["error"].get(text) != simdjson::SUCCESS) return {};
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
} // namespace

Connection::Connection()
    : m_port(QStringLiteral("9090"))
    , m_contextPath(QStringLiteral("datasnap/"))
    , m_connectTimeoutMs(kDefaultConnectTimeoutMs)
    , m_readTimeoutMs(kDefaultReadTimeoutMs) {}

Connection::~Connection() = default;

void Connection::setHostName(const QString& hostName) {
    if (hostName == m_hostName) return;
    close();
    m_hostName = hostName;
}

void Connection::setPort(const QString& port) {
    if (port == m_port) return;
    close();
    m_port = port;
}

void Connection::setConnectTimeoutMs(int ms) {
    m_connectTimeoutMs = ms;
}

void Connection::setReadTimeoutMs(int ms) {
    m_readTimeoutMs = ms;
}

QString Connection::address() const {
    return m_hostName + QLatin1Char(':') + m_port;
}

void Connection::open() {
    if (isOpen()) return;
    bool portOk = false;
    const int port = m_port.toInt(&portOk);
    if (m_hostName.isEmpty())
        throw NetError(NetError::Kind::Connect, QStringLiteral("Sunucu adı boş; bağlantı açılamaz."));
    if (!portOk || port <= 0 || port > 65535)
        throw NetError(NetError::Kind::Connect, QStringLiteral("Geçersiz port: \"%1\".").arg(m_port));
    auto session = std::make_unique<Session>(m_hostName.toStdString(), port);
    session->set_keep_alive(true);
    // A call is a small request and a reply: without this, Nagle's algorithm and delayed
    // acknowledgements hold every call back by tens of milliseconds.
    session->set_tcp_nodelay(true);
    session->set_connection_timeout(std::chrono::milliseconds(m_connectTimeoutMs));
    session->set_read_timeout(std::chrono::milliseconds(m_readTimeoutMs));
    session->set_write_timeout(std::chrono::milliseconds(m_readTimeoutMs));
    httplib::Error error = httplib::Error::Success;
    if (!session->connect(error)) throw NetError(NetError::Kind::Connect, transportText(error, address()));
    m_session = std::move(session);
}

void Connection::close() {
    if (m_session) m_session->stop();
    m_session.reset();
}

bool Connection::isOpen() const {
    // The server may end an idle keep-alive socket; the session then connects again on the
    // next call, so the connection stays open until close().
    return m_session != nullptr;
}

std::unique_ptr<Connection> Connection::CloneConnection() const {
    auto clone = std::make_unique<Connection>();
    clone->m_hostName = m_hostName;
    clone->m_port = m_port;
    clone->m_contextPath = m_contextPath;
    clone->m_connectTimeoutMs = m_connectTimeoutMs;
    clone->m_readTimeoutMs = m_readTimeoutMs;
    clone->m_limits = m_limits;
    return clone;
}

std::string Connection::call(const std::string& requestBody) {
    if (!isOpen())
        throw NetError(NetError::Kind::Connect, QStringLiteral("Bağlantı açık değil (%1).").arg(address()));
    const std::size_t limit = m_limits.maxBodyBytes;
    std::string reply;
    bool tooLarge = false;

    httplib::Request request;
    request.method = "POST";
    request.path = "/" + m_contextPath.toStdString() + "call";
    request.set_header("Content-Type", "application/json");
    request.set_header("Accept", "application/json");
    request.body = requestBody;
    request.response_handler = [&](const httplib::Response& response) {
        // Refuse a declared oversize body before reading it; size the buffer for the parser.
        const std::string length = response.get_header_value("Content-Length");
        if (!length.empty()) {
            const unsigned long long declared = std::strtoull(length.c_str(), nullptr, 10);
            if (declared > limit) {
                tooLarge = true;
                return false;
            }
            reply.reserve(std::size_t(declared) + simdjson::SIMDJSON_PADDING);
        }
        return true;
    };
    request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
        if (reply.size() + length > limit) {
            tooLarge = true;
            return false;
        }
        reply.append(data, length);
        return true;
    };

    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    const bool sent = m_session->send(request, response, error);
    if (tooLarge) {
        close();
        throw NetError(NetError::Kind::Reply,
                       QStringLiteral("Sunucunun cevabı boyut sınırını aşıyor (%1 MB).").arg(limit >> 20));
    }
    if (!sent) {
        close();
        throw NetError(NetError::Kind::Transport, transportText(error, address()));
    }
    if (response.status != 200) {
        QString text = errorText(reply);
        // A proxy's own gateway answer: it lost the server, which may or may not have run the call.
        const bool gateway =
            text.isEmpty() && (response.status == 502 || response.status == 503 || response.status == 504);
        if (text.isEmpty()) text = QStringLiteral("Sunucu hatası (HTTP %1).").arg(response.status);
        throw NetError(gateway ? NetError::Kind::Transport : NetError::Kind::Remote, text);
    }
    return reply;
}

} // namespace kit
