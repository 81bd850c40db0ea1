#pragma once

#include <QtGlobal>
#include <string>

class Database;

// A customer's balance, the one rule every place that states it follows (the customer
// list, the reports, the balance the payment tab sends, the payment page): the sum of the
// statement rows dated up to the day. A row dated later (a post-dated collection, say)
// counts from its own day on, so the list and a report of the same day agree.
class AccountBalance {
public:
    // The first day a balance as of the date no longer counts (dates carry the time of day).
    static double end(double date);
    static double endOfToday();
    // The balance of the customer whose number is the SQL expression `carino`, with the end
    // of the day as the SQL parameter `end` ("?4"), bound with end() or endOfToday().
    static std::string sql(const std::string& carino, const std::string& end);
    static double asOf(Database& db, int carino, double date); // rounded to kuruş
    static double today(Database& db, int carino);
    static qint64 todayKurus(Database& db, int carino);
};
