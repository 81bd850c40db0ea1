/*
 * Registers scalar functions and a Turkish collation on one SQLite connection, so install() must
 * run on every connection that uses them. The pricing functions hand their arguments to Pricing,
 * fold() applies SearchText::fold, and saat() formats a day count as hours and minutes. All of
 * them are marked deterministic, which lets SQLite use them in index expressions.
 */
#include "appserver/db/SqlFunctions.h"

#include "appserver/db/DatabaseError.h"
#include "appserver/db/SearchText.h"
#include "kit/data/DayCount.h"
#include "server/Pricing.h"

#include <QCollator>
#include <QDateTime>
#include <array>
#include <map>
#include <sqlite3.h>

namespace {
// Reads four discounts from consecutive arguments, so callers pass argv offset to where the
// discounts start.
Pricing::Discounts discounts(sqlite3_value** argv) {
    return {sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1]), sqlite3_value_double(argv[2]),
            sqlite3_value_double(argv[3])};
}

void net4(sqlite3_context* context, int, sqlite3_value** argv) {
    // In net4(price, d1, d2, d3, d4) the price is argv[0] and the discounts follow it.
    sqlite3_result_double(context, Pricing::net(sqlite3_value_double(argv[0]), discounts(argv + 1)));
}

void round2(sqlite3_context* context, int, sqlite3_value** argv) {
    sqlite3_result_double(context, Pricing::round2(sqlite3_value_double(argv[0])));
}

// A search prices up to thousands of rows whose discounts come from a handful of brand
// rules, so each thread keeps the texts it has made (a few hundred at most) instead of
// formatting four numbers for every row.
void indirimyazi(sqlite3_context* context, int, sqlite3_value** argv) {
    using Key = std::array<double, 4>;
    // The cache is thread_local, so each thread has its own and no lock is needed.
    thread_local std::map<Key, QByteArray> made;
    const Pricing::Discounts d = discounts(argv);
    const Key key{d.ind1, d.ind2, d.ind3, d.ind4};
    auto found = made.find(key);
    if (found == made.end()) {
        // Once 512 distinct discount sets are held, the whole cache is dropped and filling starts
        // again.
        if (made.size() >= 512) made.clear();
        found = made.emplace(key, Pricing::discountText(d).toUtf8()).first;
    }
    const QByteArray& text = found->second;
    // SQLITE_TRANSIENT makes SQLite copy the text, since a later call on this thread may clear the
    // cache that holds it.
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void fold(sqlite3_context* context, int, sqlite3_value** argv) {
    const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // A NULL argument has no text and folds as an empty string, so fold(NULL) returns an empty
    // text, not NULL.
    const QByteArray text = SearchText::fold(QString::fromUtf8(raw ? raw : "")).toUtf8();
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void saat(sqlite3_context* context, int, sqlite3_value** argv) {
    const QByteArray text =
        kit::DayCount::toDateTime(sqlite3_value_double(argv[0])).toString(QStringLiteral("HH:mm")).toUtf8();
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Texts in the Turkish alphabet's order (C, Ç, D ... I, İ ... S, Ş), case folded.
int turkce(void* collator, int leftLength, const void* left, int rightLength, const void* right) {
    const QString a = QString::fromUtf8(static_cast<const char*>(left), leftLength);
    const QString b = QString::fromUtf8(static_cast<const char*>(right), rightLength);
    return static_cast<QCollator*>(collator)->compare(a, b);
}

void add(sqlite3* db, const char* name, int arguments,
         void (*function)(sqlite3_context*, int, sqlite3_value**)) {
    // A failed registration throws with SQLite's message.
    if (sqlite3_create_function_v2(db, name, arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, function,
                                   nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(sqlite3_errmsg(db));
}
} // namespace

void SqlFunctions::install(sqlite3* db) {
    add(db, "net4", 5, net4);
    add(db, "round2", 1, round2);
    add(db, "indirimyazi", 4, indirimyazi);
    add(db, "fold", 1, fold);
    add(db, "saat", 1, saat);
    auto* collator = new QCollator(QLocale(QLocale::Turkish, QLocale::Turkey));
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    if (sqlite3_create_collation_v2(db, "TURKCE", SQLITE_UTF8, collator, turkce,
                                    [](void* c) { delete static_cast<QCollator*>(c); }) != SQLITE_OK) {
        // SQLite does not call the destroy callback when registration fails, so the collator is
        // freed here. After a success, SQLite owns it until the collation is replaced or the
        // connection closes.
        delete collator;
        throw DatabaseError(sqlite3_errmsg(db));
    }
}
