#include "kit/ui/Application.h"

#include "kit/sys/Platform.h"
#include "kit/tasks/UserAction.h"

namespace kit {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString text = currentErrorText();
        runUserAction([&] { Platform::instance().showErrorReport(text); });
        return false;
    }
}

} // namespace kit
