/*
 * Registers the catalogue read methods with the dispatcher. Each one reads its parameters from
 * ctx.params, checks access, then writes rows to ctx.result through QueryTable with a fixed column
 * list. Search, the new list and the campaign list all run the priced stock query from
 * CustomerPrices, which needs the customer number bound as ?1. Movements merges a part's invoice
 * lines with its other movements for one customer.
 */
#include "appserver/methods/CatalogueMethods.h"

#include "appserver/db/Database.h"
#include "appserver/db/QueryTable.h"
#include "appserver/db/SearchFilter.h"
#include "appserver/db/SearchText.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/Dispatcher.h"
#include "appserver/http/MethodError.h"
#include "appserver/http/Policy.h"
#include "appserver/http/ServerSettings.h"
#include "appserver/methods/Access.h"
#include "appserver/methods/Bounds.h"
#include "appserver/methods/CustomerPrices.h"
#include "appserver/methods/CustomerScope.h"
#include "server/TSonucBilgisi.h"

using kit::FieldType;

namespace {
// The search text is bounded before anything else is read. finish() is called only after
// Access::caller, so the customer whose prices are used is the one the caller acts for.
void search(CallContext& ctx) {
    const QString kod = Bounds::search(ctx.params.text());
    TSonucBilgisi bilgi;
    const CustomerScope::Viewer viewer = Access::caller(ctx, bilgi);
    ctx.params.finish();
    Access::actFor(ctx, viewer, bilgi.CARINO()); // prices are the customer's
    // Folding is followed by a split on spaces that drops empty pieces, so "  a  b " gives two
    // words and an all-blank text gives none.
    const QStringList words = SearchText::fold(kod).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // With no words the client still gets the usual table shape: the condition "1 = 0" and LIMIT 0
    // return no rows but the same columns. ?1 must still be bound because the template's cu
    // subselect uses it.
    if (words.isEmpty()) {
        Statement none = ctx.db.prepare(CustomerPrices::stockQuery("1 = 0") + " LIMIT 0");
        none.bind(1, bilgi.CARINO());
        QueryTable::write(none, CustomerPrices::stockColumns(), ctx.result);
        return;
    }
    // SearchFilter's placeholders start at ?2 because ?1 is the customer number, so where(2) and
    // bind(q, 2) must agree. Its order clause goes before LIMIT, and LIMIT caps the rows at
    // ctx.settings.searchRows.
    const SearchFilter filter(ctx.db, words);
    Statement q = ctx.db.prepare(CustomerPrices::stockQuery(filter.where(2), filter.from()) + filter.order() +
                                 " LIMIT " + std::to_string(ctx.settings.searchRows));
    q.bind(1, bilgi.CARINO());
    filter.bind(q, 2);
    QueryTable::write(q, CustomerPrices::stockColumns(), ctx.result);
}

// The where text is a fixed condition on parts as p and may itself use ?1, as the campaign list
// does. Ordering by name and then stock number keeps the order of equal names stable.
void list(CallContext& ctx, const char* where, int carino) {
    Statement q = ctx.db.prepare(CustomerPrices::stockQuery(where) + " ORDER BY adi, stokno");
    q.bind(1, carino);
    QueryTable::write(q, CustomerPrices::stockColumns(), ctx.result);
}

// Sends a part's pack quantity. A stored count below 1 is sent as 1, so a count of 0 never reaches
// the client. An unknown stock number raises a MethodError.
void packQuantity(CallContext& ctx) {
    const int stokno = ctx.params.int32();
    ctx.params.finish();
    Statement q = ctx.db.prepare("SELECT koli_adedi FROM parts WHERE stokno = ?");
    q.bind(1, stokno);
    if (!q.step()) throw MethodError(QStringLiteral("Stok bulunamadı: %1").arg(stokno));
    ctx.result.addInt(std::max(1, q.int32(0)));
}

// The two halves of the UNION reuse the numbered ?1 and ?2, so two binds cover both. sira is the
// line or movement id and breaks ties within one date. belge_no is split into a three-character
// series and the rest, so "ABC123" gives "ABC" and "123". The literal zeros fill discount and
// expense columns these rows don't have. NULLIF turns a quantity of 0 into NULL and COALESCE turns
// the result into 0; a net of 150 over 3 gives a unit price of 50.
void movements(CallContext& ctx) {
    const int carino = ctx.params.int32();
    const int stokno = ctx.params.int32();
    Access::customer(ctx, carino);
    // The part's lines on the customer's invoices and its other documents, oldest first.
    Statement q = ctx.db.prepare(R"(
SELECT p.barkod, m.tarih, m.tip, substr(m.belge_no, 1, 3), substr(m.belge_no, 4), m.miktar, m.fiyat, m.vergi,
       m.tutar, m.ind1, m.ind2, 0, 0, 0, 0, 0, 0, m.indirim, 0, 0, 0,
       COALESCE(round2(m.net_tutar / NULLIF(m.miktar, 0)), 0), m.net_tutar, m.vade_gun, c.carikod,
       COALESCE(round2((m.net_tutar + m.vergi) / NULLIF(m.miktar, 0)), 0), round2(m.net_tutar + m.vergi), m.satici_adi
FROM (SELECT i.carino, l.stokno, i.tarih, i.tip, i.belge_no, l.miktar, l.fiyat, l.vergi, l.tutar, l.ind1, l.ind2,
             l.indirim, l.net_tutar, i.vade_gun, i.satici_adi, l.id AS sira
      FROM invoice_lines l JOIN invoices i ON i.idno = l.idno WHERE i.carino = ?1 AND l.stokno = ?2
      UNION ALL
      SELECT carino, stokno, tarih, tip, belge_no, miktar, fiyat, vergi, tutar, ind1, ind2, indirim, net_tutar,
             vade_gun, satici_adi, id FROM part_movements WHERE carino = ?1 AND stokno = ?2) m
JOIN parts p ON p.stokno = m.stokno JOIN customers c ON c.carino = m.carino
ORDER BY m.tarih, m.sira)");
    q.bind(1, carino).bind(2, stokno);
    // The 28 entries follow the SELECT's 28 columns in order; reordering either one alone shifts
    // every later value under the wrong name.
    static const QueryTable::Columns columns = {
        {"BARKOD", FieldType::String},       {"TARIH", FieldType::Date},
        {"TURU", FieldType::String},         {"EVRAKSERI", FieldType::String},
        {"EVRAKSIRA", FieldType::String},    {"MIKTAR", FieldType::Float},
        {"TLBIRIMFIYAT", FieldType::Float},  {"TLVERGI", FieldType::Float},
        {"TLTUTAR", FieldType::Float},       {"INDIRIM1", FieldType::Float},
        {"INDIRIM2", FieldType::Float},      {"INDIRIM3", FieldType::Float},
        {"INDIRIM4", FieldType::Float},      {"INDIRIM5", FieldType::Float},
        {"INDIRIM6", FieldType::Float},      {"INDIRIM7", FieldType::Float},
        {"INDIRIM8", FieldType::Float},      {"TOPLAMINDIRIM", FieldType::Float},
        {"MASRAF1", FieldType::Float},       {"MASRAF2", FieldType::Float},
        {"TOPLAMMASRAF", FieldType::Float},  {"NETBIRIMFIYAT", FieldType::Float},
        {"NETTLTUTAR", FieldType::Float},    {"VADE", FieldType::Int32},
        {"STOKCARIKOD", FieldType::String},  {"KDVDAHILBIRIMFIYAT", FieldType::Float},
        {"KDVDAHILTUTAR", FieldType::Float}, {"SATICI", FieldType::String},
    };
    QueryTable::write(q, columns, ctx.result);
}
} // namespace

