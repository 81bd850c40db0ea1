/*
 * Builds files shaped like /sys under a temporary directory that is deleted with the object. Each
 * file is written with a trailing newline, and intermediate folders are created on demand.
 */
#include "FakeSysfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void FakeSysfs::write(const QString& relativePath, const QByteArray& content) {
    const QString path = m_dir.path() + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A file that cannot be opened is skipped silently.
    if (f.open(QIODevice::WriteOnly)) f.write(content);
}

void FakeSysfs::addDisk(const QString& name, bool physical, const QString& majorMinor, bool removable) {
    const QString dir = QStringLiteral("sys/block/") + name;
    QDir().mkpath(m_dir.path() + u'/' + dir);
    // Only physical disks get a "device" folder; virtual ones lack it.
    if (physical) QDir().mkpath(m_dir.path() + u'/' + dir + QStringLiteral("/device"));
    write(dir + QStringLiteral("/removable"), removable ? "1\n" : "0\n");
    // The dev file is written only when a major:minor is given.
    if (!majorMinor.isEmpty()) write(dir + QStringLiteral("/dev"), majorMinor.toLatin1() + '\n');
}

void FakeSysfs::addAdapter(const QString& name, const QString& address, int ifindex, bool physical,
                           int addrLen) {
    const QString dir = QStringLiteral("sys/class/net/") + name;
    QDir().mkpath(m_dir.path() + u'/' + dir);
    if (physical) QDir().mkpath(m_dir.path() + u'/' + dir + QStringLiteral("/device"));
    // A null address leaves the file out; an empty but non-null one writes a bare newline.
    if (!address.isNull()) write(dir + QStringLiteral("/address"), address.toLatin1() + '\n');
    write(dir + QStringLiteral("/ifindex"), QByteArray::number(ifindex) + '\n');
    write(dir + QStringLiteral("/addr_len"), QByteArray::number(addrLen) + '\n');
    // Only an adapter named "lo" gets a different type value; every other name gets the same one.
    write(dir + QStringLiteral("/type"), name == QStringLiteral("lo") ? "772\n" : "1\n");
}
