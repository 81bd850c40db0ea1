/*
 * Exercises kit::Dataset, a column-store table with a record cursor and an edit buffer. It covers
 * typed columns with nulls, display formats, cursor moves and locate, and the edit, insert, post
 * and cancel cycle, along with checks that a rejected value leaves the table unchanged. QSignalSpy
 * shows that post emits rowChanged with the row index, and that a disableControls/enableControls
 * bracket replaces per-row signals with a single dataReset. Column-level calls show that rows
 * count only when every column has them. The last tests cover compact coding of text columns with
 * few distinct values, which readers must never notice.
 */
#include "kit/data/Dataset.h"
#include "kit/data/DatasetError.h"

#include <QSignalSpy>
#include <QTest>

using kit::Dataset;
using kit::FieldType;

class TestDataset : public QObject {
    Q_OBJECT
private slots:
    void typedColumnsWithNulls();
    void displayText_data();
    void displayText();
    void cursorWalksEveryRecord();
    void locate();
    void editAndPost();
    void appendThroughInsertState();
    void wrongValuesAreRejected();
    void controlsBracketSendsOneReset();
    void raggedAppendIsRolledBack();
    void closeAndEmpty();
    void compactCodesFewDistinctTexts_data();
    void compactCodesFewDistinctTexts();
    void codedColumnTakesEditsAppendsAndTruncation();
};

namespace {
// A small basket-like table: SIRANO, SEC, ADI, TUTAR, KUR, TARIH.
void fill(Dataset& d) {
    // Row indexes 0 to 2 hold SIRANO 1 to 3. The third row is null in every column but SIRANO and
    // ADI, whose QString() is kept as an empty text.
    d.addField("SIRANO", FieldType::Int32);
    d.addField("SEC", FieldType::Bool);
    d.addField("ADI", FieldType::String);
    d.addField("TUTAR", FieldType::Float);
    d.addField("KUR", FieldType::Currency);
    d.addField("TARIH", FieldType::DateTime);
    d.appendRecord({1, false, QStringLiteral("FİLTRE YAĞ"), 1234.5, 12.3456,
                    QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC)});
    d.appendRecord({2, true, QStringLiteral("BALATA ÖN"), QVariant(), 0.5,
                    QDateTime(QDate(2026, 3, 2), QTime(14, 30, 5), Qt::UTC)});
    d.appendRecord({3, QVariant(), QString(), -2.675, QVariant(), QVariant()});
}
} // namespace

void TestDataset::typedColumnsWithNulls() {
    Dataset d;
    fill(d);
    QCOMPARE(d.recordCount(), 3);
    const auto& adi = d.fieldByName("adi"); // names match without regard to case
    QCOMPARE(adi.stringAt(0), QStringLiteral("FİLTRE YAĞ"));
    // bytesAt exposes the stored UTF-8, so Ö appears as two bytes.
    QCOMPARE(adi.bytesAt(1), std::string_view("BALATA \xC3\x96N"));
    QVERIFY(!adi.isNull(2)); // an empty string is not null
    QVERIFY(d.fieldByName("TUTAR").isNull(1));
    QCOMPARE(d.fieldByName("TUTAR").valueAt(1), QVariant());
    // Currency keeps 12.3456 at full precision; only its display rounds it to two places.
    QCOMPARE(d.fieldByName("KUR").doubleAt(0), 12.3456);
    QVERIFY(d.fieldByName("SEC").isNull(2));
    QCOMPARE(d.fieldByName("SEC").boolAt(1), true);
    QCOMPARE(d.fieldByName("TARIH").valueAt(1).toDateTime().time(), QTime(14, 30, 5));
    QCOMPARE(d.fieldByName("TARIH").doubleAt(0), 46082.0); // days from 1899-12-30
    QVERIFY(d.findField("YOK") == nullptr);
    QVERIFY_THROWS_EXCEPTION(kit::DatasetError, d.fieldByName("YOK"));
}

void TestDataset::displayText_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    // An empty format means general display: comma decimal separator and no grouping.
    QTest::newRow("float, general") << "TUTAR"
                                    << "" << 0 << "1234,5";
    QTest::newRow("float, money") << "TUTAR"
                                  << "#,###,##0.00" << 0 << "1.234,50";
    // -2.675 displays as -2,68, rounding the half away from zero.
    QTest::newRow("float, negative") << "TUTAR"
                                     << "#,###,##0.00" << 2 << "-2,68";
    // A null cell shows as empty text whatever the format.
    QTest::newRow("float, null") << "TUTAR"
                                 << "#,###,##0.00" << 1 << "";
    // A Currency field with no format falls back to its own two-place TL format, so 12.3456 shows
    // as '12,35 TL'.
    QTest::newRow("currency, own default") << "KUR"
                                           << "" << 0 << "12,35 TL";
    // A DateTime at midnight shows only the date; any other time adds hh:mm:ss.
    QTest::newRow("date only at midnight") << "TARIH"
                                           << "" << 0 << "01.03.2026";
    QTest::newRow("date and time") << "TARIH"
                                   << "" << 1 << "02.03.2026 14:30:05";
    QTest::newRow("integer") << "SIRANO"
                             << "" << 2 << "3";
}

