/*
 * Checks the core/utils helpers against fakes. FakeSysfs and kit::SystemIdentity::setCurrent stand
 * in for disks, adapters, host and user names, and FakePlatform records dialogs and sounds instead
 * of showing them. Each test installs its identity sources before it calls a helper, and cleanup
 * resets the current identity between tests. The data-driven cases pair a _data function, which
 * adds named rows, with a test that fetches each row's columns by name; they cover workstation
 * ids, hex and URL encoding, and two-place rounding.
 */
#include "../support/FakePlatform.h"
#include "../support/FakeSysfs.h"
#include "core/Deployment.h"
#include "core/utils.h"
#include "kit/data/Dataset.h"
#include "kit/sys/SystemIdentity.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <thread>

using kit::FieldType;
using kit::MsgDlgBtn;
using kit::MsgDlgType;

class TestUtils : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void workstationId_data();
    void workstationId();
    void namesAndAddresses();
    void folders();
    void messageFromAWorkerIsShownOnGuiThread();
    void warningBoxBeepsFirst();
    void selectionTest();
    void decimalFormatLeavesCurrencyAlone();
    void hexDecoding_data();
    void hexDecoding();
    void urlEncoding_data();
    void urlEncoding();
    void twoPlaceRounding_data();
    void twoPlaceRounding();
};

void TestUtils::initTestCase() {
    // Test mode points QStandardPaths at separate test locations, so folders() can delete the
    // generic configuration folder without touching the user's real one.
    QStandardPaths::setTestModeEnabled(true);
}

void TestUtils::cleanup() {
    // Runs after every test function, so a SystemIdentity installed by one test never reaches the
    // next.
    kit::SystemIdentity::resetCurrent();
}

void TestUtils::workstationId_data() {
    QTest::addColumn<QString>("diskSerial"); // null: no readable serial
    QTest::addColumn<QStringList>("adapters");
    QTest::addColumn<QString>("id");
    // The serial loses every blank and is upper-cased: ' wd-wx 31a2 b ' becomes 'WD-WX31A2B'. The
    // adapter is not used when a serial exists.
    QTest::newRow("disk serial with inner and trailing spaces")
        << " wd-wx 31a2 b " << QStringList{"00:1a:2b:3c:4d:5e"} << "WD-WX31A2B";
    // Without a serial, the first adapter whose address is not all zeros is taken, upper-cased and
    // with dashes instead of colons; the third adapter is never reached.
    QTest::newRow("no serial, first adapter zeros, next one taken")
        << QString() << QStringList{"00:00:00:00:00:00", "00:1a:2b:3c:4d:5e", "aa:aa:aa:aa:aa:aa"}
        << "00-1A-2B-3C-4D-5E";
    // An all-zero address is still used when it is the only one, rather than giving an empty id.
    QTest::newRow("no serial, only zeros")
        << QString() << QStringList{"00:00:00:00:00:00"} << "00-00-00-00-00-00";
    // With neither a serial nor an adapter the id is the empty string, not an exception.
    QTest::newRow("no serial, no adapter") << QString() << QStringList{} << "";
    // A serial from the built-in shared list gives the deployment's shared workstation id instead
    // of the serial itself; first() needs that list to be non-empty.
    QTest::newRow("shared serial maps to one identifier")
        << Deployment::builtIn().sharedDiskSerials.first() << QStringList{}
        << Deployment::builtIn().sharedWorkstationId;
}

void TestUtils::workstationId() {
    QFETCH(QString, diskSerial);
    QFETCH(QStringList, adapters);
    QFETCH(QString, id);
    // The serial file is written only when the row gives one, so a null serial means the file is
    // absent rather than empty.
    FakeSysfs fs;
    fs.addDisk("sda", true);
    if (!diskSerial.isNull()) fs.write("sys/block/sda/device/serial", diskSerial.toUtf8());
    // Adapters are named eth0, eth1 and so on in row order, so the first adapter in a row is eth0.
    for (int i = 0; i < adapters.size(); ++i)
        fs.addAdapter(QStringLiteral("eth%1").arg(i), adapters[i], i + 2);
    // Only the sysfs and udev roots are given; the other three sources stay default-constructed.
    kit::SystemIdentity::setCurrent({fs.root(), fs.udevRoot(), {}, {}, {}});
    QCOMPARE(BilgisayarIdAl(), id);
    // Even when the id falls back to an adapter, DiskSeriNoAl itself must throw kit::IdentityError
    // when there is no serial.
    if (diskSerial.isNull()) QVERIFY_THROWS_EXCEPTION(kit::IdentityError, DiskSeriNoAl());
}

