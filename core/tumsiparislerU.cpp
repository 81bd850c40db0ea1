#include "core/tumsiparislerU.h"

#include "core/ClientContext.h"
#include "core/CustomerTypeSwitches.h"
#include "core/RemoteCalls.h"
#include "core/StockStateIcons.h"
#include "core/utils.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"

namespace {
using kit::GridColumn;
using Kind = GridColumn::Kind;
} // namespace

Ttumsiparisler::Ttumsiparisler(QWidget* owner, ClientContext& context, int stokno_)
    : DetailWindow(owner, QStringLiteral("Sipariş Hareketleri"))
    , stokno(stokno_)
    , m_context(context) {
    kolonlariKur();
}

void Ttumsiparisler::kolonlariKur() {
    GridColumn durum = GridColumn::of("DURUM", "Durum", 1, true, true, Kind::IconByValue);
    durum.icons = StockStateIcons::DurumSimgeleri();
    QList<GridColumn> kolonlar = {
        GridColumn::of("VERILISTARIHI", "Sipariş Tarihi", 1, true),
        GridColumn::of("BARKOD", "Barkod", 1, true),
        GridColumn::of("FINISHKOD", "FinishKod", 1, true),
        GridColumn::of("OEMNO", "OEMNo", 1, true),
        GridColumn::of("STOKADI", "Stok Açıklama", 1, true),
        GridColumn::of("MIKTAR", "Miktar", 1, true),
        GridColumn::of("BIRIMFIYAT", "Birim Fiyat", 1, true),
        GridColumn::of("TUTAR", "Tutar", 1, true),
        GridColumn::of("INDIRIMORANI1", "İn.Oranı%", 1, true),
        GridColumn::of("NETBIRIMFIYAT", "Net Fiyat", 1, true),
        GridColumn::of("KDV", "", 1, true),
        GridColumn::of("VERGITUTARI", "Vergi Tutarı", 1, true),
        GridColumn::of("NETTUTAR", "Net Tutar", 1, true),
        GridColumn::of("VEREN", "Veren", 1, true),
        GridColumn::of("TESLIMEDILEN", "Teslim Edilen", 1, true),
        GridColumn::of("KALAN", "Kalan Bakiye", 1, true),
        durum,
        // Hidden, offered in the column customisation.
        GridColumn::of("TARIH", "Tarih", 1, false),
        GridColumn::of("KUR", "Kur", 1, false),
        GridColumn::of("SAAT", "Saat", 1, false),
        GridColumn::of("ACIKLAMA", "Açıklama", 1, false),
        GridColumn::of("OEM1", "", 1, false),
        GridColumn::of("OEM2", "", 1, false),
        GridColumn::of("OEM3", "", 1, false),
        GridColumn::of("OEM4", "", 1, false),
        GridColumn::of("DIGERADI", "", 1, false),
        GridColumn::of("DPKOD", "", 1, false),
        GridColumn::of("MARKA", "Marka", 1, false),
        GridColumn::of("MODEL", "Model", 1, false),
        GridColumn::of("ANAGRUP", "Ana Grup", 1, false),
        GridColumn::of("OZELKOD", "Özel Kod", 1, false),
        GridColumn::of("PKOD", "", 1, false),
        // Hidden and not offered.
        GridColumn::of("SIRANO", "", 1, false, false),
        GridColumn::of("SIPARISNO", "Sipariş No", 1, false, false),
        GridColumn::of("AKTAR", "", 1, false, false),
        GridColumn::of("STOKNO", "", 1, false, false),
        GridColumn::of("ILKFIYAT", "İlk Fiyat", 1, false, false),
        GridColumn::of("INDIRIMORANI2", "", 1, false, false),
        GridColumn::of("INDIRIMORANI3", "", 1, false, false),
        GridColumn::of("INDIRIMTUTAR", "İndirim Tutar", 1, false, false),
        GridColumn::of("KURTL", "", 1, false, false),
        GridColumn::of("VERENIDNO", "", 1, false, false),
        GridColumn::of("TESLIMID", "", 1, false, false),
        GridColumn::of("KARGOID", "", 1, false, false),
        GridColumn::of("IDNO", "", 1, false, false),
        GridColumn::of("VERENSIRANO", "", 1, false, false),
        GridColumn::of("CARIKOD", "Cari Kod", 1, false, false),
        GridColumn::of("CARIADI", "Cari Adı", 1, false, false),
        GridColumn::of("STOK_STOKNO", "", 1, false, false),
        GridColumn::of("URETICIKODU", "", 1, false, false),
        GridColumn::of("TESLIM", "", 1, false, false),
        GridColumn::of("KARGO", "", 1, false, false),
        GridColumn::of("STOKHAR_NO", "", 1, false, false),
        GridColumn::of("ELDEKI", "Eldeki", 1, false, false),
        GridColumn::of("ALINANSIPARIS", "", 1, false, false),
        GridColumn::of("VERILENSIPARIS", "", 1, false, false),
    };
    CustomerTypeSwitches::apply(kolonlar, CustomerTypeSwitches::Grid::TumSiparisler,
                                m_context.sbilgi().MusteriTipi());
    kit::DataGrid& g = *grid();
    g.setColumns(kolonlar);
    showOrderLineSummaries();
    g.setRowHeight(40);
    g.setHeaderHeight(40);
    g.setColumnAutoWidth(true);
}

void Ttumsiparisler::Getir(std::unique_ptr<kit::Dataset> paket) {
    VeriYukle(veri, std::move(paket));
}

void Ttumsiparisler::Goster() {
    fitToScreen();
}

void Ttumsiparisler::TumSiparisleriGoster(RemoteCalls& yol, ClientContext& context, int stokno) {
    const int carino = context.sbilgi().CARINO();
    CallOptions secenek;
    secenek.plainOpen = true; // no retries: an error ends the opening
    yol.run<std::unique_ptr<kit::Dataset>>(
        [carino, stokno](TServerMethods1Client& c) { return c.TumSiparislerVer(carino, stokno); },
        [&context, stokno](std::unique_ptr<kit::Dataset> paket, const CallOutcome& sonuc) {
            if (sonuc.failed()) return;
            Ttumsiparisler pencere(context.window(), context, stokno);
            pencere.Getir(std::move(paket));
            pencere.Goster();
            pencere.exec();
        },
        secenek);
}
