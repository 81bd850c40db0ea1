/*
 * Writes order lines as a result table. The caller supplies the WHERE condition and two integers
 * for it. The method joins each line with its order, part, customer, giver, stock figures,
 * delivery state and cargo type. It then hands the statement and a fixed column list to
 * QueryTable, which writes one row per line into the call's result.
 */
#include "appserver/methods/OrderLineRows.h"

#include "appserver/db/Database.h"
#include "appserver/db/QueryTable.h"
#include "appserver/http/CallContext.h"

using kit::FieldType;

void OrderLineRows::write(CallContext& ctx, const std::string& where, int first, int second) {
    // The condition is pasted in as SQL text, so callers pass fixed text that uses ?1 and ?2 and
    // never pass user input. LEFT JOINs keep a line whose giver, stock row, delivery state or
    // cargo type is missing; COALESCE then gives an empty name or a zero figure in its place.
    Statement q = ctx.db.prepare(R"(
SELECT o.tarih, l.sirano, o.sirano, o.carino, o.tarih, 0, l.stokno, l.barkod, p.finish_kod, p.oem1, l.stokadi,
       l.miktar, l.fiyat, l.ilk_fiyat, l.tutar, indirimyazi(l.ind1, l.ind2, l.ind3, l.ind4),
       l.ind1, l.ind2, l.ind3, l.ind4, l.indirim_tutar, l.net_birim, CAST(trunc(l.kdv) AS INTEGER), l.vergi_tutari,
       l.net_tutar, 'TL', 1.0, l.verenid,
       saat(o.tarih),
       o.teslim_id, o.kargo_id, o.aciklama, o.sirano, l.verenid, COALESCE(u.adi, ''), c.carikod, c.adi,
       p.oem1, p.oem2, p.oem3, p.oem4, p.stokno, p.uretici_kod, p.adi2, p.dp_kod, p.marka, p.model, p.ana_grup,
       p.ozel_kod, p.p_kod, COALESCE(d.adi, ''), COALESCE(t.adi, ''), l.teslim_miktar, l.bakiye, l.sirano,
       COALESCE(s.eldeki, 0), COALESCE(s.merkez, 0), COALESCE(s.alinan, 0), COALESCE(s.verilen, 0)
FROM order_lines l JOIN orders o ON o.sirano = l.siparis_sirano JOIN parts p ON p.stokno = l.stokno
JOIN customers c ON c.carino = o.carino LEFT JOIN users u ON u.sirano = l.verenid
LEFT JOIN part_stock s ON s.stokno = l.stokno LEFT JOIN delivery_states d ON d.id = o.teslim_id
LEFT JOIN cargo_types t ON t.id = o.kargo_id
WHERE )" + where + " ORDER BY o.tarih, l.sirano");
    // Both values are always bound, even if the condition uses only one of them or neither.
    q.bind(1, first).bind(2, second);
    // QueryTable pairs these names with the SELECT's columns by position, so a column added to or
    // moved in the query needs the same change here. Some names reuse one source: VERILISTARIHI
    // and TARIH both carry o.tarih, SIPARISNO and IDNO both carry o.sirano.
    static const QueryTable::Columns columns = {
        {"VERILISTARIHI", FieldType::DateTime},
        {"SIRANO", FieldType::Int32},
        {"SIPARISNO", FieldType::Int32},
        {"CARINO", FieldType::Int32},
        {"TARIH", FieldType::DateTime},
        {"AKTAR", FieldType::Int32},
        {"STOKNO", FieldType::Int32},
        {"BARKOD", FieldType::String},
        {"FINISHKOD", FieldType::String},
        {"OEMNO", FieldType::String},
        {"STOKADI", FieldType::String},
        {"MIKTAR", FieldType::Float},
        {"BIRIMFIYAT", FieldType::Float},
        {"ILKFIYAT", FieldType::Float},
        {"TUTAR", FieldType::Float},
        {"INDIRIMYAZI", FieldType::String},
        {"INDIRIMORANI1", FieldType::Float},
        {"INDIRIMORANI2", FieldType::Float},
        {"INDIRIMORANI3", FieldType::Float},
        {"INDIRIMORANI4", FieldType::Float},
        {"INDIRIMTUTAR", FieldType::Float},
        {"NETBIRIMFIYAT", FieldType::Float},
        {"KDV", FieldType::Int32},
        {"VERGITUTARI", FieldType::Float},
        {"NETTUTAR", FieldType::Float},
        {"KUR", FieldType::String},
        {"KURTL", FieldType::Float},
        {"VERENIDNO", FieldType::Int32},
        {"SAAT", FieldType::String},
        {"TESLIMID", FieldType::Int32},
        {"KARGOID", FieldType::Int32},
        {"ACIKLAMA", FieldType::String},
        {"IDNO", FieldType::Int32},
        {"VERENSIRANO", FieldType::Int32},
        {"VEREN", FieldType::String},
        {"CARIKOD", FieldType::String},
        {"CARIADI", FieldType::String},
        {"OEM1", FieldType::String},
        {"OEM2", FieldType::String},
        {"OEM3", FieldType::String},
        {"OEM4", FieldType::String},
        {"STOK_STOKNO", FieldType::Int32},
        {"URETICIKODU", FieldType::String},
        {"DIGERADI", FieldType::String},
        {"DPKOD", FieldType::String},
        {"MARKA", FieldType::String},
        {"MODEL", FieldType::String},
        {"ANAGRUP", FieldType::String},
        {"OZELKOD", FieldType::String},
        {"PKOD", FieldType::String},
        {"TESLIM", FieldType::String},
        {"KARGO", FieldType::String},
        {"TESLIMEDILEN", FieldType::Float},
        {"KALAN", FieldType::Float},
        {"STOKHAR_NO", FieldType::Int32},
        {"ELDEKI", FieldType::Float},
        {"DURUM", FieldType::Int32},
        {"ALINANSIPARIS", FieldType::Float},
        {"VERILENSIPARIS", FieldType::Float},
    };
    QueryTable::write(q, columns, ctx.result);
}
