#pragma once

#include <QString>

namespace kit {
class Dataset;
}

// The rules of the account statement, without widgets.
class StatementRules {
public:
    // What a statement row opens, by its type name: exact and case-sensitive.
    enum EvrakTuru { Hicbiri = 0, Tahsilat = 1, Fatura = 2 };
    static EvrakTuru EvrakTuruBul(const QString& turAdi);

    // Whether a statement table carries what the client reads and writes: numeric BORC,
    // ALACAK and BAKIYE (whole, floating, decimal or currency: the balance is written again
    // anyway) and a text D. Throws with a clear text otherwise.
    static void alanlariDenetle(const kit::Dataset& ekstre);

    // The running balance in row order into BAKIYE, rounded to two places after every row
    // (an empty debit or credit counts as 0), and its side into D: "B" debit, "A" credit,
    // " " when it is zero. BAKIYE becomes a floating-point field whatever kind it came in,
    // so that it holds kuruş and shows as money. The cursor ends on the first row.
    static void BakiyeHesapla(kit::Dataset& ekstre);
};
