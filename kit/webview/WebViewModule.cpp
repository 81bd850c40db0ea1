// The browser engine behind kit::BrowserView, in a module of its own so that programs load
// it only when a page opens.
#include "kit/sys/RuntimeModule.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QWebEngineView>
#include <QWidget>
#include <unistd.h>

// Qt's process-wide shared OpenGL context (exported by QtGui). The engine needs one; the
// application would make it at start, at a cost to every start, so it is made here, on
// the first page.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

KELVAR_MODULE_ABI

extern "C" Q_DECL_EXPORT QWidget* kelvar_create_web_view(QWidget* parent) {
    // The engine's process sandbox refuses to run for the superuser (build and test machines).
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qt_gl_global_share_context()) {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        auto* shared = new QOpenGLContext(QCoreApplication::instance());
        shared->setFormat(QSurfaceFormat::defaultFormat());
        shared->create(); // may fail without OpenGL; the engine then draws in software
        qt_gl_set_global_share_context(shared);
    }
    return new QWebEngineView(parent);
}
