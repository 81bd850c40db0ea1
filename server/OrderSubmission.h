#pragma once

#include <QString>
#include <optional>

namespace kit {
class Connection;
}
class TSonucBilgisi;

// Sends the selected basket lines as one order (SiparisKaydet) with the order's key and the
// total the dealer confirmed, and settles a call whose answer was lost by sending it again
// with the same key: the server stores an order once per key and answers a resend of a
// stored one as stored, so "sent" is reported only when the server holds the order. The
// server's own errors (a total that no longer matches the prices among them) and a
// connection that cannot be opened again reach the caller as they are.
class OrderSubmission {
public:
    struct Order {
        int carino = 0;
        int teslim = 0;
        int kargo = 0;
        QString aciklama;
        int verenid = 0;
        int kargoyeni = 0;
        std::optional<double> tutar; // the grand total the dealer confirmed
        QString anahtar;             // the order's key; one is made when empty
    };

    // How the order went: the calls made and whether an answer was lost on the way.
    struct Trail {
        int attempts = 0; // SiparisKaydet calls
        int lostAnswers = 0;
    };

    // True when the server holds the order, false when it stored none (nothing selected).
    static bool send(kit::Connection& connection, const TSonucBilgisi& bilgi, const Order& order,
                     Trail* trail = nullptr);

    static constexpr int kAttempts = 3;
};
