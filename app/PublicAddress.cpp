/*
 * Asks the echo service for this workstation's public address, retrying until it gets an answer or
 * cancel is set. Each attempt runs its own event loop. One timer limits the connection and then
 * the reply. A second timer polls cancel every 50 ms and aborts the request when it is set.
 */
#include "app/PublicAddress.h"

#include "core/Deployment.h"
#include "kit/net/WebRequest.h"
#include "kit/sys/Platform.h"

#include <QEventLoop>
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

QString PublicAddress::lookup(const std::atomic_bool* cancel, const std::function<void(int)>& failedAttempt) {
    const QUrl echo(Deployment::current().echoAddress());
    // Attempts count from 1, with no upper bound.
    for (int attempt = 1; !cancelled(cancel); ++attempt) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        bool answered = false;
        QByteArray body;
        kit::WebRequest::Callbacks callbacks;
        // Connected and asked: from now on the answer has its shorter time.
        callbacks.sent = [&limit] { limit.start(kReadMs); };
        callbacks.finished = [&](const kit::WebRequest::Reply& reply) {
            answered = reply.failure == kit::WebRequest::Failure::None && reply.status == 200;
            body = reply.body;
            loop.quit();
        };
        const std::unique_ptr<kit::WebRequest> request = kit::WebRequest::get(echo, {}, std::move(callbacks));
        // Gives up at once instead of retrying.
        if (!request) return {}; // without the network module there is no address to learn
        QObject::connect(&limit, &QTimer::timeout, &loop, [&request] { request->abort(); });
        QTimer watch;
        // The atomic flag raises no signal, so it is polled.
        QObject::connect(&watch, &QTimer::timeout, &loop, [&request, cancel] {
            if (cancelled(cancel)) request->abort();
        });
        limit.start(kConnectMs);
        watch.start(kCancelPollMs);
        loop.exec();
        if (answered) return QString::fromUtf8(body).trimmed();
        // After a cancel there is no failure report and no pause.
        if (cancelled(cancel)) break;
        if (failedAttempt) failedAttempt(attempt);
        kit::Platform::instance().sleep(kPauseMs);
    }
    return {};
}
