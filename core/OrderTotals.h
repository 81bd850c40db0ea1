#pragma once

#include <QString>

namespace kit {
class Dataset;
}

// The totals of an order's lines as the order detail and the balances window show them:
// gross and discount summed with two-place rounding after every line, the net, a fixed
// 20 % VAT on the net (whatever the lines' own VAT) and the grand total.
struct OrderTotals {
    static constexpr double kVatFactor = 1.2;

    double toplam = 0;  // gross
    double indirim = 0; // discounts
    double net = 0;
    double vergi = 0;
    double genel = 0;

    struct Line {
        double tutar;
        double indirimTutar;
    };
    template <class Lines>
    static OrderTotals of(const Lines& lines) {
        OrderTotals t;
        for (const Line& line : lines)
            t.add(line);
        t.finish();
        return t;
    }
    // The lines of a dataset (TUTAR, INDIRIMTUTAR; an empty value counts as 0); the cursor
    // ends past the last line.
    static OrderTotals of(kit::Dataset& lines);

    // As shown: "#,###,##0.00", the grand total "#,###,##00.00" (two integer digits at least).
    QString toplamText() const;
    QString indirimText() const;
    QString netText() const;
    QString vergiText() const;
    QString genelText() const;

private:
    void add(const Line& line);
    void finish();
};
