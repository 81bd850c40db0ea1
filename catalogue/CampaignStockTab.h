#pragma once

#include "catalogue/ProductListTab.h"

// "Kampanyalı Stoklar": the parts on campaign, at their campaign prices (KampanyaliVer2).
class CampaignStockTab : public ProductListTab {
    Q_OBJECT
public:
    explicit CampaignStockTab(std::shared_ptr<ClientContext> context);

protected:
    Fetch<std::unique_ptr<kit::Dataset>> getir() const override; // KampanyalilarGetir
};
