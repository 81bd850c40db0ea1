#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace kit {

// Raised when the disk serial cannot be read.
class IdentityError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the workstation facts come from. Tests point the roots at a fake tree and
// replace the functions.
struct IdentitySources {
    QString sysRoot = QStringLiteral("/sys");
    QString udevRoot = QStringLiteral("/run/udev");
    std::function<QString()> hostName;                      // default: gethostname()
    std::function<QString()> userName;                      // default: the effective user's login name
    std::function<QStringList(const QString&)> resolveIpv4; // default: getaddrinfo(), IPv4 only
};

// Facts about this workstation, read from Linux: the first physical disk's serial
// (sysfs, then the udev database, then the SCSI serial page), the first network
// adapter's hardware address, the host and user names, the host's own IPv4 address.
class SystemIdentity {
public:
    explicit SystemIdentity(IdentitySources sources = {});

    // The serial of the first physical disk (sorted by device name, removable and virtual
    // block devices skipped), upper case. Throws IdentityError when none can be read.
    QString diskSerial() const;
    // The hardware addresses of the network adapters in their stable order: physical
    // adapters before virtual ones, each by interface index; loopback left out. An
    // adapter whose address cannot be read gives an empty entry.
    QStringList adapterAddresses() const;
    // The first adapter address that is not all zeros (the last one read when all are), or
    // empty when there is no adapter.
    QString adapterAddress() const;
    // This workstation's identifier as the server registers it: the disk serial, else the
    // adapter address, without blanks; a serial that several machines share (sharedSerials)
    // becomes sharedId. Empty when neither can be read.
    QString workstationId(const QStringList& sharedSerials, const QString& sharedId) const;
    QString hostName() const;
    QString userName() const;
    QStringList hostAddresses(const QString& host) const;

    // The process-wide sources (tests swap them).
    static SystemIdentity current();
    static void setCurrent(const IdentitySources& sources);
    static void resetCurrent();

private:
    IdentitySources m_sources;
};

} // namespace kit
