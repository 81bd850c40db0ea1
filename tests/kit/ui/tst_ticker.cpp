/*
 * Checks kit::Ticker. It covers which HTML counts as an item, and that the offset advances only
 * while the ticker is running and has an item. It also checks that the copies of an item repeat
 * one width plus the spacing apart. The offset moves on a timer, so waits are measured in
 * Ticker::kStepMs steps or use QTRY.
 */
#include "kit/ui/Ticker.h"

#include <QImage>
#include <QTest>

using kit::Ticker;

class TestTicker : public QObject {
    Q_OBJECT
private slots:
    void blankTextIsNoItem_data();
    void blankTextIsNoItem();
    void movesOnlyWhileRunning();
    void copiesRepeatWithTheSpacing();
};

void TestTicker::blankTextIsNoItem_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("item");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("spaces") << "   " << false;
    QTest::newRow("empty tags") << "<b> </b><br>" << false;
    QTest::newRow("non-breaking space") << "&nbsp;" << false;
    QTest::newRow("text") << "<b>Yeni</b> kampanya" << true;
}

void TestTicker::blankTextIsNoItem() {
    QFETCH(QString, html);
    QFETCH(bool, item);
    Ticker ticker;
    ticker.setPixmap(QPixmap(8, 8)); // an earlier item must not survive blank text
    ticker.setHtml(html);
    QCOMPARE(ticker.hasItem(), item);
    ticker.clear();
    QVERIFY(!ticker.hasItem());
}

void TestTicker::movesOnlyWhileRunning() {
    Ticker ticker;
    ticker.resize(200, 30);
    ticker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ticker));

    ticker.start(); // with nothing to show it still runs, and nothing moves
    QVERIFY(ticker.isRunning());
    QTest::qWait(4 * Ticker::kStepMs);
    QCOMPARE(ticker.offset(), 0);

    ticker.setHtml(QStringLiteral("<b>Yeni</b> kampanya"));
    // The running ticker starts moving as soon as text arrives, with no new start call; an offset
    // of 3 is enough to show movement.
    QTRY_VERIFY(ticker.offset() >= 3);
    ticker.stop();
    QVERIFY(!ticker.isRunning());
    const int stopped = ticker.offset();
    QTest::qWait(5 * Ticker::kStepMs);
    QCOMPARE(ticker.offset(), stopped);

    ticker.start(); // carries on from where it stopped
    QTRY_VERIFY(ticker.offset() > stopped);
}

void TestTicker::copiesRepeatWithTheSpacing() {
    QPixmap red(10, 10);
    red.fill(Qt::red);
    Ticker ticker;
    ticker.setPixmap(red);
    ticker.setItemSpacing(5);
    ticker.resize(40, 20);
    ticker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ticker));
    ticker.start();
    // From an offset of the width on, the leading copy has reached the left edge.
    QTRY_VERIFY_WITH_TIMEOUT(ticker.offset() >= ticker.width(), 5000);
    ticker.stop();

    const QImage image = ticker.grab().toImage();
    auto isRed = [&](int x) { return QColor(image.pixel(x, image.height() / 2)) == QColor(Qt::red); };
    QList<QPair<int, int>> runs; // [start, end) of each red stretch along the middle row
    for (int x = 0; x < image.width(); ++x) {
        if (!isRed(x)) continue;
        if (runs.isEmpty() || runs.last().second != x) runs.append({x, x});
        runs.last().second = x + 1;
    }
    QVERIFY2(runs.size() >= 2, "fewer than two copies in view");
    // A 10-pixel copy plus 5 pixels of spacing repeats every 15 pixels.
    const int period = 10 + 5;
    // lead is the leading copy's left edge, at 0 or less once offset reaches the width. Width 40
    // and offset 43 give lead -3, with copies at -3, 12 and 27. That gives the runs [0,7), [12,22)
    // and [27,37).
    const int lead = ticker.width() - ticker.offset();
    for (int i = 0; i < runs.size(); ++i) {
        const auto [from, to] = runs[i];
        // A run cut by the left edge skips the phase check, and one cut by either edge skips the
        // width check. The second modulo brings a negative remainder into 0 to 14.
        if (from > 0) QCOMPARE(((from - lead) % period + period) % period, 0);
        if (from > 0 && to < image.width()) QCOMPARE(to - from, 10);
        if (i > 0) QCOMPARE(from - runs[i - 1].second, 5);
    }
}

QTEST_MAIN(TestTicker)
#include "tst_ticker.moc"
