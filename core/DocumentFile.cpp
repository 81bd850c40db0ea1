/*
 * Saves a fetched document into the documents folder and opens it. path() joins BelgelerKlasoru()
 * and the name. saveAndOpen returns false on a refused name or empty bytes, on any write failure,
 * and when no viewer opens the file.
 */
#include "core/DocumentFile.h"

#include "core/utils.h"
#include "kit/sys/Platform.h"

#include <QDir>
#include <QSaveFile>

QString DocumentFile::path(const QString& name) {
    return BelgelerKlasoru() + u'/' + name;
}

bool DocumentFile::saveAndOpen(const QString& name, const QByteArray& bytes) {
    // A name containing a slash is refused, so the file always lands directly in the folder.
    if (bytes.isEmpty() || name.isEmpty() || name.contains(u'/')) return false;
    const QString target = path(name);
    if (!QDir().mkpath(BelgelerKlasoru())) return false;
    QSaveFile file(target);
    // The target is replaced only by commit(), after the full byte count has been written.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) return false;
    if (kit::Platform::instance().shellOpen(target)) return true;
    MesajGoster(notOpened(target), kit::MsgDlgType::Information, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
    return false;
}

QString DocumentFile::notOpened(const QString& path) {
    return QStringLiteral("Belge kaydedildi, ancak açacak bir program bulunamadı.\nDosya: %1")
        .arg(QDir::toNativeSeparators(path));
}
