/*
 * Table-driven checks of the basket's widget-free rules. BasketTotals::of sums the selected lines
 * into an OrderSum. OrderChecks::kontrol picks the first missing choice, and OrderChecks::mesaj
 * gives its text. Each line is written as {selected, amount, discount, tax}.
 */
#include "basket/BasketTotals.h"
#include "basket/OrderChecks.h"

#include <QTest>

// The basket's widget-free rules: the totals of the selected lines and the checks before an order.
class TstBasketRules : public QObject {
    Q_OBJECT
private slots:
    void totals_data();
    void totals();
    void orderChecks_data();
    void orderChecks();
};

using Lines = QList<BasketTotals::Line>;
// Lets QTest::addColumn and QFETCH carry a whole list of lines as one column value.
Q_DECLARE_METATYPE(Lines)

void TstBasketRules::totals_data() {
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QList<double>>("expected"); // toplam, indirim, vergi, net, genel
    QTest::newRow("no lines") << Lines{} << QList<double>{0, 0, 0, 0, 0};
    // The unselected 999 line adds nothing: amounts 10+30 = 40, discounts 1+3 = 4, taxes 2+6 = 8,
    // net 40−4 = 36, grand 36+8 = 44.
    QTest::newRow("only the selected lines count")
        << Lines{{true, 10, 1, 2}, {false, 999, 9, 9}, {true, 30, 3, 6}} << QList<double>{40, 4, 8, 36, 44};
    QTest::newRow("worked example") << Lines{{true, 100, 12.5, 15.75}}
                                    << QList<double>{100, 12.5, 15.75, 87.5, 103.25};
    // Each running sum is rounded after every line: 0.01, 0.02, 0.03; one rounding of the sum 0.015 gives
    // 0.02.
    QTest::newRow("rounded after every line")
        << Lines{{true, 0.005, 0, 0}, {true, 0.005, 0, 0}, {true, 0.005, 0, 0}}
        << QList<double>{0.03, 0, 0, 0.03, 0.03};
    // 0.1 + 0.2 and the sums built from it are expected as the plain decimals 0.3, 0.03 and 0.06,
    // with net 0.27 and grand 0.33.
    QTest::newRow("binary sums that must come out exact")
        << Lines{{true, 0.1, 0.01, 0.02}, {true, 0.2, 0.02, 0.04}}
        << QList<double>{0.3, 0.03, 0.06, 0.27, 0.33};
}

void TstBasketRules::totals() {
    QFETCH(Lines, lines);
    QFETCH(QList<double>, expected);
    const OrderSum t = BasketTotals::of(lines);
    QCOMPARE(t.toplam, expected[0]);
    QCOMPARE(t.indirim, expected[1]);
    QCOMPARE(t.vergi, expected[2]);
    QCOMPARE(t.net, expected[3]);
    QCOMPARE(t.genel, expected[4]);
}

void TstBasketRules::orderChecks_data() {
    QTest::addColumn<bool>("teslim");
    QTest::addColumn<bool>("kargoTuru");
    QTest::addColumn<int>("kargo");
    QTest::addColumn<QString>("message");
    // Only the first missing choice is reported, so a row missing all three gives the delivery
    // message. Firm indexes 0 and -1 both count as no firm, while 2 passes.
    QTest::newRow("all chosen") << true << true << 2 << "";
    QTest::newRow("no delivery state first") << false << false << 0 << "Lütfen Teslim Durumu Seçiniz !";
    QTest::newRow("then the cargo type") << true << false << 3 << "Lütfen Kargo Türünü Seçiniz !";
    QTest::newRow("the blank firm") << true << true << 0 << "Lütfen Kargo  Seçiniz !";
    QTest::newRow("no firm at all") << true << true << -1 << "Lütfen Kargo  Seçiniz !";
}

void TstBasketRules::orderChecks() {
    QFETCH(bool, teslim);
    QFETCH(bool, kargoTuru);
    QFETCH(int, kargo);
    QFETCH(QString, message);
    const OrderChecks::Eksik eksik = OrderChecks::kontrol(teslim, kargoTuru, kargo);
    // Eksik::Yok must come exactly with an empty message, and every other result with its own
    // text.
    QCOMPARE(eksik == OrderChecks::Eksik::Yok, message.isEmpty());
    QCOMPARE(OrderChecks::mesaj(eksik), message);
}

QTEST_GUILESS_MAIN(TstBasketRules)
#include "tst_basketrules.moc"
