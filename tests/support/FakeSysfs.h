#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A throw-away tree shaped like /sys (and /run/udev) for the identity readers.
class FakeSysfs {
public:
    QString root() const { return m_dir.path() + QStringLiteral("/sys"); }
    QString udevRoot() const { return m_dir.path() + QStringLiteral("/udev"); }

    // A block device; physical ones get a "device" folder.
    void addDisk(const QString& name, bool physical, const QString& majorMinor = {}, bool removable = false);
    // A network adapter with its hardware address, interface index and kind.
    void addAdapter(const QString& name, const QString& address, int ifindex, bool physical = true,
                    int addrLen = 6);
    void write(const QString& relativePath, const QByteArray& content);

private:
    QTemporaryDir m_dir;
};
