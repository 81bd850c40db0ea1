#include "app/PublicAddress.h"

#include "core/Deployment.h"
#include "kit/sys/Platform.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {
constexpr int kConnectMs = 15000;
constexpr int kReadMs = 1500;
constexpr int kPauseMs = 1000;
constexpr int kCancelPollMs = 50;

bool cancelled(const std::atomic_bool* cancel) {
    return cancel && *cancel;
}
} // namespace

QString PublicAddress::lookup(const std::atomic_bool* cancel) {
    const QUrl echo(Deployment::current().echoAddress());
    QNetworkAccessManager network;
    while (!cancelled(cancel)) {
        QNetworkReply* reply = network.get(QNetworkRequest(echo));
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
        // Connected and asked: from now on the answer has its shorter time.
        QObject::connect(reply, &QNetworkReply::requestSent, &limit, [&limit] { limit.start(kReadMs); });
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, reply, [reply, cancel] {
            if (cancelled(cancel)) reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        limit.start(kConnectMs);
        watch.start(kCancelPollMs);
        loop.exec();
        const bool answered = reply->error() == QNetworkReply::NoError &&
                              reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        const QByteArray body = reply->readAll();
        delete reply;
        if (answered) return QString::fromUtf8(body).trimmed();
        if (cancelled(cancel)) break;
        kit::Platform::instance().sleep(kPauseMs);
    }
    return {};
}
