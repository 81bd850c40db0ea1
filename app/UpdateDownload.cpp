#include "app/UpdateDownload.h"

namespace {
constexpr int kTimeoutMs = 60000;

QString reasonOf(const kit::WebRequest::Reply& reply) {
    using Failure = kit::WebRequest::Failure;
    switch (reply.failure) {
    case Failure::Connect:
        return QStringLiteral("Sunucuya bağlanılamadı");
    case Failure::Closed:
        return QStringLiteral("Sunucudan okunamadı");
    case Failure::Timeout:
    case Failure::Cancelled: // the transfer time-out aborts this way
        return QStringLiteral("Bağlantı zaman aşımına uğradı");
    case Failure::Redirects:
        return QStringLiteral("Çok fazla yönlendirme");
    default:
        return QStringLiteral("İndirme başarısız (%1)").arg(reply.errorText);
    }
}
} // namespace

UpdateDownload::UpdateDownload(QObject* parent)
    : QObject(parent) {}

UpdateDownload::~UpdateDownload() = default; // the request aborts with it

void UpdateDownload::start(const QUrl& address) {
    if (m_request) return;
    kit::WebRequest::Options options;
    // The network stack asks for gzip and deflate itself and unpacks what comes; set by
    // hand, the body would stay packed.
    options.headers = {
        {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8"},
        {"Accept-Language", "en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4"},
        {"User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
                       "Gecko) Chrome/60.0.3112.32 Safari/537.36"},
    };
    options.manualCookies = true;
    options.transferTimeoutMs = kTimeoutMs;
    kit::WebRequest::Callbacks callbacks;
    callbacks.progress = [this](qint64 received, qint64 total) { emit progress(total, received); };
    callbacks.finished = [this](const kit::WebRequest::Reply& reply) { done(reply); };
    QString error;
    m_request = kit::WebRequest::get(address, options, std::move(callbacks), &error);
    // Reported from the event loop, as every other outcome.
    if (!m_request)
        QMetaObject::invokeMethod(
            this, [this, error] { emit failed(error); }, Qt::QueuedConnection);
}

void UpdateDownload::done(const kit::WebRequest::Reply& reply) {
    const std::unique_ptr<kit::WebRequest> ended = std::move(m_request);
    // An error page or an empty answer is no setup program.
    if (reply.status != 0 && reply.status != 200)
        return emit failed(QStringLiteral("Sunucu %1 durum koduyla cevap verdi").arg(reply.status));
    if (reply.failure != kit::WebRequest::Failure::None) return emit failed(reasonOf(reply));
    if (reply.body.isEmpty()) return emit failed(QStringLiteral("İndirilen dosya boş"));
    emit finished(reply.body);
}
