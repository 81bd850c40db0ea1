#pragma once

#include <QGroupBox>
#include <memory>

namespace Ui {
class TotalsPanel;
}

// The five money totals of an order or a document: "Toplam:", "İndirim Toplam:",
// "Ara Toplam:", "Vergi:" and, in bold, "Genel Toplam:"; the values right-aligned as given.
class TotalsPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TotalsPanel(QWidget* parent = nullptr);
    ~TotalsPanel() override;

    void setTexts(const QString& toplam, const QString& indirim, const QString& net, const QString& vergi,
                  const QString& genel);

private:
    std::unique_ptr<Ui::TotalsPanel> ui;
};
