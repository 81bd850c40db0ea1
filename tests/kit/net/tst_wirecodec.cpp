/*
 * Round-trips values through WireWriter and WireReader, which write and read a JSON body holding
 * its values in an array under "result" or "params". Tables travel as column names and types plus
 * rows of cells. The tests cover every field type with nulls, texts of many lengths and escapes,
 * scalars read in write order, exact doubles and request bodies with a command. They also cover
 * the NetError each malformed body raises, size and depth limits, and two memory policies:
 * JsonOut's reuse of sent reply strings and WireReader's per-thread parser, kept only while small.
 */
#include "kit/data/Dataset.h"
#include "kit/net/JsonOut.h"
#include "kit/net/NetError.h"
#include "kit/net/WireReader.h"
#include "kit/net/WireWriter.h"

#include <QTest>
#include <cstring>

using kit::Dataset;
using kit::FieldType;
using kit::NetError;
using kit::WireReader;
using kit::WireWriter;

class TstWireCodec : public QObject {
    Q_OBJECT
private slots:
    void tableRoundTripKeepsKindsNullsAndText();
    void textsOfEveryLengthAndEscape();
    void scalarsInOrder();
    void doublesReadBackExactly_data();
    void doublesReadBackExactly();
    void requestCarriesCommandAndParams();
    void faultsAreCleanErrors_data();
    void faultsAreCleanErrors();
    void limits();
    void aSentReplysMemoryIsReusedWithoutItsText();
    void threadKeepsAtMostEightMiBOfParser();
};

void TstWireCodec::tableRoundTripKeepsKindsNullsAndText() {
    Dataset source;
    // One field of each of the eleven types, named after its type, so a column whose kind is lost
    // on the way fails the type comparison.
    const FieldType types[] = {FieldType::Int32, FieldType::Int64,    FieldType::Float, FieldType::Currency,
                               FieldType::Bcd,   FieldType::String,   FieldType::Bool,  FieldType::Date,
                               FieldType::Time,  FieldType::DateTime, FieldType::Blob};
    for (FieldType t : types)
        source.addField(kit::fieldTypeName(t).toUpper(), t);
    const QString text = QStringLiteral("FİLTRE \"yağ\" \\ \t ÇĞÖŞÜ");
    // The text holds quotes, a backslash, a tab and non-ASCII letters; the blob starts with a zero
    // byte, so its length must be kept explicitly.
    source.appendRecord({-7, qint64(1) << 40, 2.5, 12.3456, 0.1, text, true, 45000.0, 0.5, 45000.75,
                         QByteArray("\x00\x01\xff", 3)});
    source.appendRecord({}); // every cell null
    // Seven values for eleven fields; which cells end up null is compared against the source
    // rather than assumed.
    source.appendRecord({QVariant(), 1, QVariant(), -1.25, QVariant(), QString(), false});

    WireWriter writer = WireWriter::reply();
    writer.addTable(source);
    // An int written after the table checks that reading the table leaves the reader at the next
    // value; finish then checks nothing is left over.
    writer.addInt(3);
    WireReader reader(writer.finish(), "result");
    std::unique_ptr<Dataset> table = reader.table();
    QCOMPARE(reader.int32(), 3);
    reader.finish();

    QCOMPARE(table->fieldCount(), source.fieldCount());
    QCOMPARE(table->recordCount(), 3);
    QVERIFY(table->isActive());
    for (int c = 0; c < source.fieldCount(); ++c) {
        QCOMPARE(table->field(c).name(), source.field(c).name());
        QCOMPARE(table->field(c).type(), source.field(c).type());
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(table->field(c).isNull(r), source.field(c).isNull(r));
            QCOMPARE(table->field(c).valueAt(r), source.field(c).valueAt(r));
        }
    }
    // Fields 5 and 10 are the String and Blob columns, in the order of types above.
    QCOMPARE(table->field(5).stringAt(0), text);
    QCOMPARE(table->field(10).bytesAt(0), std::string_view("\x00\x01\xff", 3));
}

