/*
 * Renders an SVG file into a transparent image whose pixel size is size times the ratio, with that
 * ratio set, so it draws at size logical pixels; pixmap converts that image.
 */
#include "kit/ui/SvgPicture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace kit {

QPixmap SvgPicture::pixmap(const QString& file, const QSize& size, qreal devicePixelRatio) {
    return QPixmap::fromImage(image(file, size, devicePixelRatio));
}

QImage SvgPicture::image(const QString& file, const QSize& size, qreal devicePixelRatio) {
    QSvgRenderer renderer(file);
    // An unreadable file or an empty size gives a null image.
    if (!renderer.isValid() || size.isEmpty()) return {};
    QImage result(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return result;
}

} // namespace kit
