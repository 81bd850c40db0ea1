#include "appserver/methods/QuickOrderMethods.h"

#include "appserver/db/Database.h"
#include "appserver/db/QueryTable.h"
#include "appserver/db/SearchFilter.h"
#include "appserver/db/SearchText.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/Dispatcher.h"
#include "appserver/http/MethodError.h"
#include "appserver/http/Policy.h"
#include "appserver/methods/Access.h"
#include "appserver/methods/Bounds.h"
#include "appserver/methods/CustomerPrices.h"
#include "appserver/methods/CustomerScope.h"
#include "server/CommaText.h"
#include "server/TSonucBilgisi.h"

#include <map>

using kit::FieldType;

namespace {
constexpr int kMaxCodes = 5000;      // a pasted list or a file's sheet, not the catalogue
constexpr int kMaxCodeLength = 100;  // longer than any code, barcode or OEM number
constexpr int kMaxCandidates = 5000; // index hits checked for one code
constexpr int kTrigram = 3;          // the search index needs three letters

// A code as compared: folded as the search folds it, blanks left out (OEM numbers are
// written with and without them).
QString key(const QString& code) {
    return SearchText::fold(code).remove(QLatin1Char(' '));
}

// The parts whose own code (stock code, dealer's code, barcode) is the code; when none,
// those with it as an OEM or producer's number.
std::vector<int> match(Database& db, const QString& code) {
    const QString wanted = key(code);
    if (wanted.isEmpty()) return {};
    std::map<int, int> rank; // stokno -> 1 own code, 2 other number
    auto consider = [&](Statement& q) {
        while (q.step()) {
            const int stokno = q.int32(0);
            int r = 0;
            for (int c = 1; c <= 3 && !r; ++c)
                if (key(q.text(c)) == wanted) r = 1;
            for (int c = 4; c <= 8 && !r; ++c)
                if (key(q.text(c)) == wanted) r = 2;
            if (r && (!rank.count(stokno) || rank[stokno] > r)) rank[stokno] = r;
        }
    };
    static const std::string columns =
        "SELECT p.stokno, p.kod, p.barkod, p.barkod_no, p.oem1, p.oem2, p.oem3, p.oem4, p.uretici_kod FROM ";
    const QString folded = SearchText::fold(code).trimmed();
    if (folded.size() >= kTrigram) {
        // The parts holding the code as written, then (written with blanks) without them.
        for (const QString& text : wanted != folded ? QStringList{folded, wanted} : QStringList{folded}) {
            const SearchFilter filter(db, {text});
            Statement q = db.prepare(columns + filter.from() + " WHERE " + filter.where(1) + filter.order() +
                                     " LIMIT " + std::to_string(kMaxCandidates));
            filter.bind(q, 1);
            consider(q);
        }
    } else {
        Statement q = db.prepare(columns + "parts p WHERE kod = ?1 OR barkod = ?1");
        q.bind(1, folded);
        consider(q);
    }
    int best = 3;
    for (const auto& [stokno, r] : rank)
        best = std::min(best, r);
    std::vector<int> result;
    for (const auto& [stokno, r] : rank)
        if (r == best) result.push_back(stokno);
    return result;
}

// StokKodlariEslestir(kodlar, bilgi): the codes as comma text; per code its parts with the
// customer's prices and stock state, as the stock list shows them, after SATIR (the code's
// place in the list, from 0) and before KOLIADEDI (the box quantity). A code with no part
// has no row.
void matchCodes(CallContext& ctx) {
    const QString text = ctx.params.text();
    TSonucBilgisi bilgi;
    const CustomerScope::Viewer viewer = Access::caller(ctx, bilgi);
    ctx.params.finish();
    const QStringList codes = CommaText::split(text);
    if (codes.size() > kMaxCodes) throw MethodError(QStringLiteral("Geçersiz değer: Kod sayısı"), 400);
    for (const QString& code : codes)
        Bounds::text(code, kMaxCodeLength, "Kod");
    Access::actFor(ctx, viewer, bilgi.CARINO()); // prices are the customer's

    std::string pairs = "[";
    for (int i = 0; i < codes.size(); ++i)
        for (const int stokno : match(ctx.db, codes[i])) {
            if (pairs.size() > 1) pairs += ',';
            pairs += '[' + std::to_string(i) + ',' + std::to_string(stokno) + ']';
        }
    pairs += ']';

    static const QueryTable::Columns columns = [] {
        QueryTable::Columns c = {{"SATIR", FieldType::Int32}};
        const QueryTable::Columns& stock = CustomerPrices::stockColumns();
        c.insert(c.end(), stock.begin(), stock.end());
        c.push_back({"KOLIADEDI", FieldType::Int32});
        return c;
    }();
    // The pairs come as one JSON array of [line, stock number], which each engine reads its way.
    const auto query = [](const char* pairsSql) {
        return std::string("WITH pairs AS (") + pairsSql +
               ") SELECT pairs.satir, s.*, CASE WHEN p.koli_adedi > 1 THEN p.koli_adedi ELSE 1 END FROM "
               "pairs JOIN (" +
               CustomerPrices::stockQuery("p.stokno IN (SELECT stokno FROM pairs)") +
               ") s ON s.stokno = pairs.stokno JOIN parts p ON p.stokno = pairs.stokno ORDER BY pairs.satir, "
               "s.stokno";
    };
    static const std::string sqlite = query("SELECT json_extract(value, '$[0]') AS satir, "
                                            "json_extract(value, '$[1]') AS stokno FROM json_each(?2)");
    static const std::string postgres =
        query("SELECT (value->>0)::bigint AS satir, (value->>1)::bigint AS stokno "
              "FROM json_array_elements(?2::json) AS e(value)");
    const std::string& sql = ctx.db.postgres() ? postgres : sqlite;
    Statement q = ctx.db.prepare(sql);
    q.bind(1, bilgi.CARINO());
    q.bind(2, std::string_view(pairs));
    QueryTable::write(q, columns, ctx.result);
}
} // namespace

void QuickOrderMethods::registerAll(Dispatcher& methods) {
    methods.add(QStringLiteral("StokKodlariEslestir"), {Who::Record, Writes::No}, matchCodes);
}
