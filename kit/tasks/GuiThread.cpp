/*
 * Moves work onto the thread that owns the application object: invoke blocks until the work has
 * run and carries its exception back, while post only queues it. With no application object, every
 * thread counts as the GUI thread.
 */
#include "kit/tasks/GuiThread.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>

namespace kit {

bool GuiThread::isCurrent() {
    const auto* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void GuiThread::invoke(const std::function<void()>& fn) {
    if (isCurrent()) {
        fn();
        return;
    }
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            try {
                fn();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    // The exception was captured on the GUI thread through the by-reference lambda and is raised
    // again here, in the caller's thread.
    if (error) std::rethrow_exception(error);
}

void GuiThread::post(std::function<void()> fn, QObject* context) {
    QObject* target = context ? context : QCoreApplication::instance();
    if (!target) return;
    QMetaObject::invokeMethod(target, std::move(fn), Qt::QueuedConnection);
}

} // namespace kit
