/*
 * Records which user authenticated from which address in caller_addresses. For calls that carry no
 * identity, it answers whether a user bound to the caller's address within kHours may see a
 * customer. bind refreshes a binding at most every ten minutes, and the require methods throw a
 * 403 MethodError when the check fails.
 */
#include "appserver/methods/AddressBinding.h"

#include "appserver/db/Database.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/MethodError.h"
#include "appserver/methods/CustomerScope.h"
#include "kit/data/DayCount.h"

#include <QDateTime>

namespace {
constexpr double kRefreshDays = 10.0 / (24 * 60); // a binding is written again after 10 minutes

double now() {
    return kit::DayCount::fromDateTime(QDateTime::currentDateTime());
}

QString address(const CallContext& ctx) {
    return QString::fromStdString(ctx.from);
}

[[noreturn]] void refuse(int carino) {
    throw MethodError(QStringLiteral("Bu cari için yetkiniz yok: %1").arg(carino), 403);
}

// The users behind the address who may see the customer ?3: one query whatever their
// number (a NAT, the load driver).
const std::string& bindingsOf() {
    // The fragment expects ?1 as the address, ?2 as the oldest accepted time and ?3 as the
    // customer; a user sees the customer when it is his own or when CustomerScope's condition for
    // his tip, sales rep and number allows it.
    static const std::string sql =
        " FROM caller_addresses a JOIN users u ON u.sirano = a.user_sirano AND u.aktif = 1 "
        "JOIN customers me ON me.carino = u.carino JOIN customers c ON c.carino = ?3 "
        "WHERE a.address = ?1 AND a.seen > ?2 AND (c.carino = me.carino OR " +
        CustomerScope::conditionFor("me.tip", "COALESCE(me.satici_no, 0)", "me.carino") + ")";
    return sql;
}
} // namespace

void AddressBinding::bind(CallContext& ctx, int user) {
    const double t = now();
    {
        // Most calls find a fresh binding: no write on the read path.
        Statement q =
            ctx.db.prepare("SELECT seen FROM caller_addresses WHERE address = ? AND user_sirano = ?");
        q.bind(1, address(ctx)).bind(2, user);
        // A binding seen within ten minutes is left as it is, so the stored time may lag the
        // latest call by up to ten minutes against the twelve-hour window.
        if (q.step() && q.real(0) > t - kRefreshDays) return;
    }
    ctx.db
        .prepare("INSERT INTO caller_addresses (address, user_sirano, seen) VALUES (?, ?, ?) "
                 "ON CONFLICT (address, user_sirano) DO UPDATE SET seen = excluded.seen")
        .bind(1, address(ctx))
        .bind(2, user)
        .bind(3, t)
        .run();
}

bool AddressBinding::customerBound(Database& db, const QString& from, int carino) {
    static const std::string sql = "SELECT 1" + bindingsOf() + " LIMIT 1";
    Statement q = db.prepare(sql);
    // kHours / 24 turns 12 hours into 0.5 of a day, the width of the binding window.
    q.bind(1, from).bind(2, now() - kHours / 24).bind(3, carino);
    return q.step();
}

int AddressBinding::boundUser(Database& db, const QString& from, int carino) {
    // MIN over the joined rows picks the lowest user number, and COALESCE turns no match into 0.
    static const std::string sql = "SELECT COALESCE(MIN(u.sirano), 0)" + bindingsOf();
    Statement q = db.prepare(sql);
    q.bind(1, from).bind(2, now() - kHours / 24).bind(3, carino);
    return q.step() ? q.int32(0) : 0;
}

void AddressBinding::requireCustomer(CallContext& ctx, int carino) {
    if (!customerBound(ctx.db, address(ctx), carino)) refuse(carino);
}

void AddressBinding::requireOwner(CallContext& ctx, const char* sql, int number) {
    int carino = 0;
    {
        Statement q = ctx.db.prepare(sql);
        q.bind(1, number);
        // A missing document has no customer to check, so the call goes on.
        if (!q.step()) return;
        carino = q.int32(0);
    }
    requireCustomer(ctx, carino);
}

void AddressBinding::requireUser(CallContext& ctx, int user) {
    Statement q =
        ctx.db.prepare("SELECT 1 FROM caller_addresses WHERE address = ? AND user_sirano = ? AND seen > ?");
    q.bind(1, address(ctx)).bind(2, user).bind(3, now() - kHours / 24);
    if (!q.step()) throw MethodError(QStringLiteral("Bu kullanıcı adına işlem yetkiniz yok."), 403);
}
