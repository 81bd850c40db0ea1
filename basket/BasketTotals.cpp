/*
 * Walks an active basket dataset from its first line and adds each line marked SEC = 1 into one
 * OrderSum. An inactive dataset gives an empty sum.
 */
#include "basket/BasketTotals.h"

#include "kit/data/Dataset.h"

OrderSum BasketTotals::of(kit::Dataset& sepet) {
    OrderSum t;
    if (sepet.isActive()) {
        for (sepet.first(); !sepet.eof(); sepet.next())
            if (sepet.value(QStringLiteral("SEC")).toInt() == 1)
                t.add({sepet.value(QStringLiteral("TUTAR")).toDouble(),
                       sepet.value(QStringLiteral("INDIRIMTUTAR")).toDouble(),
                       sepet.value(QStringLiteral("VERGITUTARI")).toDouble()});
    }
    return t;
}
