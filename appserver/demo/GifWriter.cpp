/*
 * Encodes frames as one GIF in memory through giflib: EGifOpen passes each chunk of output to
 * append, which adds it to the QByteArray given as user data. The first frame fixes the screen
 * size, a looping block follows when there are several frames, and each frame is then reduced to
 * its own palette and written with its delay. Any giflib failure closes the handle and rethrows.
 */
#include "appserver/demo/GifWriter.h"

#include <cstring>
#include <gif_lib.h>
#include <stdexcept>
#include <vector>

namespace {
// Returns the full length so giflib counts every byte as written.
int append(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// Turns GIF_ERROR into an exception naming the step; the catch in write closes the handle.
void check(int result, const char* what) {
    if (result == GIF_ERROR) throw std::runtime_error(std::string("GIF: ") + what);
}
} // namespace

QByteArray GifWriter::write(const QList<QImage>& frames, int delayCentiseconds) {
    QByteArray bytes;
    // An empty list gives an empty array, not even a GIF header.
    if (frames.isEmpty()) return bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, append, &error);
    if (!gif) throw std::runtime_error("GIF: cannot open writer");
    // Later frames are scaled to this size without keeping aspect: after a 200x100 first frame, a
    // 100x100 frame is stretched to 200x100.
    const int width = frames.first().width();
    const int height = frames.first().height();
    try {
        EGifSetGifVersion(gif, true); // 89a: frame delays and looping
        // No global colour map, so each frame must carry its own.
        check(EGifPutScreenDesc(gif, width, height, 8, 0, nullptr), "screen");
        if (frames.size() > 1) {
            // NETSCAPE2.0 application block: loop forever.
            const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
            const GifByteType loop[] = {1, 0, 0};
            check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop");
            check(EGifPutExtensionBlock(gif, sizeof netscape, netscape), "loop");
            check(EGifPutExtensionBlock(gif, sizeof loop, loop), "loop");
            check(EGifPutExtensionTrailer(gif), "loop");
        }
        for (const QImage& frame : frames) {
            const QImage indexed = frame.scaled(width, height)
                                       .convertToFormat(QImage::Format_RGB32)
                                       .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
            const QList<QRgb> table = indexed.colorTable();
            // A full 256 entries keeps the map size a power of two; unused slots stay black.
            std::vector<GifColorType> colours(256);
            for (int i = 0; i < table.size() && i < 256; ++i)
                colours[std::size_t(i)] = {GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                                           GifByteType(qBlue(table[i]))};
            ColorMapObject* map = GifMakeMapObject(256, colours.data());
            GraphicsControlBlock control{};
            control.DelayTime = delayCentiseconds;
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            GifByteType extension[4];
            const std::size_t length = EGifGCBToExtension(&control, extension);
            int rc = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension);
            // Each step runs only if the previous one succeeded, so the map is freed before check
            // can throw.
            if (rc != GIF_ERROR) rc = EGifPutImageDesc(gif, 0, 0, width, height, false, map);
            for (int y = 0; rc != GIF_ERROR && y < height; ++y)
                rc = EGifPutLine(gif, const_cast<GifPixelType*>(indexed.constScanLine(y)), width);
            GifFreeMapObject(map);
            check(rc, "frame");
        }
    } catch (...) {
        // Closes on failure; the partial bytes are dropped with the exception.
        EGifCloseFile(gif, &error);
        throw;
    }
    EGifCloseFile(gif, &error);
    return bytes;
}