void TestDataset::displayText() {
    QFETCH(QString, field);
    QFETCH(QString, format);
    QFETCH(int, row);
    QFETCH(QString, text);
    Dataset d;
    fill(d);
    d.fieldByName(field).setDisplayFormat(format);
    QCOMPARE(d.fieldByName(field).displayText(row), text);
}

void TestDataset::cursorWalksEveryRecord() {
    Dataset d;
    fill(d);
    QList<int> seen;
    // recNo is 1-based: the walk ends with eof set and recNo still 3, the last record.
    for (d.first(); !d.eof(); d.next())
        seen << d.value("SIRANO").toInt();
    QCOMPARE(seen, (QList<int>{1, 2, 3}));
    QCOMPARE(d.recNo(), 3);
    d.prior();
    QCOMPARE(d.recNo(), 2);
    d.setRecNo(1);
    QCOMPARE(d.value("ADI").toString(), QStringLiteral("FİLTRE YAĞ"));

    // On an open but empty dataset, first() sets eof with recNo 0, and reading a value throws
    // rather than returning null.
    Dataset empty;
    empty.addField("A", FieldType::Int32);
    empty.open();
    empty.first();
    QVERIFY(empty.eof());
    QCOMPARE(empty.recNo(), 0);
    QVERIFY_THROWS_EXCEPTION(kit::DatasetError, empty.value("A"));
}

void TestDataset::locate() {
    Dataset d;
    fill(d);
    QVERIFY(d.locate("SIRANO", 3));
    QCOMPARE(d.recNo(), 3);
    QVERIFY(d.locate("SIRANO", QStringLiteral("2"))); // a number given as text matches too
    QCOMPARE(d.recNo(), 2);
    // Matching is exact and case-sensitive by default; CaseInsensitive relaxes case, and
    // PartialKey lets 'FİL' match the start of 'FİLTRE YAĞ'.
    QVERIFY(!d.locate("ADI", QStringLiteral("balata ön")));
    QVERIFY(d.locate("ADI", QStringLiteral("balata ön"), Dataset::CaseInsensitive));
    QVERIFY(d.locate("ADI", QStringLiteral("FİL"), Dataset::PartialKey));
    QCOMPARE(d.recNo(), 1);
    QVERIFY(d.locate("TUTAR", QVariant())); // null finds the null cell
    QCOMPARE(d.recNo(), 2);
    QVERIFY(!d.locate("SIRANO", 99));
    QCOMPARE(d.recNo(), 2); // a failed locate leaves the cursor
}

void TestDataset::editAndPost() {
    Dataset d;
    fill(d);
    // rowChanged fires once per post and carries the 0-based row index, although recNo is 1-based.
    QSignalSpy changed(&d, &Dataset::rowChanged);
    d.setRecNo(1);
    d.edit();
    d.setValue("SEC", true);
    d.setValue("ADI", QStringLiteral("YENİ AD"));
    QCOMPARE(d.value("ADI").toString(), QStringLiteral("YENİ AD"));           // the edit buffer is visible
    QCOMPARE(d.fieldByName("ADI").stringAt(0), QStringLiteral("FİLTRE YAĞ")); // not yet posted
    d.post();
    QCOMPARE(d.fieldByName("ADI").stringAt(0), QStringLiteral("YENİ AD"));
    QCOMPARE(d.fieldByName("ADI").stringAt(1), QStringLiteral("BALATA ÖN")); // neighbours untouched
    QVERIFY(d.fieldByName("SEC").boolAt(0));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0);

    d.edit();
    d.setValue("TUTAR", QVariant());
    // cancel discards the edit buffer, so the null never reaches TUTAR; afterwards the dataset is
    // no longer editing, and setValue throws.
    d.cancel();
    QCOMPARE(d.fieldByName("TUTAR").doubleAt(0), 1234.5);
    QVERIFY_THROWS_EXCEPTION(kit::DatasetError, d.setValue("TUTAR", 1.0)); // not in edit mode
}

