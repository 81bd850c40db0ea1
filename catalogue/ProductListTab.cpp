/*
 * Base for tabs that list parts without a search. A subclass passes its title, busy name, basket
 * source and resize flag, calls kolonlariKur, and supplies the remote call through getir. Each
 * show runs Goster, which loads getir's dataset into liste. The completion step then lays out the
 * columns and emits yuklendi. A double-click sends the focused row to the basket, tagged with the
 * subclass's source.
 */
#include "catalogue/ProductListTab.h"

#include "core/ClientContext.h"
#include "core/utils.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"
#include "kit/ui/WindowPlacement.h"
#include "server/proxim.h"

#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>

ProductListTab::ProductListTab(std::shared_ptr<ClientContext> context, const QString& title,
                               const QString& busyName, BasketLines::Kaynak kaynak, bool resizeWhileLoading)
    : Screen(std::move(context), title, busyName)
    , m_grid(new kit::DataGrid(this))
    , m_kaynak(kaynak)
    , m_resizeWhileLoading(resizeWhileLoading) {
    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(m_grid);
    m_grid->setDataset(&liste);
    // The grid is registered as the load's grid for liste, the same dataset it displays.
    addLoadGrid(m_grid, &liste);
    kit::onUserAction(m_grid, &kit::DataGrid::rowActivated, this, &ProductListTab::SatirAc);
    connect(m_grid, &kit::DataGrid::columnsChosen, this, &ProductListTab::KolonAyarla);
    // The filter's Resize branch relays out the columns whenever the grid changes size.
    m_grid->installEventFilter(this);
}

ProductListTab::~ProductListTab() = default;

void ProductListTab::kolonlariKur(ProductColumns::Window pencere, CustomerTypeSwitches::Grid switches) {
    QList<kit::GridColumn> kolonlar = ProductColumns::of(pencere);
    CustomerTypeSwitches::apply(kolonlar, switches, context().sbilgi().MusteriTipi());
    m_grid->setColumns(kolonlar);
    // The footer shows a row count under the OEM1 column.
    m_grid->setSummaries({{QStringLiteral("OEM1"), kit::GridRows::Summary::Count}});
    m_grid->setRowHeight(40);
    m_grid->setHeaderHeight(40);
    m_grid->setRowSelect(true);
}

void ProductListTab::shown() {
    Goster();
}

void ProductListTab::Goster() {
    // The list keeps what it held when the load fails; a server that raises is reported
    // with its own text, one that cannot be reached with the standard message.
    load<std::unique_ptr<kit::Dataset>>(getir(),
                                        [this](std::unique_ptr<kit::Dataset> paket, const CallOutcome& o) {
                                            if (o.failed()) return;
                                            VeriYukle(liste, std::move(paket));
                                            setCount(liste.recordCount());
                                        });
}

void ProductListTab::afterLoad(bool) {
    // Columns are sized after each load, failed or not, before listeners hear yuklendi.
    KolonAyarla();
    emit yuklendi();
}

void ProductListTab::KolonAyarla() {
    // When no screen is found, screenOf's null leads to the best-fit branch.
    const QScreen* ekran = kit::WindowPlacement::screenOf(this);
    if (ekran && kit::DataGrid::isWide(ekran->geometry().width()))
        m_grid->applyWeightedWidths(m_grid->width());
    else
        m_grid->applyBestFit();
}

void ProductListTab::SatirAc() {
    // Without a focused row nothing is opened; otherwise liste's current record is the row read
    // below.
    if (!m_grid->focusedRow(liste)) return;
    const int stokno = liste.value(QStringLiteral("STOK_STOKNO")).toInt();
    context().sepet().SatirAc(calls(), liste, stokno, m_kaynak);
}

bool ProductListTab::eventFilter(QObject* watched, QEvent* event) {
    // With the flag false, resizes that come while the grid is disabled are ignored.
    // CampaignStockTab passes false and NewStockTab true.
    if (watched == m_grid && event->type() == QEvent::Resize && (m_resizeWhileLoading || m_grid->isEnabled()))
        KolonAyarla();
    return Screen::eventFilter(watched, event);
}
