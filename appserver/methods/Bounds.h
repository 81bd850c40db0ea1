#pragma once

#include "server/SearchLimits.h"

#include <QString>

// The ranges a request's values must lie in, checked where they enter a method: a value
// outside (no number, infinite, absurdly large, a date outside the years 1900 to 2200, a
// text longer than a person types) is refused with a 400 and a Turkish text naming it,
// before anything is read or written.
class Bounds {
public:
    static constexpr double kMaxQuantity = 1e6;
    static constexpr double kMaxPrice = 1e8;
    static constexpr int kMaxText = 500;
    static constexpr int kMaxSearchText = SearchLimits::kMaxLength;
    static constexpr int kMaxSearchWords = SearchLimits::kMaxWords;

    static double number(double value, double min, double max, const char* what);
    static double quantity(double value, const char* what = "Miktar"); // above 0
    static double price(double value, const char* what = "Fiyat");
    static double rate(double value, const char* what = "İndirim oranı"); // 0 to 100
    static double date(double days, const char* what = "Tarih");
    static const QString& text(const QString& value, int maxLength, const char* what);
    // A search text: its length and its number of words.
    static const QString& search(const QString& value);
};