void TestUtils::namesAndAddresses() {
    kit::IdentitySources s;
    // The host name has a domain and is longer than the limit, so
    // 'muhasebe-bilgisayari.bayi.local' is cut to its first 15 characters, 'muhasebe-bilgis'.
    s.hostName = [] { return QStringLiteral("muhasebe-bilgisayari.bayi.local"); };
    // A user name with non-ASCII letters must come back unchanged.
    s.userName = [] { return QStringLiteral("ayşe"); };
    s.resolveIpv4 = [](const QString& host) {
        return host == QStringLiteral("muhasebe-bilgisayari.bayi.local")
                   ? QStringList{"192.168.1.20", "10.0.0.5"}
                   : QStringList{};
    };
    kit::SystemIdentity::setCurrent(s);
    QCOMPARE(BilgisayarAdiAl(), QStringLiteral("muhasebe-bilgis")); // at most 15 characters
    QCOMPARE(KullaniciAdiAl(), QStringLiteral("ayşe"));
    QCOMPARE(YerelIpAl(), QStringLiteral("192.168.1.20"));

    // When the host resolves to nothing, and again when there is no host name at all, the local IP
    // falls back to 127.0.0.1. An empty host name also gives an empty computer name.
    s.resolveIpv4 = [](const QString&) { return QStringList{}; };
    kit::SystemIdentity::setCurrent(s);
    QCOMPARE(YerelIpAl(), QStringLiteral("127.0.0.1"));
    s.hostName = [] { return QString(); };
    kit::SystemIdentity::setCurrent(s);
    QCOMPARE(YerelIpAl(), QStringLiteral("127.0.0.1"));
    QCOMPARE(BilgisayarAdiAl(), QString());
}

void TestUtils::folders() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir(config).removeRecursively(); // a new account: not even the configuration folder yet
    // AyarKlasoru must create every missing folder in the chain, the configuration folder
    // included, and return its kelvarotomotiv subfolder.
    const QString settings = AyarKlasoru();
    QCOMPARE(settings, config + "/kelvarotomotiv");
    QVERIFY(QFileInfo(settings).isDir());
    QCOMPARE(AyarKlasoru(), settings); // second call: already there
    const QString documents = BelgelerKlasoru();
    // The documents folder has no trailing slash, so callers can append '/name' to it directly.
    QVERIFY(!documents.isEmpty());
    QVERIFY(!documents.endsWith('/'));
}

void TestUtils::messageFromAWorkerIsShownOnGuiThread() {
    FakePlatform platform;
    // The fake answers No to the next dialog without showing anything.
    platform.answer(kit::ModalResult::No);
    int answer = 0;
    std::atomic<bool> done{false};
    // MesajGoster is called off the GUI thread; the fake records whether the dialog was really
    // raised on the GUI thread.
    std::thread worker([&] {
        answer = MesajGoster(QStringLiteral("Satırı silmek istiyor musunuz ?"), MsgDlgType::Confirmation,
                             {MsgDlgBtn::Yes, MsgDlgBtn::No}, MsgDlgBtn::No);
        done = true;
    });
    // QTRY_VERIFY runs the event loop while it waits, so work the worker posts to the GUI thread
    // can run; join follows only after done is set.
    QTRY_VERIFY(done.load());
    worker.join();
    // A No reply comes back from MesajGoster as the integer 7.
    QCOMPARE(answer, 7);
    const auto shown = platform.shown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].onGuiThread);
    // The default button, passed last, becomes the dialog's focused button.
    QCOMPARE(shown[0].request.focus, MsgDlgBtn::No);
}

void TestUtils::warningBoxBeepsFirst() {
    FakePlatform platform;
    UyariKutusu(QStringLiteral("Lütfen kullanıcı adını giriniz !"));
    // Exactly one Hand sound and exactly one Warning dialog are expected.
    QCOMPARE(platform.sounds(), QList<kit::SystemSound>{kit::SystemSound::Hand});
    QCOMPARE(platform.shown().size(), 1);
    QCOMPARE(platform.shown()[0].kind, FakePlatform::Kind::Warning);
}

void TestUtils::selectionTest() {
    kit::Dataset d;
    QVERIFY(!VeriVarmi(d)); // closed
    d.addField("SIRANO", FieldType::Int32);
    d.addField("SEC", FieldType::Int32);
    d.open();
    QVERIFY(!VeriVarmi(d)); // open but empty
    QVERIFY(!SecimVarmi(d));
    // SEC is the selection flag: both 0 and null count as not selected.
    d.appendRecord({1, 0});
    d.appendRecord({2, QVariant()});
    d.appendRecord({3, 0});
    QVERIFY(VeriVarmi(d));
    QVERIFY(!SecimVarmi(d)); // lines, none selected
    // After the appends and the checks, the cursor stands past the last record.
    QVERIFY(d.eof());
    d.setRecNo(2);
    d.edit();
    d.setValue("SEC", 1);
    d.post();
    // The cursor is moved off the selected line first, so SecimVarmi must search for it rather
    // than find it under the cursor.
    d.last();
    QVERIFY(SecimVarmi(d));
    QCOMPARE(d.value("SIRANO").toInt(), 2); // cursor left on the selected line
}

