#include "account/StatementTab.h"

#include "account/StatementRules.h"
#include "account/ayrinti_faturau.h"
#include "account/ayrinti_tahsilatu.h"
#include "core/ClientContext.h"
#include "core/utils.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"

#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using kit::GridColumn;
constexpr int kYaziBoyu = 15; // pixels
} // namespace

StatementTab::StatementTab(std::shared_ptr<ClientContext> context)
    : Screen(std::move(context), QStringLiteral("Cari Ekstre"), QStringLiteral("gifekstre"))
    , m_grid(new kit::DataGrid(this))
    , m_popekstre(new QMenu(m_grid)) {
    m_grid->setObjectName(QStringLiteral("cxGrid5"));
    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(m_grid);
    kolonlariKur();
    m_grid->setDataset(&EKSTRE);
    addLoadGrid(m_grid, &EKSTRE);

    QAction* H1 = m_popekstre->addAction(QStringLiteral("Hareket İncele"));
    H1->setObjectName(QStringLiteral("H1"));
    kit::onUserAction(H1, &QAction::triggered, this, &StatementTab::H1Click);
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_popekstre->popup(m_grid->view()->viewport()->mapToGlobal(at)); });
    kit::onUserAction(m_grid, &kit::DataGrid::rowActivated, this, &StatementTab::H1Click);
}

void StatementTab::kolonlariKur() {
    const auto kolon = [](const char* alan, const char* baslik, Qt::Alignment hiza, bool gorunur = true) {
        GridColumn c = GridColumn::of(alan, baslik, 1, gorunur, gorunur);
        c.alignment = hiza | Qt::AlignVCenter;
        return c;
    };
    m_grid->setColumns({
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
    m_grid->setSortingAllowed(false);
    m_grid->setSummaries({{QStringLiteral("BORC"), kit::GridRows::Summary::Sum},
                          {QStringLiteral("ALACAK"), kit::GridRows::Summary::Sum}});
    m_grid->setRowHeight(40);
    m_grid->setHeaderHeight(40);
    m_grid->setRowSelect(true);
    m_grid->setColumnAutoWidth(true);
    QFont yazi = m_grid->font();
    yazi.setPixelSize(kYaziBoyu);
    m_grid->setFont(yazi);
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
            if (ekstre) StatementRules::alanlariDenetle(*ekstre);
            return ekstre;
        },
        [this](std::unique_ptr<kit::Dataset> ekstre, const LoadOutcome& sonuc) {
            if (!sonuc.failed) VeriYukle(EKSTRE, std::move(ekstre));
            // Also after a failure: the balance always belongs to the rows shown.
            StatementRules::BakiyeHesapla(EKSTRE);
            OndalikBicimVer(EKSTRE);
        });
}

void StatementTab::afterLoad(bool) {
    emit yuklendi(); // the grid has fitted its columns to the new rows
}

void StatementTab::H1Click() {
    const int satir = m_grid->currentDatasetRow();
    if (satir < 0 || !EKSTRE.isActive() || satir >= EKSTRE.recordCount()) return;
    EKSTRE.setRecNo(satir + 1);
    const QString turAdi = EKSTRE.text(QStringLiteral("TURADI"));
    const int belgeNo = EKSTRE.value(QStringLiteral("IDNO")).toInt();
    switch (StatementRules::EvrakTuruBul(turAdi)) {
    case StatementRules::Fatura:
        Tayrinti_fatura::Goster(context(), belgeNo);
        break;
    case StatementRules::Tahsilat:
        Tayrinti_tahsilat::Goster(context(), belgeNo);
        break;
    case StatementRules::Hicbiri:
        break;
    }
}
