/*
 * Registers the read-only history methods for orders, order lines and footers, the statement,
 * invoices, collections, card receipts, the balance and the overdue warning. Each handler reads
 * its parameters and then checks access. Access::customer checks a customer number that was sent.
 * Access::document checks a query that returns the carino owning a document. The handler then
 * writes a QueryTable, a record, a single value or a PDF stream. Dates are kit::DayCount numbers.
 */
#include "appserver/methods/HistoryMethods.h"

#include "appserver/db/Database.h"
#include "appserver/db/QueryTable.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/Dispatcher.h"
#include "appserver/http/Policy.h"
#include "appserver/methods/Access.h"
#include "appserver/methods/AccountBalance.h"
#include "appserver/methods/OrderLineRows.h"
#include "appserver/methods/PdfDocument.h"
#include "kit/data/DayCount.h"
#include "kit/data/NumberFormat.h"
#include "server/Pricing.h"
#include "server/TSiparisDipAyrinti.h"

#include <QDate>

using kit::FieldType;

namespace {
// Today as a DayCount number, the form the overdue query compares vade against.
double today() {
    return kit::DayCount::fromDate(QDate::currentDate());
}

// Order totals are summed from the order lines. The lines are LEFT JOINed, so an order with no
// lines still appears, with totals of 0 through COALESCE. Grouping by the order and every joined
// key keeps one row per order. Currency is always 'TL' at rate 1.0, newest first.
void orders(CallContext& ctx) {
    const int carino = ctx.params.int32();
    Access::customer(ctx, carino);
    Statement q = ctx.db.prepare(R"(
SELECT o.carino, o.sirano, o.tarih, 'TL', 1.0, o.verenid, COALESCE(t.adi, ''), COALESCE(d.adi, ''),
       COALESCE(u.adi, ''), c.carikod, c.adi,
       COALESCE(round2(SUM(l.vergi_tutari)), 0), COALESCE(round2(SUM(l.net_tutar)), 0), COALESCE(round2(SUM(l.tutar)), 0),
       COALESCE(st.adi, ''), COALESCE(f.adi, ''), o.aciklama, o.bizim_mesaj
FROM orders o JOIN customers c ON c.carino = o.carino LEFT JOIN order_lines l ON l.siparis_sirano = o.sirano
LEFT JOIN cargo_types t ON t.id = o.kargo_id LEFT JOIN delivery_states d ON d.id = o.teslim_id
LEFT JOIN users u ON u.sirano = o.verenid LEFT JOIN order_states st ON st.id = o.durum
LEFT JOIN cargo_firms f ON f.id = o.kargo_firma_id
WHERE o.carino = ? GROUP BY o.sirano, c.carino, t.id, d.id, u.sirano, st.id, f.id
ORDER BY o.tarih DESC, o.sirano DESC)");
    q.bind(1, carino);
    static const QueryTable::Columns columns = {
        {"CARINO", FieldType::Int32},    {"IDNO", FieldType::Int32},         {"TARIH", FieldType::DateTime},
        {"KUR", FieldType::String},      {"KURTL", FieldType::Float},        {"VERENIDNO", FieldType::Int32},
        {"KARGO", FieldType::String},    {"TESLIM", FieldType::String},      {"VEREN", FieldType::String},
        {"CARIKOD", FieldType::String},  {"CARIADI", FieldType::String},     {"VERGI", FieldType::Float},
        {"NETTUTAR", FieldType::Float},  {"TUTAR", FieldType::Float},        {"DURUM", FieldType::String},
        {"KARGOADI", FieldType::String}, {"VERENINNOTU", FieldType::String}, {"ALANNOTU", FieldType::String},
    };
    QueryTable::write(q, columns, ctx.result);
}

// The footer texts of an order, found by its number alone (the customer number is not sent).
void orderFooter(CallContext& ctx) {
    // The first parameter is read and discarded; access is decided by the order's own carino.
    ctx.params.int32();
    const int sirano = ctx.params.int32();
    Access::document(ctx, "SELECT carino FROM orders WHERE sirano = ?", sirano);
    TSiparisDipAyrinti dip;
    Statement q = ctx.db.prepare(R"(
SELECT o.aciklama, COALESCE(st.adi, ''), COALESCE(u.adi, ''), COALESCE(f.adi, ''), o.bizim_mesaj,
       COALESCE(d.adi, ''), COALESCE(t.adi, ''), o.satici_notu
FROM orders o LEFT JOIN order_states st ON st.id = o.durum LEFT JOIN users u ON u.sirano = o.verenid
LEFT JOIN cargo_firms f ON f.id = o.kargo_firma_id LEFT JOIN delivery_states d ON d.id = o.teslim_id
LEFT JOIN cargo_types t ON t.id = o.kargo_id WHERE o.sirano = ?)");
    q.bind(1, sirano);
    // An unknown order number still sends a record, carrying whatever the TSiparisDipAyrinti
    // defaults are.
    if (q.step()) {
        dip.setSizinMesaj(q.text(0));
        dip.setDurumu(q.text(1));
        dip.setVeren(q.text(2));
        dip.setKargo(q.text(3));
        dip.setBizimMesaj(q.text(4));
        dip.setTeslimCinsi(q.text(5));
        dip.setKargoCinsi(q.text(6));
        dip.setSaticiNotu(q.text(7));
    }
    ctx.result.addRecord(&dip);
}

// Chronological, because the client computes the running balance in row order.
void statement(CallContext& ctx) {
    // BAKIYE goes out as 0.0 for the client to fill in. The id orders entries that share a date.
    const int carino = ctx.params.int32();
    Access::customer(ctx, carino);
    Statement q =
        ctx.db.prepare("SELECT carino, tarih, tip, belge_no, borc, alacak, 'TL', 0.0, ' ', idno, aciklama "
                       "FROM statement_entries WHERE carino = ? ORDER BY tarih, id");
    q.bind(1, carino);
    static const QueryTable::Columns columns = {
        {"CARINO", FieldType::Int32}, {"TARIH", FieldType::Date},      {"TURADI", FieldType::String},
        {"EVRAK", FieldType::String}, {"BORC", FieldType::Float},      {"ALACAK", FieldType::Float},
        {"KUR", FieldType::String},   {"BAKIYE", FieldType::Float},    {"D", FieldType::String},
        {"IDNO", FieldType::Int32},   {"ACIKLAMA", FieldType::String},
    };
    QueryTable::write(q, columns, ctx.result);
}

// Invoice lines; the header fields are repeated on every line.
void invoice(CallContext& ctx) {
    // The WHERE requires both numbers, so an idno belonging to another customer returns no rows.
    // kdv is truncated, so 18.0 goes out as 18. The invoice date fills the waybill and order date
    // columns too. The SELECT and the list below both have 35 columns.
    const int carino = ctx.params.int32();
    const int idno = ctx.params.int32();
    Access::customer(ctx, carino);
    Statement q = ctx.db.prepare(R"(
SELECT p.oem1, p.adi, p.finish_kod, p.marka, p.model, p.ana_grup, p.birim, l.miktar, l.fiyat, l.tutar, l.ind1, l.ind2,
       CAST(trunc(l.kdv) AS INTEGER), l.indirim, 0.0, COALESCE(round2(l.net_tutar / NULLIF(l.miktar, 0)), 0), l.net_tutar, p.ozel_kod, p.barkod,
       i.tarih, i.tip, i.belge_no, l.vergi, i.irsaliye_no, i.tarih, i.aciklama,
       saat(i.tarih),
       i.vade_gun, i.siparis_no, i.tarih, 'Satış İrsaliyesi', i.satici_adi, i.idno, p.uretici_kod, c.carikod
FROM invoice_lines l JOIN invoices i ON i.idno = l.idno JOIN parts p ON p.stokno = l.stokno
JOIN customers c ON c.carino = i.carino WHERE i.carino = ? AND i.idno = ? ORDER BY l.id)");
    q.bind(1, carino).bind(2, idno);
    static const QueryTable::Columns columns = {
        {"OEMNO", FieldType::String},
        {"STOKADI", FieldType::String},
        {"FINISHKOD", FieldType::String},
        {"MARKA", FieldType::String},
        {"MODEL", FieldType::String},
        {"ANAGRUP", FieldType::String},
        {"BIRIM", FieldType::String},
        {"STOKHAR_MIKTAR", FieldType::Float},
        {"STOKHAR_TLBIRIMFIYATI", FieldType::Float},
        {"STOKHAR_TLTUTAR", FieldType::Float},
        {"STOKHAR_INDIRIM1", FieldType::Float},
        {"STOKHAR_INDIRIM2", FieldType::Float},
        {"KDV", FieldType::Int32},
        {"STOKHAR_TOPLAMINDIRIM", FieldType::Float},
        {"STOKHAR_TOPLAMMASRAF", FieldType::Float},
        {"STOKHAR_NETTLBIRIMFIYATI", FieldType::Float},
        {"STOKHAR_NETTLTUTAR", FieldType::Float},
        {"OZELKOD", FieldType::String},
        {"BARKOD", FieldType::String},
        {"STOKHAR_HAREKETTARIHI", FieldType::Date},
        {"STOKHAR_HAREKETTIPI2", FieldType::String},
        {"EVRAKNO", FieldType::String},
        {"STOKHAR_TLVERGI", FieldType::Float},
        {"IRSALIYEEVRAKNO", FieldType::String},
        {"STOKHAR_IRSTARIHI", FieldType::Date},
        {"SATIRACIKLMASI", FieldType::String},
        {"STOKHAR_SAAT", FieldType::String},
        {"STOKHAR_VADE", FieldType::Int32},
        {"SIPARISEVRAKNO", FieldType::String},
        {"SIPARISTARIHI", FieldType::Date},
        {"IRSALIYETIP2", FieldType::String},
        {"SATICIADI", FieldType::String},
        {"IDNO", FieldType::Int32},
        {"URETICIKODU", FieldType::String},
        {"STOKCARIKOD", FieldType::String},
    };
    QueryTable::write(q, columns, ctx.result);
}

// MATRAH is the subtotal less the discount, e.g. 1000.00 - 150.00 = 850.00. An unknown idno gives
// an empty table.
void invoiceTotals(CallContext& ctx) {
    const int idno = ctx.params.int32();
    Access::document(ctx, "SELECT carino FROM invoices WHERE idno = ?", idno);
    Statement q = ctx.db.prepare("SELECT ara_toplam, iskonto, round2(ara_toplam - iskonto), kdv_tutar, "
                                 "genel_toplam FROM invoices WHERE idno = ?");
    q.bind(1, idno);
    static const QueryTable::Columns columns = {
        {"TOPLAM", FieldType::Float},   {"TOPLAMINDIRIM", FieldType::Float}, {"MATRAH", FieldType::Float},
        {"KDVTUTAR", FieldType::Float}, {"KDVDAHIL", FieldType::Float},
    };
    QueryTable::write(q, columns, ctx.result);
}

// The column names are the captions the client shows.
void collection(CallContext& ctx) {
    // One row per collection; the rate is always 1.0 next to the stored currency and amount.
    const int idno = ctx.params.int32();
    Access::document(ctx, "SELECT carino FROM collections WHERE idno = ?", idno);
    Statement q = ctx.db.prepare(R"(
SELECT tarih, tip, cins, vade, tutar, aciklama, belge_no, ref,
       saat(tarih),
       doviz, 1.0, doviz_tutar
FROM collections WHERE idno = ?)");
    q.bind(1, idno);
    static const QueryTable::Columns columns = {
        {QStringLiteral("Tarih"), FieldType::Date},     {QStringLiteral("Türü"), FieldType::String},
        {QStringLiteral("Cins"), FieldType::String},    {QStringLiteral("Vade"), FieldType::Date},
        {QStringLiteral("Tutar"), FieldType::Float},    {QStringLiteral("Açıklama"), FieldType::String},
        {QStringLiteral("EvrakNo"), FieldType::String}, {QStringLiteral("Ref"), FieldType::String},
        {QStringLiteral("Saat"), FieldType::String},    {QStringLiteral("Kur"), FieldType::String},
        {QStringLiteral("KurTL"), FieldType::Float},    {QStringLiteral("Döviz Tutar"), FieldType::Float},
    };
    QueryTable::write(q, columns, ctx.result);
}

// Sends 0 both when the collection has no card receipt (NULL pos_sirano) and when no row is found.
void receiptNumber(CallContext& ctx) {
    const int idno = ctx.params.int32();
    Access::document(ctx, "SELECT carino FROM collections WHERE idno = ?", idno);
    Statement q = ctx.db.prepare("SELECT COALESCE(pos_sirano, 0) FROM collections WHERE idno = ?");
    q.bind(1, idno);
    ctx.result.addInt(q.step() ? q.int32(0) : 0);
}

// Pricing::amountText with " TL" appended.
QString money(double value) {
    return Pricing::amountText(value) + QStringLiteral(" TL");
}

// Access is checked through the collection the receipt belongs to. A receipt number with no row
// streams an empty body instead of a PDF. Column 6 is the collection's tarih as a DayCount number.
void receiptPdf(CallContext& ctx) {
    const int sirano = ctx.params.int32();
    Access::document(
        ctx, "SELECT k.carino FROM card_receipts r JOIN collections k ON k.idno = r.idno WHERE r.sirano = ?",
        sirano);
    Statement q = ctx.db.prepare(R"(
SELECT r.sirano, r.kart_no, r.banka, r.taksit, r.onay_kodu, r.tutar, k.tarih, k.belge_no, c.carikod, c.adi
FROM card_receipts r JOIN collections k ON k.idno = r.idno JOIN customers c ON c.carino = k.carino
WHERE r.sirano = ?)");
    q.bind(1, sirano);
    if (!q.step()) {
        ctx.stream({});
        return;
    }
    PdfDocument doc(QStringLiteral("Sanal POS Ödeme Dekontu"));
    doc.line(QStringLiteral("Dekont No:"), q.text(0));
    doc.line(QStringLiteral("Tarih:"), kit::DayCount::dateTimeText(q.real(6)));
    doc.line(QStringLiteral("Cari:"), q.text(8) + QStringLiteral(" ") + q.text(9));
    doc.line(QStringLiteral("Evrak No:"), q.text(7));
    doc.line(QStringLiteral("Kart No:"), q.text(1));
    doc.line(QStringLiteral("Banka:"), q.text(2));
    doc.line(QStringLiteral("Taksit:"), q.text(3));
    doc.line(QStringLiteral("Onay Kodu:"), q.text(4));
    doc.line(QStringLiteral("Tutar:"), money(q.real(5)));
    ctx.stream(doc.render());
}

// Today's balance as plain text for the payment page's address: no blanks, no separators.
void balance(CallContext& ctx) {
    // The value is AccountBalance::today for the customer, formatted with the pattern "0.00".
    const int carino = ctx.params.int32();
    Access::customer(ctx, carino);
    ctx.result.addString(
        kit::NumberFormat::format(AccountBalance::today(ctx.db, carino), QStringLiteral("0.00")));
}

// Debt past its due date: debits due before today not covered by the credits so far.
void overdueWarning(CallContext& ctx) {
    // Only debits already due count, but every credit counts whatever its date. Debits of 500 past
    // due and 300 not yet due, with 200 of credits, give 500 - 200 = 300, which yields the warning
    // with 300 formatted as money. The 0.005 threshold keeps remainders under half a kuruş from
    // raising it. Without a warning an empty string is sent.
    const int carino = ctx.params.int32();
    Access::customer(ctx, carino);
    Statement q = ctx.db.prepare(
        "SELECT COALESCE(SUM(CASE WHEN vade < ?2 THEN borc ELSE 0 END), 0) - COALESCE(SUM(alacak), 0), "
        "COALESCE(MIN(CASE WHEN vade < ?2 AND borc > 0 THEN vade END), 0) FROM statement_entries WHERE "
        "carino = ?1");
    q.bind(1, carino).bind(2, today());
    QString text;
    if (q.step() && q.real(0) > 0.005) {
        text = QStringLiteral("Dikkat: Vadesi geçmiş %1 borcunuz bulunmaktadır. Lütfen ödemenizi yapınız.")
                   .arg(money(Pricing::round2(q.real(0))));
    }
    ctx.result.addString(text);
}
} // namespace

