#pragma once

#include <QString>

namespace kit {
class Dataset;
}
class TSonucBilgisi;

// The rules of the customer selection, without widgets.
class CustomerChoice {
public:
    // The search text as sent: every dotless "ı" as "i", then trimmed; empty asks for all.
    static QString aramaMetni(const QString& yazilan);

    // CariSec: the customer of the list's row `satir` (a dataset row; -1 for none) into the
    // login record (CARINO, carikod, CariAdi) when its number is above 0. False, and the
    // record untouched, otherwise.
    static bool sec(kit::Dataset& cariler, int satir, TSonucBilgisi& bilgim);
};
