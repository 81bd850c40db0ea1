#pragma once

#include "server/OrderSum.h"

namespace kit {
class Dataset;
}

// The totals of the basket lines selected for sending (SEC = 1): the order they would make,
// by the order's own rule (OrderSum).
struct BasketTotals {
    struct Line {
        bool secili;
        double tutar;
        double indirimTutar;
        double vergiTutari;
    };
    template <class Lines>
    static OrderSum of(const Lines& lines) {
        OrderSum t;
        for (const Line& line : lines)
            if (line.secili) t.add({line.tutar, line.indirimTutar, line.vergiTutari});
        return t;
    }
    // The lines of a basket dataset (SEC, TUTAR, INDIRIMTUTAR, VERGITUTARI); the cursor ends
    // past the last line.
    static OrderSum of(kit::Dataset& sepet);
};
