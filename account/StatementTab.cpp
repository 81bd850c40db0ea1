/*
 * Shows the customer's account statement in a grid bound to EKSTRE. Every show fetches the
 * statement and checks its fields inside the server lambda, so a table without them fails the
 * load. The completion then recomputes BAKIYE and D and applies decimal formatting, whether or not
 * the load succeeded. Activating a row opens an invoice or a collection detail according to its
 * type name, with IDNO as the document number.
 */
#include "account/StatementTab.h"

#include "account/StatementRules.h"
#include "account/ayrinti_faturau.h"
#include "account/ayrinti_tahsilatu.h"
#include "core/ClientContext.h"
#include "core/utils.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"

#include <QAction>

namespace {
using kit::GridColumn;
constexpr int kYaziBoyu = 15; // pixels
} // namespace

StatementTab::StatementTab(std::shared_ptr<ClientContext> context)
    : GridScreen(std::move(context), QStringLiteral("Cari Ekstre"), QStringLiteral("gifekstre")) {
    grid()->setObjectName(QStringLiteral("cxGrid5"));
    kolonlariKur();
    bindGrid(&EKSTRE);
    kit::onUserAction(grid()->addPopupAction("H1", QStringLiteral("Hareket İncele")), &QAction::triggered,
                      this, &StatementTab::H1Click);
    kit::onUserAction(grid(), &kit::DataGrid::rowActivated, this, &StatementTab::H1Click);
}

void StatementTab::kolonlariKur() {
    // gorunur is passed for both visibility flags, so a column hidden here is also left out of the
    // customisation. Each horizontal alignment also gets vertical centring.
    const auto kolon = [](const char* alan, const char* baslik, Qt::Alignment hiza, bool gorunur = true) {
        GridColumn c = GridColumn::of(alan, baslik, 1, gorunur, gorunur);
        c.alignment = hiza | Qt::AlignVCenter;
        return c;
    };
    grid()->setColumns({
        kolon("CARINO", "", Qt::AlignLeft, false),
        kolon("TARIH", "Tarih", Qt::AlignLeft),
        kolon("TURADI", "Tür Adı", Qt::AlignLeft),
        kolon("EVRAK", "Evrak No", Qt::AlignLeft),
        kolon("BORC", "Borç", Qt::AlignRight),
        kolon("ALACAK", "Alacak", Qt::AlignRight),
        kolon("KUR", "Kur", Qt::AlignLeft),
        kolon("BAKIYE", "Bakiye", Qt::AlignRight),
        kolon("D", "", Qt::AlignHCenter),
        kolon("IDNO", "", Qt::AlignLeft, false),
        kolon("ACIKLAMA", "Açıklama", Qt::AlignLeft),
    });
    // The running balance reads in the server's order: no sorting by the headers.
    grid()->setSortingAllowed(false);
    // The footer sums only BORC and ALACAK; the running BAKIYE gets no summary.
    grid()->setSummaries({{QStringLiteral("BORC"), kit::GridRows::Summary::Sum},
                          {QStringLiteral("ALACAK"), kit::GridRows::Summary::Sum}});
    grid()->setRowHeight(40);
    grid()->setHeaderHeight(40);
    grid()->setRowSelect(true);
    // Column widths come from the grid's own auto-width, so there is no best-fit pass in afterLoad
    // here.
    grid()->setColumnAutoWidth(true);
    QFont yazi = grid()->font();
    yazi.setPixelSize(kYaziBoyu);
    grid()->setFont(yazi);
}

void StatementTab::shown() {
    sccariekstreShow();
}

void StatementTab::sccariekstreShow() {
    const int carino = context().sbilgi().CARINO();
    // CariEkstreAl: a table without the fields the balance needs counts as a failed load.
    load<std::unique_ptr<kit::Dataset>>(
        [carino](TServerMethods1Client& istemci) {
            auto ekstre = istemci.CariEkstreVer(carino);
            // A null dataset skips the check and is passed on unchanged.
            if (ekstre) StatementRules::alanlariDenetle(*ekstre);
            return ekstre;
        },
        [this](std::unique_ptr<kit::Dataset> ekstre, const CallOutcome& sonuc) {
            if (!sonuc.failed()) VeriYukle(EKSTRE, std::move(ekstre));
            // Also after a failure: the balance always belongs to the rows shown.
            StatementRules::BakiyeHesapla(EKSTRE);
            // Formatting comes after the balance, so the rewritten Float BAKIYE column is
            // formatted too.
            OndalikBicimVer(EKSTRE);
        });
}

// The failure flag is ignored, so yuklendi follows every load.
void StatementTab::afterLoad(bool) {
    emit yuklendi(); // the grid has fitted its columns to the new rows
}

void StatementTab::H1Click() {
    if (!grid()->focusedRow(EKSTRE)) return;
    const QString turAdi = EKSTRE.text(QStringLiteral("TURADI"));
    const int belgeNo = EKSTRE.value(QStringLiteral("IDNO")).toInt();
    // Any type name that is neither a collection nor an invoice leaves the row without a detail.
    switch (StatementRules::EvrakTuruBul(turAdi)) {
    case StatementRules::Fatura:
        Tayrinti_fatura::Goster(calls(), context(), belgeNo);
        break;
    case StatementRules::Tahsilat:
        Tayrinti_tahsilat::Goster(calls(), context(), belgeNo);
        break;
    case StatementRules::Hicbiri:
        break;
    }
}
