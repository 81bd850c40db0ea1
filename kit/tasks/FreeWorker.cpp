/*
 * Runs each job on its own detached thread and keeps a count of live jobs under one mutex, which
 * running() and waitForAll() read. A job's escaping exception becomes text that is posted to the
 * GUI thread's error report. The count drops only after that post is queued.
 */
#include "kit/tasks/FreeWorker.h"

#include "kit/sys/Platform.h"
#include "kit/tasks/GuiThread.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kit {

namespace {
std::mutex g_mutex;
std::condition_variable g_idle;
int g_running = 0;
} // namespace

void FreeWorker::start(std::function<void()> work) {
    {
        std::lock_guard lock(g_mutex);
        // Counted before the thread exists, so a waitForAll called right after start cannot see
        // zero too early.
        ++g_running;
    }
    std::thread([work = std::move(work)] {
        QString error;
        try {
            work();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        } catch (...) {
            error = QStringLiteral("Beklenmeyen bir hata oluştu.");
        }
        if (!error.isEmpty()) GuiThread::post([error] { Platform::instance().showErrorReport(error); });
        std::lock_guard lock(g_mutex);
        if (--g_running == 0) g_idle.notify_all();
    }).detach();
}

int FreeWorker::running() {
    std::lock_guard lock(g_mutex);
    return g_running;
}

bool FreeWorker::waitForAll(int timeoutMs) {
    std::unique_lock lock(g_mutex);
    return g_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return g_running == 0; });
}

} // namespace kit
