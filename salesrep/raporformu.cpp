#include "salesrep/raporformu.h"

#include "core/ClientContext.h"
#include "core/ScopedCall.h"
#include "core/utils.h"
#include "kit/data/DayCount.h"
#include "kit/sys/Platform.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"
#include "ui_raporformu.h"

namespace {
using kit::GridColumn;
using Summary = kit::GridRows::Summary;

QList<GridColumn> kolonlar(std::initializer_list<std::pair<const char*, bool>> alanlar) {
    QList<GridColumn> liste;
    for (const auto& [alan, gorunur] : alanlar)
        liste.append(GridColumn::of(alan, "", 1, gorunur)); // the field names are the headers
    return liste;
}
} // namespace

Traporform::Traporform(QWidget* owner, ClientContext& context)
    : QDialog(owner)
    , ui(std::make_unique<Ui::Traporform>())
    , m_context(context) {
    ui->setupUi(this);
    const QDateTime simdi = kit::Platform::instance().now();
    ui->tarih1->setDateTime(simdi);
    ui->tarih2->setDateTime(simdi);
    kolonlariKur();
    siparisGrid()->setDataset(&siparis);
    stokGrid()->setDataset(&stok);
    kit::onUserAction(ui->Button1, &QPushButton::clicked, this, &Traporform::Button1Click);
}

Traporform::~Traporform() = default;

kit::DataGrid* Traporform::siparisGrid() const {
    return ui->cxGrid1;
}

kit::DataGrid* Traporform::stokGrid() const {
    return ui->cxGrid2;
}

void Traporform::kolonlariKur() {
    kit::DataGrid& s = *siparisGrid();
    s.setColumns(kolonlar({{"SATICIADI", false},
                           {"TARIH", true},
                           {"IDNO", false},
                           {"VERGI", true},
                           {"NETTUTAR", true},
                           {"TUTAR", true},
                           {"CARINO", false},
                           {"KUR", false},
                           {"KURTL", false},
                           {"VERENIDNO", false},
                           {"KARGO", true},
                           {"TESLIM", true},
                           {"VEREN", true},
                           {"CARIKOD", true},
                           {"CARIADI", true},
                           {"DURUM", true},
                           {"KARGOADI", true}}));
    const QList<Summary> toplamlar = {{QStringLiteral("TUTAR"), Summary::Sum},
                                      {QStringLiteral("TARIH"), Summary::Count}};
    s.setSummaries(toplamlar);
    s.setGroupField(QStringLiteral("SATICIADI"));
    s.setGroupSummaries(toplamlar);
    s.setRowIndicator(true);
    s.setRowSelect(true);

    kit::DataGrid& t = *stokGrid();
    t.setColumns(kolonlar({{"BARKOD", true},
                           {"KOD", true},
                           {"ADI", true},
                           {"DEPARTMAN", true},
                           {"MIKTAR", true},
                           {"NETTUTAR", true},
                           {"TLVERGI", true},
                           {"TUTAR", true}}));
    t.setSummaries({{QStringLiteral("MIKTAR"), Summary::Sum},
                    {QStringLiteral("NETTUTAR"), Summary::Sum},
                    {QStringLiteral("TLVERGI"), Summary::Sum},
                    {QStringLiteral("TUTAR"), Summary::Sum},
                    {QStringLiteral("BARKOD"), Summary::Count}});
    t.setRowSelect(true);
}

std::pair<double, double> Traporform::tarihler() const {
    return {kit::DayCount::fromDate(ui->tarih1->date()), kit::DayCount::fromDate(ui->tarih2->date())};
}

void Traporform::Button1Click() {
    if (ui->PageControl1->currentWidget() == ui->tabsiparis)
        SiparisRaporuGetir();
    else if (ui->PageControl1->currentWidget() == ui->tabstok)
        StokRaporuGetir();
}

void Traporform::SiparisRaporuGetir() {
    ScopedCall call(m_context.connection(), 0);
    if (!call) return; // each failed attempt has shown its text
    const TSonucBilgisi kopya = m_context.kopya();
    const auto [t1, t2] = tarihler();
    VeriYukle(siparis, call->RaporAlinanSiparisler(&kopya, t1, t2));
    // One folded group per representative, its sums in view.
    siparisGrid()->collapseAll();
    siparisGrid()->applyBestFit();
}

void Traporform::StokRaporuGetir() {
    ScopedCall call(m_context.connection(), 0);
    if (!call) return;
    const TSonucBilgisi kopya = m_context.kopya();
    const auto [t1, t2] = tarihler();
    VeriYukle(stok, call->RaporEnCokSatilanStoklar(&kopya, t1, t2));
    if (stok.isActive()) stok.first();
    stokGrid()->applyBestFit();
}

void Traporform::Goster(QWidget* owner, ClientContext& context) {
    Traporform pencere(owner, context);
    pencere.setWindowState(Qt::WindowMaximized);
    pencere.exec();
}
