#include "core/TotalsPanel.h"

#include "ui_TotalsPanel.h"

TotalsPanel::TotalsPanel(QWidget* parent)
    : QGroupBox(parent)
    , ui(std::make_unique<Ui::TotalsPanel>()) {
    ui->setupUi(this);
}

TotalsPanel::~TotalsPanel() = default;

void TotalsPanel::setTexts(const QString& toplam, const QString& indirim, const QString& net,
                           const QString& vergi, const QString& genel) {
    ui->aratoplaml->setText(toplam);
    ui->indiriml->setText(indirim);
    ui->nettutarl->setText(net);
    ui->vergil->setText(vergi);
    ui->geneltoplaml->setText(genel);
}
