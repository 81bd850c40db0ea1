#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;
class QScrollArea;
class QSlider;

namespace kit {

// A picture fitted to its room, with a zoom slider under it (fit at 100, up to four times
// that); larger than the room it scrolls. A click on the picture is reported.
class ZoomPicture : public QWidget {
    Q_OBJECT
public:
    explicit ZoomPicture(QWidget* parent = nullptr);

    void setPixmap(const QPixmap& pixmap);
    QPixmap pixmap() const { return m_pixmap; }
    QSlider* slider() const { return m_slider; }
    QLabel* picture() const { return m_label; }

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();

    QPixmap m_pixmap;
    QScrollArea* m_area;
    QLabel* m_label;
    QSlider* m_slider;
};

} // namespace kit