// Texts without escapes are copied in runs, on the way out and from the message in 32-byte
// blocks on the way in, the others escaped and unescaped: every length around the block size,
// escapes and control characters at the start, the middle and the end, and spaces between tokens.
void TstWireCodec::textsOfEveryLengthAndEscape() {
    Dataset source;
    source.addField(QStringLiteral("T"), FieldType::String);
    QStringList texts;
    // Lengths 0 to 70 cross the 32-byte block twice. Each text also ends with length % 3 copies of
    // a two-byte letter, so byte and character counts differ. For length 5, "aaaaa" plus two
    // letters is 7 characters, and 5 % 3 = 2 puts each escape at index 7, the end. 71 plain texts
    // and 280 escaped ones make 351 records.
    for (int length = 0; length <= 70; ++length) {
        const QString plain = QString(length, QLatin1Char('a')) + QStringLiteral("ş").repeated(length % 3);
        texts << plain;
        if (length > 0) {
            for (const QString& escape :
                 {QStringLiteral("\\"), QStringLiteral("\""), QStringLiteral("\n"), QString(QChar(0x1f))}) {
                QString withEscape = plain;
                const qsizetype at[] = {0, withEscape.size() / 2, withEscape.size()};
                withEscape.insert(at[length % 3], escape);
                texts << withEscape;
            }
        }
    }
    for (const QString& text : texts)
        source.appendRecord({text});
    WireWriter writer = WireWriter::reply();
    writer.addTable(source);
    WireReader reader(writer.finish(), "result");
    const std::unique_ptr<Dataset> table = reader.table();
    reader.finish();
    QCOMPARE(table->recordCount(), int(texts.size()));
    for (int r = 0; r < texts.size(); ++r)
        QCOMPARE(table->field(0).stringAt(r), texts[r]);

    // Hand-written JSON with spaces around every token, a form the writer never produces.
    WireReader spaced(
        std::string(
            R"({"result":[{"table":{"columns":[{"name":"A","type":"string"},{"name":"B","type":"string"}],)"
            R"("rows":[ [ "ab" , "c\"d"  ] , ["" ,"x"] ] } } ] })"),
        "result");
    const std::unique_ptr<Dataset> two = spaced.table();
    spaced.finish();
    QCOMPARE(two->field(0).stringAt(0), QStringLiteral("ab"));
    QCOMPARE(two->field(1).stringAt(0), QStringLiteral("c\"d"));
    // An empty string cell reads as an empty, non-null text, unlike a JSON null.
    QCOMPARE(two->field(0).stringAt(1), QString());
    QVERIFY(!two->field(0).isNull(1));
    QCOMPARE(two->field(1).stringAt(1), QStringLiteral("x"));
}

void TstWireCodec::scalarsInOrder() {
    WireWriter writer = WireWriter::reply();
    writer.addInt(-5);
    writer.addInt(qint64(1) << 40);
    writer.addDouble(45123.25);
    writer.addBool(true);
    writer.addString(QStringLiteral("Sipariş \"Gönderildi\""));
    // The stream ends with a zero byte, so it travels with its explicit length of 10.
    writer.addStream(QByteArray("%PDF-1.4\n\x00", 10));
    WireReader reader(writer.finish(), "result");
    QCOMPARE(reader.int32(), -5);
    QCOMPARE(reader.int64(), qint64(1) << 40);
    QCOMPARE(reader.number(), 45123.25);
    QCOMPARE(reader.boolean(), true);
    QCOMPARE(reader.text(), QStringLiteral("Sipariş \"Gönderildi\""));
    QCOMPARE(reader.stream(), QByteArray("%PDF-1.4\n\x00", 10));
    QVERIFY(reader.atEnd());
    reader.finish();
}

