#pragma once

#include "kit/ui/GridColumn.h"

#include <QList>

// The columns of a part's row (the stock list's and the new and campaign parts' lists),
// declared once: every field has one caption, weight and look; each list orders the fields
// its own way, says which it shows and which the column menu offers, and changes the few
// captions, weights and pictures it always has. The customer-type switches stay the
// list's, and so does the painter of the stock list's price information.
class ProductColumns {
public:
    enum class Window {
        Stock,    // "Stok Listesi": the depots' states, the price information column
        New,      // "Yeni Stoklar"
        Campaign, // "Kampanyalı": the old and the campaign price
    };

    static QList<kit::GridColumn> of(Window window);
};
