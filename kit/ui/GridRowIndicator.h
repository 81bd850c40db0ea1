#pragma once

#include <QHeaderView>

namespace kit {

// The grid's narrow column at the left that marks the focused row with a small triangle,
// as a vertical header: it scrolls with the rows and a click on it selects the row.
class GridRowIndicator : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kWidth = 14;

    explicit GridRowIndicator(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

} // namespace kit
