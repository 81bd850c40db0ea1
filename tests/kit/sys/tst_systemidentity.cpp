/*
 * Checks how SystemIdentity reads disk serials and network adapter addresses from a fake sysfs and
 * udev tree, then runs it once against the real machine. Each fake test fills a FakeSysfs with
 * disks or adapters and wraps the tree's roots into a SystemIdentity through `on`. It then
 * compares what comes back. Serials come back trimmed and upper-cased from any of four files. A
 * blank serial, or no disk that qualifies, throws kit::IdentityError. Adapter addresses come back
 * in a fixed order, with dashes for separators.
 */
#include "../../support/FakeSysfs.h"
#include "kit/sys/SystemIdentity.h"

#include <QTest>

using kit::IdentitySources;
using kit::SystemIdentity;

class TestSystemIdentity : public QObject {
    Q_OBJECT
private slots:
    void diskSerialSources_data();
    void diskSerialSources();
    void diskSerialSkipsVirtualAndRemovable();
    void diskWithoutSerialRaises();
    void adaptersInStableOrder();
    void realMachineAnswers();

private:
    // Only the first two sources point into the fake tree; the other three are passed as
    // default-constructed values.
    static SystemIdentity on(const FakeSysfs& fs) {
        return SystemIdentity({fs.root(), fs.udevRoot(), {}, {}, {}});
    }
};

void TestSystemIdentity::diskSerialSources_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("serial");
    // Blanks around the value and the trailing newline are dropped and the letters upper-cased: "
    // wd-wx31a \n" becomes "WD-WX31A".
    QTest::newRow("nvme/scsi device serial")
        << "sys/block/sda/device/serial" << QByteArray("  wd-wx31a \n") << "WD-WX31A";
    QTest::newRow("virtio serial") << "sys/block/sda/serial" << QByteArray("vol123abc") << "VOL123ABC";
    // The udev file is named by the "8:0" passed to addDisk. Only the ID_SERIAL_SHORT entry is
    // read, and the other S: and E: lines are ignored. The blank inside the value is kept: "s4ev
    // ns0" becomes "S4EV NS0".
    QTest::newRow("udev database") << "udev/data/b8:0"
                                   << QByteArray("S:disk/by-id/x\nE:ID_SERIAL_SHORT=s4ev ns0\nE:X=1\n")
                                   << "S4EV NS0";
    // The length 12 is given explicitly because the four leading bytes hold zero bytes, which
    // would end a plain C string; the expected serial is the eight characters after them.
    QTest::newRow("vpd page 0x80") << "sys/block/sda/device/vpd_pg80"
                                   << QByteArray("\x00\x80\x00\x08"
                                                 "Z1E2B3C4",
                                                 12)
                                   << "Z1E2B3C4";
}

void TestSystemIdentity::diskSerialSources() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, serial);
    FakeSysfs fs;
    fs.addDisk("sda", true, "8:0");
    fs.write(file, content);
    QCOMPARE(on(fs).diskSerial(), serial);
}

void TestSystemIdentity::diskSerialSkipsVirtualAndRemovable() {
    FakeSysfs fs;
    fs.addDisk("loop0", false);
    fs.addDisk("dm-0", false);
    // The loop and device-mapper disks have no serial file, and sda has one, so only the skipping
    // rule keeps USBSTICK out of the result.
    fs.addDisk("sda", true, {}, /*removable*/ true); // a USB stick sorts first but is skipped
    fs.write("sys/block/sda/device/serial", "USBSTICK");
    fs.addDisk("sdb", true);
    fs.write("sys/block/sdb/device/serial", "disk2serial");
    fs.addDisk("sdc", true);
    fs.write("sys/block/sdc/device/serial", "disk3serial");
    // sdb and sdc both qualify; the first in name order wins, so DISK2SERIAL rather than
    // DISK3SERIAL.
    QCOMPARE(on(fs).diskSerial(), QStringLiteral("DISK2SERIAL"));
}

void TestSystemIdentity::diskWithoutSerialRaises() {
    FakeSysfs fs;
    fs.addDisk("vda", true, "254:0"); // a virtual disk that reports no serial
    // A serial made only of blanks counts as missing, so diskSerial throws instead of returning an
    // empty string.
    fs.write("sys/block/vda/serial", "   \n");
    QVERIFY_THROWS_EXCEPTION(kit::IdentityError, on(fs).diskSerial());

    FakeSysfs none;
    none.addDisk("loop0", false);
    QVERIFY_THROWS_EXCEPTION(kit::IdentityError, on(none).diskSerial());
}

void TestSystemIdentity::adaptersInStableOrder() {
    FakeSysfs fs;
    fs.addAdapter("lo", "00:00:00:00:00:00", 1, false);
    fs.addAdapter("docker0", "02:42:ac:11:00:02", 2, false); // virtual: after the physical ones
    fs.addAdapter("wlan0", "aa:bb:cc:dd:ee:0f", 5);
    fs.addAdapter("eth0", "00:1a:2b:3c:4d:5e", 3);
    fs.addAdapter("ib0", "80:00:00:48:fe:80:00:00:00:00:00:00:00:00:00:00:00:00:00:01", 4, true, 20);
    fs.addAdapter("eth1", QString(), 6); // address unreadable
    // Among the physical adapters the order follows the third addAdapter argument: eth0 (3), wlan0
    // (5), then eth1 (6) as an empty entry. docker0 comes last. lo and ib0 are not listed. Colons
    // become dashes and hex letters are upper-cased.
    QCOMPARE(on(fs).adapterAddresses(),
             (QStringList{"00-1A-2B-3C-4D-5E", "AA-BB-CC-DD-EE-0F", "", "02-42-AC-11-00-02"}));
}

void TestSystemIdentity::realMachineAnswers() {
    // The real sources answer without crashing; names are whatever this machine has.
    const SystemIdentity real;
    // Only non-emptiness is checked, since the values depend on the machine running the test.
    QVERIFY(!real.hostName().isEmpty());
    QVERIFY(!real.userName().isEmpty());
    QVERIFY(!real.hostAddresses(QStringLiteral("localhost")).isEmpty());
    try {
        // Only IdentityError is tolerated here; any other exception still fails the test.
        QVERIFY(!real.diskSerial().isEmpty());
    } catch (const kit::IdentityError&) {
        // a machine without a readable disk serial is allowed
    }
}

// No application object is created: nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestSystemIdentity)
#include "tst_systemidentity.moc"
