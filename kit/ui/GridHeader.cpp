#include "kit/ui/GridHeader.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>

namespace kit {

namespace {
constexpr int kButton = 12; // the button's side
constexpr int kInset = 3;   // from the section's right edge
} // namespace

GridHeader::GridHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {}

// A caption too long for its column ends in "…" and starts at the left: the style would
// draw it centred and cut at both ends.
void GridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
    int room = sectionSize(logicalIndex) - 2 * margin;
    if (option->sortIndicator != QStyleOptionHeader::None)
        room -= style()->pixelMetric(QStyle::PM_HeaderMarkSize, option, this) + margin;
    if (option->fontMetrics.horizontalAdvance(option->text) <= room) return;
    option->text = option->fontMetrics.elidedText(option->text, Qt::ElideRight, std::max(room, 0));
    option->textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}

QRect GridHeader::buttonIn(const QRect& section) {
    return {section.right() - kInset - kButton + 1, section.top() + (section.height() - kButton) / 2, kButton,
            kButton};
}

QRect GridHeader::filterButtonRect(int logicalIndex) const {
    const int left = sectionViewportPosition(logicalIndex);
    return buttonIn(QRect(left, 0, sectionSize(logicalIndex), height()));
}

// Drawn over the finished sections, once the base class has painted them all.
void GridHeader::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical) || sectionSize(logical) < 3 * kButton) continue;
        const QRect button = filterButtonRect(logical);
        if (!button.intersects(event->rect())) continue;
        const bool filtered = isFiltered && isFiltered(logical);
        // On a narrow column the button would cover the caption: it shows there only while
        // the mouse is over the column, or when the column filters.
        const int caption = fontMetrics().horizontalAdvance(
            model() ? model()->headerData(logical, orientation()).toString() : QString());
        const bool roomy = sectionSize(logical) >= caption + 2 * (kButton + kInset) + 8;
        if (!filtered && !roomy && logical != m_hovered) continue;
        // A funnel: a triangle over a short stem.
        QPainterPath funnel;
        funnel.moveTo(button.left() + 1, button.top() + 2);
        funnel.lineTo(button.right() - 1, button.top() + 2);
        funnel.lineTo(button.center().x() + 1.5, button.center().y() + 1);
        funnel.lineTo(button.center().x() + 1.5, button.bottom() - 1);
        funnel.lineTo(button.center().x() - 1.5, button.bottom() - 2);
        funnel.lineTo(button.center().x() - 1.5, button.center().y() + 1);
        funnel.closeSubpath();
        const QColor ink = palette().color(filtered ? QPalette::Highlight : QPalette::Dark);
        painter.setPen(QPen(ink, 1.2));
        painter.setBrush(filtered ? ink : QColor(Qt::transparent));
        painter.drawPath(funnel);
    }
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) {
    const int logical = logicalIndexAt(event->position().toPoint());
    if (logical != m_hovered) {
        m_hovered = logical;
        viewport()->update();
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::leaveEvent(QEvent* event) {
    m_hovered = -1;
    viewport()->update();
    QHeaderView::leaveEvent(event);
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    const int logical = logicalIndexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && logical >= 0 && sectionSize(logical) >= 3 * kButton &&
        filterButtonRect(logical).contains(event->position().toPoint())) {
        m_pressedOnButton = true; // neither a sort nor a resize
        const QRect section(sectionViewportPosition(logical), 0, sectionSize(logical), height());
        emit filterButtonClicked(logical, mapToGlobal(section.bottomLeft()));
        event->accept();
        return;
    }
    m_pressedOnButton = false;
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (m_pressedOnButton) {
        m_pressedOnButton = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

} // namespace kit
