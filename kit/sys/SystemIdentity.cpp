/*
 * Derives identifiers of the machine from Linux sysfs and udev files, the resolver and the
 * password database. File paths start at the roots in the IdentitySources that an instance copies,
 * and the host, user and address callbacks replace the system calls when they are set. A
 * process-wide set of sources sits behind a mutex, and current() snapshots it into a new instance.
 * workstationId combines the disk serial with the adapter address lookup.
 */
#include "kit/sys/SystemIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <algorithm>
#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace kit {

namespace {

QByteArray readSmall(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // At most 4096 bytes are read; an unreadable file yields an empty array, which callers treat
    // as absent.
    return f.read(4096);
}

QString readText(const QString& path) {
    return QString::fromUtf8(readSmall(path)).trimmed();
}

// Serial from a SCSI "unit serial number" VPD page (0x80): 4-byte header, length in byte 3.
QString serialFromVpd80(const QByteArray& page) {
    // Byte 1 must hold the page code 0x80; a length reaching past the data is cut short by mid.
    if (page.size() < 4 || quint8(page[1]) != 0x80) return {};
    const int length = quint8(page[3]);
    return QString::fromLatin1(page.mid(4, length)).trimmed();
}

QString serialFromUdev(const QString& udevRoot, const QString& majorMinor) {
    if (majorMinor.isEmpty()) return {};
    const QByteArray data = readSmall(udevRoot + QStringLiteral("/data/b") + majorMinor);
    for (const QByteArray& line : data.split('\n')) {
        // 18 is the length of the E:ID_SERIAL_SHORT= prefix.
        if (line.startsWith("E:ID_SERIAL_SHORT=")) return QString::fromUtf8(line.mid(18)).trimmed();
    }
    return {};
}

QString defaultHostName() {
    char buf[256] = {};
    // Passing one byte less than the zeroed buffer keeps a terminator even when the name is
    // truncated.
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    return QString::fromLocal8Bit(buf);
}

QString defaultUserName() {
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &result) == 0 && result)
        return QString::fromLocal8Bit(result->pw_name);
    // Falls back to the USER environment variable when the lookup fails or finds no entry.
    return qEnvironmentVariable("USER");
}

QStringList defaultResolveIpv4(const QString& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Restricting the lookup to stream sockets avoids one result per socket type for each address.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    QStringList out;
    if (getaddrinfo(host.toLocal8Bit().constData(), nullptr, &hints, &list) != 0) return out;
    for (addrinfo* a = list; a; a = a->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) out << QString::fromLatin1(text);
    }
    freeaddrinfo(list);
    return out;
}

QMutex g_mutex;
IdentitySources g_sources;

} // namespace

SystemIdentity::SystemIdentity(IdentitySources sources)
    : m_sources(std::move(sources)) {}

QString SystemIdentity::diskSerial() const {
    const QDir block(m_sources.sysRoot + QStringLiteral("/block"));
    // Disks are taken in name order, and only the first one passing both filters counts: it yields
    // a serial or an exception, and later disks are never tried.
    QStringList names = block.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QString dev = block.filePath(name);
        // A physical disk has a device behind it; loop, ram, zram and device-mapper do not.
        if (!QFileInfo::exists(dev + QStringLiteral("/device"))) continue;
        if (readText(dev + QStringLiteral("/removable")) == QStringLiteral("1")) continue;

        // Serial sources are tried in order: the device's serial file, the block device's own
        // serial, the udev database keyed by the major:minor in dev, and finally the raw VPD page
        // 0x80.
        QString serial = readText(dev + QStringLiteral("/device/serial"));
        if (serial.isEmpty()) serial = readText(dev + QStringLiteral("/serial"));
        if (serial.isEmpty())
            serial = serialFromUdev(m_sources.udevRoot, readText(dev + QStringLiteral("/dev")));
        if (serial.isEmpty()) serial = serialFromVpd80(readSmall(dev + QStringLiteral("/device/vpd_pg80")));
        if (serial.isEmpty())
            throw IdentityError("the serial number of disk " + name.toStdString() + " cannot be read");
        return serial.toUpper();
    }
    throw IdentityError("no physical disk found");
}

QStringList SystemIdentity::adapterAddresses() const {
    struct Adapter {
        bool isVirtual;
        int ifindex;
        QString address;
    };
    const QDir net(m_sources.sysRoot + QStringLiteral("/class/net"));
    std::vector<Adapter> adapters;
    for (const QString& name : net.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        const QString dir = net.filePath(name);
        if (name == QStringLiteral("lo") || readText(dir + QStringLiteral("/type")) == QStringLiteral("772"))
            continue; // loopback
        const QString addrLen = readText(dir + QStringLiteral("/addr_len"));
        // An unreadable addr_len does not exclude the adapter.
        if (!addrLen.isEmpty() && addrLen != QStringLiteral("6")) continue; // not a 6-byte hardware address
        QString address = readText(dir + QStringLiteral("/address")).toUpper();
        address.replace(u':', u'-');
        // A well-formed address such as aa:bb:cc:dd:ee:ff becomes AA-BB-CC-DD-EE-FF, 17
        // characters. Anything else is kept as an empty string, so the adapter still holds its
        // place.
        if (address.size() != 17) address.clear();
        adapters.push_back({!QFileInfo::exists(dir + QStringLiteral("/device")),
                            readText(dir + QStringLiteral("/ifindex")).toInt(), address});
    }
    // Adapters with a device directory come first, each group ordered by ifindex; an unreadable
    // ifindex counts as 0.
    std::stable_sort(adapters.begin(), adapters.end(), [](const Adapter& a, const Adapter& b) {
        return std::tie(a.isVirtual, a.ifindex) < std::tie(b.isVirtual, b.ifindex);
    });
    QStringList out;
    for (const Adapter& a : adapters)
        out << a.address;
    return out;
}

QString SystemIdentity::adapterAddress() const {
    static const QString zero = QStringLiteral("00-00-00-00-00-00");
    QString value;
    for (const QString& address : adapterAddresses()) {
        value = address;
        if (value != zero) break; // only an all-zero address moves on to the next adapter
    }
    // With no adapters the result is empty. When every address is all-zero, the last zero address
    // is returned, and an empty address ends the search with an empty result.
    return value;
}

QString SystemIdentity::workstationId(const QStringList& sharedSerials, const QString& sharedId) const {
    QString value;
    try {
        value = diskSerial().trimmed();
    } catch (const IdentityError&) {
        value.clear();
    }
    if (value.isEmpty()) value = adapterAddress().trimmed();
    value.remove(u' ');
    // If the value found is one of sharedSerials, sharedId is returned in its place.
    if (sharedSerials.contains(value)) value = sharedId;
    return value;
}

QString SystemIdentity::hostName() const {
    return m_sources.hostName ? m_sources.hostName() : defaultHostName();
}

QString SystemIdentity::userName() const {
    return m_sources.userName ? m_sources.userName() : defaultUserName();
}

QStringList SystemIdentity::hostAddresses(const QString& host) const {
    return m_sources.resolveIpv4 ? m_sources.resolveIpv4(host) : defaultResolveIpv4(host);
}

SystemIdentity SystemIdentity::current() {
    QMutexLocker lock(&g_mutex);
    // The sources are copied under the lock, so a later setCurrent does not change an instance
    // already made.
    return SystemIdentity(g_sources);
}

void SystemIdentity::setCurrent(const IdentitySources& sources) {
    QMutexLocker lock(&g_mutex);
    g_sources = sources;
}

void SystemIdentity::resetCurrent() {
    setCurrent(IdentitySources{});
}

} // namespace kit
