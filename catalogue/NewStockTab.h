#pragma once

#include "catalogue/ProductListTab.h"

// "Yeni Stoklar": the parts the distributor marks as new (YenilerVer2).
class NewStockTab : public ProductListTab {
    Q_OBJECT
public:
    explicit NewStockTab(std::shared_ptr<ClientContext> context);

protected:
    Fetch<std::unique_ptr<kit::Dataset>> getir() const override; // YenilerGetir
};
