/*
 * Scrolls one item from right to left. HTML is rendered once into a transparent pixmap at the
 * widget's pixel ratio. Once started, the timer adds kStepPx to the offset every kStepMs.
 * paintEvent draws copies one period (item width plus spacing) apart, starting at width minus
 * offset. Setting the same HTML again keeps the position. Font, palette, style or screen-scale
 * changes render the text again.
 */
#include "kit/ui/Ticker.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <cmath>

namespace kit {

Ticker::Ticker(QWidget* parent)
    : QWidget(parent) {
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, &Ticker::step);
}

void Ticker::setHtml(const QString& html) {
    // Text that shows nothing is no item: the line would scroll an empty gap.
    if (QTextDocumentFragment::fromHtml(html).toPlainText().trimmed().isEmpty()) {
        clear();
        return;
    }
    // The news line is set again with the same text on each refresh; keep it moving.
    if (html == m_html) return;
    m_html = html;
    // A new item starts at offset 0, just beyond the right edge.
    m_offset = 0;
    renderHtml();
    updateGeometry();
    update();
}

void Ticker::setPixmap(const QPixmap& pixmap) {
    m_html.clear();
    m_item = pixmap;
    m_offset = 0;
    updateGeometry();
    update();
}

void Ticker::clear() {
    setPixmap(QPixmap());
}

void Ticker::setItemSpacing(int spacing) {
    m_spacing = qMax(0, spacing);
    update();
}

void Ticker::start() {
    m_timer.start();
}

void Ticker::stop() {
    m_timer.stop();
}

QSize Ticker::itemSize() const {
    // The size in logical pixels, so a pixmap of 200 device pixels at ratio 2 counts as 100 wide.
    return m_item.isNull() ? QSize() : m_item.deviceIndependentSize().toSize();
}

QSize Ticker::sizeHint() const {
    return {200, qMax(itemSize().height(), fontMetrics().height())};
}

QSize Ticker::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void Ticker::renderHtml() {
    if (m_html.isEmpty()) {
        m_item = QPixmap();
        return;
    }
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    doc.setDefaultTextOption(option);
    doc.setHtml(m_html);

    // With NoWrap, idealWidth is the width of the single line; both sides are rounded up so no
    // glyph is clipped.
    const QSize size(int(std::ceil(doc.idealWidth())), int(std::ceil(doc.size().height())));
    const qreal dpr = devicePixelRatioF();
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // Text is drawn in the widget's foreground colour, not the palette's default text colour.
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    doc.documentLayout()->draw(&painter, context);
    m_item = pixmap;
}

void Ticker::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        if (!m_html.isEmpty()) {
            renderHtml();
            updateGeometry();
            update();
        }
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void Ticker::step() {
    if (!hasItem()) return;
    m_offset += kStepPx;
    // Once the leading copy has gone past the left edge, the next one leads.
    const int period = qMax(1, itemSize().width() + m_spacing);
    // For example, width 300, item 100 and spacing 5 give a period of 105. At offset 405 the
    // leading copy sits at -105 and has fully gone, so the offset drops to 300 and the next copy,
    // at 0, leads. This keeps the offset bounded.
    while (width() - m_offset + period <= 0)
        m_offset -= period;
    update();
}

void Ticker::paintEvent(QPaintEvent*) {
    if (!hasItem()) return;
    // Moved to a screen of another scale: the text is drawn again for its pixels.
    if (!m_html.isEmpty() && !qFuzzyCompare(m_item.devicePixelRatio(), devicePixelRatioF())) renderHtml();

    const QSize item = itemSize();
    const int period = qMax(1, item.width() + m_spacing);
    QPainter painter(this);
    // Centred vertically; a taller item is cut equally at top and bottom.
    const int y = (height() - item.height()) / 2;
    // The first copy may start left of 0 and be partly hidden; copies are added until one would
    // start past the right edge.
    for (int x = width() - m_offset; x < width(); x += period)
        painter.drawPixmap(QPoint(x, y), m_item);
}

} // namespace kit
