#pragma once

#include "appserver/web/PaymentPage.h"

#include <QByteArray>
#include <QString>
#include <memory>

class HttpServer;
class DatabasePool;

// The web side of the demo server: product pictures, the registration request form, the
// demo card-payment page, the caller's address, the update package and a small site page.
class WebServer {
public:
    // paymentPage: whether the demo card-payment page answers (ServerSettings::paymentPage).
    WebServer(DatabasePool& pool, const CallerAddress& caller, bool paymentPage);
    ~WebServer();

    int start(const QString& address, int port); // 0 = any free port; returns the port
    void stop();

    // The update package and its detached signature (none: the signature is not found and
    // no client runs the package). Before start().
    void publishUpdate(QByteArray setup, QByteArray signature);
    // The package the demo serves when given no other.
    static QByteArray demoSetup();

private:
    void routes();

    DatabasePool& m_pool;
    CallerAddress m_caller;
    PaymentPage m_payment;
    std::unique_ptr<HttpServer> m_server;
    QByteArray m_setup;
    QByteArray m_signature;
};