// Values of up to four decimals are written from their ten-thousandths, the rest in their
// shortest form; either way the reader gets the very same double.
void TstWireCodec::doublesReadBackExactly_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text"); // as written; empty where only the value matters
    // Whole numbers keep a trailing ".0". The written form is compared only where text is set;
    // otherwise only the value read back counts.
    QTest::newRow("whole") << 12.0 << QByteArray("12.0");
    QTest::newRow("zero") << 0.0 << QByteArray("0.0");
    QTest::newRow("negative zero") << -0.0 << QByteArray("-0.0");
    QTest::newRow("cents") << 1234.05 << QByteArray("1234.05");
    QTest::newRow("negative rate") << -12.5 << QByteArray("-12.5");
    QTest::newRow("four decimals") << 0.0001 << QByteArray("0.0001");
    QTest::newRow("large price") << 98765432.1234 << QByteArray("98765432.1234");
    QTest::newRow("five decimals") << 0.00001 << QByteArray();
    QTest::newRow("sum off by an ulp") << 0.1 + 0.2 << QByteArray();
    QTest::newRow("third") << 1.0 / 3.0 << QByteArray();
    QTest::newRow("beyond the fast range") << 123456789012.5 << QByteArray();
    QTest::newRow("huge") << 1e300 << QByteArray();
    QTest::newRow("tiny") << -5e-324 << QByteArray();
}

void TstWireCodec::doublesReadBackExactly() {
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    WireWriter writer = WireWriter::reply();
    writer.addDouble(value);
    const std::string json = writer.finish();
    if (!text.isEmpty()) QCOMPARE(QByteArray::fromStdString(json), "{\"result\":[" + text + "]}");
    WireReader reader(json, "result");
    const double back = reader.number();
    // Bits are compared because QCOMPARE on doubles would accept -0.0 for 0.0 and tolerate nearby
    // values.
    QCOMPARE(std::memcmp(&back, &value, sizeof value), 0);
}

void TstWireCodec::requestCarriesCommandAndParams() {
    WireWriter writer = WireWriter::request(QStringLiteral("TServerMethods1.EnVer"));
    writer.addInt(42);
    // A null record is written as JSON null, and the reader's stream reads that null as an empty
    // QByteArray.
    writer.addRecord(nullptr);
    const std::string body = writer.finish();
    QCOMPARE(QByteArray::fromStdString(body),
             QByteArray(R"({"command":"TServerMethods1.EnVer","params":[42,null]})"));
    // With the key "params", the reader takes the request's parameter array, and command() gives
    // the command member.
    WireReader reader(body, "params");
    QCOMPARE(reader.command(), QStringLiteral("TServerMethods1.EnVer"));
    QCOMPARE(reader.int32(), 42);
    QCOMPARE(reader.stream(), QByteArray()); // null stream
    reader.finish();
}

void TstWireCodec::faultsAreCleanErrors_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    // head is a two-column table, int32 then string, opened up to its rows, so each case below
    // adds only the rows and closing text.
    const QByteArray head =
        R"({"result":[{"table":{"columns":[{"name":"A","type":"int32"},{"name":"B","type":"string"}],"rows":)";
    QTest::newRow("not json") << QByteArray("<html>") << "bozuk";
    QTest::newRow("empty body") << QByteArray() << "bozuk";
    QTest::newRow("no result") << QByteArray(R"({"data":[]})") << "\"result\" üyesi yok";
    QTest::newRow("truncated") << head + R"([[1,"a"],[2,"b)"
                               << "bozuk";
    QTest::newRow("cell of wrong kind") << head + R"([[1,2]]}}]})"
                                        << "B sütununda string";
    QTest::newRow("int32 out of range") << head + R"([[3000000000,"a"]]}}]})"
                                        << "32 bitlik";
    QTest::newRow("row too short") << head + R"([[1]]}}]})"
                                   << "1. satırda eksik";
    // Row 2 has three cells for two columns.
    QTest::newRow("row too long") << head + R"([[1,"a"],[1,"a",3]]}}]})"
                                  << "2. satırda fazla";
    QTest::newRow("unknown column type")
        << QByteArray(R"({"result":[{"table":{"columns":[{"name":"A","type":"money"}],"rows":[]}}]})")
        << "bilinmeyen sütun türü: money";
    // A and a count as the same name, so column names clash regardless of case.
    QTest::newRow("duplicate column")
        << QByteArray(
               R"({"result":[{"table":{"columns":[{"name":"A","type":"int32"},{"name":"a","type":"int32"}],"rows":[]}}]})")
        << "iki kez";
    QTest::newRow("bad blob")
        << QByteArray(R"({"result":[{"table":{"columns":[{"name":"P","type":"blob"}],"rows":[["%%"]]}}]})")
        << "base64";
    QTest::newRow("missing value") << QByteArray(R"({"result":[]})") << "1. değer (tablo) eksik";
    QTest::newRow("extra value") << head + R"([]}},5]})"
                                 << "fazla değer";
    QTest::newRow("trailing garbage") << head + R"([]}}]} {"x":1})"
                                      << "fazladan";
    QTest::newRow("not a table") << QByteArray(R"({"result":[17]})") << "tablo bekleniyordu";
}

