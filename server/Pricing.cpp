#include "server/Pricing.h"

#include "kit/data/NumberFormat.h"

#include <QStringList>
#include <cmath>

double Pricing::round2(double value) {
    if (!std::isfinite(value) || std::abs(value) >= 1e15) return value;
    // The decimal text (15 significant digits) is what the value reads as; it lies within
    // |x| * 1e-14 of x = value * 100. Unless x is that close to a half, the text and the
    // binary value round to the same cent, and the cent divided by 100 is the double the
    // text would parse to.
    const double x = value * 100;
    const double fraction = std::abs(x - std::trunc(x));
    if (std::abs(fraction - 0.5) > std::abs(x) * 1e-13 + 1e-9) {
        const double cents = std::round(x);
        return cents == 0 ? 0.0 : cents / 100;
    }
    // Close to a half: round the text, so 332165.845 gives .85 where value * 100 would be
    // 33216584.4999...
    QString text = kit::NumberFormat::fixed(value, 2);
    text.replace(kit::NumberFormat::kDecimalSeparator, u'.');
    return text.toDouble();
}

Pricing::Cascade Pricing::cascade(double gross, const Discounts& d, double quantity) {
    double g = gross;
    for (const double rate : {d.ind1, d.ind2, d.ind3, d.ind4})
        if (rate > 0) g -= g * rate / 100;
    Cascade c;
    c.indirimTutari = gross - g;
    c.netTutar = round2(g);
    c.netBirimFiyat = quantity != 0 ? round2(c.netTutar / quantity) : 0;
    return c;
}

double Pricing::net(double price, const Discounts& d) {
    return cascade(price, d, 1).netTutar;
}

Pricing::Line Pricing::line(double quantity, double price, double vatPercent, const Discounts& d) {
    const double gross = price * quantity;
    const Cascade c = cascade(gross, d, quantity);
    Line l;
    l.tutar = round2(gross);
    l.netTutar = c.netTutar;
    l.indirimTutar = round2(l.tutar - l.netTutar);
    l.netBirim = c.netBirimFiyat;
    l.kdvDahilBirim = round2(l.netBirim * (1 + vatPercent / 100));
    l.genelTutar = round2(l.kdvDahilBirim * quantity);
    l.vergiTutari = round2(l.genelTutar - l.netTutar);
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
