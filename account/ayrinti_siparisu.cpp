#include "account/ayrinti_siparisu.h"

#include "core/ClientContext.h"
#include "core/OrderFooterPanel.h"
#include "core/OrderTotals.h"
#include "core/QuickOrderWindow.h"
#include "core/RemoteCalls.h"
#include "core/utils.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {
using kit::GridColumn;
} // namespace

Tayrinti_siparis::Tayrinti_siparis(QWidget* owner, ClientContext& context)
    : DetailWindow(owner, QStringLiteral("Sipariş Ayrıntısı"))
    , m_context(context)
    , m_alt(new OrderFooterPanel(this)) {
    setBottomWidget(m_alt);
    auto* tekrarla = new QPushButton(QStringLiteral("Siparişi Tekrarla"), this);
    tekrarla->setObjectName(QStringLiteral("SiparisiTekrarla"));
    tekrarla->setAutoDefault(false);
    tekrarla->setMinimumSize(130, 34);
    addBottomLeft(tekrarla);
    kit::onUserAction(tekrarla, &QPushButton::clicked, this,
                      [this] { QuickOrderWindow::SiparisiTekrarla(this, m_context, veri); });
    kolonlariKur();
    grid()->installEventFilter(this);
}

void Tayrinti_siparis::kolonlariKur() {
    GridColumn indirim = GridColumn::of("INDIRIMYAZI", "İn.Oranı%", 2, true);
    indirim.alignment = Qt::AlignCenter;
    QList<GridColumn> kolonlar = {
        GridColumn::of("VERILISTARIHI", "Sipariş Tarihi", 1, true),
        GridColumn::of("BARKOD", "Barkod", 2, true),
        GridColumn::of("FINISHKOD", "FinishKod", 2, true),
        GridColumn::of("OEMNO", "OEMNo", 2, true),
        GridColumn::of("STOKADI", "Stok Açıklama", 3, true),
        GridColumn::of("MIKTAR", "Miktar", 1, true),
        GridColumn::of("BIRIMFIYAT", "Birim Fiyat", 1, true),
        GridColumn::of("TUTAR", "Tutar", 1, true),
        indirim,
        GridColumn::of("NETBIRIMFIYAT", "Net Fiyat", 1, true),
        GridColumn::of("KDV", "", 1, true),
        GridColumn::of("VERGITUTARI", "Vergi Tutarı", 1, true),
        GridColumn::of("NETTUTAR", "Net Tutar", 1, true),
        GridColumn::of("VEREN", "Veren", 1, true),
        GridColumn::of("TESLIMEDILEN", "Teslim Edilen", 1, true),
        GridColumn::of("KALAN", "Kalan Bakiye", 1, true),
    };
    // The rest exist hidden.
    const std::pair<const char*, const char*> gizli[] = {
        {"SIRANO", ""},
        {"SIPARISNO", ""},
        {"CARINO", ""},
        {"TARIH", "Tarih"},
        {"AKTAR", ""},
        {"STOKNO", ""},
        {"INDIRIMORANI1", "İn.Oranı%"},
        {"INDIRIMORANI2", ""},
        {"INDIRIMORANI3", ""},
        {"INDIRIMORANI4", ""},
        {"INDIRIMTUTAR", "İndirim Tutar"},
        {"KUR", "Kur"},
        {"KURTL", ""},
        {"VERENIDNO", ""},
        {"SAAT", "Saat"},
        {"TESLIMID", ""},
        {"KARGOID", ""},
        {"ACIKLAMA", "Açıklama"},
        {"IDNO", ""},
        {"VERENSIRANO", ""},
        {"CARIKOD", "Cari Kod"},
        {"CARIADI", "Cari Adı"},
        {"OEM1", ""},
        {"OEM2", ""},
        {"OEM3", ""},
        {"OEM4", ""},
        {"STOK_STOKNO", ""},
        {"URETICIKODU", ""},
        {"DIGERADI", ""},
        {"DPKOD", ""},
        {"MARKA", "Marka"},
        {"MODEL", "Model"},
        {"ANAGRUP", "Ana Grup"},
        {"OZELKOD", "Özel Kod"},
        {"PKOD", ""},
    };
    for (const auto& [alan, baslik] : gizli)
        kolonlar << GridColumn::of(alan, baslik, 1, false);
    kolonlar << GridColumn::of("TESLIM", "", 0, false) << GridColumn::of("KARGO", "", 0, false);
    kit::DataGrid& g = *grid();
    g.setColumns(kolonlar);
    showOrderLineSummaries();
    g.setRowSelect(true);
}

Tayrinti_siparis::Siparis Tayrinti_siparis::SiparisAyrintisiAl(TServerMethods1Client& istemci, int carino,
                                                               int siparisNo) {
    Siparis s;
    s.satirlar = istemci.SiparisAyrintisi2(carino, siparisNo);
    s.dip = istemci.SiparisAytintisiDip(0, siparisNo);
    return s;
}

void Tayrinti_siparis::SiparisDipAl(const Siparis& siparis) {
    if (siparis.dip) asagi.Kopyala(*siparis.dip);
}

void Tayrinti_siparis::SepetHesapla() {
    m_alt->setTotals(OrderTotals::of(veri));
    DipYaz();
}

void Tayrinti_siparis::DipYaz() {
    m_alt->setFooter(asagi, true);
    const QScreen* ekran = QGuiApplication::primaryScreen();
    if (!ekran) return;
    resize(std::max(400, ekran->geometry().width() - 100), std::max(300, ekran->geometry().height() - 150));
    if (const QWidget* sahibi = parentWidget()) move(sahibi->geometry().center() - rect().center());
}

void Tayrinti_siparis::KolonAyarla() {
    grid()->applyWeightedWidths(grid()->width());
}

bool Tayrinti_siparis::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid() && event->type() == QEvent::Resize) KolonAyarla(); // cxGrid2Resize
    return DetailWindow::eventFilter(watched, event);
}

void Tayrinti_siparis::Goster(RemoteCalls& yol, ClientContext& context, int siparisNo) {
    const int carino = context.sbilgi().CARINO();
    yol.run<Siparis>(
        [carino, siparisNo](TServerMethods1Client& c) { return SiparisAyrintisiAl(c, carino, siparisNo); },
        [&context](Siparis siparis, const CallOutcome& sonuc) {
            if (sonuc.failed()) return; // no lines to total: no window
            Tayrinti_siparis pencere(context.window(), context);
            VeriYukle(pencere.veri, std::move(siparis.satirlar));
            pencere.SiparisDipAl(siparis);
            pencere.SepetHesapla();
            pencere.exec();
        });
}
