/*
 * Customer-selection rules on plain data: the search text gets every dotless "ı" made "i" and is
 * trimmed, and a valid dataset row is copied into the login record.
 */
#include "salesrep/CustomerChoice.h"

#include "kit/data/Dataset.h"
#include "server/TSonucBilgisi.h"

QString CustomerChoice::aramaMetni(const QString& yazilan) {
    QString metin = yazilan;
    metin.replace(QChar(0x0131), u'i');
    return metin.trimmed();
}

bool CustomerChoice::sec(kit::Dataset& cariler, int satir, TSonucBilgisi& bilgim) {
    if (satir < 0 || !cariler.isActive() || satir >= cariler.recordCount()) return false;
    // Record numbers count from 1, so dataset row 0 is record 1.
    cariler.setRecNo(satir + 1);
    const int carino = cariler.value(QStringLiteral("CARINO")).toInt();
    if (carino <= 0) return false;
    bilgim.setCARINO(carino);
    bilgim.setcarikod(cariler.text(QStringLiteral("CARIKOD")));
    bilgim.setCariAdi(cariler.text(QStringLiteral("CARIADI")));
    return true;
}