// Each body must throw a NetError of kind Reply whose text contains the expected part. Reaching
// QFAIL means table() and finish() accepted the body.
void TstWireCodec::faultsAreCleanErrors() {
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    try {
        WireReader reader(body.toStdString(), "result");
        reader.table();
        reader.finish();
        QFAIL("no error");
    } catch (const NetError& e) {
        QCOMPARE(e.kind(), NetError::Kind::Reply);
        QVERIFY2(e.text().contains(expected), qPrintable(e.text()));
    }
}

void TstWireCodec::limits() {
    kit::WireLimits small;
    small.maxBodyBytes = 64;
    small.maxStringBytes = 8;
    small.maxDepth = 8;
    // Returns an empty string when the expected error came, the actual text when another error
    // came, and "no error" otherwise, so a failing QCOMPARE shows what happened.
    auto failsWith = [&](const std::string& body, auto read, const QString& expected) {
        try {
            WireReader reader(body, "result", small);
            read(reader);
            reader.finish();
            return QStringLiteral("no error");
        } catch (const NetError& e) {
            return e.text().contains(expected) ? QString() : e.text();
        }
    };
    // The 100 characters alone exceed the 64-byte body limit.
    QCOMPARE(failsWith(R"({"result":[")" + std::string(100, 'x') + R"("]})", [](WireReader& r) { r.text(); },
                       QStringLiteral("boyut sınırını")),
             QString());
    // The body is 24 bytes, within its limit, but the nine-character string exceeds the 8-byte
    // string limit.
    QCOMPARE(failsWith(R"({"result":["123456789"]})", [](WireReader& r) { r.text(); },
                       QStringLiteral("uzunluk sınırını")),
             QString());
    // The body is 53 bytes, under the body limit, but its 21 nested arrays exceed depth 8, which
    // the reader reports as a malformed body.
    const std::string deep = R"({"result":[)" + std::string(20, '[') + std::string(20, ']') + "]}";
    QCOMPARE(failsWith(
                 deep, [](WireReader& r) { r.text(); }, QStringLiteral("bozuk")),
             QString());
}

