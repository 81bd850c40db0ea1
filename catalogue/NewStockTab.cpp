/*
 * Fills ProductListTab with the new parts: basket source Yeniler, columns relaid out on every grid
 * resize even while loading, and a YenilerVer2 fetch for the customer number copied when getir is
 * called.
 */
#include "catalogue/NewStockTab.h"

#include "core/ClientContext.h"
#include "server/proxim.h"

NewStockTab::NewStockTab(std::shared_ptr<ClientContext> context)
    : ProductListTab(std::move(context), QStringLiteral("Yeni Stoklar"), QStringLiteral("gifyeniler"),
                     BasketLines::Kaynak::Yeniler, true) {
    kolonlariKur(ProductColumns::Window::New, CustomerTypeSwitches::Grid::Yeniler);
}

Screen::Fetch<std::unique_ptr<kit::Dataset>> NewStockTab::getir() const {
    const int carino = context().sbilgi().CARINO();
    return [carino](TServerMethods1Client& istemci) { return istemci.YenilerVer2(carino); };
}