void CatalogueMethods::registerAll(Dispatcher& methods) {
    methods.add(QStringLiteral("StokAraGetirKelvar"), {Who::Record, Writes::No}, search);
    methods.add(QStringLiteral("EnVer"), {Who::Anyone, Writes::No}, packQuantity);
    // Parts flagged yeni = 1, priced for the customer given.
    methods.add(QStringLiteral("YenilerVer2"), {Who::Customer, Writes::No}, [](CallContext& ctx) {
        const int carino = ctx.params.int32();
        Access::customer(ctx, carino);
        list(ctx, "p.yeni = 1", carino);
    });
    // IS DISTINCT FROM keeps a customer with no row (NULL type) in the list, whereas "<> 4" would
    // drop it. The stock query also sets K to 0 for type 4.
    methods.add(QStringLiteral("KampanyaliVer2"), {Who::Customer, Writes::No}, [](CallContext& ctx) {
        const int carino = ctx.params.int32();
        ctx.params.int32(); // the customer type as the client knows it; the server's own decides
        Access::customer(ctx, carino);
        // A customer of type 4 has no campaign prices, and so no campaign list.
        list(ctx, "p.kampanyali = 1 AND (SELECT tip FROM customers WHERE carino = ?1) IS DISTINCT FROM 4",
             carino);
    });
    methods.add(QStringLiteral("StokHareketVer"), {Who::Customer, Writes::No}, movements);
}