void TestDataset::appendThroughInsertState() {
    Dataset d;
    fill(d);
    // append enters insert state; post adds the record at the end and moves the cursor to it,
    // leaving fields never set as null.
    d.append();
    d.setValue("SIRANO", 4);
    d.setValue("ADI", QStringLiteral("YENİ"));
    d.post();
    QCOMPARE(d.recordCount(), 4);
    QCOMPARE(d.recNo(), 4);
    QVERIFY(d.fieldByName("TUTAR").isNull(3));
}

void TestDataset::wrongValuesAreRejected() {
    Dataset d;
    fill(d);
    d.edit();
    // Text that is not a number, and numbers outside Int32 range such as 1e12, are refused rather
    // than converted or cut.
    QVERIFY_THROWS_EXCEPTION(kit::DatasetError, d.setValue("SIRANO", QStringLiteral("on iki")));
    QVERIFY_THROWS_EXCEPTION(kit::DatasetError, d.setValue("SIRANO", 1e12)); // out of Int32
    QVERIFY_THROWS_EXCEPTION(kit::DatasetError, d.setValue("TUTAR", QStringLiteral("x")));
    d.cancel();
    QCOMPARE(d.recordCount(), 3);
    // The fourth value 'bozuk' is no Float. The earlier, valid values of that record must not stay
    // in their columns, as the size check on SIRANO shows.
    QVERIFY_THROWS_EXCEPTION(kit::DatasetError, d.appendRecord({5, false, "A", "bozuk"}));
    QCOMPARE(d.recordCount(), 3); // the failed record left nothing behind
    QCOMPARE(d.fieldByName("SIRANO").size(), 3);
}

void TestDataset::controlsBracketSendsOneReset() {
    Dataset d;
    QSignalSpy reset(&d, &Dataset::dataReset);
    QSignalSpy row(&d, &Dataset::rowChanged);
    // The calls nest: two enableControls are needed before the single dataReset is sent.
    d.disableControls();
    d.disableControls(); // nests
    fill(d);
    d.edit();
    d.setValue("SEC", true);
    d.post();
    d.enableControls();
    QCOMPARE(reset.count(), 0);
    d.enableControls();
    QCOMPARE(reset.count(), 1);
    // Inside the bracket, neither the appends nor the post emitted rowChanged.
    QCOMPARE(row.count(), 0);
    d.enableControls(); // unbalanced extra call is harmless
    QCOMPARE(reset.count(), 1);

    d.disableControls();
    d.enableControls(); // nothing changed inside: no reset
    QCOMPARE(reset.count(), 1);
}

void TestDataset::raggedAppendIsRolledBack() {
    Dataset d;
    d.addField("A", FieldType::Int32);
    d.addField("B", FieldType::String);
    // Appending straight to columns skips the record checks. commitRows counts only rows complete
    // in every column, here 1, and trims a longer column back to that count.
    d.field(0).appendInt(1);
    d.field(1).appendBytes("bir");
    d.field(0).appendInt(2); // the second row never got its B
    QCOMPARE(d.commitRows(), 1);
    QCOMPARE(d.field(0).size(), 1);
    d.field(0).appendInt(3);
    // rollbackRows drops the uncommitted 3 in A and keeps the committed row and the active state.
    d.rollbackRows();
    QCOMPARE(d.field(0).size(), 1);
    QCOMPARE(d.recordCount(), 1);
    QVERIFY(d.isActive());
}

void TestDataset::closeAndEmpty() {
    Dataset d;
    fill(d);
    // emptyDataSet keeps the fields and the active state; close, below, keeps the field
    // definitions but drops the rows.
    d.emptyDataSet();
    QVERIFY(d.isActive());
    QCOMPARE(d.recordCount(), 0);
    QCOMPARE(d.fieldCount(), 6);
    // A record may give fewer values than there are fields.
    d.appendRecord({7});
    QCOMPARE(d.recordCount(), 1);
    // Fields can be added only while no rows exist, and names must be unique regardless of case,
    // so 'adi' clashes with ADI.
    QVERIFY_THROWS_EXCEPTION(kit::DatasetError, d.addField("X", FieldType::Int32));   // rows present
    QVERIFY_THROWS_EXCEPTION(kit::DatasetError, d.addField("adi", FieldType::Int32)); // defined twice
    d.close();
    QVERIFY(!d.isActive());
    QCOMPARE(d.recordCount(), 0);
    QCOMPARE(d.fieldCount(), 6);
}

