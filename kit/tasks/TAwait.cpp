/*
 * Async wraps the background step in a TAwait. Await runs that step on TaskPool and attaches a
 * QFutureWatcher on the GUI thread. The watcher's finished slot shows any error text and then runs
 * the completion through runUserAction. The future's result is the error text, empty on success.
 */
#include "kit/tasks/TAwait.h"

#include "kit/sys/Platform.h"
#include "kit/tasks/GuiThread.h"
#include "kit/tasks/TaskPool.h"
#include "kit/tasks/UserAction.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace kit {

std::shared_ptr<IAwait> Async(std::function<void()> background) {
    return std::make_shared<TAwait>(std::move(background));
}

TAwait::TAwait(std::function<void()> background)
    : FAsync(std::move(background)) {}

void TAwait::Await(std::function<void()> completion, QObject* owner) {
    auto self = shared_from_this(); // the pair lives until its completion has run
    QPointer<QObject> context = owner ? owner : QCoreApplication::instance();
    const bool hasOwner = owner != nullptr;
    // FAsync is moved into the task, so a second Await on the same object finds it empty and the
    // check inside skips the background step.
    QFuture<QString> future = QtConcurrent::run(&TaskPool::instance(), [background = std::move(FAsync)] {
        try {
            if (background) background();
            return QString();
        } catch (...) {
            return currentErrorText();
        }
    });

    auto attach = [future, completion = std::move(completion), context, hasOwner, self] {
        if (hasOwner && !context) return; // the owner went before we could watch
        QObject* parent = context ? context.data() : QCoreApplication::instance();
        // A watcher parented to the owner is deleted with it, and its connection goes too, so the
        // completion never runs once the owner is gone.
        auto* watcher = new QFutureWatcher<QString>(parent);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, completion, self] {
            const QString error = watcher->future().result();
            watcher->deleteLater();
            if (!error.isEmpty()) Platform::instance().showErrorReport(error);
            if (completion) runUserAction(completion);
        });
        watcher->setFuture(future);
    };
    // The watcher must be made on the GUI thread so that its finished slot runs there; from a
    // worker, attach is posted instead.
    if (GuiThread::isCurrent())
        attach();
    else
        GuiThread::post(std::move(attach));
}

} // namespace kit
