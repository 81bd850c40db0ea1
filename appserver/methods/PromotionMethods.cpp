/*
 * Serves the opening screens, advertisements, banners, scrolling news text and badge counts. Each
 * handler reads its parameters, calls finish, then runs a single query and adds one value, record,
 * table or byte stream to the result. Announcements and advertisements share the screens table,
 * told apart by its tur column. Only the counts handler needs a login record; the others are
 * registered for anyone.
 */
#include "appserver/methods/PromotionMethods.h"

#include "appserver/db/Database.h"
#include "appserver/db/QueryTable.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/Dispatcher.h"
#include "appserver/http/Policy.h"
#include "appserver/methods/Access.h"
#include "appserver/methods/CustomerScope.h"
#include "server/TAcilisEkranlariki.h"
#include "server/TSonucBilgisi.h"

using kit::FieldType;

namespace {
// The counts query below writes tur = 1 literally, so a change to this value must be made there
// too.
constexpr int kAnnouncement = 1;
constexpr int kAdvertisement = 2;

// The statement must select sirano, baslik, arama and resim in that order. The image is handed
// over as upper-case hex text, not as raw bytes.
void fill(TAcilisEkran& screen, Statement& q) {
    screen.setSiraNo(q.int32(0));
    screen.setBaslik(q.text(1));
    screen.setArama(q.text(2));
    screen.setResim(QString::fromLatin1(q.blob(3).toHex().toUpper()));
}

void announcements(CallContext& ctx) {
    ctx.params.finish();
    TAcilisEkranlariki all;
    QList<std::shared_ptr<TAcilisEkran>> list;
    Statement q = ctx.db.prepare(
        "SELECT sirano, baslik, arama, resim FROM screens WHERE tur = ? ORDER BY sira, sirano");
    q.bind(1, kAnnouncement);
    // Screens come ordered by sira, and sirano breaks ties. No rows gives an empty list.
    while (q.step()) {
        auto screen = std::make_shared<TAcilisEkran>();
        fill(*screen, q);
        list.append(screen);
    }
    all.setEkranlar(list);
    ctx.result.addRecord(&all);
}

// With no advertisements the count is 0.
void advertisementCount(CallContext& ctx) {
    ctx.params.finish();
    Statement q = ctx.db.prepare("SELECT COUNT(*) FROM screens WHERE tur = ?");
    q.bind(1, kAdvertisement);
    ctx.result.addInt(q.step() ? q.int32(0) : 0);
}

// Advertisements counted from 0; one past the end gets an empty screen, never null.
void advertisement(CallContext& ctx) {
    const int sira = ctx.params.int32();
    ctx.params.finish();
    TAcilisEkran screen;
    Statement q = ctx.db.prepare("SELECT sirano, baslik, arama, resim FROM screens WHERE tur = ? ORDER BY "
                                 "sira, sirano LIMIT 1 OFFSET ?");
    // A negative index is bound as 0 only so that the statement stays valid. The check below then
    // skips the step, so the client still gets an empty screen.
    q.bind(1, kAdvertisement).bind(2, std::max(0, sira));
    if (sira >= 0 && q.step()) fill(screen, q);
    ctx.result.addRecord(&screen);
}

void news(CallContext& ctx) {
    ctx.params.finish();
    // A missing setting gives an empty string.
    Statement q = ctx.db.prepare("SELECT value FROM settings WHERE key = 'kayan_yazi'");
    ctx.result.addString(q.step() ? q.text(0) : QString());
}

// A banner number with no row streams an empty byte array rather than failing.
void banner(CallContext& ctx, int number) {
    ctx.params.finish();
    Statement q = ctx.db.prepare("SELECT data FROM banners WHERE no = ?");
    q.bind(1, number);
    ctx.stream(q.step() ? q.blob(0) : QByteArray());
}

// One row of counts for the tab badges: basket lines, new parts, campaign parts,
// announcements, open order balances (the last as a whole float).
void counts(CallContext& ctx) {
    TSonucBilgisi bilgi;
    const CustomerScope::Viewer viewer = Access::caller(ctx, bilgi);
    ctx.params.finish();
    // The counts are the customer's, so the caller must be allowed to act for bilgi.CARINO()
    // before the query runs.
    Access::actFor(ctx, viewer, bilgi.CARINO());
    // ?1 is bound once and used twice, for the basket and for the open lines. Part and
    // announcement counts are the same for every customer. An open line is one with bakiye above
    // zero; its count is cast to a float to match the BAKIYE column.
    Statement q = ctx.db.prepare(R"(
SELECT (SELECT COUNT(*) FROM basket WHERE carino = ?1),
       (SELECT COUNT(*) FROM parts WHERE yeni = 1),
       (SELECT COUNT(*) FROM parts WHERE kampanyali = 1),
       (SELECT COUNT(*) FROM screens WHERE tur = 1),
       (SELECT CAST(COUNT(*) AS DOUBLE PRECISION) FROM order_lines l JOIN orders o ON o.sirano = l.siparis_sirano
         WHERE o.carino = ?1 AND l.bakiye > 0))");
    q.bind(1, bilgi.CARINO());
    static const QueryTable::Columns columns = {
        {"SEPET", FieldType::Int32},  {"YENI", FieldType::Int32},   {"KAMPANYA", FieldType::Int32},
        {"DUYURU", FieldType::Int32}, {"BAKIYE", FieldType::Float},
    };
    QueryTable::write(q, columns, ctx.result);
}
} // namespace

// The method names are matched exactly as written here, capitals included. Only BalonGetir needs a
// login record, since it counts one customer's basket and open lines.
void PromotionMethods::registerAll(Dispatcher& methods) {
    methods.add(QStringLiteral("AcilisEkranlarVer2"), {Who::Anyone, Writes::No}, announcements);
    methods.add(QStringLiteral("AcilisReklamAdet"), {Who::Anyone, Writes::No}, advertisementCount);
    methods.add(QStringLiteral("AcilisREklamVer"), {Who::Anyone, Writes::No}, advertisement);
    methods.add(QStringLiteral("KayanYaziGetir"), {Who::Anyone, Writes::No}, news);
    methods.add(QStringLiteral("BannerResimVer"), {Who::Anyone, Writes::No},
                [](CallContext& ctx) { banner(ctx, 1); });
    methods.add(QStringLiteral("BannerResimVer2"), {Who::Anyone, Writes::No},
                [](CallContext& ctx) { banner(ctx, 2); });
    methods.add(QStringLiteral("BannerResimVer3"), {Who::Anyone, Writes::No},
                [](CallContext& ctx) { banner(ctx, 3); });
    methods.add(QStringLiteral("BalonGetir"), {Who::Record, Writes::No}, counts);
}
