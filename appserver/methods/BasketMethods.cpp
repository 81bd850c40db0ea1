#include "appserver/methods/BasketMethods.h"

#include "appserver/db/Database.h"
#include "appserver/db/QueryTable.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/CallHeaders.h"
#include "appserver/http/Dispatcher.h"
#include "appserver/http/MethodError.h"
#include "appserver/http/Policy.h"
#include "appserver/methods/Access.h"
#include "appserver/methods/Bounds.h"
#include "appserver/methods/CustomerPrices.h"
#include "appserver/methods/CustomerScope.h"
#include "kit/data/DayCount.h"
#include "server/OrderSum.h"
#include "server/Pricing.h"
#include "server/TSonucBilgisi.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

using kit::FieldType;

namespace {
double now() {
    return kit::DayCount::fromDateTime(QDateTime::currentDateTime());
}

struct LineInput {
    TSonucBilgisi bilgi;
    int carino = 0;
    int stokno = 0;
    QString barkod;
    QString stokadi;
    double miktar = 0;
    double kdv = 0;
    double fiyat = 0;
    Pricing::Discounts d;
    int verenid = 0;
    int key = 0; // k for a new line, the line number for a change
    int k = 0;   // the campaign flag a new line is stored with
};

// Both basket writes take the same fourteen parameters; only the eleventh differs.
LineInput readLine(CallContext& ctx) {
    LineInput in;
    const CustomerScope::Viewer viewer = Access::caller(ctx, in.bilgi);
    in.carino = ctx.params.int32();
    in.stokno = ctx.params.int32();
    in.barkod = Bounds::text(ctx.params.text(), Bounds::kMaxText, "Barkod");
    in.stokadi = Bounds::text(ctx.params.text(), Bounds::kMaxText, "Stok adı");
    in.miktar = Bounds::quantity(ctx.params.number());
    in.kdv = Bounds::rate(ctx.params.number(), "KDV");
    in.fiyat = Bounds::price(ctx.params.number());
    in.d.ind1 = Bounds::rate(ctx.params.number());
    ctx.params.int32(); // the giver: the authenticated user, whatever the record says
    in.verenid = in.bilgi.Sirano();
    in.key = ctx.params.int32();
    in.d.ind2 = Bounds::rate(ctx.params.number());
    in.d.ind3 = Bounds::rate(ctx.params.number());
    in.d.ind4 = Bounds::rate(ctx.params.number());
    ctx.params.finish();
    Access::actFor(ctx, viewer, in.carino);
    return in;
}

// A dealer's line gets the dealer's own price, rates, campaign flag and VAT from the
// server's rules, whatever the client sent; a sales representative's keeps what was set.
void priceForDealer(Database& db, LineInput& in, int stokno) {
    if (CustomerPrices::setsOwnPrices(db, in.verenid)) return;
    const std::optional<CustomerPrices::Price> price = CustomerPrices::of(db, in.carino, stokno);
    if (!price) throw MethodError(QStringLiteral("Stok bulunamadı: %1").arg(stokno));
    in.fiyat = price->fiyat;
    in.d = price->d;
    in.kdv = price->kdv;
    in.k = price->k;
}

void repriceDealerLines(Database& db, int carino, bool forOrder);

void add(CallContext& ctx) {
    LineInput in = readLine(ctx);
    in.k = in.key;
    // The checks' statements are finished before the write: a read left open would keep an
    // old snapshot and make the write fail at once under concurrent writers.
    {
        // The line's code and name are the catalogue's, whatever the call says.
        Statement part = ctx.db.prepare("SELECT barkod, adi FROM parts WHERE stokno = ?");
        part.bind(1, in.stokno);
        if (!part.step()) throw MethodError(QStringLiteral("Stok bulunamadı: %1").arg(in.stokno));
        in.barkod = part.text(0);
        in.stokadi = part.text(1);
    }
    {
        Statement customer = ctx.db.prepare("SELECT 1 FROM customers WHERE carino = ?");
        customer.bind(1, in.carino);
        if (!customer.step()) throw MethodError(QStringLiteral("Cari bulunamadı: %1").arg(in.carino));
    }
    priceForDealer(ctx.db, in, in.stokno);
    const Pricing::Line l = Pricing::line(in.miktar, in.fiyat, in.kdv, in.d);
    ctx.db
        .prepare("INSERT INTO basket (carino, stokno, barkod, stokadi, miktar, kdv, fiyat, ind1, ind2, ind3, "
                 "ind4, "
                 "verenid, k, secim, tarih, tutar, net_birim, net_tutar, indirim_tutar, vergi_tutari) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)")
        .bind(1, in.carino)
        .bind(2, in.stokno)
        .bind(3, in.barkod)
        .bind(4, in.stokadi)
        .bind(5, in.miktar)
        .bind(6, in.kdv)
        .bind(7, in.fiyat)
        .bind(8, in.d.ind1)
        .bind(9, in.d.ind2)
        .bind(10, in.d.ind3)
        .bind(11, in.d.ind4)
        .bind(12, in.verenid)
        .bind(13, in.k)
        .bind(14, now())
        .bind(15, l.tutar)
        .bind(16, l.netBirim)
        .bind(17, l.netTutar)
        .bind(18, l.indirimTutar)
        .bind(19, l.vergiTutari)
        .run();
    ctx.result.addInt(1);
}

void update(CallContext& ctx) {
    LineInput in = readLine(ctx);
    {
        // The line's part: the client sends no stock number for a change.
        Statement line = ctx.db.prepare("SELECT stokno FROM basket WHERE sirano = ? AND carino = ?");
        line.bind(1, in.key).bind(2, in.carino);
        if (!line.step()) {
            ctx.result.addInt(0);
            return;
        }
        const int stokno = line.int32(0);
        line.reset();
        priceForDealer(ctx.db, in, stokno);
    }
    const Pricing::Line l = Pricing::line(in.miktar, in.fiyat, in.kdv, in.d);
    // The line is found by its number and its customer; the stock number is not sent.
    Statement q =
        ctx.db.prepare("UPDATE basket SET miktar = ?, fiyat = ?, kdv = ?, ind1 = ?, ind2 = ?, ind3 = ?, "
                       "ind4 = ?, verenid = ?, tutar = ?, net_birim = ?, net_tutar = ?, indirim_tutar = ?, "
                       "vergi_tutari = ? WHERE sirano = ? AND carino = ?");
    q.bind(1, in.miktar)
        .bind(2, in.fiyat)
        .bind(3, in.kdv)
        .bind(4, in.d.ind1)
        .bind(5, in.d.ind2)
        .bind(6, in.d.ind3)
        .bind(7, in.d.ind4)
        .bind(8, in.verenid)
        .bind(9, l.tutar)
        .bind(10, l.netBirim)
        .bind(11, l.netTutar)
        .bind(12, l.indirimTutar)
        .bind(13, l.vergiTutari)
        .bind(14, in.key)
        .bind(15, in.carino)
        .run();
    ctx.result.addInt(ctx.db.changes() == 1 ? 1 : 0);
}

void basket(CallContext& ctx) {
    const int carino = ctx.params.int32();
    Access::customer(ctx, carino);
    // The basket shows what its order would be saved at.
    repriceDealerLines(ctx.db, carino, /*forOrder=*/false);
    Statement q = ctx.db.prepare(R"(
SELECT b.secim, b.sirano, b.stokno, b.barkod, b.stokadi, p.marka, p.model, p.finish_kod, CAST(trunc(b.kdv) AS INTEGER),
       b.miktar, b.fiyat, b.tutar, b.ind1, b.ind2, b.ind3, b.ind4, b.indirim_tutar, b.vergi_tutari, b.net_birim,
       b.net_tutar, indirimyazi(b.ind1, b.ind2, b.ind3, b.ind4), b.tarih, 0, b.carino, b.tarih, 0, p.oem1,
       'TL', 1.0, b.verenid, saat(b.tarih),
       0, 0, '', 0, b.verenid, COALESCE(u.adi, ''), c.carikod, c.adi,
       p.oem1, p.oem2, p.oem3, p.oem4, p.stokno, p.uretici_kod, p.adi2, p.dp_kod, p.ana_grup, p.ozel_kod, p.p_kod,
       COALESCE(s.merkez, 0), COALESCE(s.eldeki, 0)
FROM basket b JOIN parts p ON p.stokno = b.stokno JOIN customers c ON c.carino = b.carino
LEFT JOIN part_stock s ON s.stokno = b.stokno LEFT JOIN users u ON u.sirano = b.verenid
WHERE b.carino = ? ORDER BY b.sirano)");
    q.bind(1, carino);
    static const QueryTable::Columns columns = {
        {"SEC", FieldType::Int32},           {"SIRANO", FieldType::Int32},
        {"STOKNO", FieldType::Int32},        {"BARKOD", FieldType::String},
        {"STOKADI", FieldType::String},      {"MARKA", FieldType::String},
        {"MODEL", FieldType::String},        {"FINISHKOD", FieldType::String},
        {"KDV", FieldType::Int32},           {"MIKTAR", FieldType::Float},
        {"BIRIMFIYAT", FieldType::Float},    {"TUTAR", FieldType::Float},
        {"INDIRIMORANI1", FieldType::Float}, {"INDIRIMORANI2", FieldType::Float},
        {"INDIRIMORANI3", FieldType::Float}, {"INDIRIMORANI4", FieldType::Float},
        {"INDIRIMTUTAR", FieldType::Float},  {"VERGITUTARI", FieldType::Float},
        {"NETBIRIMFIYAT", FieldType::Float}, {"NETTUTAR", FieldType::Float},
        {"INDIRIMYAZI", FieldType::String},  {"VERILISTARIHI", FieldType::DateTime},
        {"SIPARISNO", FieldType::Int32},     {"CARINO", FieldType::Int32},
        {"TARIH", FieldType::DateTime},      {"AKTAR", FieldType::Int32},
        {"OEMNO", FieldType::String},        {"KUR", FieldType::String},
        {"KURTL", FieldType::Float},         {"VERENIDNO", FieldType::Int32},
        {"SAAT", FieldType::String},         {"TESLIMID", FieldType::Int32},
        {"KARGOID", FieldType::Int32},       {"ACIKLAMA", FieldType::String},
        {"IDNO", FieldType::Int32},          {"VERENSIRANO", FieldType::Int32},
        {"VEREN", FieldType::String},        {"CARIKOD", FieldType::String},
        {"CARIADI", FieldType::String},      {"OEM1", FieldType::String},
        {"OEM2", FieldType::String},         {"OEM3", FieldType::String},
        {"OEM4", FieldType::String},         {"STOK_STOKNO", FieldType::Int32},
        {"URETICIKODU", FieldType::String},  {"DIGERADI", FieldType::String},
        {"DPKOD", FieldType::String},        {"ANAGRUP", FieldType::String},
        {"OZELKOD", FieldType::String},      {"PKOD", FieldType::String},
        {"DURUM", FieldType::Int32},         {"KALAN", FieldType::Float},
    };
    QueryTable::write(q, columns, ctx.result);
}

void deleteLine(CallContext& ctx) {
    TSonucBilgisi bilgi;
    const CustomerScope::Viewer viewer = Access::caller(ctx, bilgi);
    const int satirno = ctx.params.int32();
    ctx.params.text(); // the line's description, for the log
    ctx.params.finish();
    Access::actFor(ctx, viewer, bilgi.CARINO());
    ctx.db.prepare("DELETE FROM basket WHERE sirano = ? AND carino = ?")
        .bind(1, satirno)
        .bind(2, bilgi.CARINO())
        .run();
    ctx.result.addInt(ctx.db.changes());
}

void deleteAll(CallContext& ctx) {
    TSonucBilgisi bilgi;
    const CustomerScope::Viewer viewer = Access::caller(ctx, bilgi);
    ctx.params.finish();
    Access::actFor(ctx, viewer, bilgi.CARINO());
    ctx.db.prepare("DELETE FROM basket WHERE carino = ?").bind(1, bilgi.CARINO()).run();
    ctx.result.addInt(ctx.db.changes());
}

void selectLine(CallContext& ctx) {
    const int sirano = ctx.params.int32();
    const int secim = ctx.params.int32();
    Access::document(ctx, "SELECT carino FROM basket WHERE sirano = ?", sirano);
    ctx.db.prepare("UPDATE basket SET secim = ? WHERE sirano = ?")
        .bind(1, secim == 1 ? 1 : 0)
        .bind(2, sirano)
        .run();
}

void idAndName(CallContext& ctx, const char* sql) {
    ctx.params.finish();
    Statement q = ctx.db.prepare(sql);
    static const QueryTable::Columns columns = {{"ID", FieldType::Int32}, {"ADI", FieldType::String}};
    QueryTable::write(q, columns, ctx.result);
}

void cargoFirms(CallContext& ctx) {
    const int gn = ctx.params.int32();
    ctx.params.finish();
    Statement q =
        ctx.db.prepare("SELECT id, adi, uyari FROM cargo_firms WHERE tur_id = ? ORDER BY sira, adi");
    q.bind(1, gn);
    static const QueryTable::Columns columns = {
        {"SIRANO", FieldType::Int32}, {"ADI", FieldType::String}, {"UYARI", FieldType::String}};
    QueryTable::write(q, columns, ctx.result);
}

// A dealer's lines at the dealer's prices as the server's rules give them now, whatever
// the basket holds (the rules or the prices may have changed since a line was stored); a
// representative's lines keep what he set. Only the lines whose figures differ are written,
// so reading an unchanged basket writes nothing. For an order, the selected lines, and a
// part that is gone refuses it; for reading, every line, and a line whose part is gone is
// left as it is (the basket's read does not show it).
void repriceDealerLines(Database& db, int carino, bool forOrder) {
    struct Line {
        std::int64_t sirano;
        CustomerPrices::Price price;
        Pricing::Line amounts;
    };
    std::vector<Line> changed;
    {
        Statement q = db.prepare(
            std::string(
                "SELECT sirano, stokno, miktar, verenid, fiyat, kdv, ind1, ind2, ind3, ind4, k, tutar, "
                "net_birim, net_tutar, indirim_tutar, vergi_tutari FROM basket WHERE carino = ?") +
            (forOrder ? " AND secim = 1" : ""));
        q.bind(1, carino);
        std::vector<std::array<double, 16>> rows;
        while (q.step()) {
            std::array<double, 16> row{};
            for (int c = 0; c < 16; ++c)
                row[std::size_t(c)] = q.real(c);
            rows.push_back(row);
        }
        q.reset();
        for (const auto& row : rows) {
            if (CustomerPrices::setsOwnPrices(db, int(row[3]))) continue;
            const int stokno = int(row[1]);
            const std::optional<CustomerPrices::Price> price = CustomerPrices::of(db, carino, stokno);
            if (!price) {
                if (forOrder) throw MethodError(QStringLiteral("Stok bulunamadı: %1").arg(stokno));
                continue;
            }
            const Pricing::Line l = Pricing::line(row[2], price->fiyat, price->kdv, price->d);
            const std::array<double, 12> now = {
                price->fiyat,     price->kdv, price->d.ind1, price->d.ind2, price->d.ind3,  price->d.ind4,
                double(price->k), l.tutar,    l.netBirim,    l.netTutar,    l.indirimTutar, l.vergiTutari};
            if (!std::equal(now.begin(), now.end(), row.begin() + 4))
                changed.push_back({std::int64_t(row[0]), *price, l});
        }
    }
    if (changed.empty()) return;
    db.transaction([&] {
        for (const Line& line : changed)
            db.prepare("UPDATE basket SET fiyat = ?, kdv = ?, ind1 = ?, ind2 = ?, ind3 = ?, ind4 = ?, k = ?, "
                       "tutar = ?, net_birim = ?, net_tutar = ?, indirim_tutar = ?, vergi_tutari = ? "
                       "WHERE sirano = ?")
                .bind(1, line.price.fiyat)
                .bind(2, line.price.kdv)
                .bind(3, line.price.d.ind1)
                .bind(4, line.price.d.ind2)
                .bind(5, line.price.d.ind3)
                .bind(6, line.price.d.ind4)
                .bind(7, line.price.k)
                .bind(8, line.amounts.tutar)
                .bind(9, line.amounts.netBirim)
                .bind(10, line.amounts.netTutar)
                .bind(11, line.amounts.indirimTutar)
                .bind(12, line.amounts.vergiTutari)
                .bind(13, line.sirano)
                .run();
    });
}

// The order the selected lines would make, by the order's rule.
OrderSum selectedSum(Database& db, int carino) {
    Statement q = db.prepare("SELECT tutar, indirim_tutar, vergi_tutari FROM basket WHERE carino = ? AND "
                             "secim = 1 ORDER BY sirano");
    q.bind(1, carino);
    OrderSum sum;
    while (q.step())
        sum.add({q.real(0), q.real(1), q.real(2)});
    return sum;
}

// What the client confirmed, from the request's headers (protocol.md): the order's key and
// the grand total the dealer saw. Both optional; a malformed one is refused.
struct Confirmation {
    QString key;
    std::optional<double> total;
};

Confirmation confirmation(const CallContext& ctx) {
    Confirmation c;
    const std::string key = ctx.headers.value("Kelvar-Order-Key");
    const bool keyOk = key.size() <= 64 && std::ranges::all_of(key, [](unsigned char ch) {
                           return std::isalnum(ch) || ch == '-';
                       });
    if (!keyOk) throw MethodError(QStringLiteral("Geçersiz sipariş anahtarı."), 400);
    c.key = QString::fromStdString(key);
    const std::string total = ctx.headers.value("Kelvar-Order-Total");
    if (!total.empty()) {
        double value = 0;
        const auto [end, error] = std::from_chars(total.data(), total.data() + total.size(), value);
        if (error != std::errc() || end != total.data() + total.size() || !std::isfinite(value) ||
            std::abs(value) >= 1e13)
            throw MethodError(QStringLiteral("Geçersiz onay tutarı."), 400);
        c.total = value;
    }
    return c;
}

// The selected basket lines become one order, all in one transaction: an order is all or
// nothing, and the lines leave the basket in the same step. An order sent again with its
// key (after a lost answer) is found by the key: stored once, and answered as stored. With
// the confirmed total, the order is stored only when its lines, priced now, make exactly
// that total; otherwise nothing is stored and the dealer is told the new figure.
void placeOrder(CallContext& ctx) {
    TSonucBilgisi bb;
    const CustomerScope::Viewer viewer = Access::caller(ctx, bb);
    const int carino = ctx.params.int32();
    const int teslim = ctx.params.int32();
    const int kargo = ctx.params.int32();
    const QString aciklama = Bounds::text(ctx.params.text(), 2000, "Açıklama");
    ctx.params.int32(); // the giver: the authenticated user
    const int verenid = bb.Sirano();
    const int kargoyeni = ctx.params.int32();
    ctx.params.finish();
    const Confirmation confirmed = confirmation(ctx);
    Access::actFor(ctx, viewer, carino);
    // The delivery, the cargo kind and the cargo firm are ones the lists offered.
    const auto offered = [&](const char* sql, int id, const char* what) {
        Statement q = ctx.db.prepare(sql);
        q.bind(1, id);
        if (!q.step())
            throw MethodError(QStringLiteral("Geçersiz değer: %1").arg(QString::fromUtf8(what)), 400);
    };
    offered("SELECT 1 FROM delivery_states WHERE id = ?", teslim, "Teslim şekli");
    offered("SELECT 1 FROM cargo_types WHERE id = ?", kargo, "Kargo türü");
    offered("SELECT 1 FROM cargo_firms WHERE id = ?", kargoyeni, "Kargo firması");
    bool placed = false;
    ctx.db.transaction([&] {
        if (!confirmed.key.isEmpty()) {
            Statement known = ctx.db.prepare("SELECT 1 FROM orders WHERE carino = ? AND istek_anahtari = ?");
            known.bind(1, carino).bind(2, confirmed.key);
            if (known.step()) {
                placed = true;
                return;
            }
        }
        {
            Statement count = ctx.db.prepare("SELECT COUNT(*) FROM basket WHERE carino = ? AND secim = 1");
            count.bind(1, carino);
            if (!count.step() || count.int64(0) == 0) return;
        }
        repriceDealerLines(ctx.db, carino, /*forOrder=*/true);
        if (confirmed.total) {
            const OrderSum sum = selectedSum(ctx.db, carino);
            if (!sum.confirms(*confirmed.total))
                throw MethodError(
                    QStringLiteral(
                        "Fiyatlar değişti: onayladığınız tutar %1 TL, siparişin güncel tutarı %2 TL. "
                        "Sipariş kaydedilmedi; sepetinizi güncel fiyatlarla kontrol edip yeniden "
                        "gönderiniz.")
                        .arg(Pricing::amountText(*confirmed.total), Pricing::amountText(sum.genel)),
                    409);
        }
        Statement order =
            ctx.db.prepare("INSERT INTO orders (carino, tarih, teslim_id, kargo_id, kargo_firma_id, "
                           "aciklama, verenid, durum, istek_anahtari) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?)");
        order.bind(1, carino)
            .bind(2, now())
            .bind(3, teslim)
            .bind(4, kargo)
            .bind(5, kargoyeni)
            .bind(6, aciklama)
            .bind(7, verenid);
        if (confirmed.key.isEmpty())
            order.bindNull(8);
        else
            order.bind(8, confirmed.key);
        order.run();
        const std::int64_t orderNo = ctx.db.lastInsertId();
        ctx.db
            .prepare(
                "INSERT INTO order_lines (siparis_sirano, sepet_sirano, stokno, barkod, stokadi, miktar, "
                "teslim_miktar, bakiye, kdv, fiyat, ind1, ind2, ind3, ind4, ilk_fiyat, verenid, tutar, "
                "net_birim, "
                "net_tutar, indirim_tutar, vergi_tutari) "
                "SELECT ?, sirano, stokno, barkod, stokadi, miktar, 0, miktar, kdv, fiyat, ind1, ind2, ind3, "
                "ind4, "
                "fiyat, verenid, tutar, net_birim, net_tutar, indirim_tutar, vergi_tutari "
                "FROM basket WHERE carino = ? AND secim = 1 ORDER BY sirano")
            .bind(1, orderNo)
            .bind(2, carino)
            .run();
        ctx.db
            .prepare("UPDATE part_stock SET alinan = alinan + (SELECT COALESCE(SUM(miktar), 0) FROM basket b "
                     "WHERE b.carino = ?1 AND b.secim = 1 AND b.stokno = part_stock.stokno) "
                     "WHERE stokno IN (SELECT stokno FROM basket WHERE carino = ?1 AND secim = 1)")
            .bind(1, carino)
            .run();
        ctx.db.prepare("DELETE FROM basket WHERE carino = ? AND secim = 1").bind(1, carino).run();
        placed = true;
    });
    ctx.result.addBool(placed);
}
} // namespace