void TestUtils::decimalFormatLeavesCurrencyAlone() {
    kit::Dataset d;
    d.addField("MIKTAR", FieldType::Float);
    // TUTAR is a Currency field with its own format, which OndalikBicimVer must keep.
    d.addField("TUTAR", FieldType::Currency).setDisplayFormat(",0.00 TL;-,0.00 TL");
    d.addField("ORAN", FieldType::Bcd);
    d.addField("ADET", FieldType::Int32);
    d.appendRecord({1234.5, 1234.0, 0.5, 3});
    // Only the Float field gets '#,###,##0.00'; the Bcd and Int32 fields keep no format.
    OndalikBicimVer(d);
    QCOMPARE(d.fieldByName("MIKTAR").displayFormat(), QStringLiteral("#,###,##0.00"));
    // Dot groups the thousands and comma marks the decimals, so 1234.5 shows as '1.234,50'.
    QCOMPARE(d.fieldByName("MIKTAR").displayText(0), QStringLiteral("1.234,50"));
    QCOMPARE(d.fieldByName("TUTAR").displayText(0), QStringLiteral("1.234,00 TL"));
    QCOMPARE(d.fieldByName("ORAN").displayFormat(), QString());
    QCOMPARE(d.fieldByName("ADET").displayFormat(), QString());
}

void TestUtils::hexDecoding_data() {
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QByteArray>("bytes"); // empty with valid false: an error
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << "" << QByteArray() << true;
    // Upper- and lower-case digits decode alike: '4aFf00' gives the three bytes 4a ff 00, the zero
    // byte included.
    QTest::newRow("either case") << "4aFf00" << QByteArray("\x4a\xff\x00", 3) << true;
    // With an odd digit count the last digit forms a byte by itself: 'ABC' gives ab, then 0c.
    QTest::newRow("odd last digit alone") << "ABC" << QByteArray("\xab\x0c", 2) << true;
    QTest::newRow("one digit") << "7" << QByteArray("\x07", 1) << true;
    // Any non-hex character, a blank or a non-ASCII letter included, makes HexCoz throw
    // std::invalid_argument instead of skipping it.
    QTest::newRow("not hex") << "0G" << QByteArray() << false;
    QTest::newRow("blank inside") << "0A 1B" << QByteArray() << false;
    QTest::newRow("Turkish letter") << "ÇA" << QByteArray() << false;
}

void TestUtils::hexDecoding() {
    QFETCH(QString, hex);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    if (valid)
        QCOMPARE(HexCoz(hex), bytes);
    else
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, HexCoz(hex));
}

void TestUtils::urlEncoding_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("encoded");
    // A URL with nothing to escape passes through unchanged, '?', '&' and '=' included.
    QTest::newRow("plain") << "http://web.example/velmira.html?carino=12&bakiye=5"
                           << "http://web.example/velmira.html?carino=12&bakiye=5";
    // Non-ASCII letters become percent-escaped UTF-8 bytes (Ö is %C3%96), a blank becomes %20 and
    // a comma %2C, while the dot in 1.234 stays.
    QTest::newRow("Turkish letters and blanks")
        << "http://web.example/velmira.html?carino=12&sube=0&firmasi=ÖZ ŞİMŞEK OTO&bakiye=1.234,50"
        << "http://web.example/"
           "velmira.html?carino=12&sube=0&firmasi=%C3%96Z%20%C5%9E%C4%B0M%C5%9EEK%20OTO&bakiye=1.234%2C50";
    // The port colon and path slashes are kept; a literal '%' becomes %25, so the input is never
    // taken as already encoded.
    QTest::newRow("path kept, unsafe escaped") << "http://h:9091/a b/ç?x=%"
                                               << "http://h:9091/a%20b/%C3%A7?x=%25";
    // Text without a scheme is still escaped.
    QTest::newRow("no scheme") << "a/b c"
                               << "a/b%20c";
}

void TestUtils::urlEncoding() {
    QFETCH(QString, url);
    QFETCH(QString, encoded);
    QCOMPARE(UrlKodla(url), encoded);
}

void TestUtils::twoPlaceRounding_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    // 2.675 is stored in binary just below the half, yet 2.68 is expected; a plain
    // multiply-and-round could give 2.67.
    QTest::newRow("2.675") << 2.675 << 2.68;
    // Negative values mirror positive ones: -2.675 goes to -2.68, away from zero.
    QTest::newRow("-2.675") << -2.675 << -2.68;
    QTest::newRow("0.125") << 0.125 << 0.13;
    QTest::newRow("1234.567") << 1234.567 << 1234.57;
    QTest::newRow("millions") << 1234567.891 << 1234567.89;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("small negative") << -0.125 << -0.13;
}

void TestUtils::twoPlaceRounding() {
    QFETCH(double, value);
    QFETCH(double, rounded);
    // QCOMPARE on doubles allows a tiny relative tolerance, so the result must only be the nearest
    // double to the two-place value.
    QCOMPARE(IkiHaneYuvarla(value), rounded);
}

QTEST_MAIN(TestUtils)
#include "tst_utils.moc"
