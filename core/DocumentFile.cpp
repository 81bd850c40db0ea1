#include "core/DocumentFile.h"

#include "core/utils.h"
#include "kit/sys/Platform.h"

#include <QDir>
#include <QSaveFile>

QString DocumentFile::path(const QString& name) {
    return BelgelerKlasoru() + u'/' + name;
}

bool DocumentFile::saveAndOpen(const QString& name, const QByteArray& bytes) {
    if (bytes.isEmpty() || name.isEmpty() || name.contains(u'/')) return false;
    const QString target = path(name);
    if (!QDir().mkpath(BelgelerKlasoru())) return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) return false;
    return kit::Platform::instance().shellOpen(target);
}
