#include "appserver/methods/BalanceMethods.h"

#include "appserver/db/Database.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/Dispatcher.h"
#include "appserver/http/MethodError.h"
#include "appserver/methods/AddressBinding.h"
#include "appserver/methods/Bounds.h"
#include "appserver/methods/Caller.h"
#include "appserver/methods/CustomerScope.h"
#include "appserver/methods/OrderLineRows.h"
#include "server/Pricing.h"
#include "server/TSonucBilgisi.h"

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
    in.viewer = Caller::read(ctx, in.k);
    in.stokno = ctx.params.int32();
    in.sepetsirano = ctx.params.int32();
    in.siparissirano = ctx.params.int32();
    in.adet = Bounds::number(ctx.params.number(), 0, Bounds::kMaxQuantity, "Adet");
    in.bakiye = Bounds::number(ctx.params.number(), 0, Bounds::kMaxQuantity, "Bakiye");
    in.barkod = Bounds::text(ctx.params.text(), Bounds::kMaxText, "Barkod");
    CustomerScope::require(ctx.db, in.viewer, in.k.CARINO());
    return in;
}

// The order line belongs to the customer the caller acts for.
bool lineOfCustomer(CallContext& ctx, const BalanceInput& in) {
    Statement q = ctx.db.prepare("SELECT 1 FROM order_lines l JOIN orders o ON o.sirano = l.siparis_sirano "
                                 "WHERE l.sirano = ? AND o.carino = ?");
    q.bind(1, in.siparissirano).bind(2, in.k.CARINO());
    return q.step();
}

// Removing a balance closes the open quantity of the line.
void removeBalance(CallContext& ctx) {
    const BalanceInput in = readBalance(ctx);
    ctx.params.finish();
    // A line of another customer is left as it is: 0.
    if (!lineOfCustomer(ctx, in)) return ctx.result.addInt(0);
    ctx.db.prepare("UPDATE order_lines SET bakiye = 0 WHERE sirano = ?").bind(1, in.siparissirano).run();
    ctx.result.addInt(1);
}

// The new open quantity; the ordered quantity becomes what was delivered plus what is open.
void change(CallContext& ctx) {
    const BalanceInput in = readBalance(ctx);
    ctx.params.finish();
    if (!lineOfCustomer(ctx, in)) return ctx.result.addInt(0);
    ctx.db.transaction([&] {
        Statement q = ctx.db.prepare(
            "SELECT teslim_miktar, fiyat, kdv, ind1, ind2, ind3, ind4 FROM order_lines WHERE sirano = ?");
        q.bind(1, in.siparissirano);
        if (!q.step()) return;
        const double miktar = q.real(0) + in.bakiye;
        const Pricing::Line l =
            Pricing::line(miktar, q.real(1), q.real(2), {q.real(3), q.real(4), q.real(5), q.real(6)});
        q.reset();
        ctx.db
            .prepare(
                "UPDATE order_lines SET bakiye = ?, miktar = ?, tutar = ?, net_birim = ?, net_tutar = ?, "
                "indirim_tutar = ?, vergi_tutari = ? WHERE sirano = ?")
            .bind(1, in.bakiye)
            .bind(2, miktar)
            .bind(3, l.tutar)
            .bind(4, l.netBirim)
            .bind(5, l.netTutar)
            .bind(6, l.indirimTutar)
            .bind(7, l.vergiTutari)
            .bind(8, in.siparissirano)
            .run();
    });
    ctx.result.addInt(1);
}

// A new unit price and first discount; the other discounts stay.
void changePrice(CallContext& ctx) {
    const BalanceInput in = readBalance(ctx);
    const double fiyat = Bounds::price(ctx.params.number());
    const double ind = Bounds::rate(ctx.params.number());
    ctx.params.finish();
    // Only a sales manager changes a price, and only on a line of the customer acted for.
    if (in.viewer.tip != 2 || !lineOfCustomer(ctx, in)) return ctx.result.addInt(0);
    ctx.db.transaction([&] {
        Statement q =
            ctx.db.prepare("SELECT miktar, kdv, ind2, ind3, ind4 FROM order_lines WHERE sirano = ?");
        q.bind(1, in.siparissirano);
        if (!q.step()) return;
        const Pricing::Line l =
            Pricing::line(q.real(0), fiyat, q.real(1), {ind, q.real(2), q.real(3), q.real(4)});
        q.reset();
        ctx.db
            .prepare("UPDATE order_lines SET fiyat = ?, ind1 = ?, tutar = ?, net_birim = ?, net_tutar = ?, "
                     "indirim_tutar = ?, vergi_tutari = ? WHERE sirano = ?")
            .bind(1, fiyat)
            .bind(2, ind)
            .bind(3, l.tutar)
            .bind(4, l.netBirim)
            .bind(5, l.netTutar)
            .bind(6, l.indirimTutar)
            .bind(7, l.vergiTutari)
            .bind(8, in.siparissirano)
            .run();
    });
    ctx.result.addInt(1);
}
} // namespace

void BalanceMethods::registerAll(Dispatcher& methods) {
    methods.add(QStringLiteral("BakiyelerVer2"), [](CallContext& ctx) {
        const int carino = ctx.params.int32();
        ctx.params.finish();
        AddressBinding::requireCustomer(ctx, carino);
        OrderLineRows::write(ctx, "o.carino = ?1 AND l.bakiye > 0 AND ?2 = 0", carino, 0);
    });
    methods.add(QStringLiteral("BakiyeDuzenle"), removeBalance);
    methods.add(QStringLiteral("BakiyeDegistir"), change);
    methods.add(QStringLiteral("BakiyeFiyatDegistir"), changePrice);
}
