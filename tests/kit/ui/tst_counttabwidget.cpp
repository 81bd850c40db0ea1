/*
 * Checks TSonuc::parse and the CountTabWidget tab bar. A caption "n=title" splits into the count
 * (sayi), the title (baslik) and a badge text "(n)" when n is positive. Any other caption is kept
 * whole as the title, cut to 100 UTF-16 units. The widget tests set a fixed tab size and check
 * that it follows the tab position. They find the badge by comparing the white pixels of two
 * grabbed tabs. They also check how CountTabBar wraps tabs into rows, or narrows them to a set
 * width to keep a single row.
 */
#include "kit/ui/CountTabBar.h"
#include "kit/ui/CountTabWidget.h"
#include "kit/ui/TSonuc.h"

#include <QImage>
#include <QTest>

using kit::CountTabBar;
using kit::CountTabWidget;
using kit::TSonuc;

class TestCountTabWidget : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void fixedSizeFollowsTheSide();
    void badgeOnlyTopRightOfCountedTab();
    void tabsWrapIntoRowsAndAllAreReachable();
    void tabsNarrowToKeepOneRow();
};

void TestCountTabWidget::parse_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("sayi");
    QTest::addColumn<QString>("baslik");
    QTest::addColumn<QString>("rozet");

    auto row = [](const char* name, const QString& caption, int sayi, const QString& baslik,
                  const QString& rozet) { QTest::newRow(name) << caption << sayi << baslik << rozet; };
    const QString long150(150, u'ş');
    row("count", "12=Sepet", 12, "Sepet", "(12)");
    // A zero or negative count is still split off the title, but it shows no badge.
    row("zero count", "0=Sepet", 0, "Sepet", "");
    row("negative count", "-3=Sepet", -3, "Sepet", "");
    row("plain title", "Stok Listesi", 0, "Stok Listesi", "");
    row("empty", "", 0, "", "");
    // The text before '=' must be a plain integer in int range, or the caption stays whole with
    // count 0. That rules out a decimal, nothing at all, letters, a leading blank, or a number
    // beyond int range.
    row("decimal is no count", "5.5=Bakiyeler", 0, "5.5=Bakiyeler", "");
    row("empty count", "=Sepet", 0, "=Sepet", "");
    row("letters", "abc=X", 0, "abc=X", "");
    row("blank before count", " 12=Sepet", 0, " 12=Sepet", "");
    row("beyond int", "99999999999=Sepet", 0, "99999999999=Sepet", "");
    // Only the first '=' splits, so "3=a=b" has the title "a=b".
    row("first = splits", "3=a=b", 3, "a=b", "(3)");
    row("empty title", "7=", 7, "", "(7)");
    // The 100-unit cut applies to the title left after the split.
    row("long title cut", "4=" + long150, 4, long150.left(100), "(4)");
    row("long caption cut", long150, 0, long150.left(100), "");
    // 99 letters plus a surrogate pair make 101 units. Cutting at 100 would split the pair, so the
    // whole pair goes and 99 units remain.
    row("pair kept whole at the cut", QString(99, u'a') + QStringLiteral("\U0001F600"), 0, QString(99, u'a'),
        "");
}

void TestCountTabWidget::parse() {
    QFETCH(QString, caption);
    QFETCH(int, sayi);
    QFETCH(QString, baslik);
    QFETCH(QString, rozet);
    const TSonuc sonuc = TSonuc::parse(caption);
    QCOMPARE(sonuc.sayi, sayi);
    QCOMPARE(sonuc.baslik, baslik);
    QCOMPARE(sonuc.rozet(), rozet);
}

void TestCountTabWidget::fixedSizeFollowsTheSide() {
    // Set after the tabs exist, so the bar has to lay them out again.
    CountTabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("12=Sepet"));
    tabs.addTab(new QWidget, QStringLiteral("Stok Listesi"));
    tabs.setFixedTabSize(QSize(120, 50));
    QCOMPARE(tabs.tabBar()->tabRect(1).size(), QSize(120, 50));
    tabs.setTabPosition(QTabWidget::West);
    // With the tabs on the West side, the fixed 120 x 50 is applied turned: 50 wide and 120 high.
    QCOMPARE(tabs.tabBar()->tabRect(1).size(), QSize(50, 120));
    // An empty size turns the fixed size off; only the change away from 50 x 120 is checked.
    tabs.setFixedTabSize(QSize());
    QVERIFY(tabs.tabBar()->tabRect(1).size() != QSize(50, 120));
}

