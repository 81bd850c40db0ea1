#pragma once

#include <QString>

// What the order confirmation checks before an order goes: a delivery state, a cargo type
// and a cargo firm chosen, in this order. The first one missing is the one reported.
class OrderChecks {
public:
    enum class Eksik { Yok, Teslim, KargoTuru, Kargo };
    // kargoSecimi: the cargo combo's index; 0 is its blank first item.
    static Eksik kontrol(bool teslimSecili, bool kargoTuruSecili, int kargoSecimi);
    static QString mesaj(Eksik eksik); // the warning shown; empty for Yok
};
