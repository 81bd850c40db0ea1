#include "catalogue/CampaignStockTab.h"

#include "core/ClientContext.h"
#include "core/StockStateIcons.h"
#include "server/proxim.h"

namespace {
using kit::GridColumn;
using Kind = GridColumn::Kind;
} // namespace

CampaignStockTab::CampaignStockTab(std::shared_ptr<ClientContext> context)
    : ProductListTab(std::move(context), QStringLiteral("Kampanyalı"), QStringLiteral("gifkampanyali"),
                     BasketLines::Kaynak::Kampanyali, false) {
    GridColumn resim = GridColumn::of("RESIM", "Resim", 1, true, true, Kind::IconByValue);
    resim.icons = {{0, QStringLiteral("Yok"), QIcon()},
                   {1, QStringLiteral("Var"), StockStateIcons::simge("resim")}};
    GridColumn yeni = GridColumn::of("Y", "Yeni", 1, true, true, Kind::IconByValue);
    yeni.icons = {{0, QStringLiteral("Hayır"), QIcon()},
                  {1, QStringLiteral("Evet"), StockStateIcons::simge("tab_yeniler")}};
    GridColumn kampanyali = GridColumn::of("K", "Kampanyalı", 1, true, true, Kind::IconByValue);
    kampanyali.icons = {{1, QStringLiteral("Evet"), StockStateIcons::simge("tab_kampanyali")}};
    GridColumn indirim = GridColumn::of("INDIRIMYAZI", "İndirim Oran", 2, true);
    indirim.alignment = Qt::AlignCenter;
    GridColumn durum = GridColumn::of("DURUM", "Durum", 1, true, true, Kind::IconByValue);
    durum.icons = StockStateIcons::DurumSimgeleri();
    kolonlariKur(
        {
            GridColumn::of("OEM1", "Oem1", 2, false),
            GridColumn::of("OEM2", "Oem2", 2, false),
            GridColumn::of("OEM3", "Oem3", 2, false),
            GridColumn::of("BARKOD", "Barkod", 2, true),
            GridColumn::of("ADI", "Açıklama", 3, true),
            GridColumn::of("OEM4", "Oem4", 2, false),
            GridColumn::of("STOK_STOKNO", "", 1, false, false),
            resim,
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
            GridColumn::of("ESKIFIYAT", "Liste Fiyatı", 2, true),
            GridColumn::of("FIYAT", "Kampanyalı Fiyatı", 2, true),
            yeni,
            kampanyali,
            GridColumn::of("INDIRIM", "İndirim Oran", 1, false, false),
            indirim,
            GridColumn::of("NETFIYAT", "Net Fiyatı", 2, true),
            GridColumn::of("KDVDAHIL", "KDV Dahil Fiyat", 2, true),
            durum,
        },
        CustomerTypeSwitches::Grid::Kampanyali);
}

Screen::Fetch<std::unique_ptr<kit::Dataset>> CampaignStockTab::getir() const {
    const int carino = context().sbilgi().CARINO();
    const int tip = context().sbilgi().MusteriTipi(); // the customer type goes into the second parameter
    return [carino, tip](TServerMethods1Client& istemci) { return istemci.KampanyaliVer2(carino, tip); };
}
