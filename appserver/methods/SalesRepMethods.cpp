/*
 * Serves the salesperson's customer lists, order-state counters and reports. Customer lists share
 * one SELECT, which customerQuery completes with the viewer's scope condition, a balance
 * expression and a caller condition. The scope takes ?1 to ?3, today's end ?4, and the caller's
 * value ?5. Date-range reports go through rangeQuery, which binds the same scope and a whole-day
 * range. RaporGetir instead draws a PDF with PdfDocument and streams it.
 */
#include "appserver/methods/SalesRepMethods.h"

#include "appserver/db/Database.h"
#include "appserver/db/QueryTable.h"
#include "appserver/db/SearchText.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/Dispatcher.h"
#include "appserver/http/MethodError.h"
#include "appserver/http/Policy.h"
#include "appserver/methods/Access.h"
#include "appserver/methods/AccountBalance.h"
#include "appserver/methods/Bounds.h"
#include "appserver/methods/CustomerScope.h"
#include "appserver/methods/PdfDocument.h"
#include "kit/data/DayCount.h"
#include "server/Pricing.h"
#include "server/TSonucBilgisi.h"
#include "server/TTusSonuclari.h"

#include <cmath>

using kit::FieldType;

namespace {
// %BALANCE% marks where the balance expression goes; it appears three times and customerQuery
// replaces every one. A balance above 0.005 is marked B, one below −0.005 is marked A, and
// anything between is left blank, so 0.004 shows no side. The empty strings fill KOD1 to KOD5.
// Each order count is for one durum value, in the order of the matching columns.
const std::string kCustomerSelect = R"(
SELECT c.carino, c.carikod, c.adi, COALESCE(r.adi, ''),
       %BALANCE%,
       CASE WHEN %BALANCE% > 0.005 THEN 'B' WHEN %BALANCE% < -0.005 THEN 'A' ELSE '' END, c.ozel_kod, '', '', '', '', '', c.tel1, c.tel2, c.ilce, c.sehir, c.gsm,
       (SELECT COUNT(*) FROM basket b WHERE b.carino = c.carino), c.yetkili,
       COALESCE((SELECT ind1 FROM customer_discounts d WHERE d.carino = c.carino AND d.marka = ''), 0), c.vade_gun,
       c.vade_gun, 0, c.vergi_dairesi, c.vergi_no, c.adres1, c.adres2, c.ana_grup, c.alt_grup, c.fax1, c.fax2, c.email,
       (SELECT COUNT(*) FROM orders o WHERE o.carino = c.carino AND o.durum = 1),
       (SELECT COUNT(*) FROM orders o WHERE o.carino = c.carino AND o.durum = 2),
       (SELECT COUNT(*) FROM orders o WHERE o.carino = c.carino AND o.durum = 3),
       (SELECT COUNT(*) FROM orders o WHERE o.carino = c.carino AND o.durum = 5),
       (SELECT COUNT(*) FROM orders o WHERE o.carino = c.carino AND o.durum = 4)
FROM customers c LEFT JOIN salesreps r ON r.satici_no = c.satici_no
WHERE )";

// These columns match kCustomerSelect position by position. VADE and VADEKONTROLGUN both carry
// vade_gun, and VADEKONTROLAY is always 0.
const QueryTable::Columns& customerColumns() {
    static const QueryTable::Columns columns = {
        {"CARINO", FieldType::Int32},
        {"CARIKOD", FieldType::String},
        {"CARIADI", FieldType::String},
        {"SATICISI", FieldType::String},
        {"TLBAKIYE", FieldType::Float},
        {"DURUM", FieldType::String},
        {"OZELKOD", FieldType::String},
        {"KOD1", FieldType::String},
        {"KOD2", FieldType::String},
        {"KOD3", FieldType::String},
        {"KOD4", FieldType::String},
        {"KOD5", FieldType::String},
        {"TEL1", FieldType::String},
        {"TEL2", FieldType::String},
        {"ILCE", FieldType::String},
        {"IL", FieldType::String},
        {"GSM", FieldType::String},
        {"SEPET", FieldType::Int32},
        {"YETKILI", FieldType::String},
        {"INDIRIM", FieldType::Float},
        {"VADE", FieldType::Int32},
        {"VADEKONTROLGUN", FieldType::Int32},
        {"VADEKONTROLAY", FieldType::Int32},
        {"VERGIDAIRESI", FieldType::String},
        {"VERGINO", FieldType::String},
        {"ADRES1", FieldType::String},
        {"ADRES2", FieldType::String},
        {"ANAGRUP", FieldType::String},
        {"ALTGRUP", FieldType::String},
        {"FAX1", FieldType::String},
        {"FAX2", FieldType::String},
        {"EMAIL", FieldType::String},
        {"ALINDI", FieldType::Int32},
        {"ONAYLANDI", FieldType::Int32},
        {"GORULDU", FieldType::Int32},
        {"HAZIRLANDI", FieldType::Int32},
        {"PARCALIHAZIRLANDI", FieldType::Int32},
    };
    return columns;
}

