#pragma once

#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace kit {

// Where a window opens: on its owner's screen, never larger than what that screen offers
// and wholly inside it, frame included, whatever size the window asks for.
class WindowPlacement {
public:
    // The screen the owner is on; the primary one without an owner.
    static QScreen* screenOf(const QWidget* owner);
    // The owner's screen's available geometry (without task bars).
    static QRect area(const QWidget* owner);
    // At size (bounded to the screen), centred on the owner when it is shown, else on the
    // screen, and moved inside the screen.
    static void centre(QWidget* window, QSize size, const QWidget* owner);
    // At this geometry (screen coordinates), bounded to the screen and moved inside it.
    static void place(QWidget* window, QRect geometry, const QWidget* owner);
    // 50 pixels in from the screen's corner, its width less 100 and its height less
    // heightLess, at least minimum; nothing when the screen offers no room.
    static void inset(QWidget* window, const QWidget* owner, int heightLess, QSize minimum);

private:
    static QRect room(const QWidget* window, const QWidget* owner);
};

} // namespace kit
