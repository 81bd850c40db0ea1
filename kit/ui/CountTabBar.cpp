#include "kit/ui/CountTabBar.h"

#include "kit/ui/TSonuc.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <algorithm>

namespace kit {

namespace {
constexpr int kSelectedReach = 2; // how much further out the selected tab stands
constexpr int kIconInset = 3;
constexpr int kTextInset = 5;
constexpr int kBadgeInsetX = 2;
constexpr int kBadgeOutsetY = 3;
constexpr int kBadgePadding = 3;

bool isWest(QTabBar::Shape s) {
    return s == QTabBar::RoundedWest || s == QTabBar::TriangularWest;
}
bool isEast(QTabBar::Shape s) {
    return s == QTabBar::RoundedEast || s == QTabBar::TriangularEast;
}
bool isSouth(QTabBar::Shape s) {
    return s == QTabBar::RoundedSouth || s == QTabBar::TriangularSouth;
}
bool isNorth(QTabBar::Shape s) {
    return s == QTabBar::RoundedNorth || s == QTabBar::TriangularNorth;
}

// The others stop short of the bar's outer edge. On the pane side the style itself joins
// the selected tab to the pane, and anything drawn past the bar would be clipped anyway.
QRect shapeRect(const QRect& tab, QTabBar::Shape shape, bool selected) {
    if (selected) return tab;
    if (isSouth(shape)) return tab.adjusted(0, 0, 0, -kSelectedReach);
    if (isWest(shape)) return tab.adjusted(kSelectedReach, 0, 0, 0);
    if (isEast(shape)) return tab.adjusted(0, 0, -kSelectedReach, 0);
    return tab.adjusted(0, kSelectedReach, 0, 0);
}
} // namespace

CountTabBar::CountTabBar(QWidget* parent)
    : QTabBar(parent) {
    setAttribute(Qt::WA_Hover);
    // Tabs keep their own size: QTabBar's layout and the rows then agree on a single row.
    setExpanding(false);
}

bool CountTabBar::isMultiRow() const {
    return m_fixedTabSize.isValid() && isNorth(shape());
}

int CountTabBar::layoutWidth() const {
    const QWidget* owner = parentWidget();
    return owner ? owner->width() : width();
}

int CountTabBar::shownCount() const {
    int shown = 0;
    for (int i = 0; i < count(); ++i)
        shown += isTabVisible(i) ? 1 : 0;
    return shown;
}

// Rows of tabs narrowed to their narrowest would be as many as rows of whole ones: then
// they keep their width.
int CountTabBar::rowTabWidth() const {
    const int fixed = std::max(1, m_fixedTabSize.width());
    const int shown = std::max(1, shownCount());
    const int room = layoutWidth();
    if (shown * fixed <= room || m_narrowestTabWidth <= 0) return fixed;
    const int narrowed = room / shown;
    return narrowed >= std::min(m_narrowestTabWidth, fixed) ? narrowed : fixed;
}

int CountTabBar::perRow() const {
    return std::max(1, layoutWidth() / rowTabWidth());
}

int CountTabBar::rowCount() const {
    if (!isMultiRow()) return 1;
    return std::max(1, (shownCount() + perRow() - 1) / perRow());
}

void CountTabBar::setNarrowestTabWidth(int width) {
    m_narrowestTabWidth = std::max(0, width);
    updateGeometry();
    update();
}

QRect CountTabBar::rowTabRect(int index) const {
    if (index < 0 || index >= count() || !isTabVisible(index)) return {};
    if (!isMultiRow()) return tabRect(index);
    int place = 0;
    for (int i = 0; i < index; ++i)
        place += isTabVisible(i) ? 1 : 0;
    const int n = perRow();
    const int width = rowTabWidth();
    return QRect(QPoint((place % n) * width, (place / n) * m_fixedTabSize.height()),
                 QSize(width, m_fixedTabSize.height()));
}

int CountTabBar::rowTabAt(const QPoint& position) const {
    for (int i = 0; i < count(); ++i)
        if (rowTabRect(i).contains(position)) return i;
    return -1;
}

QRect CountTabBar::shownTabRect(int index) const {
    return isMultiRow() ? rowTabRect(index) : tabRect(index);
}

int CountTabBar::shownTabAt(const QPoint& position) const {
    return isMultiRow() ? rowTabAt(position) : tabAt(position);
}

QSize CountTabBar::sizeHint() const {
    if (!isMultiRow()) return QTabBar::sizeHint();
    return QSize(layoutWidth(), rowCount() * m_fixedTabSize.height());
}

QSize CountTabBar::minimumSizeHint() const {
    if (!isMultiRow()) return QTabBar::minimumSizeHint();
    // One row: the rows follow the width, and a window being built is narrow for a moment;
    // a minimum from that moment would make the window taller than the screen.
    return m_fixedTabSize;
}

void CountTabBar::mousePressEvent(QMouseEvent* event) {
    if (!isMultiRow()) return QTabBar::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return event->ignore();
    const int index = rowTabAt(event->position().toPoint());
    if (index >= 0 && isTabEnabled(index)) setCurrentIndex(index);
    event->accept();
}

void CountTabBar::mouseMoveEvent(QMouseEvent* event) {
    if (!isMultiRow()) return QTabBar::mouseMoveEvent(event);
    event->accept(); // no dragging of tabs
}

void CountTabBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!isMultiRow()) return QTabBar::mouseReleaseEvent(event);
    event->accept();
}

