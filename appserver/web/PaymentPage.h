#pragma once

#include "appserver/http/CallerAddress.h"

#include <QDateTime>
#include <QString>

class DatabasePool;
namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// The demo card-payment page, /velmira.html: a form for the card and the amount (prefilled
// from the address's "bakiye"), a confirmation step, and then the payment recorded on the
// dealer's statement with its card receipt. No card is charged, and the page says so.
//
// Every field is checked again here; the confirmation carries only a one-time token for
// what the server checked and kept (never the amount or the customer in the form). A
// payment pays at most the open balance, checked when the amount is entered and again when
// it is confirmed. A token confirmed again shows the payment it took; every confirmation
// writes an audit row. The customer itself comes from the address the client opens:
// enough for a demo, not for a real deployment (docs/appserver.md says what one must add),
// which switches the page off (ServerSettings::paymentPage).
class PaymentPage {
public:
    PaymentPage(DatabasePool& pool, CallerAddress caller, bool enabled);
    void install(httplib::Server& server);

    // Confirmations waiting per customer: a new one beyond drops that customer's oldest, so
    // one dealer's page (or a script posing as it) never crowds out another's payment.
    static constexpr int kPendingPerCustomer = 5;
    static constexpr int kPendingSeconds = 15 * 60;
    static constexpr int kTakenSeconds = 24 * 60 * 60; // a taken confirmation is shown again this long

private:
    struct Pending {
        int carino = 0;
        qint64 kurus = 0;
        QString kart; // masked
        QString sube;
        QString kartSahibi;
    };

    void showForm(const httplib::Request& req, httplib::Response& res);
    void check(const httplib::Request& req, httplib::Response& res);
    void confirm(const httplib::Request& req, httplib::Response& res);
    QString keep(const Pending& pending); // the token of the confirmation kept

    DatabasePool& m_pool;
    CallerAddress m_caller;
    bool m_enabled;
};
