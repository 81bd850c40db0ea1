#include "catalogue/NewStockTab.h"

#include "core/ClientContext.h"
#include "core/StockStateIcons.h"
#include "server/proxim.h"

namespace {
using kit::GridColumn;
using Kind = GridColumn::Kind;
} // namespace

NewStockTab::NewStockTab(std::shared_ptr<ClientContext> context)
    : ProductListTab(std::move(context), QStringLiteral("Yeni Stoklar"), QStringLiteral("gifyeniler"),
                     BasketLines::Kaynak::Yeniler, true) {
    GridColumn kampanyali = GridColumn::of("K", "Kampanyalı", 1, true, true, Kind::IconByValue);
    kampanyali.icons = {{0, QStringLiteral("Hayır"), QIcon()},
                        {1, QStringLiteral("Evet"), StockStateIcons::simge("tab_kampanyali")}};
    // "Indirim Oran" with a plain I, as the window definition has it.
    GridColumn indirim = GridColumn::of("INDIRIMYAZI", "Indirim Oran", 2, true);
    indirim.alignment = Qt::AlignCenter;
    kolonlariKur(
        {
            GridColumn::of("OEM1", "Oem1", 2, false),
            GridColumn::of("OEM2", "Oem2", 2, false),
            GridColumn::of("OEM3", "Oem3", 2, false),
            GridColumn::of("BARKOD", "Barkod", 2, true),
            GridColumn::of("ADI", "Açıklama", 3, true),
            GridColumn::of("OEM4", "Oem4", 2, false),
            GridColumn::of("STOK_STOKNO", "", 1, false, false),
            GridColumn::of("FINISHKOD", "Finish Kod", 2, true),
            GridColumn::of("URETICIKODU", "Üretici Kod", 2, false),
            GridColumn::of("BARKOD_BARKODNO", "", 1, false, false),
            GridColumn::of("DIGERADI", "Diğer Adı", 3, false),
            GridColumn::of("DPKOD", "", 2, false, false),
            GridColumn::of("OEMNO", "Oem No", 2, false),
            GridColumn::of("BIRIM", "Birim", 1, true),
            GridColumn::of("MARKA", "Marka", 2, true),
            GridColumn::of("MODEL", "Model", 2, true),
            GridColumn::of("ANAGRUP", "Ana Grup", 2, false),
            GridColumn::of("OZELKOD", "Özel Kod", 2, false),
            GridColumn::of("KALAN", "", 1, false, false),
            GridColumn::of("PKOD", "", 1, false, false),
            GridColumn::of("KDV", "", 1, false),
            GridColumn::of("ALINANSIPARIS", "", 1, false, false),
            GridColumn::of("VERILENSIPARIS", "", 1, false, false),
            GridColumn::of("FIYAT", "Liste Fiyatı2", 2, false),
            kampanyali,
            GridColumn::of("LISTEFIYAT1", "Liste Fiyatı", 2, true),
            GridColumn::of("KAMPFIYAT", "Kampanyalı Fiyatı", 2, true),
            indirim,
            GridColumn::of("INDIRIM", "İndirim Oran", 1, false, false),
            GridColumn::of("NETFIYAT", "Net Fiyatı", 2, true),
            GridColumn::of("KDVDAHIL", "KDV Dahil Fiyat", 2, true),
        },
        CustomerTypeSwitches::Grid::Yeniler);
}

Screen::Fetch<std::unique_ptr<kit::Dataset>> NewStockTab::getir() const {
    const int carino = context().sbilgi().CARINO();
    return [carino](TServerMethods1Client& istemci) { return istemci.YenilerVer2(carino); };
}
