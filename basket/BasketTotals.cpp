#include "basket/BasketTotals.h"

#include "core/utils.h"
#include "kit/data/Dataset.h"

void BasketTotals::add(const Line& line) {
    if (!line.secili) return;
    toplam = IkiHaneYuvarla(toplam + line.tutar);
    indirim = IkiHaneYuvarla(indirim + line.indirimTutar);
    vergi = IkiHaneYuvarla(vergi + line.vergiTutari);
}

void BasketTotals::finish() {
    araToplam = IkiHaneYuvarla(toplam - indirim);
    genel = IkiHaneYuvarla(vergi + araToplam);
}

BasketTotals BasketTotals::of(kit::Dataset& sepet) {
    BasketTotals t;
    if (sepet.isActive()) {
        for (sepet.first(); !sepet.eof(); sepet.next())
            t.add({sepet.value(QStringLiteral("SEC")).toInt() == 1,
                   sepet.value(QStringLiteral("TUTAR")).toDouble(),
                   sepet.value(QStringLiteral("INDIRIMTUTAR")).toDouble(),
                   sepet.value(QStringLiteral("VERGITUTARI")).toDouble()});
    }
    t.finish();
    return t;
}
