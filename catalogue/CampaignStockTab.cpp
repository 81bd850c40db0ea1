/*
 * Fills the ProductListTab base with campaign parts: basket source Kampanyali, no column relayout
 * while loading, and a fetch whose customer number and type are copied into the lambda when getir
 * is called.
 */
#include "catalogue/CampaignStockTab.h"

#include "core/ClientContext.h"
#include "server/proxim.h"

CampaignStockTab::CampaignStockTab(std::shared_ptr<ClientContext> context)
    : ProductListTab(std::move(context), QStringLiteral("Kampanyalı"), QStringLiteral("gifkampanyali"),
                     BasketLines::Kaynak::Kampanyali, false) {
    kolonlariKur(ProductColumns::Window::Campaign, CustomerTypeSwitches::Grid::Kampanyali);
}

Screen::Fetch<std::unique_ptr<kit::Dataset>> CampaignStockTab::getir() const {
    const int carino = context().sbilgi().CARINO();
    const int tip = context().sbilgi().MusteriTipi(); // the customer type goes into the second parameter
    return [carino, tip](TServerMethods1Client& istemci) { return istemci.KampanyaliVer2(carino, tip); };
}
