#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace kit {

// A vector picture drawn once into a pixmap for the screen's pixel ratio. Goes straight to
// the SVG renderer, without the icon-engine plugin that QIcon looks up on first use, which
// keeps the login window's start short.
class SvgPicture {
public:
    static QPixmap pixmap(const QString& file, const QSize& size, qreal devicePixelRatio);
    // The same as an image, which may be drawn on any thread (e.g. while a window builds).
    static QImage image(const QString& file, const QSize& size, qreal devicePixelRatio);
};

} // namespace kit
