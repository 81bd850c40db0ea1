#include "appserver/methods/BalanceMethods.h"

#include "appserver/db/Database.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/Dispatcher.h"
#include "appserver/http/MethodError.h"
#include "appserver/http/Policy.h"
#include "appserver/methods/Access.h"
#include "appserver/methods/Bounds.h"
#include "appserver/methods/OrderLineRows.h"
#include "server/Pricing.h"
#include "server/TSonucBilgisi.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace {
struct BalanceInput {
    TSonucBilgisi k;
    CustomerScope::Viewer viewer; // who k is, as the database knows him
    int stokno = 0;
    int sepetsirano = 0;
    int siparissirano = 0;
    double adet = 0;
    double bakiye = 0;
    QString barkod;
};

BalanceInput readBalance(CallContext& ctx) {
    BalanceInput in;
    in.viewer = Access::caller(ctx, in.k);
    in.stokno = ctx.params.int32();
    in.sepetsirano = ctx.params.int32();
    in.siparissirano = ctx.params.int32();
    in.adet = Bounds::number(ctx.params.number(), 0, Bounds::kMaxQuantity, "Adet");
    in.bakiye = Bounds::number(ctx.params.number(), 0, Bounds::kMaxQuantity, "Bakiye");
    in.barkod = Bounds::text(ctx.params.text(), Bounds::kMaxText, "Barkod");
    Access::actFor(ctx, in.viewer, in.k.CARINO());
    return in;
}

// The line as a change finds it, read in the change's own transaction so that what is
// checked is what is written. None when it is not a line of the customer acted for (left
// as it is: 0). A line with nothing open (delivered or closed) is never changed again.
struct OpenLine {
    double bakiye = 0;
    double teslim = 0;
    double miktar = 0;
    double fiyat = 0;
    double kdv = 0;
    Pricing::Discounts rates;
};

std::optional<OpenLine> openLine(CallContext& ctx, const BalanceInput& in) {
    Statement q = ctx.db.prepare(
        "SELECT l.bakiye, l.teslim_miktar, l.miktar, l.fiyat, l.kdv, l.ind1, l.ind2, l.ind3, l.ind4 "
        "FROM order_lines l JOIN orders o ON o.sirano = l.siparis_sirano "
        "WHERE l.sirano = ? AND o.carino = ?");
    q.bind(1, in.siparissirano).bind(2, in.k.CARINO());
    if (!q.step()) return std::nullopt;
    const OpenLine line{q.real(0), q.real(1), q.real(2),
                        q.real(3), q.real(4), {q.real(5), q.real(6), q.real(7), q.real(8)}};
    q.reset();
    if (!(line.bakiye > 0))
        throw MethodError(QStringLiteral("Bu satırın açık bakiyesi yok: teslim edilmiş ya da kapatılmış bir "
                                         "satır değiştirilemez."),
                          409);
    return line;
}

QString quantityText(double value) {
    return QLocale(QLocale::Turkish, QLocale::Turkey)
        .toString(value, 'f', value == std::floor(value) ? 0 : 2);
}

void writeAmounts(CallContext& ctx, int sirano, double miktar, double fiyat, double kdv,
                  const Pricing::Discounts& rates) {
    const Pricing::Line l = Pricing::line(miktar, fiyat, kdv, rates);
    ctx.db
        .prepare("UPDATE order_lines SET miktar = ?, fiyat = ?, ind1 = ?, tutar = ?, net_birim = ?, "
                 "net_tutar = ?, indirim_tutar = ?, vergi_tutari = ? WHERE sirano = ?")
        .bind(1, miktar)
        .bind(2, fiyat)
        .bind(3, rates.ind1)
        .bind(4, l.tutar)
        .bind(5, l.netBirim)
        .bind(6, l.netTutar)
        .bind(7, l.indirimTutar)
        .bind(8, l.vergiTutari)
        .bind(9, sirano)
        .run();
}

// Removing a balance closes the open quantity of the line.
void removeBalance(CallContext& ctx) {
    const BalanceInput in = readBalance(ctx);
    ctx.params.finish();
    bool changed = false;
    ctx.db.transaction([&] {
        if (!openLine(ctx, in)) return;
        ctx.db.prepare("UPDATE order_lines SET bakiye = 0 WHERE sirano = ?").bind(1, in.siparissirano).run();
        changed = true;
    });
    ctx.result.addInt(changed ? 1 : 0);
}

// The new open quantity, at most what is open now: the ordered quantity becomes what was
// delivered plus what is open, so a change only ever lowers it. Raising it would order
// more at the line's old price, outside the order's pricing; that is a new order.
void change(CallContext& ctx) {
    const BalanceInput in = readBalance(ctx);
    ctx.params.finish();
    bool changed = false;
    ctx.db.transaction([&] {
        const std::optional<OpenLine> line = openLine(ctx, in);
        if (!line) return;
        if (in.bakiye > line->bakiye)
            throw MethodError(QStringLiteral("Bakiye en fazla açık miktar (%1) olabilir; sipariş miktarı "
                                             "artırılamaz. Daha fazlası için yeni sipariş veriniz.")
                                  .arg(quantityText(line->bakiye)),
                              409);
        writeAmounts(ctx, in.siparissirano, line->teslim + in.bakiye, line->fiyat, line->kdv, line->rates);
        ctx.db.prepare("UPDATE order_lines SET bakiye = ? WHERE sirano = ?")
            .bind(1, in.bakiye)
            .bind(2, in.siparissirano)
            .run();
        changed = true;
    });
    ctx.result.addInt(changed ? 1 : 0);
}

// A new unit price and first discount; the other discounts stay.
void changePrice(CallContext& ctx) {
    const BalanceInput in = readBalance(ctx);
    const double fiyat = Bounds::price(ctx.params.number());
    const double ind = Bounds::rate(ctx.params.number());
    ctx.params.finish();
    // Only a sales manager changes a price, and only on an open line of the customer acted for.
    if (!Access::manager(ctx, in.viewer)) return ctx.result.addInt(0);
    bool changed = false;
    ctx.db.transaction([&] {
        const std::optional<OpenLine> line = openLine(ctx, in);
        if (!line) return;
        Pricing::Discounts rates = line->rates;
        rates.ind1 = ind;
        writeAmounts(ctx, in.siparissirano, line->miktar, fiyat, line->kdv, rates);
        changed = true;
    });
    ctx.result.addInt(changed ? 1 : 0);
}
} // namespace

void BalanceMethods::registerAll(Dispatcher& methods) {
    methods.add(QStringLiteral("BakiyelerVer2"), {Who::Customer, Writes::No}, [](CallContext& ctx) {
        const int carino = ctx.params.int32();
        Access::customer(ctx, carino);
        OrderLineRows::write(ctx, "o.carino = ?1 AND l.bakiye > 0 AND ?2 = 0", carino, 0);
    });
    methods.add(QStringLiteral("BakiyeDuzenle"), {Who::Record, Writes::Yes}, removeBalance);
    methods.add(QStringLiteral("BakiyeDegistir"), {Who::Record, Writes::Yes}, change);
    methods.add(QStringLiteral("BakiyeFiyatDegistir"), {Who::Manager, Writes::Yes}, changePrice);
}
