#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Writes GIF files with giflib (Qt reads GIF but cannot write it): one frame or an
// animation looping forever, each frame reduced to its own 256-colour palette.
class GifWriter {
public:
    static QByteArray write(const QList<QImage>& frames, int delayCentiseconds);
};
