/*
 * Paints the label's text cut to fit its contents rectangle, ending in an ellipsis. It answers
 * tool-tip events with the whole text when the text was cut. textRect and shownText serve both
 * painting and isElided, so the text painted and the elision test use the same width.
 */
#include "kit/ui/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace kit {

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent) {}

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    // The width is only the ellipsis plus the contents margins and twice margin() on the sides, so
    // a layout can shrink the label that far. The height is QLabel's own.
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right() + 2 * margin(),
            QLabel::minimumSizeHint().height()};
}

QRect ElidedLabel::textRect() const {
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRect().width());
}

bool ElidedLabel::isElided() const {
    return shownText() != text();
}

bool ElidedLabel::event(QEvent* event) {
    // The whole text, unless a tool tip of the label's own is set.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (isElided())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    // Rich text and pixmaps go to QLabel's own painting, because elidedText works on plain text
    // only.
    if (textFormat() == Qt::RichText || !pixmap().isNull()) return QLabel::paintEvent(event);
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shownText(), foregroundRole());
}

} // namespace kit
