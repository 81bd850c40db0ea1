/*
 * Applies the distributor's arithmetic for prices. Discounts are applied in turn, each on what the
 * previous one left. Every amount is rounded to cents, and the line amounts are built on the
 * rounded net unit price.
 */
#include "appserver/methods/Pricing.h"

#include "kit/data/NumberFormat.h"

#include <QStringList>

#include <cmath>

double Pricing::round2(double value) {
    // Halves away from zero on the value's shortest decimal form, like the client's rounding.
    return std::round(value * 100.0 + (value >= 0 ? 1e-9 : -1e-9)) / 100.0;
}

// Each rate applies to the price the previous one left. For example, 100 with 10 and 5 gives 100 ×
// 0.90 × 0.95 = 85.50.
double Pricing::net(double price, const Discounts& d) {
    double result = price;
    for (const double rate : {d.ind1, d.ind2, d.ind3, d.ind4})
        if (rate > 0) result *= 1.0 - rate / 100.0;
    return round2(result);
}

// With quantity 3, price 100, VAT 20 and discounts 10+5, the results are: gross 300, net unit
// 85.50, net 256.50, discount 43.50 and VAT 51.30. The net total uses the rounded net unit price.
Pricing::Line Pricing::line(double quantity, double price, double vatPercent, const Discounts& d) {
    Line l;
    l.tutar = round2(quantity * price);
    l.netBirim = net(price, d);
    l.netTutar = round2(quantity * l.netBirim);
    l.indirimTutar = round2(l.tutar - l.netTutar);
    l.vergiTutari = round2(l.netTutar * vatPercent / 100.0);
    return l;
}

QString Pricing::amountText(double value) {
    return kit::NumberFormat::format(value, QStringLiteral("#,##0.00"));
}

QString Pricing::discountText(const Discounts& d) {
    QStringList parts;
    for (const double rate : {d.ind1, d.ind2, d.ind3, d.ind4})
        if (rate > 0) parts << QString::number(rate, 'g', 6);
    return parts.join(QLatin1Char('+'));
}
