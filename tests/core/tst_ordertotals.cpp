#include "core/OrderTotals.h"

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
    QTest::newRow("worked example") << Lines{{100, 15}, {50, 0}}
                                    << QStringList{"150,00", "15,00", "135,00", "27,00", "162,00"};
    QTest::newRow("no lines: two digits before the grand total's comma")
        << Lines{} << QStringList{"0,00", "0,00", "0,00", "0,00", "00,00"};
    // Rounded after every line: 0.005 three times is 0.01, 0.02, 0.03 (the raw sum 0.015
    // would round to 0.02); VAT a fixed 20 % of the net.
    QTest::newRow("running rounding")
        << Lines{{0.005, 0}, {0.005, 0}, {0.005, 0}} << QStringList{"0,03", "0,00", "0,03", "0,01", "00,04"};
    QTest::newRow("net 100: VAT 20 whatever the lines say")
        << Lines{{125, 25}} << QStringList{"125,00", "25,00", "100,00", "20,00", "120,00"};
    QTest::newRow("thousands") << Lines{{1234567.891, 0.004}}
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
