/*
 * Prices parts for one customer by substituting a FROM and a WHERE into a single stock SELECT
 * template. The lists show the result and the order lines price from it. stockColumns names the
 * template's 43 output columns in select order. of() reads some of those columns by position to
 * price one part. setsOwnPrices decides by the type of the customer linked to a user.
 */
#include "appserver/methods/CustomerPrices.h"

#include "appserver/db/Database.h"

using kit::FieldType;

namespace {
// The inner select gives each part this customer's unit price and rates; a customer of
// type 4 never gets the campaign price. The customer's type and general discount are read
// once (cu), the brand's discount per part.
const std::string kStockSelect = R"(
SELECT stokno, barkod, adi, marka, model, finish_kod, kdv, fiyat,
       net4(fiyat, i1, i2, i3, i4), round2(net4(fiyat, i1, i2, i3, i4) * (1 + kdv / 100.0)),
       liste_fiyat, CASE WHEN k > 0 THEN kampanya_fiyat ELSE 0 END, liste_fiyat,
       i1, i2, i3, i4, indirimyazi(i1, i2, i3, i4), i1, k,
       merkez, depo1, depo2, depo3, depo4,
       oem1, oem2, oem3, oem4, uretici_kod, resim, barkod_no, adi2, dp_kod, oem1, birim, ana_grup, ozel_kod,
       eldeki, p_kod, alinan, verilen, yeni
FROM (SELECT p.stokno, p.barkod, p.adi, p.marka, p.model, p.finish_kod, CAST(trunc(p.kdv) AS INTEGER) AS kdv,
             CASE WHEN p.kampanyali <> 0 AND cu.tip <> 4 THEN p.kampanya_fiyat ELSE p.liste_fiyat END AS fiyat,
             p.liste_fiyat, p.kampanya_fiyat, CASE WHEN cu.tip <> 4 THEN p.kampanyali ELSE 0 END AS k,
             p.yeni, p.resim,
             p.oem1, p.oem2, p.oem3, p.oem4, p.uretici_kod, p.barkod_no, p.adi2, p.dp_kod, p.birim, p.ana_grup,
             p.ozel_kod, p.p_kod,
             COALESCE(s.merkez, 0) AS merkez, COALESCE(s.depo1, 'YOK') AS depo1, COALESCE(s.depo2, 'YOK') AS depo2,
             COALESCE(s.depo3, 'YOK') AS depo3, COALESCE(s.depo4, 'YOK') AS depo4,
             COALESCE(s.eldeki, 0) AS eldeki, COALESCE(s.alinan, 0) AS alinan, COALESCE(s.verilen, 0) AS verilen,
             COALESCE(b.ind1, cu.g1, 0) AS i1, COALESCE(b.ind2, cu.g2, 0) AS i2,
             COALESCE(b.ind3, cu.g3, 0) AS i3, COALESCE(b.ind4, cu.g4, 0) AS i4
      FROM %FROM%
      CROSS JOIN (SELECT COALESCE((SELECT tip FROM customers WHERE carino = ?1), 3) AS tip,
                   g.ind1 AS g1, g.ind2 AS g2, g.ind3 AS g3, g.ind4 AS g4
            FROM (SELECT 1) AS one LEFT JOIN customer_discounts g ON g.carino = ?1 AND g.marka = '') cu
      LEFT JOIN part_stock s ON s.stokno = p.stokno
      LEFT JOIN customer_discounts b ON b.carino = ?1 AND b.marka = p.marka
      WHERE %WHERE%) AS priced
)";

} // namespace

