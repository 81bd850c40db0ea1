/*
 * Table-driven checks of NumberFormat's three entry points and of DayCount's day-number
 * conversion. format takes a pattern with optional positive, negative and zero sections, quoted
 * literals, required and optional digits, and grouping. It writes dot grouping and comma decimals
 * whatever the machine locale. general and fixed take no pattern. DayCount gives an empty text and
 * an invalid date for numbers out of range or not finite.
 */
#include "kit/data/DayCount.h"
#include "kit/data/NumberFormat.h"

#include <QTest>
#include <cmath>
#include <limits>

using kit::NumberFormat;

class TestNumberFormat : public QObject {
    Q_OBJECT
private slots:
    void pattern_data();
    void pattern();
    void general_data();
    void general();
    void fixed_data();
    void fixed();
    void ignoresTheMachineLocale();
    void dayCountTexts_data();
    void dayCountTexts();
};

void TestNumberFormat::pattern_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    // money needs one integer digit and two decimals. total needs two integer digits, so 5 is
    // padded to "05,00". tl has a positive and a negative section, each with its own literal
    // suffix.
    const QString money = QStringLiteral("#,###,##0.00");
    const QString total = QStringLiteral("#,###,##00.00");
    const QString tl = QStringLiteral(",0.00 TL;-,0.00 TL");
    QTest::newRow("thousands") << 1234.5 << money << "1.234,50";
    QTest::newRow("negative rounds away") << -1234.567 << money << "-1.234,57";
    QTest::newRow("zero") << 0.0 << money << "0,00";
    QTest::newRow("two integer digits, zero") << 0.0 << total << "00,00";
    QTest::newRow("two integer digits, five") << 5.0 << total << "05,00";
    QTest::newRow("no integer digit") << 0.5 << "#,###,##.00"
                                      << ",50";
    // 2.675 is stored just below itself in binary. Rounding first to 15 significant digits
    // restores 2.67500000000000, and half up then gives 2,68, where rounding the raw double would
    // give 2,67.
    QTest::newRow("2.675 half up on 15 digits") << 2.675 << money << "2,68";
    QTest::newRow("1.005 half up on 15 digits") << 1.005 << money << "1,01";
    QTest::newRow("TL positive") << 1234.0 << tl << "1.234,00 TL";
    QTest::newRow("TL negative section") << -1234.0 << tl << "-1.234,00 TL";
    // Beyond the table: edges of the same rules.
    QTest::newRow("millions") << 1234567.891 << money << "1.234.567,89";
    // 999.995 rounds up to 1000,00, which adds an integer digit and with it a new group separator.
    QTest::newRow("carry into a new digit") << 999.995 << money << "1.000,00";
    // The sign follows the rounded value, not the input: -0.001 becomes 0,00 and loses its minus.
    QTest::newRow("negative that rounds to zero has no sign") << -0.001 << money << "0,00";
    QTest::newRow("zero section") << 0.0 << "0.00;-0.00;'sıfır'"
                                  << "sıfır";
    QTest::newRow("optional decimals trimmed") << 5.5 << "0.##"
                                               << "5,5";
    QTest::newRow("optional decimals all gone") << 5.0 << "0.##"
                                                << "5";
    QTest::newRow("no grouping without comma") << 1234567.0 << "0.00"
                                               << "1234567,00";
    QTest::newRow("prefix literal") << -5.0 << "'TL '0.00"
                                    << "-TL 5,00";
    QTest::newRow("integer pattern rounds") << 2.5 << "0"
                                            << "3";
    QTest::newRow("tiny") << 0.004 << money << "0,00";
    QTest::newRow("huge") << 1e20 << money << "100.000.000.000.000.000.000,00";
    QTest::newRow("empty pattern is general") << 2.5 << ""
                                              << "2,5";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << money << "NAN";
}

void TestNumberFormat::pattern() {
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(NumberFormat::format(value, pattern), text);
}

void TestNumberFormat::general_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 5.0 << "5";
    QTest::newRow("half") << 2.5 << "2,5";
    QTest::newRow("no grouping") << 1234.5 << "1234,5";
    QTest::newRow("negative") << -0.25 << "-0,25";
    QTest::newRow("zero") << 0.0 << "0";
    // 0.1 + 0.2 is 0.30000000000000004 as a double; cutting to 15 significant digits leaves 0,3.
    QTest::newRow("15 significant digits") << 0.1 + 0.2 << "0,3";
    QTest::newRow("large uses exponent") << 1e20 << "1E20";
    // The switch to an exponent lies between these two rows: 1e-6 becomes 1E-6, while 1e-5 stays
    // in fixed form.
    QTest::newRow("small uses exponent") << 0.000001 << "1E-6";
    QTest::newRow("small stays fixed") << 0.00001 << "0,00001";
}

void TestNumberFormat::general() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(NumberFormat::general(value), text);
}

void TestNumberFormat::fixed_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("megabytes") << 1.5 << "1,50";
    QTest::newRow("rounds") << 12.345 << "12,35";
    QTest::newRow("no grouping") << 12345.0 << "12345,00";
    QTest::newRow("zero") << 0.0 << "0,00";
    QTest::newRow("negative") << -3.14159 << "-3,14";
}

void TestNumberFormat::fixed() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(NumberFormat::fixed(value), text);
}

void TestNumberFormat::ignoresTheMachineLocale() {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString text = NumberFormat::format(1234.5, u"#,###,##0.00");
    // The locale is restored before the comparison, since a failing QCOMPARE returns at once and
    // would leave the changed default for later tests.
    QLocale::setDefault(before);
    QCOMPARE(text, QStringLiteral("1.234,50"));
}

QTEST_APPLESS_MAIN(TestNumberFormat)
void TestNumberFormat::dayCountTexts_data() {
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("text"); // empty: no date
    QTest::newRow("epoch") << 0.0 << "30.12.1899";
    QTest::newRow("noon") << 46003.5 << "12.12.2025 12:00:00";
    // -1.25 gives the day before the epoch at 06:00, not 18:00. The fraction counts from the start
    // of day -1 rather than from the floor at day -2.
    QTest::newRow("before the epoch") << -1.25 << "29.12.1899 06:00:00";
    QTest::newRow("last day") << 2958465.0 << "31.12.9999";
    QTest::newRow("past the last day") << 2958466.0 << "";
    QTest::newRow("1e300") << 1e300 << "";
    QTest::newRow("-1e300") << -1e300 << "";
    QTest::newRow("max double") << std::numeric_limits<double>::max() << "";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "";
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "";
}

// Any number a reply carries gives a date or none, never undefined behaviour.
void TestNumberFormat::dayCountTexts() {
    QFETCH(double, days);
    QFETCH(QString, text);
    QCOMPARE(kit::DayCount::dateTimeText(days), text);
    // An empty expected text means no date, so toDateTime must then be invalid and otherwise
    // valid.
    QCOMPARE(kit::DayCount::toDateTime(days).isValid(), !text.isEmpty());
}

#include "tst_numberformat.moc"
