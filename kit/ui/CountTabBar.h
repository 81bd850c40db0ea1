#pragma once

#include <QSize>
#include <QTabBar>

class QStyleOptionTab;

namespace kit {

// A tab bar whose captions may carry a count: "12=Sepet" shows "Sepet" with a "(12)" badge
// in the top-right corner. The tab shapes come from the current style.
class CountTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit CountTabBar(QWidget* parent = nullptr);

    // Every tab gets this size (width along the bar, height across it; turned for side
    // tabs). An invalid size returns to the style's own sizes.
    void setFixedTabSize(const QSize& size);
    QSize fixedTabSize() const { return m_fixedTabSize; }

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintTab(QPainter& painter, int index) const;
    void paintLabel(QPainter& painter, const QStyleOptionTab& option, QRect area) const;
    void paintBadge(QPainter& painter, const QString& badge, const QRect& area) const;
    void setHotTab(int index);

    QSize m_fixedTabSize;
    int m_hotTab = -1;
};

} // namespace kit
