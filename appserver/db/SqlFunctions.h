#pragma once

struct sqlite3;

// SQL functions for the price rules, so queries compute what dealers see:
// net4(price, d1, d2, d3, d4), round2(x), indirimyazi(d1, d2, d3, d4), fold(text), and
// saat(day count): the time of day as "HH:mm"; and the collation TURKCE, the Turkish
// alphabet's order.
class SqlFunctions {
public:
    static void install(sqlite3* db);
};
