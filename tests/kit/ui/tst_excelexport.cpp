/*
 * Checks ExcelExport's path and format helpers, the error strings that write returns, and the
 * contents of the written workbook. write returns an empty string on success and a message
 * otherwise, so every call is judged by that string. Content tests write into a QTemporaryDir and
 * have headless LibreOffice, with its own profile folder there, convert the workbook to CSV beside
 * it. The CSV lines are then compared.
 */
#include "kit/data/Dataset.h"
#include "kit/ui/ExcelExport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using kit::Dataset;
using kit::ExcelExport;
using kit::FieldType;

class TstExcelExport : public QObject {
    Q_OBJECT
private slots:
    void extensionAndFormats_data();
    void extensionAndFormats();
    void libreOfficeReadsWhatTheGridShows();
    void unknownFieldAndUnwritableFolder();
    void groupsOutOfRangeAreSkipped();
};

// .xlsx is added only when the file name itself has no extension: an existing .xls stays, and a
// dot in a folder name does not count.
void TstExcelExport::extensionAndFormats_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("no extension") << "/tmp/sepet"
                                  << "/tmp/sepet.xlsx";
    QTest::newRow("xls kept") << "/tmp/sepet.xls"
                              << "/tmp/sepet.xls";
    QTest::newRow("dot in folder") << "/tmp/a.b/sepet"
                                   << "/tmp/a.b/sepet.xlsx";
}

void TstExcelExport::extensionAndFormats() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(ExcelExport::withExtension(in), out);
    // Only the date format changes, with nn becoming mm; the number format passes through as it
    // is.
    QCOMPARE(ExcelExport::excelFormat(QStringLiteral("dd.mm.yyyy hh:nn")),
             QStringLiteral("dd.mm.yyyy hh:mm"));
    QCOMPARE(ExcelExport::excelFormat(QStringLiteral("#,###,##0.00")), QStringLiteral("#,###,##0.00"));
}

// Written, then opened by LibreOffice (headless) and read back as CSV: the chosen rows in
// their order, captions, Turkish text, numbers with their format, dates, blanks for nulls.
void TstExcelExport::libreOfficeReadsWhatTheGridShows() {
    Dataset data;
    // Field indexes follow addField order, ADI 0 to GIZLI 4, so index 2 puts the display format on
    // TUTAR.
    data.addField(QStringLiteral("ADI"), FieldType::String);
    data.addField(QStringLiteral("MIKTAR"), FieldType::Int32);
    data.addField(QStringLiteral("TUTAR"), FieldType::Float);
    data.addField(QStringLiteral("TARIH"), FieldType::DateTime);
    data.addField(QStringLiteral("GIZLI"), FieldType::String);
    data.field(2).setDisplayFormat(QStringLiteral("#,###,##0.00"));
    // The values carry a double quote, a semicolon, Turkish letters, a null count and a null date,
    // so each case reaches the CSV. The date column holds day numbers, and the .5 of 46000.5 reads
    // back as 12:00:00.
    data.appendRecord({QStringLiteral("YAĞ FİLTRESİ \"ÖN\""), 3, 1234.5, 46000.5, QStringLiteral("x")});
    data.appendRecord({QStringLiteral("BALATA; ARKA"), QVariant(), 0.1, QVariant(), QStringLiteral("y")});
    data.appendRecord({QStringLiteral("ŞANZIMAN"), 12, 99.999, 45658.0, QStringLiteral("z")});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste"));
    // Columns follow this list, not field order, and GIZLI is left out. The empty caption falls
    // back to the field name, so the header shows MIKTAR. {2, 0, 1} exports record 2 first.
    const QString error = ExcelExport::write(data,
                                             {{QStringLiteral("ADI"), QStringLiteral("Stok Adı")},
                                              {QStringLiteral("TUTAR"), QStringLiteral("Tutar")},
                                              {QStringLiteral("MIKTAR"), QString()},
                                              {QStringLiteral("TARIH"), QStringLiteral("Tarih")}},
                                             {2, 0, 1}, path);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(QFile::exists(path + QStringLiteral(".xlsx")));
    // Hidden files are listed too, so any leftover temporary file beside the workbook would fail
    // this check. It runs before soffice creates its profile folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("liste.xlsx")});

    QProcess office;
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profil")),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                  QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"),
                  QStringLiteral("--outdir"), dir.path(), path + QStringLiteral(".xlsx")});
    QVERIFY(office.waitForFinished(120000));
    QFile csv(dir.filePath(QStringLiteral("liste.csv")));
    QVERIFY2(csv.open(QIODevice::ReadOnly), office.readAllStandardError().constData());
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0].trimmed(), QStringLiteral("Stok Adı,Tutar,MIKTAR,Tarih"));
    // 99.999 through #,###,##0.00 rounds to 100.00.
    QCOMPARE(lines[1].trimmed(), QStringLiteral("ŞANZIMAN,100.00,12,01.01.2025 00:00:00"));
    // 1,234.50 contains the separator and so is quoted, and the name's inner quotes are doubled.
    QCOMPARE(lines[2].trimmed(),
             QStringLiteral("\"YAĞ FİLTRESİ \"\"ÖN\"\"\",\"1,234.50\",3,09.12.2025 12:00:00"));
    // The semicolon needs no quoting, and the nulls come back as empty cells.
    QCOMPARE(lines[3].trimmed(), QStringLiteral("BALATA; ARKA,0.10,,"));
}

