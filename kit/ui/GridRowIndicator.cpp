/*
 * Paints the grid's row indicator: each section is a button-coloured cell with a right and a
 * bottom rule, and the section whose row is the selection model's current row also gets a filled
 * triangle. When the current index moves, only the old and new rows are repainted.
 */
#include "kit/ui/GridRowIndicator.h"

#include <QPainter>
#include <QPainterPath>

namespace kit {

GridRowIndicator::GridRowIndicator(QWidget* parent)
    : QHeaderView(Qt::Vertical, parent) {
    // Rows keep the heights the grid gives them; a drag on the indicator never resizes a row.
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(true);
    // Selected rows are not drawn highlighted here; only the current row's triangle marks a row.
    setHighlightSections(false);
}

// A fixed width: the base class would measure sections for a width no text needs.
QSize GridRowIndicator::sizeHint() const {
    return {kWidth, QHeaderView::sizeHint().height()};
}

void GridRowIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const QModelIndex current = selectionModel() ? selectionModel()->currentIndex() : QModelIndex();
    if (current.isValid() && current.row() == logicalIndex) {
        // A triangle pointing at the row.
        const int side = std::min({rect.width() - 6, rect.height() - 6, 8});
        const QPointF centre = QRectF(rect).center();
        QPainterPath arrow;
        // The tip is at the centre's height on the right and the base on the left, all shifted 1
        // px right of a centred square.
        arrow.moveTo(centre.x() - side / 2.0 + 1, centre.y() - side / 2.0);
        arrow.lineTo(centre.x() + side / 2.0 + 1, centre.y());
        arrow.lineTo(centre.x() - side / 2.0 + 1, centre.y() + side / 2.0);
        arrow.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::ButtonText));
        painter->drawPath(arrow);
    }
    painter->restore();
}

void GridRowIndicator::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QHeaderView::currentChanged(current, previous);
    // The marker moves: both rows are painted again (only those, whatever the row count).
    for (const QModelIndex& i : {previous, current}) {
        if (!i.isValid()) continue;
        // The row's top in viewport coordinates, so each update covers just that row's strip
        // across the viewport.
        const int y = sectionViewportPosition(i.row());
        viewport()->update(0, y, viewport()->width(), sectionSize(i.row()));
    }
}

} // namespace kit
