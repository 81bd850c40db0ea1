/*
 * Client side of a request-and-reply link to a server over HTTP. open checks the host and port,
 * creates and connects an HttpChannel, and installs it under m_channelMutex. call posts a body to
 * the context path plus "call" and turns oversized replies, transport failures and non-200
 * statuses into NetError with user-facing Turkish texts. close, and abort from another thread,
 * stop the channel. An abort makes later open and call throw, and changing the host or port closes
 * the channel. In debug builds, open and call throw GuiThreadCall on a widget application's main
 * thread.
 */
#include "kit/net/Connection.h"

#include "kit/net/HttpChannel.h"
#include "kit/net/NetError.h"

#include <QCoreApplication>
#include <QThread>
#include <simdjson.h>

namespace kit {

namespace {
// The known failure kinds get their own text. Any other kind reports failureName. Every text
// includes the server address.
QString transportText(HttpChannel::Failure failure, const std::string& failureName, const QString& address) {
    switch (failure) {
    case HttpChannel::Failure::Connection:
        return QStringLiteral("Sunucuya bağlanılamadı (%1).").arg(address);
    case HttpChannel::Failure::ConnectionTimeout:
        return QStringLiteral("Sunucuya bağlanırken zaman aşımı oldu (%1).").arg(address);
    case HttpChannel::Failure::Read:
        return QStringLiteral("Sunucunun cevabı okunamadı: bağlantı koptu ya da zaman aşımı oldu (%1).")
            .arg(address);
    case HttpChannel::Failure::Write:
        return QStringLiteral("Sunucuya istek gönderilemedi: bağlantı koptu (%1).").arg(address);
    default:
        return QStringLiteral("Sunucuyla iletişim hatası: %1 (%2).")
            .arg(QString::fromStdString(failureName), address);
    }
}

// The text of an error reply {"error": "..."}; empty when the body is not one.
QString errorText(const std::string& body) {
    // The body is parsed with a fresh parser on each call. If it is not JSON, or has no string
    // member "error", the result is an empty text.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(body).get(root) != simdjson::SUCCESS) return {};
    std::string_view text;
    if (root["error"].get(text) != simdjson::SUCCESS) return {};
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
} // namespace

// The host name starts empty, so open fails until setHostName is called.
Connection::Connection()
    : m_port(QStringLiteral("9090"))
    , m_contextPath(QStringLiteral("datasnap/"))
    , m_connectTimeoutMs(kDefaultConnectTimeoutMs)
    , m_readTimeoutMs(kDefaultReadTimeoutMs) {}

Connection::~Connection() = default;

void Connection::setHostName(const QString& hostName) {
    // Setting the same value keeps an open channel. A new value closes it, and nothing reopens it
    // until the next open.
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
    // Takes effect at the next open, which passes the value to HttpChannel::create. Nothing here
    // passes it to a channel that is already open.
    m_connectTimeoutMs = ms;
}

void Connection::setReadTimeoutMs(int ms) {
    m_readTimeoutMs = ms;
}

QString Connection::address() const {
    return m_hostName + QLatin1Char(':') + m_port;
}

bool Connection::refusesThisThread() {
#ifdef NDEBUG
    return false;
#else
    // Only a program with windows has a thread that must not wait; the server, the load
    // driver and the benchmarks call from wherever they like.
    const QCoreApplication* app = QCoreApplication::instance();
    // True only on the main thread of a QApplication. Release builds always allow the call.
    return app && QThread::currentThread() == app->thread() && app->inherits("QApplication");
#endif
}

void Connection::refuseGuiThread(const char* what) const {
    if (!refusesThisThread()) return;
    const QString text =
        QStringLiteral(
            "%1 (%2) pencerelerin iş parçacığında istendi; sunucu çağrıları RemoteCall ile yapılır.")
            .arg(QString::fromUtf8(what), address());
    qCritical("%s", qPrintable(text));
    // The refusal is logged before the throw, so it shows even if the exception is caught.
    throw GuiThreadCall(text.toStdString());
}

void Connection::open() {
    refuseGuiThread("Bağlantı açılması");
    // open returns at once when a channel is already installed. Nothing here clears m_aborted, so
    // an aborted connection stays refused.
    if (isOpen()) return;
    if (m_aborted) throw NetError(NetError::Kind::Connect, QStringLiteral("Bağlantı iptal edildi."));
    bool portOk = false;
    const int port = m_port.toInt(&portOk);
    if (m_hostName.isEmpty())
        throw NetError(NetError::Kind::Connect, QStringLiteral("Sunucu adı boş; bağlantı açılamaz."));
    // The port text must parse as an integer from 1 to 65535.
    if (!portOk || port <= 0 || port > 65535)
        throw NetError(NetError::Kind::Connect, QStringLiteral("Geçersiz port: \"%1\".").arg(m_port));
    QString unavailable;
    auto channel = HttpChannel::create({m_hostName.toStdString(), port, m_connectTimeoutMs, m_readTimeoutMs},
                                       unavailable);
    if (!channel) throw NetError(NetError::Kind::Connect, unavailable);
    std::string failureName;
    const HttpChannel::Failure failure = channel->connect(failureName);
    if (failure != HttpChannel::Failure::None)
        throw NetError(NetError::Kind::Connect, transportText(failure, failureName, address()));
    // The connect runs outside the lock, so abort is not blocked while it waits. The abort check
    // is repeated under the lock, so a channel that finished connecting after an abort is stopped
    // instead of installed.
    const std::lock_guard lock(m_channelMutex);
    if (m_aborted) {
        channel->stop();
        throw NetError(NetError::Kind::Connect, QStringLiteral("Bağlantı iptal edildi."));
    }
    m_channel = std::move(channel);
}

void Connection::close() {
    std::unique_ptr<HttpChannel> channel;
    {
        const std::lock_guard lock(m_channelMutex);
        // The channel is taken out under the lock and stopped outside it. After that, abort and
        // isOpen see no channel.
        channel = std::move(m_channel);
    }
    if (channel) channel->stop();
}

void Connection::abort() {
    const std::lock_guard lock(m_channelMutex);
    m_aborted = true;
    // The channel's stop() shuts its socket down, which ends a read or write under way on
    // the thread that owns the connection; that thread still closes and frees it.
    if (m_channel) m_channel->stop();
}

bool Connection::isOpen() const {
    // The server may end an idle keep-alive socket; the channel then connects again on the
    // next call, so the connection stays open until close().
    return m_channel != nullptr;
}

// Copies the settings and limits, but not the channel or the abort flag. The clone starts closed
// and not aborted.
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

std::string Connection::call(const std::string& requestBody, const HttpChannel::Headers& headers) {
    refuseGuiThread("Sunucu çağrısı");
    if (m_aborted) throw NetError(NetError::Kind::Transport, QStringLiteral("Çağrı iptal edildi."));
    if (!isOpen())
        throw NetError(NetError::Kind::Connect, QStringLiteral("Bağlantı açık değil (%1).").arg(address()));
    const std::size_t limit = m_limits.maxBodyBytes;
    std::string reply;
    const HttpChannel::Answer answer =
        m_channel->post("/" + m_contextPath.toStdString() + "call", requestBody, headers, limit,
                        simdjson::SIMDJSON_PADDING, reply);
    if (answer.tooLarge) {
        // An oversized reply closes the channel, so the next call needs open again. limit >> 20
        // shows whole mebibytes, for example 64 for 67108864 bytes.
        close();
        throw NetError(NetError::Kind::Reply,
                       QStringLiteral("Sunucunun cevabı boyut sınırını aşıyor (%1 MB).").arg(limit >> 20));
    }
    if (answer.failure != HttpChannel::Failure::None) {
        // A transport failure also closes the channel before the throw.
        close();
        throw NetError(NetError::Kind::Transport,
                       transportText(answer.failure, answer.failureName, address()));
    }
    // For any status other than 200, the server's own error text is used when there is one.
    // Without it, a 502, 503 or 504 counts as a transport error and every other status as a remote
    // error.
    if (answer.status != 200) {
        QString text = errorText(reply);
        // A proxy's own gateway answer: it lost the server, which may or may not have run the call.
        const bool gateway =
            text.isEmpty() && (answer.status == 502 || answer.status == 503 || answer.status == 504);
        if (text.isEmpty()) text = QStringLiteral("Sunucu hatası (HTTP %1).").arg(answer.status);
        throw NetError(gateway ? NetError::Kind::Transport : NetError::Kind::Remote, text);
    }
    // The raw reply body is returned as received.
    return reply;
}

} // namespace kit
