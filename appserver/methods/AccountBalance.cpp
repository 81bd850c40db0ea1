/*
 * Computes a customer's balance as borç minus alacak over statement rows dated before the end of a
 * day, either as an SQL fragment to embed in a larger query or as a single query of its own.
 */
#include "appserver/methods/AccountBalance.h"

#include "appserver/db/Database.h"
#include "kit/data/DayCount.h"
#include "server/Pricing.h"

#include <QDate>
#include <cmath>

double AccountBalance::end(double date) {
    // Dates are day counts with the time as a fraction: 45000.75 floors to 45000 and ends at
    // 45001.0, so every row of that day counts.
    return std::floor(date) + 1.0;
}

double AccountBalance::endOfToday() {
    return end(kit::DayCount::fromDate(QDate::currentDate()));
}

std::string AccountBalance::sql(const std::string& carino, const std::string& end) {
    return "COALESCE((SELECT SUM(e.borc - e.alacak) FROM statement_entries e WHERE e.carino = " + carino +
           " AND e.tarih < " + end + "), 0)";
}

double AccountBalance::asOf(Database& db, int carino, double date) {
    static const std::string query = "SELECT " + sql("?1", "?2");
    Statement q = db.prepare(query);
    q.bind(1, carino).bind(2, end(date));
    return q.step() ? Pricing::round2(q.real(0)) : 0.0;
}

double AccountBalance::today(Database& db, int carino) {
    return asOf(db, carino, kit::DayCount::fromDate(QDate::currentDate()));
}

qint64 AccountBalance::todayKurus(Database& db, int carino) {
    return std::llround(today(db, carino) * 100);
}
