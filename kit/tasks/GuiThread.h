#pragma once

#include <QObject>
#include <functional>

namespace kit {

// Hand-offs from worker threads to the GUI (main) thread.
class GuiThread {
public:
    static bool isCurrent();
    // Runs fn on the GUI thread and waits for it; an error fn raises is raised again in the
    // caller. On the GUI thread itself fn runs directly. The GUI thread must not be
    // waiting for the caller at the same time.
    static void invoke(const std::function<void()>& fn);
    // Queues fn for the GUI thread and returns at once; dropped when context is gone.
    static void post(std::function<void()> fn, QObject* context = nullptr);
};

} // namespace kit
