/*
 * The login record a call carries is authenticated and its user is set on the context. read takes
 * the record from the call's parameters and hands it to accept. accept runs authenticate, sets
 * ctx.user to the record's number and binds the address to that user. authenticate does the single
 * database look-up.
 */
#include "appserver/methods/Caller.h"

#include "appserver/db/Database.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/MethodError.h"
#include "appserver/methods/AddressBinding.h"
#include "server/TSonucBilgisi.h"

CustomerScope::Viewer Caller::read(CallContext& ctx, TSonucBilgisi& record) {
    ctx.params.record(record);
    return accept(ctx, record);
}

CustomerScope::Viewer Caller::accept(CallContext& ctx, const TSonucBilgisi& record) {
    CustomerScope::Viewer viewer = authenticate(ctx.db, record);
    // This is reached only after authenticate has succeeded, because a failed look-up throws.
    ctx.user = record.Sirano();
    AddressBinding::bind(ctx, ctx.user);
    return viewer;
}

CustomerScope::Viewer Caller::authenticate(Database& db, const TSonucBilgisi& record) {
    // The account and who it is, in one look-up.
    Statement q =
        db.prepare("SELECT c.tip, COALESCE(c.satici_no, 0), c.carino FROM workstations w "
                   "JOIN users u ON u.sirano = w.user_sirano JOIN customers c ON c.carino = u.carino "
                   "WHERE w.bilgisayarid = ? AND u.sirano = ? AND u.adi = ? AND u.sifre = ? "
                   "AND u.aktif = 1");
    q.bind(1, record.BILGISAYARID()).bind(2, record.Sirano()).bind(3, record.ADI()).bind(4, record.SIFRE());
    if (!q.step())
        throw MethodError(QStringLiteral("Oturum bilgileri doğrulanamadı, lütfen yeniden giriş yapınız."),
                          403);
    // The columns are the customer type, the representative number (0 when there is none) and the
    // account's customer number.
    return {q.int32(0), q.int32(1), q.int32(2)};
}
