#pragma once

#include "kit/net/WebRequest.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <memory>

// The setup program's download (kit::WebRequest): a GET with the update host's
// headers, redirects followed, 60 seconds without data ending it, the body kept in memory.
// It runs on the event loop of the thread that started it; nothing blocks.
class UpdateDownload : public QObject {
    Q_OBJECT
public:
    explicit UpdateDownload(QObject* parent = nullptr);
    ~UpdateDownload() override;

    void start(const QUrl& address);
    bool isRunning() const { return m_request != nullptr; }

signals:
    void progress(qint64 total, qint64 received); // total is 0 or less while unknown
    void finished(const QByteArray& body);        // a 200 answer with a body
    void failed(const QString& reason);           // in Turkish, for the user

private:
    void done(const kit::WebRequest::Reply& reply);

    std::unique_ptr<kit::WebRequest> m_request;
};
