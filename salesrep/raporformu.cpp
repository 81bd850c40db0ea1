/*
 * Shows two server reports for a date range, one per tab, each in its own grid. The constructor
 * builds the window's calls, binds each grid to its dataset and sets both pickers to now; "Göster"
 * chooses the fetch by the tab in front. Each fetch takes a copy of the login record and the two
 * dates first, runs the request on a worker with a report's options, and on success loads the
 * dataset and fits the grid.
 */
#include "salesrep/raporformu.h"

#include "core/ClientContext.h"
#include "core/Deployment.h"
#include "core/RemoteCalls.h"
#include "core/utils.h"
#include "kit/data/DayCount.h"
#include "kit/sys/Platform.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/BusyIndicator.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"
#include "ui_raporformu.h"

namespace {
using kit::GridColumn;
using Summary = kit::GridRows::Summary;

// Keeps the pairs' order as the grid's column order; a field marked false still gets a column,
// just not a visible one.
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
    , m_context(context)
    , m_calls(nullptr) {
    ui->setupUi(this);
    m_calls = RemoteCalls::ofWindow(this, context, QStringLiteral("gifrapor"), ui->ustDuzen);
    m_calls->addControl([this](bool acik) { ui->Button1->setEnabled(acik); });
    // Each end of the window's calls is passed on as raporBitti, signal to signal.
    connect(m_calls, &RemoteCalls::finished, this, &Traporform::raporBitti);
    // Both pickers start on the same moment, so a first "Göster" asks for the current day alone.
    const QDateTime simdi = kit::Platform::instance().now();
    ui->tarih1->setDateTime(simdi);
    ui->tarih2->setDateTime(simdi);
    kolonlariKur();
    siparisGrid()->setDataset(&siparis);
    stokGrid()->setDataset(&stok);
    m_calls->addGrid(siparisGrid(), &siparis);
    m_calls->addGrid(stokGrid(), &stok);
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
    // One list serves the footer and every group: the TUTAR sum, and the row count taken on TARIH.
    const QList<Summary> toplamlar = {{QStringLiteral("TUTAR"), Summary::Sum},
                                      {QStringLiteral("TARIH"), Summary::Count}};
    s.setSummaries(toplamlar);
    // Groups by SATICIADI, a hidden column, so each group is one representative.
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
    // No grouping here: footer sums of quantity and the three amounts, and the row count on
    // BARKOD.
    t.setSummaries({{QStringLiteral("MIKTAR"), Summary::Sum},
                    {QStringLiteral("NETTUTAR"), Summary::Sum},
                    {QStringLiteral("TLVERGI"), Summary::Sum},
                    {QStringLiteral("TUTAR"), Summary::Sum},
                    {QStringLiteral("BARKOD"), Summary::Count}});
    t.setRowSelect(true);
}

// Each picker's date becomes a day count with its time of day dropped; the two go out in picker
// order.
std::pair<double, double> Traporform::tarihler() const {
    return {kit::DayCount::fromDate(ui->tarih1->date()), kit::DayCount::fromDate(ui->tarih2->date())};
}

// With neither tab in front nothing is fetched.
void Traporform::Button1Click() {
    if (ui->PageControl1->currentWidget() == ui->tabsiparis)
        SiparisRaporuGetir();
    else if (ui->PageControl1->currentWidget() == ui->tabstok)
        StokRaporuGetir();
}

namespace {
// Reports take long: their own time-out. An unreachable server says nothing beyond the
// attempts; a server's error is reported with its text.
CallOptions raporSecenekleri() {
    // ErrorText makes a server's failure show its message; the read time-out is the deployment's
    // report setting.
    CallOptions o;
    o.failure = CallFailure::ErrorText;
    o.kind = QStringLiteral("rapor");
    o.readTimeoutMs = Deployment::current().reportTimeoutMs;
    return o;
}
} // namespace

kit::BusyIndicator* Traporform::busyIndicator() const {
    return m_calls->busyIndicator();
}

bool Traporform::isLoading() const {
    return m_calls->isBusy();
}

void Traporform::SiparisRaporuGetir() {
    // The worker captures a copy of the login record and dates taken now, so edits to the pickers
    // during the call do not change this request.
    const TSonucBilgisi kopya = m_context.kopya();
    const auto [t1, t2] = tarihler();
    m_calls->run<std::unique_ptr<kit::Dataset>>(
        [kopya, t1 = t1, t2 = t2](TServerMethods1Client& c) {
            return c.RaporAlinanSiparisler(&kopya, t1, t2);
        },
        [this](std::unique_ptr<kit::Dataset> rapor, const CallOutcome& sonuc) {
            // On failure the grid keeps its previous rows; the failure was already handled as the
            // options say.
            if (sonuc.failed()) return;
            VeriYukle(siparis, std::move(rapor));
            // One folded group per representative, its sums in view.
            siparisGrid()->collapseAll();
            siparisGrid()->applyBestFit();
        },
        raporSecenekleri());
}

void Traporform::StokRaporuGetir() {
    const TSonucBilgisi kopya = m_context.kopya();
    const auto [t1, t2] = tarihler();
    m_calls->run<std::unique_ptr<kit::Dataset>>(
        [kopya, t1 = t1, t2 = t2](TServerMethods1Client& c) {
            return c.RaporEnCokSatilanStoklar(&kopya, t1, t2);
        },
        [this](std::unique_ptr<kit::Dataset> rapor, const CallOutcome& sonuc) {
            if (sonuc.failed()) return;
            VeriYukle(stok, std::move(rapor));
            // Moves to the first record so the report starts at its top.
            if (stok.isActive()) stok.first();
            stokGrid()->applyBestFit();
        },
        raporSecenekleri());
}

// Modal and maximized; the window lives on the stack and is destroyed once exec returns.
void Traporform::Goster(QWidget* owner, ClientContext& context) {
    Traporform pencere(owner, context);
    pencere.setWindowState(Qt::WindowMaximized);
    pencere.exec();
}