// The balance's side follows the amount on the customer card: "B" owes, "A" is owed. The
// balance is today's (?4, bound by customers()); the condition's own value is ?5.
std::string customerQuery(const std::string& where) {
    // The balance is computed as of ?4, so every customer list shows the balance at today's end.
    static const std::string balance = AccountBalance::sql("c.carino", "?4");
    std::string sql =
        kCustomerSelect + CustomerScope::condition() + " AND " + where + " ORDER BY c.adi COLLATE TURKCE";
    // The 9 is the length of "%BALANCE%". Each search starts again from the beginning, so the loop
    // ends only because the inserted expression holds no marker.
    for (std::size_t at = sql.find("%BALANCE%"); at != std::string::npos; at = sql.find("%BALANCE%"))
        sql.replace(at, 9, balance);
    return sql;
}

// The returned statement still needs ?5 from the caller whenever its condition uses it.
Statement customers(CallContext& ctx, const CustomerScope::Viewer& viewer, const std::string& where) {
    Statement q = ctx.db.prepare(customerQuery(where));
    CustomerScope::bind(q, viewer);
    q.bind(4, AccountBalance::endOfToday());
    return q;
}

// The search text is bounded as a stock search's, before the record is looked up.
void search(CallContext& ctx) {
    TSonucBilgisi b;
    ctx.params.record(b);
    // The text is bounded, trimmed and folded before finish. The condition folds the code and name
    // the same way, so matching ignores the differences the fold removes.
    const QString aranan = SearchText::fold(Bounds::search(ctx.params.text()).trimmed());
    ctx.params.finish();
    const CustomerScope::Viewer viewer = Access::accept(ctx, b);
    Statement q =
        customers(ctx, viewer, "(?5 = '' OR fold(c.carikod || ' ' || c.adi) LIKE '%' || ?5 || '%')");
    q.bind(5, aranan);
    QueryTable::write(q, customerColumns(), ctx.result);
}

// 1: a basket with lines; 2 to 7: orders in the state Alındı, Onaylandı, Görüldü, Parçalı
// Hazırlandı, Hazırlandı, Sevk Edildi.
void byState(CallContext& ctx) {
    TSonucBilgisi b;
    const CustomerScope::Viewer viewer = Access::caller(ctx, b);
    const int n = ctx.params.int32();
    ctx.params.finish();
    const std::string where =
        n == 1 ? "EXISTS (SELECT 1 FROM basket x WHERE x.carino = c.carino)"
               : "EXISTS (SELECT 1 FROM orders x WHERE x.carino = c.carino AND x.durum = ?5)";
    Statement q = customers(ctx, viewer, where);
    // For example, n = 3 binds durum 2 (Onaylandı). With n = 1 the basket condition has no ?5, so
    // nothing is bound.
    if (n != 1) q.bind(5, n - 1);
    QueryTable::write(q, customerColumns(), ctx.result);
}

