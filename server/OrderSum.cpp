/*
 * Adds line amounts with rounding after each line and checks a confirmed total against the grand
 * total in whole cents.
 */
#include "server/OrderSum.h"

#include "server/Pricing.h"

#include <cmath>

void OrderSum::add(const Line& line) {
    toplam = Pricing::round2(toplam + line.tutar);
    indirim = Pricing::round2(indirim + line.indirimTutar);
    vergi = Pricing::round2(vergi + line.vergiTutari);
    net = Pricing::round2(toplam - indirim);
    genel = Pricing::round2(net + vergi);
}

bool OrderSum::confirms(double total) const {
    // A NaN or infinite total never confirms.
    return std::isfinite(total) && std::llround(Pricing::round2(total) * 100) == std::llround(genel * 100);
}
