/*
 * Lists the customer's previous orders in a grid bound to ONCEKILER. The constructor sets the
 * columns, binds the grid and wires four popup actions plus row activation. Every show reloads the
 * list from the server through load, and afterLoad then fixes the column widths and emits
 * yuklendi. Inspecting or repeating an order reads IDNO from the focused row, so both do nothing
 * without one. The balances action runs only when the context supplies its handler.
 */
#include "account/OrdersTab.h"

#include "account/ayrinti_siparisu.h"
#include "core/ClientContext.h"
#include "core/QuickOrderWindow.h"
#include "core/tumsiparislerU.h"
#include "core/utils.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"

#include <QAction>
#include <QTableView>

namespace {
using kit::GridColumn;
using Kind = GridColumn::Kind;
constexpr int kNotGenisligi = 200; // the two note columns after the best fit
} // namespace

OrdersTab::OrdersTab(std::shared_ptr<ClientContext> context)
    : GridScreen(std::move(context), QStringLiteral("Önceki Siparişler"), QStringLiteral("gifoncekiler")) {
    kolonlariKur();
    bindGrid(&ONCEKILER);
    // Actions and separators are added in menu order, so the popup reads: inspect, balances, all
    // orders, repeat, with a separator between each pair.
    kit::onUserAction(grid()->addPopupAction("S1", QStringLiteral("Siparişi İncele")), &QAction::triggered,
                      this, &OrdersTab::S1Click);
    grid()->addPopupSeparator();
    kit::onUserAction(grid()->addPopupAction("SipariBakiyeleriniz1", QStringLiteral("Sipariş Bakiyeleriniz")),
                      &QAction::triggered, this, &OrdersTab::SipariBakiyeleriniz1Click);
    grid()->addPopupSeparator();
    kit::onUserAction(grid()->addPopupAction("T1", QStringLiteral("Tüm Siparişler")), &QAction::triggered,
                      this, &OrdersTab::T1Click);
    grid()->addPopupSeparator();
    kit::onUserAction(grid()->addPopupAction("SiparisiTekrarla1", QStringLiteral("Siparişi Tekrarla")),
                      &QAction::triggered, this, &OrdersTab::SiparisiTekrarla1Click);
    // Activating a row goes to the same handler as "Siparişi İncele", so a double-click and the
    // menu item open the same order detail.
    kit::onUserAction(grid(), &kit::DataGrid::rowActivated, this, &OrdersTab::S1Click);
}

void OrdersTab::kolonlariKur() {
    // As in the invoice window, a column given a single false is hidden but still offered, while
    // one given false, false is neither shown nor offered. So CARIKOD and CARIADI can be brought
    // back, and CARINO, KUR, KURTL and VERENIDNO cannot.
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
    grid()->setColumns(kolonlar);
    grid()->setSummaries({}); // an empty footer row
    grid()->setRowHeight(40);
    grid()->setHeaderHeight(40);
    grid()->setRowSelect(true);
}

void OrdersTab::shown() {
    soncekiShow();
}

void OrdersTab::soncekiShow() {
    // The customer number is read here and captured by value, so the server lambda needs nothing
    // from the context.
    const int carino = context().sbilgi().CARINO();
    // OncekiSiparisleriAl: any error of the call counts as a failed load; the list keeps
    // what it held.
    load<std::unique_ptr<kit::Dataset>>(
        [carino](TServerMethods1Client& istemci) { return istemci.OncekiSiparisler(carino); },
        [this](std::unique_ptr<kit::Dataset> paket, const CallOutcome& sonuc) {
            if (!sonuc.failed()) VeriYukle(ONCEKILER, std::move(paket));
        });
}

// Runs after every load, failed or not, since the flag is ignored. The best fit sizes every column
// first, and the two memo columns are then set to the fixed width, overriding what the fit gave
// them. yuklendi comes last, so listeners see the final widths.
void OrdersTab::afterLoad(bool) {
    grid()->applyBestFit();
    // columnOf maps a field name to its view column index, which setColumnWidth needs.
    const kit::GridRows& rows = *grid()->rows();
    for (const char* not_ : {"VERENINNOTU", "ALANNOTU"})
        grid()->view()->setColumnWidth(rows.columnOf(QString::fromLatin1(not_)), kNotGenisligi);
    emit yuklendi();
}

void OrdersTab::S1Click() {
    // Without a focused row there is no order to open; otherwise IDNO is read from ONCEKILER's
    // current record.
    if (!grid()->focusedRow(ONCEKILER)) return;
    const int siparisNo = ONCEKILER.value(QStringLiteral("IDNO")).toInt();
    Tayrinti_siparis::Goster(calls(), context(), siparisNo);
}

void OrdersTab::SipariBakiyeleriniz1Click() {
    // bakiyeleriGoster is an optional callable on the context; when it is empty, the menu item
    // does nothing.
    if (context().bakiyeleriGoster)
        context().bakiyeleriGoster(calls(), context().window(), context().sbilgi(),
                                   ClientContext::BakiyeAcilis::Menu);
}

void OrdersTab::SiparisiTekrarla1Click() {
    if (!grid()->focusedRow(ONCEKILER)) return;
    const int siparisNo = ONCEKILER.value(QStringLiteral("IDNO")).toInt();
    const int carino = context().sbilgi().CARINO();
    // The order's lines are fetched fresh with the same SiparisAyrintisi2 call the detail window
    // uses, then handed to QuickOrderWindow. The list itself is not reloaded.
    call<std::unique_ptr<kit::Dataset>>(
        [carino, siparisNo](TServerMethods1Client& c) { return c.SiparisAyrintisi2(carino, siparisNo); },
        [this](std::unique_ptr<kit::Dataset> satirlar, const CallOutcome& sonuc) {
            // A failed call or a null dataset ends quietly here, and nothing reaches the basket.
            if (sonuc.failed() || !satirlar) return;
            QuickOrderWindow::SiparisiTekrarla(this, context(), *satirlar);
        });
}

void OrdersTab::T1Click() {
    Ttumsiparisler::TumSiparisleriGoster(calls(), context(), 0);
}
