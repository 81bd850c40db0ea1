#pragma once

#include <QSize>
#include <QTabBar>

class QStyleOptionTab;

namespace kit {

// A tab bar whose captions may carry a count: "12=Sepet" shows "Sepet" with a "(12)" badge
// in the top-right corner. The tab shapes come from the current style.
//
// With a fixed tab size on top of its pages, the bar lays its tabs out in as many rows as
// the width needs, every tab whole and in its place; nothing scrolls. Given a narrowest
// width, the tabs first narrow down to it to stay in one row (their icons shrink or go
// so that the captions' words stay whole): a second row costs the pages a tab's height.
// QTabBar's own layout is single-row, so the rows are ours: rowTabRect() and rowTabAt()
// are where the tabs are drawn and clicked (QTabBar::tabRect() stays the single-row layout).
class CountTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit CountTabBar(QWidget* parent = nullptr);

    // Every tab gets this size (width along the bar, height across it; turned for side
    // tabs). An invalid size returns to the style's own sizes.
    void setFixedTabSize(const QSize& size);
    QSize fixedTabSize() const { return m_fixedTabSize; }
    // How narrow the tabs may get to stay in one row; 0 (the default): never narrower.
    void setNarrowestTabWidth(int width);

    bool isMultiRow() const; // a fixed size on the top (North) side
    int rowCount() const;
    QRect rowTabRect(int index) const; // empty for a hidden tab
    int rowTabAt(const QPoint& position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int layoutWidth() const; // the width the rows are laid out in: the tab widget's
    int shownCount() const;
    int rowTabWidth() const; // the fixed width, or narrower to keep one row
    int perRow() const;
    QSize shownIconSize(const QStyleOptionTab& option) const;
    QRect shownTabRect(int index) const; // rowTabRect or tabRect, whichever lays the tabs out
    int shownTabAt(const QPoint& position) const;
    void paintTab(QPainter& painter, int index) const;
    void paintLabel(QPainter& painter, const QStyleOptionTab& option, QRect area) const;
    void paintBadge(QPainter& painter, const QString& badge, const QRect& area) const;
    void setHotTab(int index);

    QSize m_fixedTabSize;
    int m_narrowestTabWidth = 0;
    int m_hotTab = -1;
};

} // namespace kit
