#include "server/OrderSubmission.h"

#include "kit/data/Dataset.h"
#include "kit/net/Connection.h"
#include "kit/net/NetError.h"
#include "server/proxim.h"

namespace {
bool anySelected(const kit::Dataset& basket) {
    const kit::Column& sec = basket.fieldByName(QStringLiteral("SEC"));
    for (int r = 0; r < basket.recordCount(); ++r)
        if (!sec.isNull(r) && sec.int64At(r) == 1) return true;
    return false;
}
} // namespace

bool OrderSubmission::send(kit::Connection& connection, const TSonucBilgisi& bilgi, const Order& order,
                           Trail* trail) {
    Trail own;
    Trail& t = trail ? *trail : own;
    for (int attempt = 1;; ++attempt) {
        t.attempts = attempt;
        try {
            TServerMethods1Client client(connection);
            const bool placed = client.SiparisKaydet(&bilgi, order.carino, order.teslim, order.kargo,
                                                     order.aciklama, order.verenid, order.kargoyeni);
            // Nothing selected on a resend: the lines went into the order an earlier attempt stored.
            return placed || attempt > 1;
        } catch (const kit::NetError& e) {
            if (e.kind() != kit::NetError::Kind::Transport) throw;
            ++t.lostAnswers;
            if (attempt == kAttempts) throw;
        }
        if (!connection.isOpen()) connection.open();
        TServerMethods1Client client(connection);
        if (!anySelected(*client.SepetVer2(order.carino))) return true;
    }
}
