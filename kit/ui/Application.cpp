/*
 * Application object that catches exceptions escaping event delivery and reports them, and
 * installs Qt's own translations for a chosen locale.
 */
#include "kit/ui/Application.h"

#include "kit/sys/Platform.h"
#include "kit/tasks/UserAction.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace kit {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString text = currentErrorText();
        // Through runUserAction, an error while showing the report is caught as well, so nothing
        // escapes notify.
        runUserAction([&] { Platform::instance().showErrorReport(text); });
        return false;
    }
}

bool Application::useLanguage(const QLocale& locale) {
    QLocale::setDefault(locale);
    // Parented to the application, so an installed translator lives as long as it; one that fails
    // to load is deleted at once.
    auto* translator = new QTranslator(this);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    installTranslator(translator);
    return true;
}

} // namespace kit