// A load's end codes a text column of few distinct values; every cell reads back as it was
// (empty texts and nulls apart), and a column of mostly distinct values stays plain.
void TestDataset::compactCodesFewDistinctTexts_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("distinct");
    QTest::addColumn<bool>("coded");
    // Coding happens at enableControls, the end of a load, and needs enough rows: 5000 qualify.
    QTest::newRow("stock states, 1-byte codes") << 5000 << 5 << true;
    QTest::newRow("names, 2-byte codes") << 5000 << 450 << true;
    QTest::newRow("the most a 1-byte code tells apart") << 5000 << 256 << true;
    // 257 distinct values no longer fit a 1-byte code, yet the column is still coded, so the code
    // widens rather than coding being given up.
    QTest::newRow("one past it") << 5000 << 257 << true;
    // When every value is distinct, coding would save nothing, and the column stays plain.
    QTest::newRow("part codes, all distinct") << 5000 << 5000 << false;
    // With 4000 rows even two distinct values stay plain, while the next test's 4500 rows are
    // coded.
    QTest::newRow("too few rows to code") << 4000 << 2 << false;
}

void TestDataset::compactCodesFewDistinctTexts() {
    QFETCH(int, rows);
    QFETCH(int, distinct);
    QFETCH(bool, coded);
    Dataset d;
    kit::Column& c = d.addField("DURUM", FieldType::String);
    d.addField("ADET", FieldType::Int32);
    auto textOf = [&](int row) {
        // 7919 is prime and larger than any distinct count here, so rows spread over every
        // residue; for distinct 5, row 1 gives 7919 % 5 = 4, which reads 'KRİTİK SEVİYE 4'.
        const int v = (row * 7919) % distinct;
        return v == 0 ? QString() : QStringLiteral("KRİTİK SEVİYE %1").arg(v); // value 0: empty text
    };
    d.disableControls();
    for (int r = 0; r < rows; ++r)
        d.appendRecord({r % 11 == 3 ? QVariant() : QVariant(textOf(r)), r});
    // Measured before enableControls, while the column still holds one text per row.
    const std::size_t before = c.memoryBytes();
    d.enableControls();
    QCOMPARE(c.isCoded(), coded);
    // Coding must at least halve the column's memory.
    if (coded) QVERIFY2(c.memoryBytes() * 2 < before, qPrintable(QString::number(c.memoryBytes())));
    for (int r = 0; r < rows; ++r) {
        QCOMPARE(c.isNull(r), r % 11 == 3);
        if (r % 11 != 3) QCOMPARE(c.stringAt(r), textOf(r));
    }
    // Coding must leave the other column untouched; its last value is still the row number.
    QCOMPARE(d.fieldByName("ADET").int32At(rows - 1), rows - 1);
}

void TestDataset::codedColumnTakesEditsAppendsAndTruncation() {
    Dataset d;
    kit::Column& c = d.addField("BIRIM", FieldType::String);
    const QStringList units = {QStringLiteral("ADET"), QStringLiteral("TAKIM"), QString()};
    d.disableControls();
    for (int r = 0; r < 4500; ++r)
        d.appendRecord({units[r % 3]});
    d.enableControls();
    QVERIFY(c.isCoded());

    // recNo 2 is row index 1. The edit adds a fourth distinct text, and the column stays coded, as
    // the truncate check below confirms.
    d.setRecNo(2);
    d.edit();
    d.setValue("BIRIM", QStringLiteral("ÇİFT"));
    d.post();
    QCOMPARE(c.stringAt(1), QStringLiteral("ÇİFT"));
    QCOMPARE(c.stringAt(4), units[1]);

    // truncate keeps the coding; row 4197 has 4197 % 3 = 0, so it reads 'ADET'.
    c.truncate(4200);
    QVERIFY(c.isCoded());
    QCOMPARE(c.size(), 4200);
    QCOMPARE(c.stringAt(4197), units[0]);

    // Appending directly converts the column to plain storage, and the row count goes from 4200 to
    // 4201.
    c.appendBytes("METRE"); // back to one text per row, every value kept
    QVERIFY(!c.isCoded());
    QCOMPARE(c.size(), 4201);
    QCOMPARE(c.stringAt(4200), QStringLiteral("METRE"));
    QCOMPARE(c.stringAt(1), QStringLiteral("ÇİFT"));
    // These rows still hold their original units; row 1 is left out because its 'ÇİFT' edit was
    // checked above.
    for (int r : {0, 2, 3, 4197, 4199})
        QCOMPARE(c.stringAt(r), units[r % 3]);
    c.appendNull();
    QVERIFY(c.isNull(4201));
    // clear empties the column and drops the coding too.
    c.clear();
    QVERIFY(!c.isCoded());
    QCOMPARE(c.size(), 0);
}

QTEST_MAIN(TestDataset)
#include "tst_dataset.moc"
