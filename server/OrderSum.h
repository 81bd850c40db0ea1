#pragma once

// The totals of an order's lines: one rule for the basket, the confirmation, the order the
// server saves and every window that shows an order. Each line brings its gross amount, its
// discount and its VAT at its own rate (as Pricing::line gives them); the sums are rounded
// to two places after every line, the net is the gross less the discounts and the grand
// total the net plus the VAT. A sum in SQL over the same lines, rounded once
// (round2(SUM(...))), gives the same cents: every term is already a whole number of cents.
struct OrderSum {
    double toplam = 0;  // gross
    double indirim = 0; // discounts
    double vergi = 0;   // VAT
    double net = 0;     // gross less discounts
    double genel = 0;   // net plus VAT

    struct Line {
        double tutar = 0;
        double indirimTutar = 0;
        double vergiTutari = 0;
    };
    void add(const Line& line);

    template <class Lines>
    static OrderSum of(const Lines& lines) {
        OrderSum s;
        for (const Line& line : lines)
            s.add(line);
        return s;
    }

    // Whether a total as the dealer confirmed it is this order's grand total, to the cent.
    bool confirms(double total) const;
};