// Every history method is registered with Writes::No.
void HistoryMethods::registerAll(Dispatcher& methods) {
    methods.add(QStringLiteral("OncekiSiparisler"), {Who::Customer, Writes::No}, orders);
    // Lines of one order, matched on both the customer and the order number.
    methods.add(QStringLiteral("SiparisAyrintisi2"), {Who::Customer, Writes::No}, [](CallContext& ctx) {
        const int carino = ctx.params.int32();
        const int idno = ctx.params.int32();
        Access::customer(ctx, carino);
        OrderLineRows::write(ctx, "o.carino = ?1 AND o.sirano = ?2", carino, idno);
    });
    methods.add(QStringLiteral("SiparisAytintisiDip"), {Who::Customer, Writes::No}, orderFooter);
    methods.add(QStringLiteral("CariEkstreVer"), {Who::Customer, Writes::No}, statement);
    methods.add(QStringLiteral("FaturaGetir"), {Who::Customer, Writes::No}, invoice);
    methods.add(QStringLiteral("FaturaAltGetir"), {Who::Customer, Writes::No}, invoiceTotals);
    methods.add(QStringLiteral("Tahsilat"), {Who::Customer, Writes::No}, collection);
    methods.add(QStringLiteral("SanalposSiranoVer"), {Who::Customer, Writes::No}, receiptNumber);
    methods.add(QStringLiteral("SAnalPosPdfVer"), {Who::Customer, Writes::No}, receiptPdf);
    methods.add(QStringLiteral("CariDurumVer"), {Who::Customer, Writes::No}, balance);
    methods.add(QStringLiteral("CariVadeGunGecmismiBul"), {Who::Customer, Writes::No}, overdueWarning);
    // A stokno of 0 means all parts, through "?2 = 0 OR l.stokno = ?2"; any other value narrows
    // the lines to that part.
    methods.add(QStringLiteral("TumSiparislerVer"), {Who::Customer, Writes::No}, [](CallContext& ctx) {
        const int carino = ctx.params.int32();
        const int stokno = ctx.params.int32();
        Access::customer(ctx, carino);
        OrderLineRows::write(ctx, "o.carino = ?1 AND (?2 = 0 OR l.stokno = ?2)", carino, stokno);
    });
}
