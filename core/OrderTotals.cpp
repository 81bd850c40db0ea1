#include "core/OrderTotals.h"

#include "kit/data/Dataset.h"
#include "kit/data/NumberFormat.h"
#include "server/Pricing.h"

namespace {
QString amount(double value) {
    return kit::NumberFormat::format(value, u"#,###,##0.00");
}
} // namespace

void OrderTotals::add(const Line& line) {
    toplam = Pricing::round2(toplam + line.tutar);
    indirim = Pricing::round2(indirim + line.indirimTutar);
}

void OrderTotals::finish() {
    net = Pricing::round2(toplam - indirim);
    vergi = Pricing::round2(net * kVatFactor) - net;
    genel = Pricing::round2(net + vergi);
}

OrderTotals OrderTotals::of(kit::Dataset& lines) {
    OrderTotals t;
    if (lines.isActive()) {
        for (lines.first(); !lines.eof(); lines.next())
            t.add({lines.value(QStringLiteral("TUTAR")).toDouble(),
                   lines.value(QStringLiteral("INDIRIMTUTAR")).toDouble()});
    }
    t.finish();
    return t;
}

QString OrderTotals::toplamText() const {
    return amount(toplam);
}

QString OrderTotals::indirimText() const {
    return amount(indirim);
}

QString OrderTotals::netText() const {
    return amount(net);
}

QString OrderTotals::vergiText() const {
    return amount(vergi);
}

QString OrderTotals::genelText() const {
    return kit::NumberFormat::format(genel, u"#,###,##00.00");
}