void TestCountTabWidget::badgeOnlyTopRightOfCountedTab() {
    CountTabWidget tabs;
    tabs.setFixedTabSize(QSize(120, 50));
    tabs.addTab(new QWidget, QStringLiteral("12=Sepet"));
    tabs.addTab(new QWidget, QStringLiteral("0=Sepet"));
    tabs.addTab(new QWidget, QStringLiteral("Stok Listesi"));
    // The two compared tabs are both unselected, so they differ only by the badge.
    tabs.setCurrentIndex(2);
    tabs.resize(500, 200);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    const QImage image = tabs.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A ratio of 1 means image pixels match widget coordinates, which the tab rectangles below
    // rely on.
    QCOMPARE(image.devicePixelRatio(), 1.0);

    auto whiteIn = [&](int index) {
        // rowTabRect is in the bar's coordinates; shifting by the bar's position maps it into the
        // grabbed widget image.
        const QRect tab = tabs.countTabBar()->rowTabRect(index).translated(tabs.tabBar()->pos());
        QSet<QPoint> white;
        for (int y = tab.top(); y <= tab.bottom(); ++y)
            for (int x = tab.left(); x <= tab.right(); ++x)
                if (image.pixel(x, y) == qRgb(255, 255, 255)) white << QPoint(x, y) - tab.topLeft();
        return white;
    };
    // The top-right quarter of a 120 x 50 tab: x from 60, y under 25.
    auto inTopRight = [](const QPoint& p) { return p.x() >= 60 && p.y() < 25; };
    const QSet<QPoint> counted = whiteIn(0);
    const QSet<QPoint> uncounted = whiteIn(1);
    // The style's own white lines are alike on both tabs; what is left is the badge.
    const QSet<QPoint> badge = QSet<QPoint>(counted).subtract(uncounted);
    // At least 10 extra white pixels are required on the counted tab.
    QVERIFY2(badge.size() >= 10, "no white badge on the 12=Sepet tab");
    for (const QPoint& p : badge)
        QVERIFY2(inTopRight(p), qPrintable(QStringLiteral("badge pixel at %1,%2").arg(p.x()).arg(p.y())));
    // The uncounted tab must have no white pixel at all in its top-right quarter.
    for (const QPoint& p : uncounted)
        QVERIFY2(!inTopRight(p),
                 qPrintable(QStringLiteral("white on 0=Sepet at %1,%2").arg(p.x()).arg(p.y())));
}

// Nine tabs of 120 x 50 in 1000 pixels: two rows, every tab whole, inside the bar and
// clickable; wider, one row; narrower, more rows.
void TestCountTabWidget::tabsWrapIntoRowsAndAllAreReachable() {
    CountTabWidget tabs;
    tabs.setFixedTabSize(QSize(120, 50));
    for (int i = 0; i < 9; ++i)
        tabs.addTab(new QWidget, QStringLiteral("Sekme %1").arg(i));
    tabs.resize(1000, 400);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    CountTabBar* bar = tabs.countTabBar();
    // 1000 pixels hold eight tabs of 120 (960), so nine tabs take two rows and the bar is 2 x 50
    // high.
    QCOMPARE(bar->rowCount(), 2);
    QCOMPARE(bar->height(), 100);
    QVERIFY(tabs.currentWidget()->mapTo(&tabs, QPoint(0, 0)).y() >= 100); // the pages start below both rows
    for (int i = 0; i < 9; ++i) {
        const QRect r = bar->rowTabRect(i);
        QCOMPARE(r.size(), QSize(120, 50));
        QVERIFY2(bar->rect().contains(r), qPrintable(QStringLiteral("tab %1 outside the bar").arg(i)));
        // Each tab is checked against every earlier one, so no two tab rectangles overlap.
        for (int j = 0; j < i; ++j)
            QVERIFY(!r.intersects(bar->rowTabRect(j)));
    }
    // Tab 8 sits alone on the second row; clicking its centre selects it, so hit testing follows
    // the row layout.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rowTabRect(8).center());
    QCOMPARE(tabs.currentIndex(), 8);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rowTabRect(3).center());
    QCOMPARE(tabs.currentIndex(), 3);
    // Eight tabs need 8 x 120 = 960 pixels, which fits one row.
    tabs.setTabVisible(8, false); // eight fit in one row of 1000 pixels
    QCOMPARE(bar->rowCount(), 1);
    tabs.setTabVisible(8, true);
    tabs.resize(1100, 400);
    // At 1100 wide, nine tabs need 1080 pixels and fit one row; the bar's height follows later,
    // hence QTRY below.
    QCOMPARE(bar->rowCount(), 1);
    QTRY_COMPARE(bar->height(), 50);
    tabs.resize(500, 400);
    // At 500 wide, four tabs fit per row (480), so nine tabs take three rows and the bar is 150
    // high.
    QCOMPARE(bar->rowCount(), 3);
    QTRY_COMPARE(bar->height(), 150);
}

// Given a narrowest width, nine tabs of 120 narrow to stay in one row of 900 pixels; below
// nine narrowest ones they wrap at their own width again.
void TestCountTabWidget::tabsNarrowToKeepOneRow() {
    CountTabWidget tabs;
    tabs.setFixedTabSize(QSize(120, 50));
    CountTabBar* bar = tabs.countTabBar();
    // Tabs may shrink to 80 wide before wrapping.
    bar->setNarrowestTabWidth(80);
    for (int i = 0; i < 9; ++i)
        tabs.addTab(new QWidget, QStringLiteral("Sekme %1").arg(i));
    tabs.resize(900, 400);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QCOMPARE(bar->rowCount(), 1);
    QTRY_COMPARE(bar->height(), 50);
    for (int i = 0; i < 9; ++i) {
        // 900 / 9 = 100, which lies between the narrowest 80 and the fixed 120, so each tab is 100
        // wide in a single row.
        QCOMPARE(bar->rowTabRect(i).size(), QSize(100, 50));
        QVERIFY(bar->rect().contains(bar->rowTabRect(i)));
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rowTabRect(8).center());
    QCOMPARE(tabs.currentIndex(), 8);
    tabs.resize(700, 400); // 77 each would be too narrow
    QCOMPARE(bar->rowCount(), 2);
    // Once they wrap, tabs go back to their full 120: five fit in 700 pixels (600), giving two
    // rows.
    QCOMPARE(bar->rowTabRect(8).size(), QSize(120, 50));
    tabs.resize(1200, 400);
    // At 1200 wide, nine tabs of 120 fit (1080), and they do not grow beyond the fixed width.
    QCOMPARE(bar->rowTabRect(8).size(), QSize(120, 50));
}

QTEST_MAIN(TestCountTabWidget)
#include "tst_counttabwidget.moc"
