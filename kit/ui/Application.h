#pragma once

#include <QApplication>
#include <QLocale>

namespace kit {

// The client's application object. User actions catch their own errors where our code
// starts (kit::runUserAction); this is the net under event handlers we override: an
// exception that reaches the event loop is shown with the default error report instead of
// ending the program.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Qt's own texts (standard buttons, file dialogs, edit menus) in the language of
    // locale, from Qt's translation files; also the default locale. False when the files
    // are missing (the texts stay English).
    bool useLanguage(const QLocale& locale);
};

} // namespace kit
