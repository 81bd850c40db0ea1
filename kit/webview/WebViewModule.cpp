// The browser engine behind kit::BrowserView, in a module of its own so that programs load
// it only when a page opens.
#include <QWebEngineView>
#include <QWidget>
#include <unistd.h>

extern "C" Q_DECL_EXPORT QWidget* kelvar_create_web_view(QWidget* parent) {
    // The engine's process sandbox refuses to run for the superuser (build and test machines).
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return new QWebEngineView(parent);
}
