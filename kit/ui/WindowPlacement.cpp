/*
 * Fits windows into the available area of their owner's screen. centre and inset work out a wished
 * rectangle and hand it to place. place shrinks it to the room, which is that area less the window
 * frame, then grows it back to the window's minimum size and clamps its corner so it starts inside
 * the room. Without any screen the geometry is applied unchanged.
 */
#include "kit/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace kit {

namespace {
// The frame a window gets around its contents: its own once it has one, else its owner's
// window's (a window about to open has none yet).
QMargins frameOf(const QWidget* window, const QWidget* owner) {
    // The window's own frame is tried first, then that of the owner's top-level window; all-zero
    // margins count as a frame not known yet.
    const QWidget* windows[] = {window, owner ? owner->window() : nullptr};
    for (const QWidget* w : windows) {
        const QWindow* handle = w ? w->windowHandle() : nullptr;
        if (!handle) continue;
        const QMargins margins = handle->frameMargins();
        if (!margins.isNull()) return margins;
    }
    return {};
}
} // namespace

QScreen* WindowPlacement::screenOf(const QWidget* owner) {
    QScreen* screen = owner ? owner->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

QRect WindowPlacement::area(const QWidget* owner) {
    const QScreen* screen = screenOf(owner);
    return screen ? screen->availableGeometry() : QRect();
}

QRect WindowPlacement::room(const QWidget* window, const QWidget* owner) {
    return area(owner).marginsRemoved(frameOf(window, owner));
}

void WindowPlacement::centre(QWidget* window, QSize size, const QWidget* owner) {
    QRect r(QPoint(), size);
    const bool onOwner = owner && owner->isVisible();
    // A hidden owner's geometry is of no use, so the screen's centre is taken instead, though the
    // owner still picks the screen.
    r.moveCenter(onOwner ? owner->window()->geometry().center() : area(owner).center());
    place(window, r, owner);
}

void WindowPlacement::place(QWidget* window, QRect geometry, const QWidget* owner) {
    const QRect inside = room(window, owner);
    if (inside.isEmpty()) {
        window->setGeometry(geometry);
        return;
    }
    // A window's least size wins over the screen's: its layout must allow the room.
    geometry.setSize(geometry.size().boundedTo(inside.size()).expandedTo(window->minimumSize()));
    // With a room spanning 0..1919 and a width of 800, the left edge may run from 0 to 1120. When
    // the window is wider than the room because its minimum size won, the upper bound falls back
    // to the room's left, so the window starts there and overflows to the right.
    geometry.moveLeft(std::clamp(geometry.left(), inside.left(),
                                 std::max(inside.left(), inside.right() - geometry.width() + 1)));
    geometry.moveTop(std::clamp(geometry.top(), inside.top(),
                                std::max(inside.top(), inside.bottom() - geometry.height() + 1)));
    window->setGeometry(geometry);
}

void WindowPlacement::inset(QWidget* window, const QWidget* owner, int heightLess, QSize minimum) {
    const QRect screen = area(owner);
    if (screen.isEmpty()) return;
    // The width leaves 50 pixels free on each side; heightLess sets how much height is given up,
    // 50 of it above.
    place(window,
          QRect(screen.left() + 50, screen.top() + 50, std::max(minimum.width(), screen.width() - 100),
                std::max(minimum.height(), screen.height() - heightLess)),
          owner);
}

} // namespace kit