void CountTabBar::setFixedTabSize(const QSize& size) {
    const QSize wanted = size.isEmpty() ? QSize() : size;
    if (wanted == m_fixedTabSize) return;
    m_fixedTabSize = wanted;
    // QTabBar lays its tabs out again only on changes it knows of; a font change is one.
    QEvent relayout(QEvent::FontChange);
    changeEvent(&relayout);
    // The rows never scroll.
    setUsesScrollButtons(!isMultiRow());
    updateGeometry();
}

QSize CountTabBar::tabSizeHint(int index) const {
    if (!m_fixedTabSize.isValid()) return QTabBar::tabSizeHint(index);
    return isWest(shape()) || isEast(shape()) ? m_fixedTabSize.transposed() : m_fixedTabSize;
}

QSize CountTabBar::minimumTabSizeHint(int index) const {
    // A fixed size is never squeezed; the bar scrolls instead.
    if (!m_fixedTabSize.isValid()) return QTabBar::minimumTabSizeHint(index);
    return tabSizeHint(index);
}

bool CountTabBar::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        setHotTab(shownTabAt(static_cast<QHoverEvent*>(event)->position().toPoint()));
        break;
    case QEvent::HoverLeave:
        setHotTab(-1);
        break;
    case QEvent::Show:
    case QEvent::ParentChange:
        updateGeometry();
        break;
    default:
        break;
    }
    return QTabBar::event(event);
}

void CountTabBar::setHotTab(int index) {
    if (index == m_hotTab) return;
    m_hotTab = index;
    update();
}

void CountTabBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    const int current = currentIndex();
    if (drawBase()) {
        QStyleOptionTabBarBase base;
        base.initFrom(this);
        base.shape = shape();
        base.documentMode = documentMode();
        QStyleOptionTab probe;
        probe.shape = shape();
        const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, &probe, this);
        if (isNorth(shape()))
            base.rect = QRect(0, height() - overlap, width(), overlap);
        else if (isSouth(shape()))
            base.rect = QRect(0, 0, width(), overlap);
        else if (isWest(shape()))
            base.rect = QRect(width() - overlap, 0, overlap, height());
        else
            base.rect = QRect(0, 0, overlap, height());
        for (int i = 0; i < count(); ++i)
            if (isTabVisible(i)) base.tabBarRect |= shownTabRect(i);
        if (current >= 0) base.selectedTabRect = shownTabRect(current);
        painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);
    }
    // The selected tab last, so that it lies over its neighbours.
    for (int i = 0; i < count(); ++i)
        if (i != current && isTabVisible(i)) paintTab(painter, i);
    if (current >= 0 && isTabVisible(current)) paintTab(painter, current);
}