// A server gives each sent reply's string back; a later reply is written in it, whole and
// alone. Requests start in memory of their own, a string beyond the bound is let go, and a
// long text is not given room for six times its length.
void TstWireCodec::aSentReplysMemoryIsReusedWithoutItsText() {
    auto reply = [](const QString& text) {
        WireWriter writer = WireWriter::reply();
        writer.addString(text);
        return writer.finish();
    };
    // A long text gets room for itself, not for the escapes it might have had (six times).
    WireWriter picture = WireWriter::request(QStringLiteral("ResimVer"));
    // 3 MiB in one stream. A capacity under twice the size shows the writer did not reserve six
    // times the text for escapes.
    picture.addStream(QByteArray(3 << 20, 'p'));
    const std::string sent = picture.finish();
    QVERIFY(sent.capacity() < 2 * sent.size());

    std::string large = reply(QString(300000, QLatin1Char('x')));
    const std::size_t room = large.capacity();
    kit::JsonOut::recycle(std::move(large));
    // A request does not take the recycled string: its capacity stays below what was given back.
    QVERIFY(WireWriter::request(QStringLiteral("EnVer")).finish().capacity() < room);
    const std::string small = reply(QStringLiteral("şu"));
    QCOMPARE(QByteArray::fromStdString(small), QByteArray(R"({"result":["şu"]})"));
    // The next reply takes the recycled room, yet holds only its own content, with nothing left of
    // the 300000-character text.
    QVERIFY(small.capacity() >= room);
    QVERIFY(reply(QStringLiteral("a")).capacity() < room); // the room went with the reply that took it

    // A string above kKeptBytes is dropped rather than kept, so the next reply starts small.
    kit::JsonOut::recycle(std::string(kit::JsonOut::kKeptBytes + 1, 'x'));
    QVERIFY(reply(QStringLiteral("a")).capacity() < kit::JsonOut::kSmallest);

    // What is kept in all stays within the bound: of two 10 MiB strings only the first.
    std::string first(10 << 20, 'x');
    const std::size_t tenMiB = first.capacity();
    kit::JsonOut::recycle(std::move(first));
    kit::JsonOut::recycle(std::string(10 << 20, 'y'));
    // The first reply after the two recycles gets the first 10 MiB string; the next is small
    // again, so the second string was not kept.
    QVERIFY(reply(QStringLiteral("a")).capacity() >= tenMiB);
    QVERIFY(reply(QStringLiteral("a")).capacity() < kit::JsonOut::kSmallest);
}

// A thread keeps its parser for the next message only while the parser's buffers stay
// within 8 MiB: a large message is read with a parser of its own, which goes with it and
// leaves the thread's small one in place.
void TstWireCodec::threadKeepsAtMostEightMiBOfParser() {
    // One row per 200 bytes of text: 99 copies of a two-byte letter make 198 bytes of UTF-8 per
    // cell, so 100000 bytes give 500 rows.
    auto message = [](std::size_t textBytes) {
        Dataset table;
        table.addField(QStringLiteral("ADI"), FieldType::String);
        const QString cell = QString(99, QChar(u'Ş'));
        for (std::size_t done = 0; done < textBytes; done += 200)
            table.appendRecord({cell});
        WireWriter writer = WireWriter::reply();
        writer.addTable(table);
        return writer.finish();
    };
    auto readRows = [](const std::string& body) {
        WireReader reader(body, "result");
        const int rows = reader.table()->recordCount();
        reader.finish();
        return rows;
    };
    constexpr std::size_t kCap = std::size_t(8) << 20;
    const std::string small = message(100'000);
    QCOMPARE(readRows(small), 500);
    const std::size_t keptAfterSmall = WireReader::keptParserBytes();
    // The kept parser holds more than the message it read, but no more than 8 MiB.
    QVERIFY(keptAfterSmall > small.size());
    QVERIFY(keptAfterSmall <= kCap);

    const std::string large = message(3'000'000); // a parser of about 17 MiB
    QCOMPARE(readRows(large), 15000);
    // The large message is read with a parser of its own, so the kept amount is exactly what it
    // was after the small one.
    QCOMPARE(WireReader::keptParserBytes(), keptAfterSmall);

    // A message just under the cap grows the kept parser, and it stays kept.
    const std::string medium = message(1'300'000);
    QCOMPARE(readRows(medium), 6500);
    QVERIFY(WireReader::keptParserBytes() > keptAfterSmall);
    QVERIFY(WireReader::keptParserBytes() <= kCap);
    // Reading a small message after the medium one still leaves the kept parser within the cap.
    QCOMPARE(readRows(small), 500);
    QVERIFY(WireReader::keptParserBytes() <= kCap);
}

QTEST_GUILESS_MAIN(TstWireCodec)
#include "tst_wirecodec.moc"
