#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <utility>

namespace kit {

// One GET of a web address (the update's download, the public-address echo, a picture) on
// Qt's network stack. The stack lives in a module of its own (kelvar_network) that the first
// request loads, so that no program pays for it at start. The callbacks come from the event
// loop of the thread that started the request. Redirects are followed, never to a less safe
// address. Destroying the request aborts it; no callback
// comes after that, and a callback may destroy its request.
class WebRequest {
public:
    enum class Failure {
        None,
        Connect,   // refused, or the host not found
        Closed,    // the server closed the connection
        Timeout,   // the transfer time-out passed
        Cancelled, // abort()
        Redirects, // too many, or to a less safe address
        Other,
    };
    struct Options {
        QList<std::pair<QByteArray, QByteArray>> headers;
        bool manualCookies = false; // cookies neither sent nor kept
        int transferTimeoutMs = 0;  // without data for so long ends it; 0: no limit
    };
    struct Reply {
        Failure failure = Failure::None;
        QString errorText; // the network stack's, in English
        int status = 0;    // the HTTP status; 0 without an answer
        QString contentType;
        QByteArray body;
    };
    struct Callbacks {
        std::function<void()> sent; // connected and asked
        std::function<void(qint64 received, qint64 total)> progress;
        std::function<void(const Reply&)> finished;
    };

    virtual ~WebRequest() = default;
    virtual void abort() = 0; // finished follows with Failure::Cancelled

    // The request started, or nullptr with the reason (in Turkish) when the network module
    // cannot be loaded.
    static std::unique_ptr<WebRequest> get(const QUrl& url, const Options& options, Callbacks callbacks,
                                           QString* error = nullptr);
};

} // namespace kit