void CountTabBar::paintTab(QPainter& painter, int index) const {
    QStyleOptionTab option;
    initStyleOption(&option, index);
    // initStyleOption elides the text for the style's one-line label; ours wraps instead.
    option.text = tabText(index);
    option.rect = shownTabRect(index);
    const bool selected = option.state & QStyle::State_Selected;
    option.state.setFlag(QStyle::State_MouseOver, index == m_hotTab && isTabEnabled(index));
    option.rect = shapeRect(option.rect, option.shape, selected);
    style()->drawControl(QStyle::CE_TabBarTabShape, &option, &painter, this);

    QRect area = option.rect;
    if (selected && isNorth(option.shape)) area.translate(0, -1);
    if (selected && isSouth(option.shape)) area.translate(0, 1);
    paintLabel(painter, option, area);
}

void CountTabBar::paintLabel(QPainter& painter, const QStyleOptionTab& option, QRect area) const {
    const bool enabled = option.state & QStyle::State_Enabled;
    const QSize size = shownIconSize(option);
    if (!option.icon.isNull() && !size.isEmpty()) {
        const QRect iconRect(area.left() + kIconInset, area.top() + (area.height() - size.height()) / 2,
                             size.width(), size.height());
        option.icon.paint(&painter, iconRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled,
                          option.state & QStyle::State_Selected ? QIcon::On : QIcon::Off);
        area.setLeft(iconRect.right() + 1);
    }

    const TSonuc caption = TSonuc::parse(option.text);
    constexpr int kFlags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (isWest(option.shape) || isEast(option.shape)) {
        // West reads bottom to top, East top to bottom; the count is left out on the sides.
        painter.save();
        painter.translate(area.left() + area.width() / 2.0, area.top() + area.height() / 2.0);
        painter.rotate(isWest(option.shape) ? -90 : 90);
        const QRect turned(-area.height() / 2, -area.width() / 2, area.height(), area.width());
        style()->drawItemText(&painter, turned, kFlags, option.palette, enabled, caption.baslik,
                              foregroundRole());
        painter.restore();
        return;
    }

    const QRect textRect = area.adjusted(0, kTextInset, 0, -kTextInset);
    style()->drawItemText(&painter, textRect, kFlags | Qt::TextWordWrap, option.palette, enabled,
                          caption.baslik, foregroundRole());
    if (caption.sayi > 0)
        paintBadge(painter, caption.rozet(),
                   textRect.adjusted(kBadgeInsetX, -kBadgeOutsetY, -kBadgeInsetX, kBadgeOutsetY));
}

// Narrowed tabs' icons give way to the captions: every caption's widest word stays whole
// beside its icon, the icons shrinking alike in steps down to 16 pixels, and then they go.
QSize CountTabBar::shownIconSize(const QStyleOptionTab& option) const {
    QSize size = option.iconSize;
    if (!isMultiRow() || rowTabWidth() >= m_fixedTabSize.width()) return size;
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i)) continue;
        for (const QString& word : TSonuc::parse(tabText(i)).baslik.split(u' ', Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    const int room = rowTabWidth() - kIconInset - kTextInset - widest;
    for (const int side : {size.width(), 24, 16})
        if (side <= size.width() && side <= room) return size.scaled(side, side, Qt::KeepAspectRatio);
    return {};
}

void CountTabBar::paintBadge(QPainter& painter, const QString& badge, const QRect& area) const {
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int w = metrics.horizontalAdvance(badge) + 2 * kBadgePadding;
    const int h = metrics.height();
    const QRect pill(area.left() + area.width() - w, area.top(), w, h);

    // White text needs a coloured ground; the style's tab may be nearly white itself.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Highlight));
    painter.drawRoundedRect(QRectF(pill), h / 2.0, h / 2.0);
    painter.setFont(bold);
    painter.setPen(Qt::white);
    painter.drawText(pill, Qt::AlignCenter, badge);
    painter.restore();
}

} // namespace kit
