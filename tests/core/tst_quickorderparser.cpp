/*
 * Data-driven tests for two helpers used by the quick order screen: QuickOrderParser::parse, which
 * turns pasted text into one entry per code, and BoxQuantity::roundUp, which rounds a quantity up
 * to whole boxes. The parse rows feed raw text and expect each entry as rendered by shown(), so
 * the source line number, code, quantity and any error text are all compared in one string list.
 * Source numbers count every line of the pasted text, including header rows and blank lines. The
 * box rows give a quantity, a box size and the whole number the preview should show.
 */
#include "core/BoxQuantity.h"
#include "core/QuickOrderParser.h"

#include <QTest>

// The quick order's pasted lines: how a spreadsheet's copy, a CSV line or an e-mail's line
// becomes codes and quantities, and the box rounding the preview applies.
class TstQuickOrderParser : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void boxes_data();
    void boxes();
};

namespace {
// A line as "<source line>:<code>=<quantity>" or "<source line>:<code>!<error>".
QStringList shown(const QList<QuickOrderParser::Line>& lines) {
    // Entries are rendered in the parser's order, so the expected lists also check ordering.
    QStringList result;
    for (const auto& l : lines)
        result << (l.error.isEmpty() ? QStringLiteral("%1:%2=%3").arg(l.source).arg(l.code).arg(l.quantity)
                                     : QStringLiteral("%1:%2!%3").arg(l.source).arg(l.code, l.error));
    return result;
}
} // namespace

void TstQuickOrderParser::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("tab, as a spreadsheet copies") << "BOS100007\t4\r\nMAN100014\t2\r\n"
                                                  << QStringList{"1:BOS100007=4", "2:MAN100014=2"};
    QTest::newRow("semicolon, decimal comma")
        << "BOS100007;2,5\nMAN100014;1" << QStringList{"1:BOS100007=2.5", "2:MAN100014=1"};
    QTest::newRow("comma, quoted cell")
        << "BOS100007,3\n\"MAN,14\",\"2\"" << QStringList{"1:BOS100007=3", "2:MAN,14=2"};
    QTest::newRow("blanks: an OEM number keeps its blanks, a unit word is dropped")
        << "  1234 567 890   6\nBOS100007 3 adet\nBOS100007"
        << QStringList{"1:1234 567 890=6", "2:BOS100007=3", "3:BOS100007=1"};
    QTest::newRow("header row names the columns, in another order")
        << "Açıklama;Miktar;Parça Kodu\nFren balatası;2;BOS100007\nFiltre;1.250;MAN100014"
        << QStringList{"2:BOS100007=2", "3:MAN100014=1250"};
    QTest::newRow("Turkish titles and codes") << "MİKTARI\tBARKOD\n3\tFİLTRE-ÇŞ1\n"
                                              << QStringList{"2:FİLTRE-ÇŞ1=3"};
    QTest::newRow("a code column alone orders one of each")
        << "Kod\nBOS100007\nMAN100014" << QStringList{"2:BOS100007=1", "3:MAN100014=1"};
    QTest::newRow("empty and blank lines are skipped") << "\nBOS100007;2\n\n \t \nMAN100014;1\n\n"
                                                       << QStringList{"2:BOS100007=2", "5:MAN100014=1"};
    // Both groupings must give the same number: "1.250,5" and "1,250.5" are each expected to read
    // as 1250.5.
    QTest::newRow("plain decimal point and grouped thousands")
        << "A1;2.5\nA2;1.250,5\nA3;1,250.5" << QStringList{"1:A1=2.5", "2:A2=1250.5", "3:A3=1250.5"};
    // Each bad line keeps its own source number and code in the result. A zero gets its own
    // message, while "-1" is reported as unreadable.
    QTest::newRow("bad quantities and a missing code are errors, not dropped")
        << "A1;iki\nA2;0\nA3;-1\n;4\nA4;1,2,3"
        << QStringList{"1:A1!Miktar okunamadı: 'iki'", "2:A2!Miktar sıfırdan büyük olmalı",
                       "3:A3!Miktar okunamadı: '-1'", "4:!Parça kodu yok", "5:A4!Miktar okunamadı: '1,2,3'"};
    // Text that holds only blanks and line breaks gives an empty list, not an error entry.
    QTest::newRow("nothing") << " \n\n" << QStringList{};
}

void TstQuickOrderParser::parse() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(shown(QuickOrderParser::parse(text)), lines);
}

void TstQuickOrderParser::boxes_data() {
    QTest::addColumn<double>("quantity");
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("rounded");
    // Worked cases: 21 pieces in boxes of 10 round up to 30; 4.2 in boxes of 5 first becomes 5
    // pieces, which is already one box; 2.5 in boxes of 1 becomes 3.
    QTest::newRow("whole boxes stay") << 20.0 << 10 << 20;
    QTest::newRow("up to the next box") << 21.0 << 10 << 30;
    QTest::newRow("at least one box") << 1.0 << 4 << 4;
    QTest::newRow("a fraction is a piece more") << 2.5 << 1 << 3;
    QTest::newRow("a fraction, then boxes") << 4.2 << 5 << 5;
    // A box size of 0 is expected to act like 1, so 7 stays 7.
    QTest::newRow("no box counts as one") << 7.0 << 0 << 7;
    QTest::newRow("beyond the editor's range stays beyond") << 50000.0 << 1 << 50000;
}

void TstQuickOrderParser::boxes() {
    QFETCH(double, quantity);
    QFETCH(int, box);
    QFETCH(int, rounded);
    QCOMPARE(BoxQuantity::roundUp(quantity, box), rounded);
}

// No QApplication is created, since neither helper needs widgets or an event loop.
QTEST_APPLESS_MAIN(TstQuickOrderParser)
#include "tst_quickorderparser.moc"