void basketCount(CallContext& ctx) {
    TSonucBilgisi b;
    const CustomerScope::Viewer viewer = Access::caller(ctx, b);
    ctx.params.finish();
    Statement q = ctx.db.prepare("SELECT COUNT(*) FROM customers c WHERE " + CustomerScope::condition() +
                                 " AND EXISTS (SELECT 1 FROM basket x WHERE x.carino = c.carino)");
    CustomerScope::bind(q, viewer);
    // With no row the count is 0.
    ctx.result.addInt(q.step() ? q.int32(0) : 0);
}

void counters(CallContext& ctx) {
    TSonucBilgisi b;
    const CustomerScope::Viewer viewer = Access::caller(ctx, b);
    ctx.params.finish();
    // The orders are grouped by state across every customer the viewer may see, in one query.
    Statement q = ctx.db.prepare(
        "SELECT o.durum, COUNT(*) FROM orders o JOIN customers c ON c.carino = o.carino WHERE " +
        CustomerScope::condition() + " GROUP BY o.durum");
    CustomerScope::bind(q, viewer);
    TTusSonuclari t;
    while (q.step()) {
        const int count = q.int32(1);
        // State 4 fills the partly prepared counter and state 5 the prepared counter, the same
        // pairing used in kCustomerSelect. A state outside 1 to 6 is ignored. A state with no
        // orders leaves its counter as TTusSonuclari sets it.
        switch (q.int32(0)) {
        case 1:
            t.setAlindi(count);
            break;
        case 2:
            t.setOnaylandi(count);
            break;
        case 3:
            t.setGoruldu(count);
            break;
        case 4:
            t.setParcaliHazirlandi(count);
            break;
        case 5:
            t.setHazirlandi(count);
            break;
        case 6:
            t.setSevkEdildi(count);
            break;
        default:
            break;
        }
    }
    ctx.result.addRecord(&t);
}

// Report dates come with the time of day; the range is whole days, both ends included.
std::pair<double, double> days(double from, double to) {
    // Fractions of a day are dropped, and one is added to the end to make an exclusive upper
    // bound. For example, 45000.75 to 45002.3 becomes [45000, 45003), which covers three whole
    // days.
    return {std::floor(from), std::floor(to) + 1.0};
}

// A report over a date range for the customers the login record may see: the query's
// condition binds them as ?1 to ?3 and the range as ?4 (from) and ?5 (before).
Statement rangeQuery(CallContext& ctx, const std::string& sql) {
    TSonucBilgisi b;
    const CustomerScope::Viewer viewer = Access::caller(ctx, b);
    // The two dates are read after the login record and in this order. Their order is the method's
    // parameter order.
    const double from = Bounds::date(ctx.params.number(), "Başlangıç tarihi");
    const double to = Bounds::date(ctx.params.number(), "Bitiş tarihi");
    ctx.params.finish();
    const auto [start, end] = days(from, to);
    Statement q = ctx.db.prepare(sql);
    CustomerScope::bind(q, viewer);
    q.bind(4, start).bind(5, end);
    return q;
}

QByteArray customerSummary(Database& db, int carino, double date) {
    // An unknown customer fails the report with an error, rather than giving an empty document.
    Statement c =
        db.prepare("SELECT carikod, adi, sehir, tel1, yetkili, vade_gun FROM customers WHERE carino = ?");
    c.bind(1, carino);
    if (!c.step()) throw MethodError(QStringLiteral("Cari bulunamadı: %1").arg(carino));
    PdfDocument doc(QStringLiteral("Cari Özeti"));
    doc.line(QStringLiteral("Cari:"), c.text(0) + QStringLiteral(" ") + c.text(1));
    doc.line(QStringLiteral("Şehir / Telefon:"), c.text(2) + QStringLiteral(" / ") + c.text(3));
    doc.line(QStringLiteral("Yetkili:"), c.text(4));
    doc.line(QStringLiteral("Vade (Gün):"), c.text(5));
    doc.line(QStringLiteral("Rapor Tarihi:"), kit::DayCount::dateText(date));
    // The rows the balance as of the date counts, with their running balance.
    Statement e = db.prepare("SELECT tarih, tip, belge_no, borc, alacak FROM statement_entries "
                             "WHERE carino = ? AND tarih < ? ORDER BY tarih, id");
    // Entries are summed from the first one, ordered by date and then id. Each row's running
    // balance is debit minus credit, added to all the rows before it.
    e.bind(1, carino).bind(2, AccountBalance::end(date));
    std::vector<QStringList> rows;
    double running = 0;
    while (e.step()) {
        running += e.real(3) - e.real(4);
        rows.push_back({kit::DayCount::dateText(e.real(0)), e.text(1), e.text(2),
                        Pricing::amountText(e.real(3)), Pricing::amountText(e.real(4)),
                        Pricing::amountText(running)});
    }
    // The balance line comes from AccountBalance::asOf, not from the running total, although it is
    // placed above the table.
    doc.line(QStringLiteral("Bakiye:"),
             Pricing::amountText(AccountBalance::asOf(db, carino, date)) + QStringLiteral(" TL"));
    doc.table({QStringLiteral("Tarih"), QStringLiteral("Tür"), QStringLiteral("Evrak"),
               QStringLiteral("Borç"), QStringLiteral("Alacak"), QStringLiteral("Bakiye")},
              std::move(rows));
    return doc.render();
}

