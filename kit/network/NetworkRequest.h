#pragma once

#include "kit/net/WebRequest.h"

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

namespace kit {

// WebRequest on a QNetworkAccessManager of its own, so that destroying the request ends
// everything it started.
class NetworkRequest : public QObject, public WebRequest {
    Q_OBJECT
public:
    NetworkRequest(const QUrl& url, const Options& options, Callbacks callbacks);
    ~NetworkRequest() override;

    void abort() override;

private:
    void done();

    Callbacks m_callbacks;
    QNetworkAccessManager* m_manager;
    QPointer<QNetworkReply> m_reply;
};

} // namespace kit
