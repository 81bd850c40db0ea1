/*
 * Checks that IniFile edits a file written by hand or on Windows without losing what it does not
 * touch. Sections and keys match regardless of case, and unknown sections, comments and CRLF line
 * ends survive a save. A saved file gets owner-only permissions, and a BOM, spaces around keys and
 * "True" are all read as expected.
 */
#include "kit/sys/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using kit::IniFile;

class TstIniFile : public QObject {
    Q_OBJECT
private slots:
    void roundTripKeepsWhatItDoesNotKnow();
    void readsWindowsWrittenFiles();
};

void TstIniFile::roundTripKeepsWhatItDoesNotKnow() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ayar.ini"));
    // exists() is false until the file is written.
    QVERIFY(!IniFile(path).exists());
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("; el ile yazılmış\r\n[baska]\r\nanahtar=değer\r\n\r\n[kullanici]\r\nisim=ESKI\r\n");
        // Others may read the old file, so the permission checks below show that save does not
        // carry its mode over.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    }
    IniFile ini(path);
    // The section name is in capitals yet updates the existing lower-case section, and the value
    // keeps its own "=".
    ini.writeString(QStringLiteral("KULLANICI"), QStringLiteral("isim"), QStringLiteral("ŞÜKRÜ = İĞNE"));
    // The newline is stored as a space, as the read below shows, so the value stays on one line.
    ini.writeString(QStringLiteral("kullanici"), QStringLiteral("sifre"), QStringLiteral("satır\nbir"));
    ini.writeBool(QStringLiteral("kullanici"), QStringLiteral("hatırla"), false);
    ini.writeString(QStringLiteral("yeni"), QStringLiteral("a"), QStringLiteral("1"));
    QVERIFY(ini.save());

    const IniFile again(path);
    QCOMPARE(again.readString(QStringLiteral("kullanici"), QStringLiteral("ISIM")),
             QStringLiteral("ŞÜKRÜ = İĞNE"));
    QCOMPARE(again.readString(QStringLiteral("kullanici"), QStringLiteral("sifre")),
             QStringLiteral("satır bir"));
    QCOMPARE(again.readBool(QStringLiteral("kullanici"), QStringLiteral("hatırla"), true), false);
    // A key that is absent gives back the default passed in.
    QCOMPARE(again.readBool(QStringLiteral("kullanici"), QStringLiteral("yok"), true), true);
    QCOMPARE(again.readString(QStringLiteral("baska"), QStringLiteral("anahtar")), QStringLiteral("değer"));
    QCOMPARE(again.readString(QStringLiteral("yeni"), QStringLiteral("a")), QStringLiteral("1"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The untouched head, comment and CRLF included, comes back byte for byte, with isim replaced
    // where it stood.
    QVERIFY(
        text.startsWith("; el ile yazılmış\r\n[baska]\r\nanahtar=değer\r\n\r\n[kullanici]\r\nisim=ŞÜKRÜ"));
    // A new file mode: owner only, even where the old file was readable by others.
    QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
    QVERIFY(QFile::permissions(path) & QFileDevice::ReadOwner);
}

void TstIniFile::readsWindowsWrittenFiles() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ayar.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Starts with a UTF-8 byte order mark, indents the key and puts spaces around "=", all of
    // which the reads below must see through.
    file.write("\xEF\xBB\xBF[kullanici]\r\n isim = BAYI\r\nhatırla=True\r\n");
    file.close();
    const IniFile ini(path);
    QCOMPARE(ini.readString(QStringLiteral("kullanici"), QStringLiteral("isim")), QStringLiteral("BAYI"));
    QCOMPARE(ini.readBool(QStringLiteral("kullanici"), QStringLiteral("hatırla"), false), true);
}

QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
