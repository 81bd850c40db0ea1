#pragma once

#include <QTimer>
#include <QWidget>

namespace kit {

// A ring of dots turning in the highlight colour while work is under way. It draws
// nothing while stopped; showing and hiding it is left to the owner.
class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDots = 12;
    static constexpr int kStepMs = 80;

    explicit BusyIndicator(QWidget* parent = nullptr);

    void start();
    void stop();
    bool isAnimating() const { return m_timer.isActive(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_head = 0;
    QTimer m_timer;
};

} // namespace kit
