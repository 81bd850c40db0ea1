/*
 * Shows a pixmap in a label inside a frameless scroll area, with a slider below it. The slider
 * scales the picture from 25 to 400 percent of the size that fits the viewport. redraw runs on
 * every slider move, new pixmap and resize, and rebuilds the label from the kept original, so
 * zooming never works from an already shrunk copy. A left-button release on the label is caught by
 * an event filter and emits clicked.
 */
#include "kit/ui/ZoomPicture.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace kit {

ZoomPicture::ZoomPicture(QWidget* parent)
    : QWidget(parent)
    , m_area(new QScrollArea(this))
    , m_label(new QLabel)
    , m_slider(new QSlider(Qt::Horizontal, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setCursor(Qt::PointingHandCursor);
    m_label->installEventFilter(this);
    m_area->setWidget(m_label);
    m_area->setAlignment(Qt::AlignCenter);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_area, 1);
    m_slider->setRange(25, 400);
    m_slider->setValue(100);
    m_slider->setFocusPolicy(Qt::NoFocus);
    m_slider->setToolTip(QStringLiteral("Yakınlaştır"));
    layout->addWidget(m_slider);
    connect(m_slider, &QSlider::valueChanged, this, &ZoomPicture::redraw);
}

void ZoomPicture::setPixmap(const QPixmap& pixmap) {
    m_pixmap = pixmap;
    redraw();
}

void ZoomPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    redraw();
}

bool ZoomPicture::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_label && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit clicked();
    return QWidget::eventFilter(watched, event);
}

// Fitted into the room at 100, the slider's share of that otherwise.
void ZoomPicture::redraw() {
    if (m_pixmap.isNull()) {
        m_label->clear();
        m_label->resize(m_area->viewport()->size());
        return;
    }
    QSize fitted = m_pixmap.size();
    // The viewport is raised to at least 1x1 so that fitting into an empty viewport before the
    // first layout still gives a size. A 1000x500 picture in a 400x400 viewport fits as 400x200;
    // at 150 it becomes 600x300 and scrolls sideways.
    fitted.scale(m_area->viewport()->size().expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
    const QSize size = fitted * (m_slider->value() / 100.0);
    m_label->setPixmap(m_pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The label is never smaller than the viewport, so a smaller picture stays centred by the
    // label's alignment.
    m_label->resize(size.expandedTo(m_area->viewport()->size()));
}

} // namespace kit
