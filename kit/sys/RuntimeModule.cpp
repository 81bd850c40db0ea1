#include "kit/sys/RuntimeModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace kit {

namespace {
QStringList candidates(const QString& file) {
    QStringList found;
    if (QCoreApplication::instance())
        found.append(QCoreApplication::applicationDirPath() + QLatin1Char('/') + file);
#ifdef KELVAR_MODULE_DIR // programs run from the build tree
    found.append(QStringLiteral(KELVAR_MODULE_DIR "/") + file);
#endif
    return found;
}
} // namespace

QString RuntimeModule::path(const char* file) {
    const QString name = QString::fromLatin1(file);
    const QStringList all = candidates(name);
    for (const QString& candidate : all) {
        if (QFileInfo::exists(candidate)) return candidate;
    }
    return all.isEmpty() ? name : all.constFirst(); // else the loader's own search
}

QFunctionPointer RuntimeModule::resolve(const Module& module, const char* symbol, QString* error) {
    QLibrary library(path(module.file));
    const QFunctionPointer function = library.resolve(symbol);
    if (!function && error)
        *error = QStringLiteral("%1 yüklenemedi: %2")
                     .arg(QString::fromUtf8(module.caption), library.errorString());
    return function;
}

} // namespace kit
