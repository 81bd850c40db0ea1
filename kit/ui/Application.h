#pragma once

#include <QApplication>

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
};

} // namespace kit
