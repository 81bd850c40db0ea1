/*
 * Carries out one GET with QNetworkAccessManager and turns the reply's signals into the WebRequest
 * callbacks. Each request owns its own manager. The reply's signals reach this object queued, and
 * done() gathers status, content type and body into one Reply, detaches from the reply and calls
 * finished last.
 */
#include "kit/network/NetworkRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace kit {

namespace {
// Errors not listed map to Other; only NoError gives Failure::None.
WebRequest::Failure failureOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::NoError:
        return WebRequest::Failure::None;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
        return WebRequest::Failure::Connect;
    case QNetworkReply::RemoteHostClosedError:
        return WebRequest::Failure::Closed;
    case QNetworkReply::TimeoutError:
        return WebRequest::Failure::Timeout;
    case QNetworkReply::OperationCanceledError:
        return WebRequest::Failure::Cancelled;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return WebRequest::Failure::Redirects;
    default:
        return WebRequest::Failure::Other;
    }
}
} // namespace

NetworkRequest::NetworkRequest(const QUrl& url, const Options& options, Callbacks callbacks)
    : m_callbacks(std::move(callbacks))
    , m_manager(new QNetworkAccessManager(this)) {
    QNetworkRequest request(url);
    for (const auto& [name, value] : options.headers)
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (options.manualCookies)
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Only a positive time-out is set; otherwise the request keeps its default.
    if (options.transferTimeoutMs > 0) request.setTransferTimeout(options.transferTimeoutMs);
    m_reply = m_manager->get(request);
    // Queued: the reply has left its own signal before a callback may destroy this request,
    // and with it the manager and the reply.
    connect(
        m_reply, &QNetworkReply::requestSent, this,
        [this] {
            if (m_callbacks.sent) m_callbacks.sent();
        },
        Qt::QueuedConnection);
    connect(
        m_reply, &QNetworkReply::downloadProgress, this,
        [this](qint64 received, qint64 total) {
            if (m_callbacks.progress) m_callbacks.progress(received, total);
        },
        Qt::QueuedConnection);
    connect(m_reply, &QNetworkReply::finished, this, &NetworkRequest::done, Qt::QueuedConnection);
}

// The manager, a child, goes with this object and takes its replies with it; none reaches
// this object again.
NetworkRequest::~NetworkRequest() {
    // Drops this object's connections, so nothing from the reply reaches it while the manager is
    // torn down.
    if (m_reply) m_reply->disconnect(this);
}

void NetworkRequest::abort() {
    // Qt finishes an aborted reply with OperationCanceledError, which done() reports as Cancelled.
    if (m_reply) m_reply->abort();
}

void NetworkRequest::done() {
    QNetworkReply* reply = m_reply;
    if (!reply) return;
    // Cleared first, so a later abort or the destructor no longer touches this reply.
    m_reply.clear();
    reply->deleteLater();
    // No later signal from the reply reaches this object.
    reply->disconnect(this);
    Reply answer;
    answer.failure = failureOf(reply->error());
    if (answer.failure != Failure::None) answer.errorText = reply->errorString();
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    // The body is read only while the reply is still open; otherwise it stays empty.
    if (reply->isOpen()) answer.body = reply->readAll();
    // Moved out first: the callback may destroy this request.
    const auto finished = std::move(m_callbacks.finished);
    // Clearing the other callbacks means no sent or progress call follows finished.
    m_callbacks = {};
    if (finished) finished(answer);
}

} // namespace kit
