#pragma once

#include "kit/ui/GridColumn.h"

#include <QList>

// The columns of an order's lines, declared once for the windows that list them. Every
// line field has one caption, weight and look; each window lists the fields in its own
// order, says which it shows and which the column menu offers, and changes the few
// captions and weights it always has. The customer-type switches stay the window's.
class OrderLineColumns {
public:
    enum class Window {
        Basket,      // "Sepet": a tick column first, the stock state; nothing delivered yet
        Balances,    // "Bakiye Siparişler": what is delivered and open, the representatives' columns
        OrderDetail, // "Sipariş Ayrıntısı": every hidden field offered
        AllOrders,   // "Sipariş Hareketleri": even weights (it stretches to fit)
    };

    static QList<kit::GridColumn> of(Window window);
};
