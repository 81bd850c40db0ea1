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

// Each symbol is looked up once: a connection is opened for every remote call, and the
// answer, found or not, does not change while the program runs.
QFunctionPointer RuntimeModule::resolve(const Module& module, const char* symbol, QString* error) {
    struct Found {
        QFunctionPointer function = nullptr;
        QString error;
    };
    static QMutex mutex;
    static QHash<QByteArray, Found> found;
    const QByteArray key = QByteArray(module.file) + '\0' + symbol;
    const QMutexLocker lock(&mutex);
    auto entry = found.constFind(key);
    if (entry == found.cend()) {
        QLibrary library(path(module.file));
        Found made;
        made.function = library.resolve(symbol);
        if (!made.function)
            made.error = QStringLiteral("%1 yüklenemedi: %2")
                             .arg(QString::fromUtf8(module.caption), library.errorString());
        entry = found.insert(key, made);
    }
    if (!entry->function && error) *error = entry->error;
    return entry->function;
}

} // namespace kit
