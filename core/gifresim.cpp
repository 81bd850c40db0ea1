/*
 * Shows either a still picture or an animated GIF in a label. LoadFromData works out the format
 * from the bytes themselves. A GIF is played by a QMovie that reads its own QBuffer copy of the
 * data, and both are children of the widget; any other format becomes a pixmap. Clear stops and
 * frees the movie and its buffer. The Animate flag decides whether a loaded GIF runs, and
 * setAnimate starts or pauses the movie that is already there.
 */
#include "core/gifresim.h"

#include <QBuffer>
#include <QImageReader>
#include <QMovie>

TGifResim::TGifResim(QWidget* parent)
    : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

void TGifResim::Clear() {
    if (m_movie) {
        m_movie->stop();
        // The label lets go of the movie before the movie is deleted.
        setMovie(nullptr);
        delete m_movie;
        delete m_buffer;
        m_movie = nullptr;
        m_buffer = nullptr;
    }
    setPixmap(QPixmap());
}

bool TGifResim::LoadFromData(const QByteArray& data) {
    // This probe buffer is used only to read the format, so the movie gets a fresh buffer of its
    // own that nobody has read yet.
    QBuffer probe;
    probe.setData(data);
    probe.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&probe);
    if (format.isEmpty()) return false;
    if (format == "gif") {
        auto* buffer = new QBuffer(this);
        buffer->setData(data);
        buffer->open(QIODevice::ReadOnly);
        auto* movie = new QMovie(buffer, "gif", this);
        if (!movie->isValid()) {
            delete movie;
            delete buffer;
            return false;
        }
        // The old picture is cleared only after the new movie has proved valid, so a GIF that
        // fails to load leaves the old picture showing.
        Clear();
        m_buffer = buffer;
        m_movie = movie;
        setAttribute(Qt::WA_TranslucentBackground);
        setMovie(m_movie);
        // Frame 0 is shown even when Animate is off, so a GIF that is not running still shows its
        // first picture.
        m_movie->jumpToFrame(0);
        if (FAnimate) m_movie->start();
        return true;
    }
    QPixmap picture;
    if (!picture.loadFromData(data, format.constData())) return false;
    Clear();
    setPixmap(picture);
    return true;
}

bool TGifResim::isAnimating() const {
    return m_movie && m_movie->state() == QMovie::Running;
}

void TGifResim::setAnimate(bool animate) {
    if (animate == FAnimate) return;
    FAnimate = animate;
    if (!m_movie) return; // other pictures only keep the flag
    if (FAnimate)
        m_movie->start();
    else
        m_movie->setPaused(true);
}

void TGifResim::GosterAnim() {
    setAnimate(true);
    setVisible(true);
}

void TGifResim::GizleDurdur() {
    setVisible(false);
    setAnimate(false);
}
