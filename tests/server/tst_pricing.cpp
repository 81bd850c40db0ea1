#include "kit/data/NumberFormat.h"
#include "server/Pricing.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>

// The price rules client and server share.
class TstPricing : public QObject {
    Q_OBJECT
private slots:
    void round2_data();
    void round2();
    void round2AgreesWithTheDecimalText();
    void lines_data();
    void lines();
};

void TstPricing::round2_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    // Halves away from zero on what the value reads as, not on its binary neighbour.
    QTest::newRow("332165.845") << 332165.845 << 332165.85;
    QTest::newRow("1.005") << 1.005 << 1.01;
    QTest::newRow("2.675") << 2.675 << 2.68;
    QTest::newRow("-0.125") << -0.125 << -0.13;
    QTest::newRow("0.004999 stays down") << 0.004999 << 0.0;
    QTest::newRow("-0.001 is zero") << -0.001 << 0.0;
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << 0.3;
    QTest::newRow("large") << 123456789012.345 << 123456789012.35;
}

void TstPricing::round2() {
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(Pricing::round2(value), rounded);
}

// The rule itself, written out: round the value's decimal text to two places. Amounts of
// every size, random and on the halves the fast path must leave to the text.
void TstPricing::round2AgreesWithTheDecimalText() {
    const auto byText = [](double v) {
        QString text = kit::NumberFormat::fixed(v, 2);
        return text.replace(kit::NumberFormat::kDecimalSeparator, u'.').toDouble();
    };
    QRandomGenerator random(20261212);
    for (int i = 0; i < 200000; ++i) {
        const double scale = std::pow(10.0, random.bounded(12)); // 1 to 1e11
        double v = (random.generateDouble() * 2 - 1) * scale;
        if (i % 4 == 1) v = std::trunc(v * 1000) / 1000;                        // three places
        if (i % 4 == 2) v = (std::trunc(v * 100) + (v < 0 ? -0.5 : 0.5)) / 100; // a half cent
        const double got = Pricing::round2(v);
        const double want = byText(v);
        if (got != want || std::signbit(got) != std::signbit(want))
            QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3")
                                 .arg(v, 0, 'g', 17)
                                 .arg(got, 0, 'g', 17)
                                 .arg(want, 0, 'g', 17)));
    }
}

void TstPricing::lines_data() {
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("vat");
    QTest::addColumn<QList<double>>("rates");
    QTest::addColumn<QList<double>>("expected"); // tutar, indirim, net, net unit, VAT-incl. unit, total, VAT
    // The cascade takes the rates off the gross amount, not off each piece: 594.07, not 594.09.
    QTest::newRow("99.99 x 7 at 12.5 % + 3 %")
        << 7.0 << 99.99 << 20.0 << QList<double>{12.5, 3, 0, 0}
        << QList<double>{699.93, 105.86, 594.07, 84.87, 101.84, 712.88, 118.81};
    // The total is the rounded VAT-inclusive unit price times the quantity: 38.00, not 38.40.
    QTest::newRow("0.35 x 100 at 10 %") << 100.0 << 0.35 << 20.0 << QList<double>{10, 0, 0, 0}
                                        << QList<double>{35.0, 3.5, 31.5, 0.32, 0.38, 38.0, 6.5};
    QTest::newRow("worked example: 100.00 x 3 at 10 % + 5 %, VAT 18")
        << 3.0 << 100.0 << 18.0 << QList<double>{10, 5, 0, 0}
        << QList<double>{300.0, 43.5, 256.5, 85.5, 100.89, 302.67, 46.17};
    QTest::newRow("rates of 0 or less are skipped")
        << 2.0 << 50.0 << 20.0 << QList<double>{-10, 0, 0, 0}
        << QList<double>{100.0, 0.0, 100.0, 50.0, 60.0, 120.0, 20.0};
}

void TstPricing::lines() {
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(double, vat);
    QFETCH(QList<double>, rates);
    QFETCH(QList<double>, expected);
    const Pricing::Line l = Pricing::line(quantity, price, vat, {rates[0], rates[1], rates[2], rates[3]});
    QCOMPARE(l.tutar, expected[0]);
    QCOMPARE(l.indirimTutar, expected[1]);
    QCOMPARE(l.netTutar, expected[2]);
    QCOMPARE(l.netBirim, expected[3]);
    QCOMPARE(l.kdvDahilBirim, expected[4]);
    QCOMPARE(l.genelTutar, expected[5]);
    QCOMPARE(l.vergiTutari, expected[6]);
}

QTEST_GUILESS_MAIN(TstPricing)
#include "tst_pricing.moc"
