/*
 * Sends an order with SiparisKaydet up to kAttempts times under one key, so a resend after a lost
 * answer is recognised. Only transport errors are retried, and each try is counted in the trail.
 */
#include "server/OrderSubmission.h"

#include "kit/net/Connection.h"
#include "kit/net/NetError.h"
#include "server/proxim.h"

#include <QUuid>

bool OrderSubmission::send(kit::Connection& connection, const TSonucBilgisi& bilgi, const Order& order,
                           Trail* trail) {
    Trail own;
    Trail& t = trail ? *trail : own;
    // The key is fixed before the loop, so every attempt carries the same one.
    const TServerMethods1Client::Onay onay{
        order.anahtar.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : order.anahtar,
        order.tutar};
    for (int attempt = 1;; ++attempt) {
        t.attempts = attempt;
        try {
            TServerMethods1Client client(connection);
            return client.SiparisKaydet(&bilgi, order.carino, order.teslim, order.kargo, order.aciklama,
                                        order.verenid, order.kargoyeni, onay);
        } catch (const kit::NetError& e) {
            if (e.kind() != kit::NetError::Kind::Transport) throw;
            ++t.lostAnswers;
            if (attempt == kAttempts) throw;
        }
        // Reopened before the next attempt only when the failed call left the connection closed.
        if (!connection.isOpen()) connection.open();
    }
}
