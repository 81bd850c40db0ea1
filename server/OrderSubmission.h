#pragma once

#include <QString>

namespace kit {
class Connection;
}
class TSonucBilgisi;

// Sends the selected basket lines as one order (SiparisKaydet) and settles a call whose
// answer was lost. The server stores an order and removes its lines from the basket in
// one transaction, so when the connection breaks or a proxy loses the server mid-call,
// the basket tells what happened: lines still selected mean nothing was stored, and the
// order is sent again; none left means it was stored. A resend that finds nothing
// selected means an earlier attempt got there first. The server's own errors and a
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
    };

    // How the order went: the calls made and whether an answer was lost on the way.
    struct Trail {
        int attempts = 0; // SiparisKaydet calls
        int lostAnswers = 0;
    };

    // True when the order is stored, false when nothing was selected on the server.
    static bool send(kit::Connection& connection, const TSonucBilgisi& bilgi, const Order& order,
                     Trail* trail = nullptr);

    static constexpr int kAttempts = 3;
};
