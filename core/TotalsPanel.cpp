/*
 * Fills the five total labels of the form and moves its caption-value grid between one column of
 * pairs and two columns of three rows. foldPairs reads the current arrangement from the grid
 * itself, so asking for the state it already has does nothing.
 */
#include "core/TotalsPanel.h"

#include "ui_TotalsPanel.h"

#include <QGridLayout>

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

void TotalsPanel::setFolded(bool folded) {
    foldPairs(ui->tutarlar, folded);
    updateGeometry();
}

void TotalsPanel::foldPairs(QGridLayout* pairs, bool folded) {
    constexpr int kKatliSatir = 3;
    constexpr int kKatliAralik = 2; // pixels between the folded rows
    // The pairs in their order: the first column top to bottom, then the second.
    QList<std::pair<QLayoutItem*, QLayoutItem*>> items;
    // Only columns 0 and 2 hold captions. A row without a caption is skipped, and a caption's
    // value may be missing.
    for (int column = 0; column < 4; column += 2)
        for (int row = 0; row < pairs->rowCount(); ++row)
            if (QLayoutItem* caption = pairs->itemAtPosition(row, column))
                items.append(std::make_pair(caption, pairs->itemAtPosition(row, column + 1)));
    // An item at row 0, column 2 means the grid is already folded.
    const bool now = pairs->itemAtPosition(0, 2) != nullptr;
    if (now == folded || items.isEmpty()) return;
    for (auto& [caption, value] : items) {
        pairs->removeItem(caption);
        if (value) pairs->removeItem(value);
    }
    for (int i = 0; i < items.size(); ++i) {
        // Folded, pair i goes to row i % 3 and to column pair i / 3. With five pairs, the fourth
        // (i = 3) lands at row 0 in columns 2 and 3.
        const int row = folded ? i % kKatliSatir : i;
        const int column = folded ? 2 * (i / kKatliSatir) : 0;
        pairs->addItem(items[i].first, row, column);
        if (items[i].second) pairs->addItem(items[i].second, row, column + 1);
    }
    pairs->setVerticalSpacing(folded ? kKatliAralik : -1); // -1: the style's
    pairs->invalidate();
}
