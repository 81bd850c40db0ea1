#include "kit/tasks/UserAction.h"

#include "kit/sys/Platform.h"
#include "kit/tasks/GuiThread.h"

#include <exception>

namespace kit {

QString currentErrorText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Beklenmeyen bir hata oluştu.");
    }
}

void runUserAction(const std::function<void()>& action) noexcept {
    try {
        action();
    } catch (...) {
        const QString text = currentErrorText();
        try {
            GuiThread::invoke([&] { Platform::instance().showErrorReport(text); });
        } catch (...) {
            // A report that cannot be shown is dropped; the program goes on.
        }
    }
}

} // namespace kit