void BasketMethods::registerAll(Dispatcher& methods) {
    // Reading a basket reprices a dealer's lines in a transaction of its own, outside the
    // writers' turn: most reads change nothing.
    methods.add(QStringLiteral("SepetVer2"), {Who::Customer, Writes::No}, basket);
    methods.add(QStringLiteral("SepetEkle2"), {Who::Record, Writes::Yes}, add);
    methods.add(QStringLiteral("SepetGuncelle2"), {Who::Record, Writes::Yes}, update);
    methods.add(QStringLiteral("SepetSatirSil"), {Who::Record, Writes::Yes}, deleteLine);
    methods.add(QStringLiteral("SepetHepsiniSil"), {Who::Record, Writes::Yes}, deleteAll);
    methods.add(QStringLiteral("SepetSecimGuncelle"), {Who::Customer, Writes::Yes}, selectLine);
    methods.add(QStringLiteral("KargolarVer"), {Who::Anyone, Writes::No}, cargoFirms);
    methods.add(QStringLiteral("KargoVer"), {Who::Anyone, Writes::No},
                [](CallContext& ctx) { idAndName(ctx, "SELECT id, adi FROM cargo_types ORDER BY id"); });
    methods.add(QStringLiteral("TeslimVer"), {Who::Anyone, Writes::No},
                [](CallContext& ctx) { idAndName(ctx, "SELECT id, adi FROM delivery_states ORDER BY id"); });
    methods.add(QStringLiteral("SiparisKaydet"), {Who::Record, Writes::Yes}, placeOrder);
}