// Names and types follow the template's SELECT column for column. of() reads the same query by
// position, so inserting a column here or in the SELECT shifts the indexes it uses.
const QueryTable::Columns& CustomerPrices::stockColumns() {
    static const QueryTable::Columns columns = {
        {"STOK_STOKNO", FieldType::Int32},
        {"BARKOD", FieldType::String},
        {"ADI", FieldType::String},
        {"MARKA", FieldType::String},
        {"MODEL", FieldType::String},
        {"FINISHKOD", FieldType::String},
        {"KDV", FieldType::Int32},
        {"FIYAT", FieldType::Float},
        {"NETFIYAT", FieldType::Float},
        {"KDVDAHIL", FieldType::Float},
        {"LISTEFIYAT1", FieldType::Float},
        {"KAMPFIYAT", FieldType::Float},
        {"ESKIFIYAT", FieldType::Float},
        {"IND1", FieldType::Float},
        {"IND2", FieldType::Float},
        {"IND3", FieldType::Float},
        {"IND4", FieldType::Float},
        {"INDIRIMYAZI", FieldType::String},
        {"INDIRIM", FieldType::Float},
        {"K", FieldType::Int32},
        {"DURUM", FieldType::Int32},
        {"TOLVARDURUM", FieldType::String},
        {"KESMIRDURUM", FieldType::String},
        {"ZEMTARSTOKDURUM", FieldType::String},
        {"FIRDALDURUM", FieldType::String},
        {"OEM1", FieldType::String},
        {"OEM2", FieldType::String},
        {"OEM3", FieldType::String},
        {"OEM4", FieldType::String},
        {"URETICIKODU", FieldType::String},
        {"RESIM", FieldType::Int32},
        {"BARKOD_BARKODNO", FieldType::String},
        {"DIGERADI", FieldType::String},
        {"DPKOD", FieldType::String},
        {"OEMNO", FieldType::String},
        {"BIRIM", FieldType::String},
        {"ANAGRUP", FieldType::String},
        {"OZELKOD", FieldType::String},
        {"KALAN", FieldType::Float},
        {"PKOD", FieldType::String},
        {"ALINANSIPARIS", FieldType::Float},
        {"VERILENSIPARIS", FieldType::Float},
        {"Y", FieldType::Int32},
    };
    return columns;
}

// Each call replaces the first occurrence of the 7-character "%WHERE%" and then the 6-character
// "%FROM%" in a fresh copy of the template. In the template, cu always yields one row, because it
// is a LEFT JOIN from SELECT 1. An unknown customer gets type 3 there, and the general discount is
// the customer_discounts row with an empty marka. Each discount is taken column by column: the
// brand row, else the general row, else 0. A missing part_stock row gives 0 counts and 'YOK' for
// the depots. With a net of 80 and kdv 20, KDVDAHIL is round2(80 * 1.2) = 96.
std::string CustomerPrices::stockQuery(const std::string& where, const std::string& from) {
    std::string sql = kStockSelect;
    sql.replace(sql.find("%WHERE%"), 7, where);
    sql.replace(sql.find("%FROM%"), 6, from);
    return sql;
}

// The customer is checked first because the stock query itself would price an unknown customer as
// type 3 with no discounts. The inner block ends that first statement before the second is
// prepared.
std::optional<CustomerPrices::Price> CustomerPrices::of(Database& db, int carino, int stokno) {
    {
        Statement customer = db.prepare("SELECT 1 FROM customers WHERE carino = ?");
        customer.bind(1, carino);
        if (!customer.step()) return std::nullopt;
    }
    // Columns of the stock query: 6 KDV, 7 FIYAT, 13..16 IND1..IND4, 19 K.
    Statement q = db.prepare(stockQuery("p.stokno = ?2"));
    q.bind(1, carino).bind(2, stokno);
    if (!q.step()) return std::nullopt;
    Price p;
    p.kdv = q.real(6);
    p.fiyat = q.real(7);
    p.d = {q.real(13), q.real(14), q.real(15), q.real(16)};
    p.k = q.int32(19);
    return p;
}

// A user with no row, or with no joined customer, gives false.
bool CustomerPrices::setsOwnPrices(Database& db, int verenid) {
    Statement q =
        db.prepare("SELECT c.tip FROM users u JOIN customers c ON c.carino = u.carino WHERE u.sirano = ?");
    q.bind(1, verenid);
    if (!q.step()) return false;
    const int tip = q.int32(0);
    return tip == 1 || tip == 2;
}
