/*
 * Gives QTabWidget a CountTabBar; countTabBar casts the bar back, and setFixedTabSize hands the
 * size on to it.
 */
#include "kit/ui/CountTabWidget.h"

#include "kit/ui/CountTabBar.h"

namespace kit {

CountTabWidget::CountTabWidget(QWidget* parent)
    : QTabWidget(parent) {
    setTabBar(new CountTabBar(this));
}

CountTabBar* CountTabWidget::countTabBar() const {
    return static_cast<CountTabBar*>(tabBar());
}

void CountTabWidget::setFixedTabSize(const QSize& size) {
    countTabBar()->setFixedTabSize(size);
}

} // namespace kit
