#pragma once

namespace kit {
class Dataset;
}

// The totals of the basket lines selected for sending (SEC = 1): each running sum rounded
// to two places after every line (IkiHaneYuvarla), then the subtotal and the grand total.
struct BasketTotals {
    double toplam = 0;    // gross
    double indirim = 0;   // discounts
    double vergi = 0;     // VAT
    double araToplam = 0; // gross less discounts
    double genel = 0;     // subtotal plus VAT

    struct Line {
        bool secili;
        double tutar;
        double indirimTutar;
        double vergiTutari;
    };
    template <class Lines>
    static BasketTotals of(const Lines& lines) {
        BasketTotals t;
        for (const Line& line : lines)
            t.add(line);
        t.finish();
        return t;
    }
    // The lines of a basket dataset (SEC, TUTAR, INDIRIMTUTAR, VERGITUTARI); the cursor ends
    // past the last line.
    static BasketTotals of(kit::Dataset& sepet);

private:
    void add(const Line& line);
    void finish();
};
