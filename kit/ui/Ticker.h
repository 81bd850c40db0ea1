#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace kit {

// A line that scrolls one item (a bit of HTML text or a picture) from right to left,
// over and over, with a gap between the copies. The item is drawn once into a pixmap;
// each step only moves it.
class Ticker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStepMs = 30;
    static constexpr int kStepPx = 1;

    explicit Ticker(QWidget* parent = nullptr);

    // Empty or blank text leaves the ticker without an item.
    void setHtml(const QString& html);
    void setPixmap(const QPixmap& pixmap);
    void clear();
    bool hasItem() const { return !m_item.isNull(); }

    void setItemSpacing(int spacing);
    int itemSpacing() const { return m_spacing; }

    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    // How far the item has moved in from the right edge, less whole rounds.
    int offset() const { return m_offset; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void step();
    void renderHtml();
    QSize itemSize() const;

    QString m_html;
    QPixmap m_item;
    int m_spacing = 5;
    int m_offset = 0;
    QTimer m_timer;
};

} // namespace kit
