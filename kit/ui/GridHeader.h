#pragma once

#include <QHeaderView>
#include <functional>

namespace kit {

// The grid's column header with a filter button at the right end of each section: a click
// on it asks for the column's filter list instead of sorting. A filtered column's button is
// drawn filled.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent = nullptr);

    std::function<bool(int logicalIndex)> isFiltered; // unset: none is
    QRect filterButtonRect(int logicalIndex) const;   // in header coordinates

signals:
    void filterButtonClicked(int logicalIndex, const QPoint& globalPos);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static QRect buttonIn(const QRect& section);
    bool m_pressedOnButton = false;
    int m_hovered = -1;
};

} // namespace kit