// All the customers the asker may see ("."), or a representative's own: those of his
// representative number, which comes with his user row (the name he sends is his login
// name, not the representative's).
QByteArray receivables(Database& db, const CustomerScope::Viewer& viewer, const QString& rep, double date) {
    // "." means every customer in scope. Any other text selects the asker's own representative
    // number from the viewer; the text itself only names the report when no salesrep row is found.
    const int saticiNo = rep == QLatin1String(".") ? 0 : viewer.saticiNo;
    QString repName = QStringLiteral("Tümü");
    if (saticiNo != 0) {
        Statement r = db.prepare("SELECT adi FROM salesreps WHERE satici_no = ?");
        r.bind(1, saticiNo);
        repName = r.step() ? r.text(0) : rep;
    }
    PdfDocument doc(QStringLiteral("Cari Toplu Alacak Vadeleri"));
    doc.line(QStringLiteral("Tarih:"), kit::DayCount::dateText(date));
    doc.line(QStringLiteral("Satıcı:"), repName);
    // The fifth column is the overdue amount. It adds debits whose due date is before ?4 and
    // subtracts every credit. For example, 1000 due earlier, 300 not yet due and 600 paid give
    // 400. With ?5 = 0 the representative filter lets every customer in scope through.
    Statement q = db.prepare(
        "SELECT c.carikod, c.adi, COALESCE(r.adi, ''), " + AccountBalance::sql("c.carino", "?4") +
        ", COALESCE((SELECT SUM(CASE WHEN e.vade < ?4 THEN borc ELSE 0 END) - SUM(alacak) FROM "
        "statement_entries e WHERE e.carino = c.carino), 0) "
        "FROM customers c LEFT JOIN salesreps r ON r.satici_no = c.satici_no WHERE " +
        CustomerScope::condition() +
        " AND (?5 = 0 OR c.satici_no = ?5 OR EXISTS (SELECT 1 FROM salesrep_customers x WHERE x.satici_no = "
        "?5 AND x.carino = c.carino)) ORDER BY c.adi COLLATE TURKCE");
    CustomerScope::bind(q, viewer);
    q.bind(4, AccountBalance::end(date)).bind(5, saticiNo);
    std::vector<QStringList> rows;
    while (q.step())
        rows.push_back({q.text(0), q.text(1), q.text(2), Pricing::amountText(q.real(3)),
                        Pricing::amountText(std::max(0.0, q.real(4)))});
    doc.table({QStringLiteral("Cari Kod"), QStringLiteral("Cari Adı"), QStringLiteral("Satıcı"),
               QStringLiteral("Bakiye"), QStringLiteral("Vadesi Geçen")},
              std::move(rows));
    return doc.render();
}

