#pragma once

#include <QGroupBox>
#include <memory>

class QGridLayout;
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
    // Folded, the five pairs stand in two columns of three rows: a short window keeps the
    // room for its list.
    void setFolded(bool folded);
    // A grid of caption and value pairs, one pair a row, into two columns of pairs (or back).
    static void foldPairs(QGridLayout* pairs, bool folded);

private:
    std::unique_ptr<Ui::TotalsPanel> ui;
};
