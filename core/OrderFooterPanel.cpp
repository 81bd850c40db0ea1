#include "core/OrderFooterPanel.h"

#include "core/OrderTotals.h"
#include "server/TSiparisDipAyrinti.h"
#include "ui_OrderFooterPanel.h"

OrderFooterPanel::OrderFooterPanel(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OrderFooterPanel>()) {
    ui->setupUi(this);
}

OrderFooterPanel::~OrderFooterPanel() = default;

void OrderFooterPanel::setFooter(const TSiparisDipAyrinti& dip, bool saticiNotuyla) {
    ui->_sipdurun->setText(dip.Durumu());
    ui->_teslimcinsi->setText(dip.TeslimCinsi());
    ui->_kargocinsi->setText(dip.KargoCinsi());
    ui->_kargo->setText(dip.Kargo());
    ui->_veren->setText(dip.Veren());
    ui->_sizin->setPlainText(dip.SizinMesaj());
    ui->_bizim->setPlainText(dip.BizimMesaj());
    if (saticiNotuyla && !dip.SaticiNotu().trimmed().isEmpty()) {
        ui->_bizim->appendPlainText(QStringLiteral("----------------------"));
        ui->_bizim->appendPlainText(QStringLiteral("Satıcı Notu:"));
        ui->_bizim->appendPlainText(dip.SaticiNotu());
    }
}

void OrderFooterPanel::setTotals(const OrderTotals& t) {
    ui->tutar->setTexts(t.toplamText(), t.indirimText(), t.netText(), t.vergiText(), t.genelText());
}
