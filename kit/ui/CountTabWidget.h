#pragma once

#include <QTabWidget>

namespace kit {

class CountTabBar;

// A tab widget with a CountTabBar, so it can stand in for a QTabWidget in Designer forms.
class CountTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit CountTabWidget(QWidget* parent = nullptr);

    CountTabBar* countTabBar() const;
    void setFixedTabSize(const QSize& size);
};

} // namespace kit
