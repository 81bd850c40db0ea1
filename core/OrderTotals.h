#pragma once

#include "server/OrderSum.h"

#include <QString>

namespace kit {
class Dataset;
}

// The totals of an order's lines as the order detail and the balances window show them:
// the order's own rule (OrderSum: each line's VAT at its own rate), written as the footer
// writes it.
struct OrderTotals {
    OrderSum sum;

    using Line = OrderSum::Line;
    template <class Lines>
    static OrderTotals of(const Lines& lines) {
        return {OrderSum::of(lines)};
    }
    // The lines of a dataset (TUTAR, INDIRIMTUTAR, VERGITUTARI; an empty value counts as 0);
    // the cursor ends past the last line.
    static OrderTotals of(kit::Dataset& lines);

    // As shown: "#,###,##0.00", the grand total "#,###,##00.00" (two integer digits at least).
    QString toplamText() const;
    QString indirimText() const;
    QString netText() const;
    QString vergiText() const;
    QString genelText() const;
};
