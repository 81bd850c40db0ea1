#pragma once

#include "appserver/db/QueryTable.h"
#include "server/Pricing.h"

#include <optional>
#include <string>

class Database;

// What a part costs a customer, in one place for the lists the customer sees and the lines
// the customer orders: the campaign price stands in for the list price of a campaign part
// (never for a customer of type 4), and the customer's discounts (per brand, else general)
// apply to either.
class CustomerPrices {
public:
    // The stock list query with this customer's prices: ?1 is the customer number, where
    // selects the parts (it may use ?2 and after); from names the parts as p, and may
    // join what drives the selection (a search index) before them.
    static std::string stockQuery(const std::string& where, const std::string& from = "parts p");
    static const QueryTable::Columns& stockColumns();

    struct Price {
        double fiyat = 0;
        Pricing::Discounts d;
        int k = 0; // 1 for a campaign price
        double kdv = 0;
    };
    // The customer's price of a part; empty when either is unknown.
    static std::optional<Price> of(Database& db, int carino, int stokno);
    // Whether the user who enters a line (users.sirano) may set its price and discounts:
    // the sales representatives (customer types 1 and 2) may, dealers may not.
    static bool setsOwnPrices(Database& db, int verenid);
};
