/*
 * Turns an order's lines into an OrderSum and writes each of its totals as display text; the
 * dataset overload walks every row and feeds its amount, discount and tax into the sum.
 */
#include "core/OrderTotals.h"

#include "kit/data/Dataset.h"
#include "kit/data/NumberFormat.h"

namespace {
QString amount(double value) {
    return kit::NumberFormat::format(value, u"#,###,##0.00");
}
} // namespace

OrderTotals OrderTotals::of(kit::Dataset& lines) {
    OrderTotals t;
    if (lines.isActive()) {
        // The loop leaves the cursor at eof, and an inactive dataset adds no line at all, so the
        // totals are those of an OrderSum with nothing added.
        for (lines.first(); !lines.eof(); lines.next())
            t.sum.add({lines.value(QStringLiteral("TUTAR")).toDouble(),
                       lines.value(QStringLiteral("INDIRIMTUTAR")).toDouble(),
                       lines.value(QStringLiteral("VERGITUTARI")).toDouble()});
    }
    return t;
}

QString OrderTotals::toplamText() const {
    return amount(sum.toplam);
}

QString OrderTotals::indirimText() const {
    return amount(sum.indirim);
}

QString OrderTotals::netText() const {
    return amount(sum.net);
}

QString OrderTotals::vergiText() const {
    return amount(sum.vergi);
}

QString OrderTotals::genelText() const {
    return kit::NumberFormat::format(sum.genel, u"#,###,##00.00");
}