void TstExcelExport::unknownFieldAndUnwritableFolder() {
    Dataset data;
    data.addField(QStringLiteral("A"), FieldType::Int32);
    data.appendRecord({1});
    QCOMPARE(ExcelExport::write(data, {{QStringLiteral("B"), QString()}}, {0}, QStringLiteral("/tmp/x")),
             QStringLiteral("B alanı yok"));
    const QString error = ExcelExport::write(data, {{QStringLiteral("A"), QString()}}, {0},
                                             QStringLiteral("/yok/boyle/bir/klasor/x"));
    QVERIFY(error.contains(QStringLiteral("yazılamıyor")));
}

// Groups naming rows that are not there are left out; an average over no values stays empty,
// as in the grid's footer.
void TstExcelExport::groupsOutOfRangeAreSkipped() {
    Dataset data;
    data.addField(QStringLiteral("A"), FieldType::String);
    data.addField(QStringLiteral("N"), FieldType::Float);
    data.appendRecord({QStringLiteral("x"), QVariant()});
    data.appendRecord({QStringLiteral("y"), 2.0});
    data.appendRecord({QStringLiteral("z"), 4.0});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gruplu.xlsx"));
    // As the expected lines show, each group is a caption, a first row and a row count. G1 covers
    // x, and G2 covers y and z. önce starts before row 0 and taşan runs past the last row, so both
    // are dropped. Each kept group gives a caption row, its rows and a summary footer.
    const QString error = ExcelExport::write(
        data, {{QStringLiteral("A"), QString()}, {QStringLiteral("N"), QString()}}, {0, 1, 2}, path,
        {{QStringLiteral("G1"), 0, 1},
         {QStringLiteral("G2"), 1, 2},
         {QStringLiteral("önce"), -1, 1},
         {QStringLiteral("taşan"), 2, 5}},
        {{QStringLiteral("N"), kit::GridRows::Summary::Average},
         {QStringLiteral("A"), kit::GridRows::Summary::Count}});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profil")),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                  QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"),
                  QStringLiteral("--outdir"), dir.path(), path});
    QVERIFY(office.waitForFinished(120000));
    QFile csv(dir.filePath(QStringLiteral("gruplu.csv")));
    QVERIFY2(csv.open(QIODevice::ReadOnly), office.readAllStandardError().constData());
    // G1's footer counts 1 in A and leaves N empty, since x has no N. G2's footer counts 2 and
    // averages (2 + 4) / 2 = 3.
    QCOMPARE(QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("A,N"), QStringLiteral("G1,"), QStringLiteral("x,"),
                          QStringLiteral("1,"), QStringLiteral("G2,"), QStringLiteral("y,2"),
                          QStringLiteral("z,4"), QStringLiteral("2,3")}));
}

QTEST_GUILESS_MAIN(TstExcelExport)
#include "tst_excelexport.moc"
