#include "core/OrderFooterPanel.h"

#include "core/OrderTotals.h"
#include "core/TotalsPanel.h"
#include "server/TSiparisDipAyrinti.h"
#include "ui_OrderFooterPanel.h"

namespace {
constexpr int kMetinEnAz = 60; // pixels: a group box of texts squeezed this far still shows its title
}

OrderFooterPanel::OrderFooterPanel(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OrderFooterPanel>()) {
    ui->setupUi(this);
    // The totals keep their figures whole at any width; the order's details and the
    // messages give way first (on a narrow screen they show what fits).
    for (QWidget* metin : {static_cast<QWidget*>(ui->GroupBox1), static_cast<QWidget*>(ui->GroupBox2),
                           static_cast<QWidget*>(ui->GroupBox3)})
        metin->setMinimumWidth(kMetinEnAz);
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

void OrderFooterPanel::setFolded(bool folded) {
    if (folded == m_folded) return;
    m_folded = folded;
    TotalsPanel::foldPairs(ui->bilgiler, folded);
    ui->tutar->setFolded(folded);
    // Folded, the notes take the height the details and the totals leave them.
    for (QWidget* not_ : {static_cast<QWidget*>(ui->GroupBox2), static_cast<QWidget*>(ui->GroupBox3)})
        not_->setSizePolicy(not_->sizePolicy().horizontalPolicy(),
                            folded ? QSizePolicy::Ignored : QSizePolicy::Preferred);
    // The sizes asked for now, before the layouts are next run.
    ui->GroupBox1->updateGeometry();
    updateGeometry();
}
