#include "kit/sys/RuntimeModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>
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

// A function found is kept: a connection is opened for every remote call, and the module's
// answer does not change while the program runs.
QFunctionPointer RuntimeModule::resolve(const Module& module, const char* symbol, QString* error) {
    static QMutex mutex;
    static QHash<QByteArray, QFunctionPointer> found;
    const QByteArray key = QByteArray(module.file) + '\0' + symbol;
    const QMutexLocker lock(&mutex);
    if (const auto kept = found.constFind(key); kept != found.cend()) return *kept;
    QLibrary library(path(module.file));
    QString reason;
    QFunctionPointer function = nullptr;
    using Abi = int (*)();
    const auto abi = reinterpret_cast<Abi>(library.resolve("kelvar_module_abi"));
    if (!abi)
        reason = library.errorString();
    else if (abi() != kAbi)
        reason = QStringLiteral("%1 bu programın sürümüne ait değil").arg(library.fileName());
    else if (!(function = library.resolve(symbol)))
        reason = library.errorString();
    if (function)
        found.insert(key, function);
    else if (error)
        *error = QStringLiteral("%1 yüklenemedi: %2").arg(QString::fromUtf8(module.caption), reason);
    return function;
}

} // namespace kit
