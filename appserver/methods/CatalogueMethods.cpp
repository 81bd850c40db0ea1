#include "appserver/methods/CatalogueMethods.h"

#include "appserver/db/Database.h"
#include "appserver/db/QueryTable.h"
#include "appserver/db/SearchText.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/Dispatcher.h"
#include "appserver/http/MethodError.h"
#include "server/TSonucBilgisi.h"

using kit::FieldType;

namespace {
constexpr int kMaxSearchRows = 20000; // a search for one letter must not ship the whole catalogue

// A part with this customer's prices: the campaign price stands in for the list price of a
// campaign part; the customer's discounts (per brand, else general) apply to either.
const std::string kStockSelect = R"(
SELECT stokno, barkod, adi, marka, model, finish_kod, kdv, fiyat,
       net4(fiyat, i1, i2, i3, i4), round2(net4(fiyat, i1, i2, i3, i4) * (1 + kdv / 100.0)),
       liste_fiyat, CASE WHEN k > 0 THEN kampanya_fiyat ELSE 0 END, liste_fiyat,
       i1, i2, i3, i4, indirimyazi(i1, i2, i3, i4), i1, k,
       merkez, depo1, depo2, depo3, depo4,
       oem1, oem2, oem3, oem4, uretici_kod, resim, barkod_no, adi2, dp_kod, oem1, birim, ana_grup, ozel_kod,
       eldeki, p_kod, alinan, verilen, yeni
FROM (SELECT p.stokno, p.barkod, p.adi, p.marka, p.model, p.finish_kod, CAST(p.kdv AS INTEGER) AS kdv,
             CASE WHEN p.kampanyali THEN p.kampanya_fiyat ELSE p.liste_fiyat END AS fiyat,
             p.liste_fiyat, p.kampanya_fiyat, p.kampanyali AS k, p.yeni, p.resim,
             p.oem1, p.oem2, p.oem3, p.oem4, p.uretici_kod, p.barkod_no, p.adi2, p.dp_kod, p.birim, p.ana_grup,
             p.ozel_kod, p.p_kod,
             COALESCE(s.merkez, 0) AS merkez, COALESCE(s.depo1, 'YOK') AS depo1, COALESCE(s.depo2, 'YOK') AS depo2,
             COALESCE(s.depo3, 'YOK') AS depo3, COALESCE(s.depo4, 'YOK') AS depo4,
             COALESCE(s.eldeki, 0) AS eldeki, COALESCE(s.alinan, 0) AS alinan, COALESCE(s.verilen, 0) AS verilen,
             COALESCE(b.ind1, g.ind1, 0) AS i1, COALESCE(b.ind2, g.ind2, 0) AS i2,
             COALESCE(b.ind3, g.ind3, 0) AS i3, COALESCE(b.ind4, g.ind4, 0) AS i4
      FROM parts p
      LEFT JOIN part_stock s ON s.stokno = p.stokno
      LEFT JOIN customer_discounts b ON b.carino = ?1 AND b.marka = p.marka
      LEFT JOIN customer_discounts g ON g.carino = ?1 AND g.marka = ''
      WHERE %WHERE%)
)";

const QueryTable::Columns& stockColumns() {
    static const QueryTable::Columns columns = {
        {"STOK_STOKNO", FieldType::Int32}, {"BARKOD", FieldType::String},     {"ADI", FieldType::String},
        {"MARKA", FieldType::String},      {"MODEL", FieldType::String},      {"FINISHKOD", FieldType::String},
        {"KDV", FieldType::Int32},         {"FIYAT", FieldType::Float},       {"NETFIYAT", FieldType::Float},
        {"KDVDAHIL", FieldType::Float},    {"LISTEFIYAT1", FieldType::Float}, {"KAMPFIYAT", FieldType::Float},
        {"ESKIFIYAT", FieldType::Float},   {"IND1", FieldType::Float},        {"IND2", FieldType::Float},
        {"IND3", FieldType::Float},        {"IND4", FieldType::Float},        {"INDIRIMYAZI", FieldType::String},
        {"INDIRIM", FieldType::Float},     {"K", FieldType::Int32},           {"DURUM", FieldType::Int32},
        {"TOLVARDURUM", FieldType::String}, {"KESMIRDURUM", FieldType::String}, {"ZEMTARSTOKDURUM", FieldType::String},
        {"FIRDALDURUM", FieldType::String}, {"OEM1", FieldType::String},      {"OEM2", FieldType::String},
        {"OEM3", FieldType::String},       {"OEM4", FieldType::String},       {"URETICIKODU", FieldType::String},
        {"RESIM", FieldType::Int32},       {"BARKOD_BARKODNO", FieldType::String}, {"DIGERADI", FieldType::String},
        {"DPKOD", FieldType::String},      {"OEMNO", FieldType::String},      {"BIRIM", FieldType::String},
        {"ANAGRUP", FieldType::String},    {"OZELKOD", FieldType::String},    {"KALAN", FieldType::Float},
        {"PKOD", FieldType::String},       {"ALINANSIPARIS", FieldType::Float}, {"VERILENSIPARIS", FieldType::Float},
        {"Y", FieldType::Int32},
    };
    return columns;
}

std::string stockQuery(const std::string& where) {
    std::string sql = kStockSelect;
    sql.replace(sql.find("%WHERE%"), 7, where);
    return sql;
}

