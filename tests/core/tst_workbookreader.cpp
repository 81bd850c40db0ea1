#include "core/QuickOrderFile.h"
#include "core/QuickOrderParser.h"
#include "core/WorkbookReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <xlsxwriter.h>

// A quick order's Excel workbook: the first sheet's cells as the dealer sees them, from an
// .xlsx written by libxlsxwriter and an .xls saved by LibreOffice from the same sheet; broken
// and password-protected workbooks refused with their reason.
class TstWorkbookReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsTheFirstSheet_data();
    void readsTheFirstSheet();
    void aWorkbookBecomesOrderLines();
    void refusals_data();
    void refusals();

private:
    QString file(const char* name, const QByteArray& bytes);
    QTemporaryDir m_dir;
    QString m_xlsx;
};

using Rows = WorkbookReader::Rows;
Q_DECLARE_METATYPE(Rows)

namespace {
// The sheet both fixtures hold: a title row, codes as text and as a number, a decimal
// quantity, an OEM number alone in its row, an empty row, a cell after an empty column;
// a second sheet that must not be read.
const Rows kSheet = {
    {QStringLiteral("Parça Kodu"), QStringLiteral("Miktar")},
    {QStringLiteral("BOS100007"), QStringLiteral("4")},
    {QStringLiteral("8690000000227"), QStringLiteral("2.5")},
    {QStringLiteral("1234 567 890")},
    {},
    {QStringLiteral("ŞÇĞ-1"), QString(), QStringLiteral("3")},
};
} // namespace

void TstWorkbookReader::initTestCase() {
    m_xlsx = m_dir.filePath(QStringLiteral("siparis.xlsx"));
    lxw_workbook* workbook = workbook_new(QFile::encodeName(m_xlsx).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sipariş");
    worksheet_write_string(sheet, 0, 0, "Parça Kodu", nullptr);
    worksheet_write_string(sheet, 0, 1, "Miktar", nullptr);
    worksheet_write_string(sheet, 1, 0, "BOS100007", nullptr);
    worksheet_write_number(sheet, 1, 1, 4, nullptr);
    worksheet_write_number(sheet, 2, 0, 8690000000227.0, nullptr);
    worksheet_write_number(sheet, 2, 1, 2.5, nullptr);
    worksheet_write_string(sheet, 3, 0, "1234 567 890", nullptr);
    worksheet_write_string(sheet, 5, 0, "ŞÇĞ-1", nullptr);
    worksheet_write_number(sheet, 5, 2, 3, nullptr);
    lxw_worksheet* other = workbook_add_worksheet(workbook, "Diğer");
    worksheet_write_string(other, 0, 0, "OKUNMAZ", nullptr);
    QCOMPARE(workbook_close(workbook), LXW_NO_ERROR);
}

QString TstWorkbookReader::file(const char* name, const QByteArray& bytes) {
    const QString path = m_dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

void TstWorkbookReader::readsTheFirstSheet_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("xlsx") << QString(); // written in initTestCase
    QTest::newRow("xls") << QStringLiteral(FIXTURES "/siparis.xls");
}

void TstWorkbookReader::readsTheFirstSheet() {
    QFETCH(QString, path);
    QString error;
    const Rows rows = WorkbookReader::read(path.isEmpty() ? m_xlsx : path, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(rows, kSheet);
}

void TstWorkbookReader::aWorkbookBecomesOrderLines() {
    QString error;
    const QString text = QuickOrderFile::read(m_xlsx, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList lines;
    for (const auto& l : QuickOrderParser::parse(text))
        lines << QStringLiteral("%1=%2").arg(l.code).arg(l.quantity);
    // The OEM number alone keeps its blanks and orders one; the cell after the empty
    // column is no quantity of the "Miktar" column.
    QCOMPARE(lines, (QStringList{"BOS100007=4", "8690000000227=2.5", "1234 567 890=1", "ŞÇĞ-1=1"}));
}

void TstWorkbookReader::refusals_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString broken =
        QStringLiteral("Excel dosyası okunamadı: dosya bozuk ya da bir Excel çalışma kitabı değil.");
    const QString locked =
        QStringLiteral("Excel dosyası parola ile korunuyor: parolayı kaldırıp yeniden deneyiniz.");
    QFile xlsx(m_xlsx);
    QVERIFY(xlsx.open(QIODevice::ReadOnly));
    const QByteArray whole = xlsx.readAll();
    const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    QTest::newRow("a zip header and nothing else")
        << QByteArray("PK\x03\x04", 4) + QByteArray(300, 'x') << broken;
    QTest::newRow("an .xlsx cut in half") << whole.left(whole.size() / 2) << broken;
    QTest::newRow("a compound document that is no workbook") << compound + QByteArray(2000, '\0') << broken;
    QTest::newRow("an .xlsx with a password (an encrypted package)")
        << compound + QByteArray(500, '\0') +
               QByteArray(reinterpret_cast<const char*>(u"EncryptedPackage"), 32) + QByteArray(500, '\0')
        << locked;
}

void TstWorkbookReader::refusals() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString error;
    const QString text = QuickOrderFile::read(file("bozuk.xlsx", bytes), error);
    QCOMPARE(error, reason);
    QVERIFY(text.isEmpty());
}

QTEST_APPLESS_MAIN(TstWorkbookReader)
#include "tst_workbookreader.moc"
