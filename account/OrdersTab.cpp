#include "account/OrdersTab.h"

#include "account/ayrinti_siparisu.h"
#include "core/ClientContext.h"
#include "core/tumsiparislerU.h"
#include "core/utils.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using kit::GridColumn;
using Kind = GridColumn::Kind;
constexpr int kNotGenisligi = 200; // the two note columns after the best fit
} // namespace

OrdersTab::OrdersTab(std::shared_ptr<ClientContext> context)
    : Screen(std::move(context), QStringLiteral("Önceki Siparişler"), QStringLiteral("gifoncekiler"))
    , m_grid(new kit::DataGrid(this))
    , m_poponceki(new QMenu(m_grid)) {
    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(m_grid);
    kolonlariKur();
    m_grid->setDataset(&ONCEKILER);
    addLoadGrid(m_grid, &ONCEKILER);

    QAction* S1 = m_poponceki->addAction(QStringLiteral("Siparişi İncele"));
    S1->setObjectName(QStringLiteral("S1"));
    m_poponceki->addSeparator();
    QAction* bakiyeler = m_poponceki->addAction(QStringLiteral("Sipariş Bakiyeleriniz"));
    bakiyeler->setObjectName(QStringLiteral("SipariBakiyeleriniz1"));
    m_poponceki->addSeparator();
    QAction* T1 = m_poponceki->addAction(QStringLiteral("Tüm Siparişler"));
    T1->setObjectName(QStringLiteral("T1"));
    kit::onUserAction(S1, &QAction::triggered, this, &OrdersTab::S1Click);
    kit::onUserAction(bakiyeler, &QAction::triggered, this, &OrdersTab::SipariBakiyeleriniz1Click);
    kit::onUserAction(T1, &QAction::triggered, this, &OrdersTab::T1Click);
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_poponceki->popup(m_grid->view()->viewport()->mapToGlobal(at)); });
    kit::onUserAction(m_grid, &kit::DataGrid::rowActivated, this, &OrdersTab::S1Click);
}

void OrdersTab::kolonlariKur() {
    QList<GridColumn> kolonlar = {
        GridColumn::of("CARINO", "", 1, false, false),
        GridColumn::of("IDNO", "Sipariş No", 1, true),
        GridColumn::of("TARIH", "Tarih", 1, true),
        GridColumn::of("KUR", "Kur", 1, false, false),
        GridColumn::of("KURTL", "Kur TL", 1, false, false),
        GridColumn::of("VERENIDNO", "", 1, false, false),
        GridColumn::of("KARGO", "Kargo Türü", 1, true),
        GridColumn::of("TESLIM", "Teslim", 1, true),
        GridColumn::of("VEREN", "Veren", 1, true),
        GridColumn::of("CARIKOD", "Cari Kod", 1, false),
        GridColumn::of("CARIADI", "Cari Adı", 1, false),
        GridColumn::of("VERGI", "Vergi Tutarı", 1, true),
        GridColumn::of("NETTUTAR", "Net Tutar", 1, true),
        GridColumn::of("TUTAR", "Tutar", 1, true),
        GridColumn::of("DURUM", "Durum", 1, true),
        GridColumn::of("KARGOADI", "Kargo Adı", 1, true),
        GridColumn::of("VERENINNOTU", "Verenin Notu", 1, true, true, Kind::Memo),
        GridColumn::of("ALANNOTU", "Alanın Notu", 1, true, true, Kind::Memo),
    };
    m_grid->setColumns(kolonlar);
    m_grid->setSummaries({}); // an empty footer row
    m_grid->setRowHeight(40);
    m_grid->setHeaderHeight(40);
    m_grid->setRowSelect(true);
}

void OrdersTab::shown() {
    soncekiShow();
}

void OrdersTab::soncekiShow() {
    const int carino = context().sbilgi().CARINO();
    // OncekiSiparisleriAl: any error of the call counts as a failed load; the list keeps
    // what it held.
    load<std::unique_ptr<kit::Dataset>>(
        [carino](TServerMethods1Client& istemci) { return istemci.OncekiSiparisler(carino); },
        [this](std::unique_ptr<kit::Dataset> paket, const LoadOutcome& sonuc) {
            if (!sonuc.failed) VeriYukle(ONCEKILER, std::move(paket));
        });
}

void OrdersTab::afterLoad(bool) {
    m_grid->applyBestFit();
    const kit::GridRows& rows = *m_grid->rows();
    for (const char* not_ : {"VERENINNOTU", "ALANNOTU"})
        m_grid->view()->setColumnWidth(rows.columnOf(QString::fromLatin1(not_)), kNotGenisligi);
    emit yuklendi();
}

void OrdersTab::S1Click() {
    const int satir = m_grid->currentDatasetRow();
    if (satir < 0 || !ONCEKILER.isActive() || satir >= ONCEKILER.recordCount()) return;
    ONCEKILER.setRecNo(satir + 1);
    const int siparisNo = ONCEKILER.value(QStringLiteral("IDNO")).toInt();
    Tayrinti_siparis::Goster(context(), siparisNo);
}

void OrdersTab::SipariBakiyeleriniz1Click() {
    if (context().bakiyeleriGoster)
        context().bakiyeleriGoster(context().window(), context().sbilgi(), ClientContext::BakiyeAcilis::Menu);
}

void OrdersTab::T1Click() {
    Ttumsiparisler::TumSiparisleriGoster(context(), 0);
}
