#include "app/UpdateDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
constexpr int kTimeoutMs = 60000;

QString reasonOf(QNetworkReply::NetworkError error, const QString& qtText) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Sunucuya bağlanılamadı");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Sunucudan okunamadı");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer time-out aborts this way
        return QStringLiteral("Bağlantı zaman aşımına uğradı");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("Çok fazla yönlendirme");
    default:
        return QStringLiteral("İndirme başarısız (%1)").arg(qtText);
    }
}
} // namespace

UpdateDownload::UpdateDownload(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this)) {}

UpdateDownload::~UpdateDownload() {
    if (m_reply) m_reply->abort();
}

void UpdateDownload::start(const QUrl& address) {
    if (m_reply) return;
    QNetworkRequest request(address);
    // Qt asks for gzip and deflate itself and unpacks what comes; set by hand, the body would
    // stay packed.
    request.setRawHeader(
        "Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8");
    request.setRawHeader("Accept-Language", "en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4");
    request.setHeader(
        QNetworkRequest::UserAgentHeader,
        QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
                       "Gecko) Chrome/60.0.3112.32 Safari/537.36"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(kTimeoutMs);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this,
            [this](qint64 received, qint64 total) { emit progress(total, received); });
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownload::done);
}

void UpdateDownload::done() {
    QNetworkReply* reply = m_reply;
    if (!reply) return;
    m_reply.clear();
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An error page or an empty answer is no setup program.
    if (status != 0 && status != 200)
        return emit failed(QStringLiteral("Sunucu %1 durum koduyla cevap verdi").arg(status));
    if (reply->error() != QNetworkReply::NoError)
        return emit failed(reasonOf(reply->error(), reply->errorString()));
    const QByteArray body = reply->readAll();
    if (body.isEmpty()) return emit failed(QStringLiteral("İndirilen dosya boş"));
    emit finished(body);
}
