#pragma once

#include <QString>

// The distributor's price rules: four successive discounts on a unit price, amounts of a
// line, and the discount text dealers see ("10+5").
class Pricing {
public:
    struct Discounts {
        double ind1 = 0, ind2 = 0, ind3 = 0, ind4 = 0;
    };
    struct Line {
        double tutar = 0;        // gross: quantity x unit price
        double netBirim = 0;     // unit price after the discounts
        double netTutar = 0;     // quantity x net unit price
        double indirimTutar = 0; // gross - net
        double vergiTutari = 0;  // VAT on the net
    };

    static double round2(double value);
    static double net(double price, const Discounts& d); // a rate of 0 or less is skipped
    static Line line(double quantity, double price, double vatPercent, const Discounts& d);
    static QString discountText(const Discounts& d); // "10+5", rates of 0 or less left out; "" for none
    static QString amountText(double value);          // "1.234,50" for documents
};
