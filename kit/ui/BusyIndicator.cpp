/*
 * A ring of kDots dots that a timer advances one step every kStepMs. While it runs, the widget
 * shows a pointing-hand cursor and a tooltip with the status and a cancel hint. A left click
 * released inside it emits cancelRequested.
 */
#include "kit/ui/BusyIndicator.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace kit {

BusyIndicator::BusyIndicator(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_head = (m_head + 1) % kDots;
        update();
    });
}

void BusyIndicator::start() {
    // A second start keeps the current step and status.
    if (m_timer.isActive()) return;
    m_timer.start();
    setCursor(Qt::PointingHandCursor);
    updateToolTip();
    update();
}

void BusyIndicator::stop() {
    // Cleared before the running check, so a status set while stopped is dropped and not shown by
    // a later start.
    m_status.clear();
    if (!m_timer.isActive()) return;
    m_timer.stop();
    unsetCursor();
    updateToolTip();
    update();
}

void BusyIndicator::setStatus(const QString& status) {
    m_status = status;
    updateToolTip();
}

void BusyIndicator::updateToolTip() {
    if (!isAnimating()) {
        setToolTip(QString());
        return;
    }
    const QString cancel = QStringLiteral("Beklemeyi bırakmak için tıklayın (Esc)");
    setToolTip(m_status.isEmpty() ? cancel : m_status + QLatin1Char('\n') + cancel);
}

void BusyIndicator::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // The release must land inside the widget, so pressing and then dragging away cancels nothing.
    if (event->button() == Qt::LeftButton && isAnimating() && rect().contains(event->position().toPoint()))
        emit cancelRequested();
}

QSize BusyIndicator::sizeHint() const {
    return {32, 32};
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    if (!isAnimating()) return;
    const qreal side = qMin(width(), height());
    if (side <= 0) return;
    // For a 32-pixel side, the dots have a radius of about 2.9 on a circle of radius about 13.1,
    // so their outer edge just reaches the widget's edge.
    const qreal dot = side * 0.09;
    const qreal radius = side / 2 - dot;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.translate(width() / 2.0, height() / 2.0);
    QColor colour = palette().color(QPalette::Highlight);
    for (int i = 0; i < kDots; ++i) {
        // The head is solid; the dots behind it fade out, which reads as turning clockwise.
        const int behind = (m_head - i + kDots) % kDots;
        // Alpha falls linearly from 1 at the head (behind 0) to 0.15 for the dot kDots-1 steps
        // behind.
        colour.setAlphaF(float(1.0 - 0.85 * behind / (kDots - 1)));
        painter.setBrush(colour);
        // The quarter turn subtracted puts dot 0 at the top; since y grows downward, rising i goes
        // clockwise.
        const qreal angle = 2 * std::numbers::pi * i / kDots - std::numbers::pi / 2;
        painter.drawEllipse(QPointF(radius * std::cos(angle), radius * std::sin(angle)), dot, dot);
    }
}

} // namespace kit
