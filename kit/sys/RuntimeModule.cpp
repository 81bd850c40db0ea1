#include "kit/sys/RuntimeModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace kit {

namespace {
QStringList candidates(const QString& fileName) {
    QStringList found;
    if (QCoreApplication::instance())
        found.append(QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName);
#ifdef KELVAR_MODULE_DIR // programs run from the build tree
    found.append(QStringLiteral(KELVAR_MODULE_DIR "/") + fileName);
#endif
    return found;
}
} // namespace

QString RuntimeModule::path(const QString& fileName) {
    const QStringList all = candidates(fileName);
    if (all.isEmpty()) return fileName; // the loader's own search
    for (const QString& candidate : all) {
        if (QFileInfo::exists(candidate)) return candidate;
    }
    return all.constFirst();
}

QFunctionPointer RuntimeModule::resolve(const QString& fileName, const char* symbol, QString* error) {
    QLibrary module(path(fileName));
    const QFunctionPointer function = module.resolve(symbol);
    if (!function && error) *error = module.errorString();
    return function;
}

} // namespace kit
