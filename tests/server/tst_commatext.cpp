/*
 * Checks CommaText::join and CommaText::split as two directions of one format. Each row of
 * lines_data must join into its text and split back into exactly its lines. A line holding a
 * blank, comma, quote or control character is quoted, and the quotes inside it are doubled.
 * brokenTextLosesNothing feeds split malformed text only.
 */
#include "server/CommaText.h"

#include <QTest>

// The form a mail's lines travel in, both ways.
class TstCommaText : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void brokenTextLosesNothing_data();
    void brokenTextLosesNothing();
};

void TstCommaText::lines_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain line") << QStringList{"Merhaba"} << "Merhaba";
    QTest::newRow("Turkish letters stay plain") << QStringList{"Çağrı.İş;ödeme!"} << "Çağrı.İş;ödeme!";
    QTest::newRow("blank") << QStringList{"iki kelime"} << "\"iki kelime\"";
    QTest::newRow("comma") << QStringList{"a,b"} << "\"a,b\"";
    // dedi "acil" becomes the field "dedi ""acil""" inside an outer pair of quotes.
    QTest::newRow("quote, doubled inside") << QStringList{"dedi \"acil\""} << "\"dedi \"\"acil\"\"\"";
    QTest::newRow("quote without blank") << QStringList{"5\""} << "\"5\"\"\"";
    QTest::newRow("control character") << QStringList{"a\tb"} << "\"a\tb\"";
    QTest::newRow("lines in order, an empty one kept")
        << QStringList{"Merhaba", "", "iki kelime", "son"} << "Merhaba,,\"iki kelime\",son";
    // A trailing comma keeps an empty last line, while empty text gives no line at all.
    QTest::newRow("an empty last line") << QStringList{"a", ""} << "a,";
}

void TstCommaText::lines() {
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QCOMPARE(CommaText::join(lines), text);
    QCOMPARE(CommaText::split(text), lines);
}

void TstCommaText::brokenTextLosesNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("unclosed quote runs to the end") << "a,\"b,c" << QStringList{"a", "b,c"};
    // The text after the closing quote joins the same field, so nothing is lost.
    QTest::newRow("text after a closing quote stays") << "\"a b\"c,d" << QStringList{"a bc", "d"};
    QTest::newRow("empty text has no line") << "" << QStringList{};
}

// What no client of ours writes is still read without losing a character.
void TstCommaText::brokenTextLosesNothing() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(CommaText::split(text), lines);
}

QTEST_GUILESS_MAIN(TstCommaText)
#include "tst_commatext.moc"
