#include "appserver/methods/Caller.h"

#include "appserver/db/Database.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/MethodError.h"
#include "appserver/methods/AddressBinding.h"
#include "server/TSonucBilgisi.h"

CustomerScope::Viewer Caller::read(CallContext& ctx, TSonucBilgisi& record) {
    ctx.params.record(record);
    CustomerScope::Viewer viewer = authenticate(ctx.db, record);
    ctx.user = record.Sirano();
    AddressBinding::bind(ctx, ctx.user);
    return viewer;
}

CustomerScope::Viewer Caller::authenticate(Database& db, const TSonucBilgisi& record) {
    {
        Statement q = db.prepare("SELECT 1 FROM workstations w JOIN users u ON u.sirano = w.user_sirano "
                                 "WHERE w.bilgisayarid = ? AND u.sirano = ? AND u.adi = ? AND u.sifre = ? "
                                 "AND u.aktif = 1");
        q.bind(1, record.BILGISAYARID())
            .bind(2, record.Sirano())
            .bind(3, record.ADI())
            .bind(4, record.SIFRE());
        if (!q.step())
            throw MethodError(QStringLiteral("Oturum bilgileri doğrulanamadı, lütfen yeniden giriş yapınız."),
                              403);
    }
    return CustomerScope::of(db, record.Sirano());
}