QByteArray purchasesAndSales(Database& db, int carino, const QString& rep, double from, double to) {
    PdfDocument doc(QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"));
    Statement c = db.prepare("SELECT carikod, adi FROM customers WHERE carino = ?");
    c.bind(1, carino);
    doc.line(QStringLiteral("Cari:"),
             c.step() ? c.text(0) + QStringLiteral(" ") + c.text(1) : QString::number(carino));
    doc.line(QStringLiteral("Satıcı:"), rep);
    const auto [start, end] = days(from, to);
    doc.line(QStringLiteral("Tarih Aralığı:"),
             kit::DayCount::dateText(start) + QStringLiteral(" - ") + kit::DayCount::dateText(end - 1));
    Statement q = db.prepare("SELECT tarih, tip, belge_no, borc, alacak FROM statement_entries "
                             "WHERE carino = ? AND tarih >= ? AND tarih < ? ORDER BY tarih, id");
    q.bind(1, carino).bind(2, start).bind(3, end);
    std::vector<QStringList> rows;
    double sales = 0, payments = 0;
    while (q.step()) {
        // Debits are counted as sales and credits as payments, over the same whole-day range as
        // the listed rows.
        sales += q.real(3);
        payments += q.real(4);
        rows.push_back({kit::DayCount::dateText(q.real(0)), q.text(1), q.text(2),
                        Pricing::amountText(q.real(3)), Pricing::amountText(q.real(4))});
    }
    doc.line(QStringLiteral("Satış Toplamı:"), Pricing::amountText(sales) + QStringLiteral(" TL"));
    doc.line(QStringLiteral("Tahsilat Toplamı:"), Pricing::amountText(payments) + QStringLiteral(" TL"));
    doc.table({QStringLiteral("Tarih"), QStringLiteral("Tür"), QStringLiteral("Evrak"),
               QStringLiteral("Satış"), QStringLiteral("Tahsilat")},
              std::move(rows));
    return doc.render();
}

void report(CallContext& ctx) {
    const int raporno = ctx.params.int32();
    // The section value is read only to keep the later parameters in their places.
    ctx.params.int32(); // section: the same as the report number
    const int idno = ctx.params.int32();
    const int carino = ctx.params.int32();
    const QString saticiadi = Bounds::text(ctx.params.text(), Bounds::kMaxText, "Satıcı adı");
    const double tarih1 = Bounds::date(ctx.params.number(), "Başlangıç tarihi");
    const double tarih2 = Bounds::date(ctx.params.number(), "Bitiş tarihi");
    // The asking user's rights decide the customers: one report for a customer he may
    // not see is refused, the bulk report lists only his. The asker is a user who
    // authenticated from this address.
    const CustomerScope::Viewer viewer = Access::asker(ctx, idno);
    // Any named customer is checked against the asker's scope before a report is chosen. A carino
    // of 0 or less skips the check.
    if (carino > 0) CustomerScope::require(ctx.db, viewer, carino);
    QByteArray pdf;
    // Report 6 is the single customer summary when a customer is given, and otherwise the
    // receivables list. Both use the start date as their as-of date. Report 7 uses both dates. Any
    // other number is an error.
    if (raporno == 6 && carino > 0)
        pdf = customerSummary(ctx.db, carino, tarih1);
    else if (raporno == 6)
        pdf = receivables(ctx.db, viewer, saticiadi, tarih1);
    else if (raporno == 7)
        pdf = purchasesAndSales(ctx.db, carino, saticiadi, tarih1, tarih2);
    else
        throw MethodError(QStringLiteral("Rapor bulunamadı: %1").arg(raporno));
    ctx.stream(pdf);
}

void ordersReport(CallContext& ctx) {
    // The order lines are LEFT JOINed, so an order without lines still appears with zero amounts.
    // GROUP BY covers every joined key so that each order gives one row. Rows are sorted by
    // representative name (column 1) and then by date.
    Statement q = rangeQuery(ctx, R"(
SELECT COALESCE(r.adi, ''), o.tarih, CAST(o.sirano AS DOUBLE PRECISION), COALESCE(round2(SUM(l.vergi_tutari)), 0),
       COALESCE(round2(SUM(l.net_tutar)), 0), COALESCE(round2(SUM(l.tutar)), 0), o.carino, 'TL', 1.0, o.verenid,
       COALESCE(t.adi, ''), COALESCE(d.adi, ''), COALESCE(u.adi, ''), c.carikod, c.adi, COALESCE(st.adi, ''),
       COALESCE(f.adi, '')
FROM orders o JOIN customers c ON c.carino = o.carino LEFT JOIN salesreps r ON r.satici_no = c.satici_no
LEFT JOIN order_lines l ON l.siparis_sirano = o.sirano LEFT JOIN cargo_types t ON t.id = o.kargo_id
LEFT JOIN delivery_states d ON d.id = o.teslim_id LEFT JOIN users u ON u.sirano = o.verenid
LEFT JOIN order_states st ON st.id = o.durum LEFT JOIN cargo_firms f ON f.id = o.kargo_firma_id
WHERE )" + CustomerScope::condition() +
                                      " AND o.tarih >= ?4 AND o.tarih < ?5 "
                                      "GROUP BY o.sirano, c.carino, r.satici_no, t.id, d.id, u.sirano, "
                                      "st.id, f.id ORDER BY 1, o.tarih");
    static const QueryTable::Columns columns = {
        {"SATICIADI", FieldType::String}, {"TARIH", FieldType::DateTime},  {"IDNO", FieldType::Float},
        {"VERGI", FieldType::Float},      {"NETTUTAR", FieldType::Float},  {"TUTAR", FieldType::Float},
        {"CARINO", FieldType::Int32},     {"KUR", FieldType::String},      {"KURTL", FieldType::Float},
        {"VERENIDNO", FieldType::Int32},  {"KARGO", FieldType::String},    {"TESLIM", FieldType::String},
        {"VEREN", FieldType::String},     {"CARIKOD", FieldType::String},  {"CARIADI", FieldType::String},
        {"DURUM", FieldType::String},     {"KARGOADI", FieldType::String},
    };
    QueryTable::write(q, columns, ctx.result);
}

