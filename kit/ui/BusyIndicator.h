#pragma once

#include <QTimer>
#include <QWidget>

namespace kit {

// A ring of dots turning in the highlight colour while work is under way. It draws
// nothing while stopped; showing and hiding it is left to the owner. A click on the turning
// ring asks to stop waiting (cancelRequested); its tool tip says so, with what is awaited.
class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDots = 12;
    static constexpr int kStepMs = 80;

    explicit BusyIndicator(QWidget* parent = nullptr);

    void start();
    void stop();
    bool isAnimating() const { return m_timer.isActive(); }
    // What is awaited, shown in the tool tip (the connection attempts so far, say); empty: none.
    void setStatus(const QString& status);
    QString status() const { return m_status; }

    QSize sizeHint() const override;

signals:
    void cancelRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateToolTip();

    QString m_status;
    int m_head = 0;
    QTimer m_timer;
};

} // namespace kit