// FTS5 phrase for one search word: quotes doubled inside double quotes.
QString phrase(const QString& word) {
    QString escaped = word;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

void search(CallContext& ctx) {
    const QString kod = ctx.params.text();
    TSonucBilgisi bilgi;
    ctx.params.record(bilgi);
    ctx.params.finish();
    // Words of three letters or more go through the trigram index; shorter ones (and the
    // case where there is no long word) filter the folded text directly.
    const QStringList words = SearchText::fold(kod).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList indexed;
    QStringList scanned;
    for (const QString& w : words)
        (w.size() >= 3 ? indexed : scanned) << w;
    if (words.isEmpty()) {
        Statement none = ctx.db.prepare(stockQuery("0") + " LIMIT 0");
        none.bind(1, bilgi.CARINO());
        QueryTable::write(none, stockColumns(), ctx.result);
        return;
    }
    std::string where;
    if (!indexed.isEmpty()) where = "p.stokno IN (SELECT rowid FROM parts_search WHERE parts_search MATCH ?2)";
    for (int i = 0; i < scanned.size(); ++i) {
        if (!where.empty()) where += " AND ";
        where += "p.arama LIKE ?" + std::to_string(i + 3);
    }
    Statement q = ctx.db.prepare(stockQuery(where) + " LIMIT " + std::to_string(kMaxSearchRows));
    q.bind(1, bilgi.CARINO());
    if (!indexed.isEmpty()) {
        QStringList phrases;
        for (const QString& w : indexed)
            phrases << phrase(w);
        q.bind(2, phrases.join(QStringLiteral(" AND ")));
    } else {
        q.bindNull(2);
    }
    for (int i = 0; i < scanned.size(); ++i) {
        QString pattern = scanned[i];
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        q.bind(i + 3, QLatin1Char('%') + pattern + QLatin1Char('%'));
    }
    QueryTable::write(q, stockColumns(), ctx.result);
}

void list(CallContext& ctx, const char* where, int carino) {
    Statement q = ctx.db.prepare(stockQuery(where) + " ORDER BY adi");
    q.bind(1, carino);
    QueryTable::write(q, stockColumns(), ctx.result);
}

void packQuantity(CallContext& ctx) {
    const int stokno = ctx.params.int32();
    ctx.params.finish();
    Statement q = ctx.db.prepare("SELECT koli_adedi FROM parts WHERE stokno = ?");
    q.bind(1, stokno);
    if (!q.step()) throw MethodError(QStringLiteral("Stok bulunamadı: %1").arg(stokno));
    ctx.result.addInt(std::max(1, q.int32(0)));
}

void movements(CallContext& ctx) {
    const int carino = ctx.params.int32();
    const int stokno = ctx.params.int32();
    ctx.params.finish();
    Statement q = ctx.db.prepare(R"(
SELECT p.barkod, i.tarih, i.tip, substr(i.belge_no, 1, 3), substr(i.belge_no, 4), l.miktar, l.fiyat, l.vergi, l.tutar,
       l.ind1, l.ind2, 0, 0, 0, 0, 0, 0, l.indirim, 0, 0, 0,
       round2(l.net_tutar / l.miktar), l.net_tutar, i.vade_gun, c.carikod,
       round2((l.net_tutar + l.vergi) / l.miktar), round2(l.net_tutar + l.vergi), i.satici_adi
FROM invoice_lines l JOIN invoices i ON i.idno = l.idno JOIN parts p ON p.stokno = l.stokno
JOIN customers c ON c.carino = i.carino
WHERE i.carino = ? AND l.stokno = ? ORDER BY i.tarih, l.id)");
    q.bind(1, carino).bind(2, stokno);
    static const QueryTable::Columns columns = {
        {"BARKOD", FieldType::String},          {"TARIH", FieldType::Date},         {"TURU", FieldType::String},
        {"EVRAKSERI", FieldType::String},       {"EVRAKSIRA", FieldType::String},   {"MIKTAR", FieldType::Float},
        {"TLBIRIMFIYAT", FieldType::Float},     {"TLVERGI", FieldType::Float},      {"TLTUTAR", FieldType::Float},
        {"INDIRIM1", FieldType::Float},         {"INDIRIM2", FieldType::Float},     {"INDIRIM3", FieldType::Float},
        {"INDIRIM4", FieldType::Float},         {"INDIRIM5", FieldType::Float},     {"INDIRIM6", FieldType::Float},
        {"INDIRIM7", FieldType::Float},         {"INDIRIM8", FieldType::Float},     {"TOPLAMINDIRIM", FieldType::Float},
        {"MASRAF1", FieldType::Float},          {"MASRAF2", FieldType::Float},      {"TOPLAMMASRAF", FieldType::Float},
        {"NETBIRIMFIYAT", FieldType::Float},    {"NETTLTUTAR", FieldType::Float},   {"VADE", FieldType::Int32},
        {"STOKCARIKOD", FieldType::String},     {"KDVDAHILBIRIMFIYAT", FieldType::Float},
        {"KDVDAHILTUTAR", FieldType::Float},    {"SATICI", FieldType::String},
    };
    QueryTable::write(q, columns, ctx.result);
}
} // namespace

void CatalogueMethods::registerAll(Dispatcher& methods) {
    methods.add(QStringLiteral("StokAraGetirKelvar"), search);
    methods.add(QStringLiteral("EnVer"), packQuantity);
    methods.add(QStringLiteral("YenilerVer2"), [](CallContext& ctx) {
        const int carino = ctx.params.int32();
        ctx.params.finish();
        list(ctx, "p.yeni = 1", carino);
    });
    methods.add(QStringLiteral("KampanyaliVer2"), [](CallContext& ctx) {
        const int carino = ctx.params.int32();
        ctx.params.int32(); // the customer type: every dealer type sees the same campaign list
        ctx.params.finish();
        list(ctx, "p.kampanyali = 1", carino);
    });
    methods.add(QStringLiteral("StokHareketVer"), movements);
}