void topSellers(CallContext& ctx) {
    // Parts are ranked by quantity sold, with gross amount breaking ties. Only the first 500 parts
    // are returned.
    Statement q = rangeQuery(
        ctx, R"(
SELECT p.barkod, p.kod, p.adi, p.departman, SUM(l.miktar), SUM(l.net_tutar), SUM(l.vergi_tutari), SUM(l.tutar)
FROM order_lines l JOIN orders o ON o.sirano = l.siparis_sirano JOIN customers c ON c.carino = o.carino
JOIN parts p ON p.stokno = l.stokno
WHERE )" + CustomerScope::condition() +
                 " AND o.tarih >= ?4 AND o.tarih < ?5 GROUP BY p.stokno ORDER BY 5 DESC, 8 DESC LIMIT 500");
    static const QueryTable::Columns columns = {
        {"BARKOD", FieldType::String},    {"KOD", FieldType::String},   {"ADI", FieldType::String},
        {"DEPARTMAN", FieldType::String}, {"MIKTAR", FieldType::Float}, {"NETTUTAR", FieldType::Float},
        {"TLVERGI", FieldType::Float},    {"TUTAR", FieldType::Float},
    };
    QueryTable::write(q, columns, ctx.result);
}
} // namespace

void SalesRepMethods::registerAll(Dispatcher& methods) {
    methods.add(QStringLiteral("CariAra"), {Who::Scope, Writes::No}, search);
    methods.add(QStringLiteral("CariSepetVer"), {Who::Scope, Writes::No}, byState);
    methods.add(QStringLiteral("SepetSayisi"), {Who::Scope, Writes::No}, basketCount);
    methods.add(QStringLiteral("TusSonuclariVer"), {Who::Scope, Writes::No}, counters);
    // RaporGetir is the only method that identifies its user as an asker by id. All the others
    // take the viewer's scope from the login record.
    methods.add(QStringLiteral("RaporGetir"), {Who::Asker, Writes::No}, report);
    methods.add(QStringLiteral("RaporAlinanSiparisler"), {Who::Scope, Writes::No}, ordersReport);
    methods.add(QStringLiteral("RaporEnCokSatilanStoklar"), {Who::Scope, Writes::No}, topSellers);
}
