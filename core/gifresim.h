#pragma once

#include <QLabel>
#include <QPointer>

class QBuffer;
class QMovie;

// A picture that may be an animated GIF; the animation runs only while Animate is on.
class TGifResim : public QLabel {
    Q_OBJECT
public:
    explicit TGifResim(QWidget* parent = nullptr);

    // Any format the picture readers know, recognised from the data; false when none.
    bool LoadFromData(const QByteArray& data);
    void Clear();
    bool isGif() const { return m_movie != nullptr; }
    bool isAnimating() const;

    bool Animate() const { return FAnimate; }
    void setAnimate(bool animate);
    void GosterAnim();  // animate, then show
    void GizleDurdur(); // hide, then stop

private:
    bool FAnimate = false;
    QMovie* m_movie = nullptr;
    QBuffer* m_buffer = nullptr;
};
