#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class OrderFooterPanel;
}
struct OrderTotals;
class TSiparisDipAyrinti;

// The lower part of the order detail and the balances window: the order's details
// ("Sipariş Bilgileri"), the two parties' notes and the totals ("Tutar").
class OrderFooterPanel : public QWidget {
    Q_OBJECT
public:
    explicit OrderFooterPanel(QWidget* parent = nullptr);
    ~OrderFooterPanel() override;

    // The order's details and notes. With the seller's note, a note that is not blank is
    // added under the receiving party's as three lines.
    void setFooter(const TSiparisDipAyrinti& dip, bool saticiNotuyla);
    void setTotals(const OrderTotals& totals);
    // The order's details and the totals in three rows in place of five (TotalsPanel).
    void setFolded(bool folded);
    bool isFolded() const { return m_folded; }

private:
    std::unique_ptr<Ui::OrderFooterPanel> ui;
    bool m_folded = false;
};
