#pragma once

#include <QString>

// The price rules client and server share, so a line costs the same in the line editor,
// in the basket and in the order: the two-place rounding, the discount cascade and the
// amounts of a line.
class Pricing {
public:
    struct Discounts {
        double ind1 = 0, ind2 = 0, ind3 = 0, ind4 = 0;
    };

    // Two places, halves away from zero, on the value's 15-significant-digit decimal form
    // (what the value reads as): 2.675 -> 2.68, 1.005 -> 1.01, 332165.845 -> 332165.85,
    // -0.125 -> -0.13. Values beyond 1e15 or not finite come back unchanged.
    static double round2(double value);

    // The discount cascade on a gross amount: each rate above 0 takes its percentage off
    // what the rates before it left.
    struct Cascade {
        double indirimTutari = 0; // gross less net, not rounded
        double netTutar = 0;      // rounded
        double netBirimFiyat = 0; // net amount per piece, rounded; 0 for no pieces
    };
    static Cascade cascade(double gross, const Discounts& d, double quantity);
    static double net(double price, const Discounts& d); // one piece after the cascade, rounded

    // A line as the line editor shows it: the cascade on the gross amount, the VAT-inclusive
    // net unit price rounded, and the total as that unit price times the quantity. The VAT
    // of the line is what the total adds to the net amount, so gross − discount + VAT is
    // the total the dealer saw.
    struct Line {
        double tutar = 0;         // gross: quantity × unit price, rounded
        double indirimTutar = 0;  // gross − net
        double netTutar = 0;      // net amount
        double netBirim = 0;      // net unit price
        double kdvDahilBirim = 0; // VAT-inclusive net unit price
        double genelTutar = 0;    // the line's total: kdvDahilBirim × quantity
        double vergiTutari = 0;   // genelTutar − netTutar
    };
    static Line line(double quantity, double price, double vatPercent, const Discounts& d);

    static QString discountText(const Discounts& d); // "10+5", rates of 0 or less left out; "" for none
    static QString amountText(double value);         // "1.234,50" for documents
};
