#pragma once

#include "core/DetailWindow.h"

#include <memory>

// "Stok Hareketleri": the documents in which one part moved for the customer, with their
// quantities, prices, discounts and amounts as the server formats them.
class Thareket_stok : public DetailWindow {
    Q_OBJECT
public:
    Thareket_stok(QWidget* AOwner, std::unique_ptr<kit::Dataset> _data); // Ac

private:
    void kolonlariKur();
    void renkleriKur();
};
