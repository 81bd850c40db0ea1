#include "core/OrderTotals.h"
#include "server/Pricing.h"

#include <QTest>

// The totals of an order's lines, as the order detail and the balances window show them.
class TstOrderTotals : public QObject {
    Q_OBJECT
private slots:
    void totals_data();
    void totals();
};

using Lines = QList<OrderTotals::Line>;
Q_DECLARE_METATYPE(Lines)

void TstOrderTotals::totals_data() {
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QStringList>("shown"); // Toplam, İndirim, Ara Toplam, Vergi, Genel Toplam
    QTest::newRow("worked example") << Lines{{100, 15, 17}, {50, 0, 10}}
                                    << QStringList{"150,00", "15,00", "135,00", "27,00", "162,00"};
    QTest::newRow("no lines: two digits before the grand total's comma")
        << Lines{} << QStringList{"0,00", "0,00", "0,00", "0,00", "00,00"};
    // Rounded after every line: 0.005 three times is 0.01, 0.02, 0.03 (the raw sum 0.015
    // would round to 0.02).
    QTest::newRow("running rounding") << Lines{{0.005, 0, 0.005}, {0.005, 0, 0.005}, {0.005, 0, 0.005}}
                                      << QStringList{"0,03", "0,00", "0,03", "0,03", "00,06"};
    // The VAT is the lines' own: 10 x 3,33 at 20 % is 6,70 on the line (40,00 with VAT), not
    // 20 % of the net (6,66); a 1 % and a 10 % line add theirs.
    const auto line = [](double quantity, double price, double vat) {
        const Pricing::Line l = Pricing::line(quantity, price, vat, {});
        return OrderTotals::Line{l.tutar, l.indirimTutar, l.vergiTutari};
    };
    QTest::newRow("10 x 3,33 at 20 %")
        << Lines{line(10, 3.33, 20)} << QStringList{"33,30", "0,00", "33,30", "6,70", "40,00"};
    QTest::newRow("1 %, 10 % and 20 % lines") << Lines{line(1, 100, 1), line(1, 100, 10), line(1, 100, 20)}
                                              << QStringList{"300,00", "0,00", "300,00", "31,00", "331,00"};
    QTest::newRow("thousands") << Lines{{1234567.891, 0.004, 246913.58}}
                               << QStringList{"1.234.567,89", "0,00", "1.234.567,89", "246.913,58",
                                              "1.481.481,47"};
}

void TstOrderTotals::totals() {
    QFETCH(Lines, lines);
    QFETCH(QStringList, shown);
    const OrderTotals t = OrderTotals::of(lines);
    QCOMPARE((QStringList{t.toplamText(), t.indirimText(), t.netText(), t.vergiText(), t.genelText()}),
             shown);
}

QTEST_GUILESS_MAIN(TstOrderTotals)
#include "tst_ordertotals.moc"
