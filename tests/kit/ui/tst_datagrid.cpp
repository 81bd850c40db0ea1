/*
 * Checks kit::DataGrid, a table over a kit::Dataset whose columns are described by GridColumn,
 * with GridRows as its row model and GridHeader as its header. `fill` builds five records, with a
 * formatted price and some null cells. Fixture shows them in all four columns, and SearchFixture
 * builds ten names for prefix search. The tests cover column widths, sorting in Turkish order,
 * filters and summaries kept in step with posted edits, and type-ahead search with Turkish case
 * folding. They also cover icon columns, the column menu, signals carrying dataset rows, the
 * popup, the .xlsx export, and the header's filter button.
 */
#include "kit/data/Dataset.h"
#include "kit/ui/DataGrid.h"
#include "kit/ui/GridHeader.h"
#include "tests/support/FakePlatform.h"

#include <QApplication>
#include <QCollator>
#include <QDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using kit::DataGrid;
using kit::Dataset;
using kit::FieldType;
using kit::GridColumn;
using kit::GridRows;

class TestDataGrid : public QObject {
    Q_OBJECT
private slots:
    void weightedWidths_data();
    void weightedWidths();
    void weightedWidthsSkipHiddenColumnsAndFallBackToBestFit();
    void stretchedWidthsFillTheRoomAndShrinkTheWidestFirst();
    void sampleRowsStayFewAndInRange();
    void headerClickSortsNumbersAndKeepsCurrentRow();
    void turkishTextOrder();
    void sortForbidden();
    void filtersAndSummaries();
    void summariesFollowPostedRows();
    void incrementalSearch();
    void typeAheadFoldsOnTheIdleTurn();
    void findPrefixFoldsTurkishCase_data();
    void findPrefixFoldsTurkishCase();
    void findPrefixFollowsEditsSortsAndReloads();
    void iconByValueMatchesNumberAndText_data();
    void iconByValueMatchesNumberAndText();
    void iconByValueIsPainted();
    void columnMenuAndSwitches();
    void activationSignalsCarryDatasetRows();
    void focusedRowPutsTheCursorOnTheShownRow();
    void popupShowsItsNamedItemsOnRightClick();
    void excelExportIsWhatTheGridShows();
    void headerFilterButtonOpensTheListInsteadOfSorting();
};

namespace {
// ADI, GRUP, FIYAT (Float, "#,###,##0.00"), ADET (Int32).
void fill(Dataset& d) {
    d.addField("ADI", FieldType::String);
    d.addField("GRUP", FieldType::String);
    d.addField("FIYAT", FieldType::Float).setDisplayFormat("#,###,##0.00");
    d.addField("ADET", FieldType::Int32);
    // Dataset rows 0 to 4 are DAL, ÇAM, İP, CAM and IRMAK; ÇAM has no ADET and İP has no FIYAT.
    // recNo counts from 1, so IRMAK is recNo 5.
    d.appendRecord({QStringLiteral("DAL"), "A", 1234.5, 3});
    d.appendRecord({QStringLiteral("ÇAM"), "B", 10.0, QVariant()});
    d.appendRecord({QStringLiteral("İP"), "A", QVariant(), 7});
    d.appendRecord({QStringLiteral("CAM"), "C", 0.25, 1});
    d.appendRecord({QStringLiteral("IRMAK"), "A", 2.0, 2});
}

QList<GridColumn> allColumns() {
    // The third argument is the column's weight tag, read as `tag` below. GRUP has an empty
    // caption; the column menu later shows it as "GRUP".
    return {GridColumn("ADI", QStringLiteral("Adı"), 3), GridColumn("GRUP", {}, 1),
            GridColumn("FIYAT", QStringLiteral("Fiyat"), 2), GridColumn("ADET", QStringLiteral("Adet"), 1)};
}

QStringList names(const DataGrid& g) {
    QStringList out;
    // visibleRows gives dataset rows in shown order; field 0 is ADI.
    for (int r : g.visibleRows())
        out << g.dataset()->field(0).stringAt(r);
    return out;
}

void clickHeader(DataGrid& g, int section) {
    QHeaderView* h = g.view()->horizontalHeader();
    // The point is 4 pixels in from the section's left edge, in the header viewport's coordinates,
    // where a click sorts.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 4, 4));
}

// Typed text, letter by letter; QTest's key clicks take ASCII only.
void type(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        // The character travels only as the event's text, with Key_unknown as the key, so the grid
        // has to search by the text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }
}

struct Fixture {
    Dataset d;
    DataGrid g;
    Fixture() {
        fill(d);
        // Columns are set before the dataset here; the export test sets them the other way round.
        g.setColumns(allColumns());
        g.setDataset(&d);
        g.resize(600, 300);
    }
};
} // namespace

void TestDataGrid::weightedWidths_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QVector<int>>("tags");
    QTest::addColumn<QVector<int>>("widths");
    // The unit is (width - 30) / tag sum, truncated: (1000 - 30) / 10 = 97, so 2, 3 and 5 get 194,
    // 291 and 485.
    QTest::newRow("truncated unit") << 1000 << QVector<int>{2, 3, 5} << QVector<int>{194, 291, 485};
    // (130 - 30) / 2 = 50, so tag 2 gets 100 and tag 0 gets 0.
    QTest::newRow("zero tag gets nothing") << 130 << QVector<int>{0, 2} << QVector<int>{0, 100};
    // An empty result means no weighted widths can be given; applyWeightedWidths then falls back
    // to best fit, as shown further down.
    QTest::newRow("all zero: best fit") << 1000 << QVector<int>{0, 0} << QVector<int>{};
    QTest::newRow("no columns") << 1000 << QVector<int>{} << QVector<int>{};
    // With the width under the 30-pixel reserve, each column gets 0.
    QTest::newRow("narrower than the reserve") << 20 << QVector<int>{1, 1} << QVector<int>{0, 0};
}

void TestDataGrid::weightedWidths() {
    QFETCH(int, width);
    QFETCH(QVector<int>, tags);
    QFETCH(QVector<int>, widths);
    QCOMPARE(DataGrid::weightedWidths(width, tags), widths);
}

void TestDataGrid::weightedWidthsSkipHiddenColumnsAndFallBackToBestFit() {
    Fixture f;
    QHeaderView* h = f.g.view()->horizontalHeader();
    // GRUP's width is set before it is hidden. The hidden column takes no share, and it gets its
    // 77 back when shown again.
    h->resizeSection(1, 77);
    f.g.setColumnVisible("GRUP", false);
    // (630 - 30) / 6 = 100, so ADI, FIYAT and ADET get 300, 200 and 100.
    f.g.applyWeightedWidths(630); // visible tags 3 + 2 + 1: unit 100
    QCOMPARE(h->sectionSize(0), 300);
    QCOMPARE(h->sectionSize(2), 200);
    QCOMPARE(h->sectionSize(3), 100);
    f.g.setColumnVisible("GRUP", true);
    QCOMPARE(h->sectionSize(1), 77);
    QVERIFY(!DataGrid::isWide(1152));
    // The wide threshold lies between 1152 and 1153.
    QVERIFY(DataGrid::isWide(1153));

    // No weights: every visible column fits its widest sampled text.
    QList<GridColumn> unweighted = allColumns();
    for (GridColumn& c : unweighted)
        c.tag = 0;
    f.g.setColumns(unweighted);
    f.d.disableControls();
    // The grid reloads once controls are enabled again, so the long name is among the rows sampled
    // for best fit.
    f.d.appendRecord({QStringLiteral("ÇOK UZUN BİR STOK ADI VE AÇIKLAMASI"), "A", 1.0, 1});
    f.d.enableControls();
    f.g.applyWeightedWidths(730);
    const int longest =
        f.g.view()->fontMetrics().horizontalAdvance(QStringLiteral("ÇOK UZUN BİR STOK ADI VE AÇIKLAMASI"));
    // The name column must be wider than the longest text; ADET, holding only short numbers, stays
    // narrower than it.
    QVERIFY2(h->sectionSize(0) > longest, qPrintable(QString::number(h->sectionSize(0))));
    QVERIFY(h->sectionSize(3) < longest);
}

void TestDataGrid::stretchedWidthsFillTheRoomAndShrinkTheWidestFirst() {
    Fixture f;
    const QString longName = QStringLiteral("ÇOK UZUN BİR STOK ADI VE AÇIKLAMASI, İKİ KAT UZUN BİR AÇIKLAMA");
    f.d.disableControls();
    f.d.appendRecord({longName, "A", 1234567.5, 1});
    f.d.enableControls();
    f.g.show();
    QHeaderView* h = f.g.view()->horizontalHeader();
    const auto total = [&] {
        int sum = 0;
        for (int i = 0; i < h->count(); ++i)
            sum += h->sectionSize(i);
        return sum;
    };
    f.g.applyBestFit();
    const int adi = h->sectionSize(0), fiyat = h->sectionSize(2), adet = h->sectionSize(3);

    // Wide: every column grows in proportion and the columns fill the room.
    f.g.resize(2 * (adi + fiyat + adet + h->sectionSize(1)), 300);
    f.g.applyStretchedWidths();
    // The columns add up to exactly the viewport's width, which excludes the frame, with no pixel
    // left over from rounding.
    QCOMPARE(total(), f.g.view()->viewport()->width());
    QVERIFY(h->sectionSize(2) > fiyat);

    // Narrow: the long name gives way; the amount and the count stay whole.
    f.g.resize(adi / 2 + fiyat + adet + h->sectionSize(1), 300);
    f.g.applyStretchedWidths();
    QCOMPARE(total(), f.g.view()->viewport()->width());
    QVERIFY2(h->sectionSize(0) < adi, qPrintable(QString::number(h->sectionSize(0))));
    QVERIFY(h->sectionSize(2) >= fiyat);
    QVERIFY(h->sectionSize(3) >= adet);
}

void TestDataGrid::sampleRowsStayFewAndInRange() {
    // Up to the cap, every row is sampled in order.
    QCOMPARE(DataGrid::sampleRows(3), (QVector<int>{0, 1, 2}));
    QCOMPARE(DataGrid::sampleRows(0), QVector<int>{});
    const QVector<int> few = DataGrid::sampleRows(60);
    QCOMPARE(few.size(), 60); // no row twice when the spread is denser than the rows
    const QVector<int> many = DataGrid::sampleRows(100000);
    // Large tables are cut to 100 samples. The first 50 equal the sample for 50 rows, and the rest
    // are spread out to near the end, with no repeats and in rising order.
    QCOMPARE(many.size(), 100);
    QCOMPARE(many.mid(0, 50), DataGrid::sampleRows(50));
    QVERIFY(std::is_sorted(many.begin(), many.end()));
    QVERIFY(std::adjacent_find(many.begin(), many.end()) == many.end());
    QVERIFY(many.last() < 100000 && many.last() > 90000);
}

void TestDataGrid::headerClickSortsNumbersAndKeepsCurrentRow() {
    Fixture f;
    f.g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.g));
    f.g.setCurrentDatasetRow(0); // DAL
    clickHeader(f.g, 2);         // FIYAT, empty first
    // Ascending by FIYAT puts the null first: İP, CAM 0.25, IRMAK 2, ÇAM 10, DAL 1234.5. The
    // current row stays DAL, now at view row 4.
    QCOMPARE(names(f.g), (QStringList{"İP", "CAM", "IRMAK", "ÇAM", "DAL"}));
    QCOMPARE(f.g.currentDatasetRow(), 0);
    QCOMPARE(f.g.view()->currentIndex().row(), 4);
    clickHeader(f.g, 2);
    // A second click on the same section reverses the order.
    QCOMPARE(names(f.g), (QStringList{"DAL", "ÇAM", "IRMAK", "CAM", "İP"}));
    QCOMPARE(f.g.view()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    clickHeader(f.g, 3); // ADET: 1, 2, 3, 7 and the empty one first
    QCOMPARE(names(f.g), (QStringList{"ÇAM", "CAM", "IRMAK", "DAL", "İP"}));

    // A reload keeps the sort.
    f.d.disableControls();
    f.d.appendRecord({QStringLiteral("EK"), "C", 5.0, 0});
    f.d.enableControls();
    // EK, with ADET 0, sorts after the null and before 1.
    QCOMPARE(names(f.g), (QStringList{"ÇAM", "EK", "CAM", "IRMAK", "DAL", "İP"}));
}

void TestDataGrid::turkishTextOrder() {
    Fixture f;
    f.d.disableControls();
    f.d.appendRecord({QStringLiteral("ılık"), "A", 1.0, 1});
    f.d.appendRecord({QStringLiteral("ŞEKER"), "A", 1.0, 1});
    f.d.appendRecord({QStringLiteral("SU"), "A", 1.0, 1});
    f.d.enableControls();
    // The field name matches regardless of case.
    QVERIFY(f.g.sortBy("adi"));
    const QStringList sorted = names(f.g);
    QCOMPARE(sorted, (QStringList{"CAM", "ÇAM", "DAL", "ılık", "IRMAK", "İP", "SU", "ŞEKER"}));
    // The same order as a Turkish collator gives comparing the texts themselves.
    QCollator tr{QLocale(QLocale::Turkish, QLocale::Turkey)};
    tr.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList byCollator = sorted;
    // QCollator works as the comparison function here; the grid's order must already match it.
    std::stable_sort(byCollator.begin(), byCollator.end(), tr);
    QCOMPARE(sorted, byCollator);
    f.g.sortBy("ADI", Qt::DescendingOrder);
    QCOMPARE(names(f.g).first(), QStringLiteral("ŞEKER"));
}

void TestDataGrid::sortForbidden() {
    Fixture f;
    f.g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.g));
    QVERIFY(f.g.sortBy("FIYAT"));
    f.g.setSortingAllowed(false); // back to the dataset's order
    const QStringList original{"DAL", "ÇAM", "İP", "CAM", "IRMAK"};
    QCOMPARE(names(f.g), original);
    // With sorting off, a header click leaves the order as it is.
    clickHeader(f.g, 0);
    QCOMPARE(names(f.g), original);
    QVERIFY(!f.g.sortBy("ADI"));
    QCOMPARE(names(f.g), original);
    // The sort indicator is hidden as well.
    QVERIFY(!f.g.view()->horizontalHeader()->isSortIndicatorShown());
}

void TestDataGrid::filtersAndSummaries() {
    Fixture f;
    f.g.setSummaries({{"ADI", GridRows::Summary::Count},
                      {"FIYAT", GridRows::Summary::Sum},
                      {"ADET", GridRows::Summary::Average},
                      {"GRUP", GridRows::Summary::Count}});
    QCOMPARE(f.g.summaryText("ADI"), QStringLiteral("5"));
    f.d.setRecNo(2);
    const QVariant group = f.d.value("GRUP");
    f.d.edit();
    // ÇAM, recNo 2, loses its group; the Count on GRUP stays 5, because it counts rows, not filled
    // values.
    f.d.setValue("GRUP", QVariant()); // a row with no group is still a row
    f.d.post();
    QCOMPARE(f.g.summaryText("GRUP"), QStringLiteral("5"));
    f.d.edit();
    // The group is restored, so the checks below see the original data.
    f.d.setValue("GRUP", group);
    f.d.post();
    f.g.setSummaries({{"ADI", GridRows::Summary::Count},
                      {"FIYAT", GridRows::Summary::Sum},
                      {"ADET", GridRows::Summary::Average}});
    QCOMPARE(f.g.summaryText("FIYAT"), QStringLiteral("1.246,75")); // the empty price adds nothing
    // The null ADET is left out: (3 + 7 + 1 + 2) / 4 = 3.25, shown with a decimal comma.
    QCOMPARE(f.g.summaryText("ADET"), QStringLiteral("3,25"));      // no display format: general form
    QCOMPARE(f.g.summaryText("GRUP"), QString());                   // no summary there
    // Shown under their columns, at the columns' widths.
    QHeaderView* footer = f.g.footer();
    QVERIFY(!footer->isHidden());
    // The footer shows each summary as the header text of its column's section.
    QCOMPARE(footer->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("1.246,75"));
    f.g.view()->horizontalHeader()->resizeSection(2, 140);
    f.g.setColumnVisible("GRUP", false);
    // The footer follows the grid header's widths and hidden sections.
    QCOMPARE(footer->sectionSize(2), 140);
    QVERIFY(footer->isSectionHidden(1));

    QCOMPARE(f.g.distinctValues("GRUP"), (QStringList{"A", "B", "C"}));
    // The distinct values are the shown texts in plain text order, so "1.234,50" sorts before
    // "10,00"; the null price gives "".
    QCOMPARE(f.g.distinctValues("FIYAT"), (QStringList{"", "0,25", "1.234,50", "10,00", "2,00"}));
    f.g.setColumnFilter("GRUP", {"A"});
    QCOMPARE(f.g.visibleRows(), (QVector<int>{0, 2, 4}));
    QCOMPARE(f.g.summaryText("ADI"), QStringLiteral("3"));
    QCOMPARE(f.g.summaryText("FIYAT"), QStringLiteral("1.236,50"));
    // Group A is DAL, İP and IRMAK: 3 rows, prices 1234.5 + 2 = 1236.5, and ADET (3 + 7 + 2) / 3 =
    // 4.
    QCOMPARE(f.g.summaryText("ADET"), QStringLiteral("4"));
    // Filters on two columns: rows passing both. Values are the texts as shown.
    f.g.setColumnFilter("FIYAT", {"1.234,50", "0,25"});
    QCOMPARE(f.g.visibleRows(), (QVector<int>{0}));
    QCOMPARE(f.g.datasetRow(0), 0);
    // A view row past the end maps to dataset row -1.
    QCOMPARE(f.g.datasetRow(1), -1);
    // An empty value list removes that column's filter.
    f.g.setColumnFilter("GRUP", {});
    // The FIYAT filter alone now matches DAL and CAM.
    QCOMPARE(f.g.visibleRows(), (QVector<int>{0, 3}));
    QCOMPARE(f.g.view()->model()->rowCount(), 2);
    f.g.setColumnFilter("FIYAT", {"yok"});
    QCOMPARE(f.g.visibleRows(), QVector<int>{});
    QCOMPARE(f.g.summaryText("ADI"), QStringLiteral("0"));
    QCOMPARE(f.g.summaryText("ADET"), QString()); // no average over nothing
    f.g.clearFilters();
    QCOMPARE(f.g.visibleRows().size(), 5);
    QCOMPARE(f.g.summaryText("FIYAT"), QStringLiteral("1.246,75"));
}

void TestDataGrid::summariesFollowPostedRows() {
    Fixture f;
    f.g.setSummaries({{"FIYAT", GridRows::Summary::Sum}});
    f.g.setColumnFilter("GRUP", {"A"});
    // The spy watches the rows model, where the summaries are computed.
    QSignalSpy changed(f.g.rows(), &GridRows::summariesChanged);
    f.d.setRecNo(5); // IRMAK, in group A
    f.d.edit();
    f.d.setValue("FIYAT", 1000.0);
    f.d.post();
    QVERIFY(!changed.isEmpty());
    // With IRMAK's price now 1000 and İP's null, group A sums to 1234.5 + 1000 = 2234.5.
    QCOMPARE(f.g.summaryText("FIYAT"), QStringLiteral("2.234,50"));
    f.d.edit();
    f.d.setValue("GRUP", "B"); // leaves the filter
    f.d.post();
    QCOMPARE(f.g.visibleRows(), (QVector<int>{0, 2}));
    // IRMAK has left group A, so the sum is DAL's 1234.5 alone.
    QCOMPARE(f.g.summaryText("FIYAT"), QStringLiteral("1.234,50"));
}

// The focused column's texts are folded on the idle turn after the rows change, so the
// first keystroke finds them ready; a hidden grid waits until it is shown.
void TestDataGrid::typeAheadFoldsOnTheIdleTurn() {
    Fixture f;
    GridRows* rows = f.g.rows();
    f.g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.g));
    // Running pending events lets the idle turn fold the texts.
    QCoreApplication::processEvents();
    QVERIFY(rows->isFindPrepared(0)); // no current cell: the first shown column
    clickHeader(f.g, 2);              // sorted by FIYAT: the rows laid out again
    // The sort drops the folded texts at once; they are folded again on the next idle turn.
    QVERIFY(!rows->isFindPrepared(0));
    QCoreApplication::processEvents();
    QVERIFY(rows->isFindPrepared(0));
    QTest::mouseClick(f.g.view()->viewport(), Qt::LeftButton, {},
                      f.g.view()->visualRect(rows->index(1, 1)).center()); // into GRUP
    QCoreApplication::processEvents();
    // The current cell is now in GRUP, so it is column 1 that gets folded.
    QVERIFY(rows->isFindPrepared(1));
    f.g.hide();
    f.g.setDataset(&f.d); // reloaded while hidden: no current cell any more
    QCoreApplication::processEvents();
    // A hidden grid does not fold.
    QVERIFY(!rows->isFindPrepared(0) && !rows->isFindPrepared(1));
    f.g.show();
    QCoreApplication::processEvents();
    QVERIFY(rows->isFindPrepared(0));
    type(f.g.view(), QStringLiteral("c"));
    // "c" finds CAM, dataset row 3; ÇAM does not match, since Ç is a letter of its own.
    QCOMPARE(f.g.currentDatasetRow(), 3);
}

void TestDataGrid::incrementalSearch() {
    Fixture f;
    f.g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.g));
    QTableView* v = f.g.view();
    v->setFocus();
    f.g.setCurrentDatasetRow(0);
    type(v, QStringLiteral("ı")); // dotless i finds I, not İ
    // The search starts from DAL's row and finds IRMAK, dataset row 4.
    QCOMPARE(f.g.currentDatasetRow(), 4);
    QTest::keyClick(v, Qt::Key_Up); // a move starts the search afresh
    type(v, QStringLiteral("i"));
    // "i" matches İP, not IRMAK.
    QCOMPARE(f.g.currentDatasetRow(), 2);
    QTest::keyClick(v, Qt::Key_Home);
    type(v, QStringLiteral("ça"));
    // After Home, "ça" finds ÇAM.
    QCOMPARE(f.g.currentDatasetRow(), 1);
    type(v, QStringLiteral("x")); // no match: stays
    QCOMPARE(f.g.currentDatasetRow(), 1);
    QTest::keyClick(v, Qt::Key_Backspace);
    QTest::keyClick(v, Qt::Key_Backspace); // "ç" left
    type(v, QStringLiteral("e"));
    // "ç" followed by "e" matches no name, so the current row stays on ÇAM.
    QCOMPARE(f.g.currentDatasetRow(), 1);

    // The focused column is searched, in the shown order.
    QTest::keyClick(v, Qt::Key_Home);
    // In descending price order the rows are DAL, ÇAM, IRMAK, CAM, İP; the search then runs down
    // the GRUP column.
    f.g.sortBy("FIYAT", Qt::DescendingOrder);
    v->setCurrentIndex(v->model()->index(0, 1)); // GRUP
    type(v, QStringLiteral("a"));
    QCOMPARE(f.g.currentDatasetRow(), 0); // DAL is the first A from the top
    QTest::keyClick(v, Qt::Key_Down);
    type(v, QStringLiteral("c"));
    // After moving down to ÇAM's row, "c" finds CAM in group C, dataset row 3.
    QCOMPARE(f.g.currentDatasetRow(), 3);
}

namespace {
// Names in Turkish, ASCII and other Latin letters, lower and upper case, a null and a price
// with a format.
struct SearchFixture {
    Dataset d;
    DataGrid g;
    SearchFixture() {
        d.addField("ADI", FieldType::String);
        d.addField("FIYAT", FieldType::Float).setDisplayFormat("#,###,##0.00");
        const QVariantList names = {QStringLiteral("ılık su"),  QStringLiteral("IŞIK"),
                                    QStringLiteral("istanbul"), QStringLiteral("İZMİR"),
                                    QStringLiteral("izmit"),    QStringLiteral("Çay"),
                                    QStringLiteral("kiraz"),    QVariant(),
                                    QStringLiteral("ñandú"),    QStringLiteral("groß")};
        for (int i = 0; i < names.size(); ++i)
            d.appendRecord({names[i], 1234.5 * i});
        g.setColumns({GridColumn("ADI", {}, 1), GridColumn("FIYAT", {}, 1)});
        g.setDataset(&d);
    }
    int find(const QString& text, int column = 0, int from = 0) {
        const int vr = g.rows()->findPrefix(column, text, from);
        // findPrefix returns a view row or a negative value; the helper maps a hit to its dataset
        // row and everything else to -1.
        return vr < 0 ? -1 : g.rows()->datasetRow(vr);
    }
};
} // namespace

// What a keystroke finds: the first shown row whose text starts with the typed text, Turkish
// upper case on both sides (i with İ, ı with I), in the texts' own letters or ASCII.
void TestDataGrid::findPrefixFoldsTurkishCase_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("row");
    QTest::newRow("ı finds lower ı") << QStringLiteral("ı") << 0 << 0 << 0;
    // "ılık su" upper-cases to "ILIK SU", so "IŞ" matches only IŞIK.
    QTest::newRow("I finds ı and I") << QStringLiteral("IŞ") << 0 << 0 << 1;
    QTest::newRow("i finds lower i") << QStringLiteral("i") << 0 << 0 << 2;
    QTest::newRow("i finds İ") << QStringLiteral("izmi") << 0 << 0 << 3;
    // The ASCII i in "izmit" folds to İ, so "İZMİT" finds it.
    QTest::newRow("İ finds ASCII i") << QStringLiteral("İZMİT") << 0 << 0 << 4;
    QTest::newRow("ASCII i inside") << QStringLiteral("KİR") << 0 << 0 << 6;
    // "kır" folds to "KIR", which is not the "KİR" of kiraz.
    QTest::newRow("ı is not i") << QStringLiteral("kır") << 0 << 0 << -1;
    QTest::newRow("i is not ı") << QStringLiteral("iş") << 0 << 0 << -1;
    QTest::newRow("Ç") << QStringLiteral("ça") << 0 << 0 << 5;
    QTest::newRow("longer than the text") << QStringLiteral("çayı") << 0 << 0 << -1;
    // The search starts at row 3, and a match on that row itself counts.
    QTest::newRow("from a later row") << QStringLiteral("i") << 0 << 3 << 3;
    QTest::newRow("past the last row") << QStringLiteral("i") << 0 << 10 << -1;
    QTest::newRow("Latin-1 letters") << QStringLiteral("ÑANDÚ") << 0 << 0 << 8;
    // "groß" upper-cases to "GROSS", which matches the typed "gross".
    QTest::newRow("ß, upper-cased to SS") << QStringLiteral("gross") << 0 << 0 << 9;
    QTest::newRow("formatted number") << QStringLiteral("2.469,") << 1 << 0 << 2;
    // An empty text finds nothing.
    QTest::newRow("empty text") << QString() << 0 << 0 << -1;
}

void TestDataGrid::findPrefixFoldsTurkishCase() {
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(int, from);
    QFETCH(int, row);
    SearchFixture f;
    QCOMPARE(f.find(text, column, from), row);
}

// The folded texts are kept between keystrokes; a posted edit, a sort, a filter and a reload
// each make the next keystroke see the rows as they are now.
void TestDataGrid::findPrefixFollowsEditsSortsAndReloads() {
    SearchFixture f;
    // Before the edit, "kir" finds kiraz at dataset row 6.
    QCOMPARE(f.find("kir"), 6);
    // recNo 7 is dataset row 6, kiraz.
    f.d.setRecNo(7);
    f.d.edit();
    f.d.setValue("ADI", QStringLiteral("ılgın"));
    f.d.post();
    QCOMPARE(f.find("kir"), -1);
    // After the post, the next search sees "ılgın" and no longer sees kiraz.
    QCOMPARE(f.find("ILG"), 6);

    f.d.setRecNo(8); // the null cell
    f.d.edit();
    f.d.setValue("ADI", QStringLiteral("kiraz"));
    f.d.post();
    QCOMPARE(f.find("kir"), 7);

    f.g.sortBy("ADI", Qt::DescendingOrder);
    QCOMPARE(f.g.rows()->findPrefix(0, "I"), f.g.rows()->viewRow(1)); // IŞIK before ılık, ılgın
    f.g.setColumnFilter("ADI", {QStringLiteral("ılık su")});
    // Only "ılık su" passes the filter, so "i" finds nothing while "ı" finds it.
    QCOMPARE(f.find("i"), -1);
    QCOMPARE(f.find("ı"), 0);
    f.g.clearFilters();

    // After the dataset is emptied and refilled, the old folded texts are gone: "ılık" finds
    // nothing.
    f.d.emptyDataSet();
    f.d.appendRecord({QStringLiteral("İNCE"), 1.0});
    QCOMPARE(f.find("i"), 0);
    QCOMPARE(f.find("ılık"), -1);
}

void TestDataGrid::iconByValueMatchesNumberAndText_data() {
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<int>("icon");
    QTest::newRow("int to int") << QVariant(1) << 0;
    // The icon list is {1, 2 as text, 2.5, "YOK"}. A number matches a number of equal value, and a
    // text is matched as a number when it reads as one.
    QTest::newRow("double to int") << QVariant(1.0) << 0;
    QTest::newRow("text to int") << QVariant("1") << 0;
    QTest::newRow("number to text") << QVariant(qlonglong(2)) << 1;
    QTest::newRow("text with decimals") << QVariant("2.50") << 2;
    // A comma is accepted as the decimal mark, so "2,5" matches 2.5.
    QTest::newRow("Turkish decimal") << QVariant("2,5") << 2;
    QTest::newRow("plain text") << QVariant("YOK") << 3;
    QTest::newRow("no match") << QVariant(3) << -1;
    // "1A" does not read as a number, so it matches neither 1 nor a text entry.
    QTest::newRow("text is no number") << QVariant("1A") << -1;
    QTest::newRow("empty cell") << QVariant() << -1;
}

void TestDataGrid::iconByValueMatchesNumberAndText() {
    QFETCH(QVariant, cell);
    QFETCH(int, icon);
    GridColumn c("DURUM", {}, 1, GridColumn::Kind::IconByValue);
    c.icons = {{1, "Var", {}}, {"2", "Az", {}}, {2.5, "Yarım", {}}, {"YOK", "Yok", {}}};
    QCOMPARE(c.iconIndexFor(cell), icon);
}

void TestDataGrid::iconByValueIsPainted() {
    Dataset d;
    d.addField("DURUM", FieldType::String);
    d.appendRecord({"1"});
    d.appendRecord({"0"});
    QPixmap red(16, 16);
    red.fill(Qt::red);
    GridColumn c("DURUM", {}, 1, GridColumn::Kind::IconByValue);
    c.icons = {{1, "Var", QIcon(red)}};
    DataGrid g;
    g.setColumns({c});
    g.setDataset(&d);
    g.setRowHeight(24);
    g.resize(200, 120);
    g.view()->horizontalHeader()->resizeSection(0, 80);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const QImage shot = g.view()->viewport()->grab().toImage();
    auto centre = [&](int row) {
        return shot.pixelColor(g.view()->visualRect(g.view()->model()->index(row, 0)).center());
    };
    // The centre pixel of the "1" row is red, so the icon was drawn there; "0" matches no icon and
    // shows no red.
    QCOMPARE(centre(0), QColor(Qt::red));
    QVERIFY(centre(1) != QColor(Qt::red));
}

void TestDataGrid::columnMenuAndSwitches() {
    Fixture f;
    QList<GridColumn> columns = allColumns();
    // A column that is not customisable is left out of the menu; a hidden column is listed
    // unchecked.
    columns[1].customisable = false; // GRUP
    columns[3].visible = false;      // ADET
    f.g.setColumns(columns);
    auto captions = [&] {
        // The caller owns the returned menu; the unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(f.g.createColumnMenu(nullptr));
        QStringList out;
        for (QAction* a : menu->actions())
            out << a->text() + (a->isChecked() ? "+" : "-");
        return out;
    };
    QCOMPARE(captions(), (QStringList{"Adı+", "Fiyat+", "Adet-"}));
    QVERIFY(f.g.view()->isColumnHidden(3));
    f.g.show();
    f.g.applyWeightedWidths(f.g.width());
    QSignalSpy chosen(&f.g, &DataGrid::columnsChosen);
    {
        std::unique_ptr<QMenu> menu(f.g.createColumnMenu(nullptr));
        menu->actions().at(2)->trigger(); // Adet on
    }
    QVERIFY(f.g.isColumnVisible("ADET"));
    // Seen at once, without a resize: a width of its own, and the owner told to lay out again.
    QVERIFY(f.g.view()->horizontalHeader()->sectionSize(3) >=
            QFontMetrics(f.g.font()).horizontalAdvance("Adet"));
    // Ticking a column emits columnsChosen exactly once.
    QCOMPARE(chosen.size(), 1);

    // The third argument decides whether the column is listed in the menu. FIYAT is hidden and
    // dropped from the menu; GRUP is shown and listed under its field name, since its caption is
    // empty.
    f.g.applyColumnSwitch("FIYAT", false, false);
    f.g.applyColumnSwitch("GRUP", true, true);
    QCOMPARE(captions(), (QStringList{"Adı+", "GRUP+", "Adet+"}));
    QVERIFY(f.g.view()->isColumnHidden(2));

    // A reload rebuilds the header: hidden columns and widths stay.
    f.g.view()->horizontalHeader()->resizeSection(0, 123);
    f.d.disableControls();
    f.d.appendRecord({QStringLiteral("EK"), "C", 5.0, 0});
    f.d.enableControls();
    QVERIFY(f.g.view()->isColumnHidden(2));
    QVERIFY(!f.g.view()->isColumnHidden(3));
    QCOMPARE(f.g.view()->horizontalHeader()->sectionSize(0), 123);
}

void TestDataGrid::activationSignalsCarryDatasetRows() {
    Fixture f;
    f.g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.g));
    // Sorted by name, the rows are CAM, ÇAM, DAL, IRMAK, İP.
    f.g.sortBy("ADI");
    QSignalSpy activated(&f.g, &DataGrid::rowActivated);
    QSignalSpy doubled(&f.g, &DataGrid::cellDoubleClicked);
    QSignalSpy current(&f.g, &DataGrid::currentRowChanged);
    QTableView* v = f.g.view();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(1, 0)); // ÇAM
    // The signals carry dataset rows, not view rows: ÇAM is dataset row 1 in view row 1.
    QCOMPARE(current.last().at(0).toInt(), 1);
    QTest::keyClick(v, Qt::Key_Return);
    QCOMPARE(activated.last().at(0).toInt(), 1);
    const QPoint cell = v->visualRect(v->model()->index(0, 2)).center(); // CAM's price
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(doubled.count(), 1);
    // CAM is at view row 0 but dataset row 3; the double-click also names the field.
    QCOMPARE(doubled.last().at(0).toInt(), 3);
    QCOMPARE(doubled.last().at(1).toString(), QStringLiteral("FIYAT"));
    // The double-click also emits rowActivated with the same dataset row.
    QCOMPARE(activated.last().at(0).toInt(), 3);
}

// The focused row is a shown row: sorted, it is another dataset row; a group header or
// no focus at all leaves the cursor where it was.
void TestDataGrid::focusedRowPutsTheCursorOnTheShownRow() {
    Fixture f;
    f.d.setRecNo(5);
    // With no current cell, focusedRow returns false and leaves recNo alone.
    QVERIFY(!f.g.focusedRow(f.d));
    QCOMPARE(f.d.recNo(), 5);
    f.g.sortBy("ADI");
    QTableView* v = f.g.view();
    v->setCurrentIndex(v->model()->index(0, 0)); // CAM, the fourth record
    QVERIFY(f.g.focusedRow(f.d));
    // CAM, dataset row 3, is recNo 4.
    QCOMPARE(f.d.recNo(), 4);
    f.g.setGroupField("GRUP");
    f.d.setRecNo(5);
    v->setCurrentIndex(v->model()->index(0, 0)); // group A's header
    QVERIFY(!f.g.focusedRow(f.d));
    QCOMPARE(f.d.recNo(), 5);
    v->setCurrentIndex(v->model()->index(1, 0)); // a row of group A
    QVERIFY(f.g.focusedRow(f.d));
    Dataset other; // without that row
    // focusedRow returns false for a dataset that lacks the focused row.
    QVERIFY(!f.g.focusedRow(other));
}

// A right-click on the rows shows the popup with its items in order; a grid whose popup has
// no items shows none.
void TestDataGrid::popupShowsItsNamedItemsOnRightClick() {
    Fixture f;
    f.g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.g));
    QTableView* v = f.g.view();
    const QPoint at = v->visualRect(v->model()->index(2, 0)).center();
    const auto rightClick = [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, v->viewport()->mapToGlobal(at));
        QApplication::sendEvent(v->viewport(), &event);
        QWidget* shown = QApplication::activePopupWidget();
        // The shown popup is closed, so the next right-click starts with none open.
        if (shown) shown->close();
        return shown;
    };
    QMenu* popup = f.g.popup();
    // While it has no items, a right-click shows nothing.
    QCOMPARE(rightClick(), nullptr);

    QAction* first = f.g.addPopupAction("Bir1", QStringLiteral("Bir"));
    f.g.addPopupSeparator();
    f.g.addPopupAction("Iki1", QStringLiteral("İki"));
    // Adding items keeps the same menu object.
    QCOMPARE(f.g.popup(), popup);
    // The first argument becomes the action's object name, and the action can be found among the
    // grid's children.
    QCOMPARE(f.g.findChild<QAction*>(QStringLiteral("Bir1")), first);
    QStringList items;
    for (QAction* a : popup->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + u'=' + a->text());
    QCOMPARE(items, (QStringList{"Bir1=Bir", "-", "Iki1=İki"}));
    QCOMPARE(rightClick(), popup);
}

// Visible columns in screen order with their captions, the rows as filtered and sorted,
// read back by LibreOffice; a cancelled dialog writes nothing.
void TestDataGrid::excelExportIsWhatTheGridShows() {
    Dataset d;
    fill(d);
    DataGrid grid;
    grid.setDataset(&d);
    grid.setColumns(
        {GridColumn("ADI", "Adı"), GridColumn("GRUP"), GridColumn("FIYAT", "Fiyat"), GridColumn("ADET")});
    grid.setColumnVisible("GRUP", false);
    // On screen the order becomes ADET, ADI, GRUP (hidden), FIYAT.
    grid.view()->horizontalHeader()->moveSection(3, 0); // ADET first on screen
    grid.setColumnFilter("GRUP", {"A"});
    QVERIFY(grid.sortBy("FIYAT", Qt::DescendingOrder));

    FakePlatform platform;
    QTemporaryDir dir;
    // FakePlatform gives no save answer yet, so the export is cancelled and the directory stays
    // empty.
    QCOMPARE(grid.exportExcel(), QString()); // no answer: cancelled
    QVERIFY(QDir(dir.path()).isEmpty());
    platform.answerSave(dir.filePath("liste"));
    // The answered name has no extension; the workbook is written as liste.xlsx, as the converter
    // call below expects.
    QCOMPARE(grid.exportExcel(), QString());
    QProcess office;
    // The soffice run gets a private profile in the temporary directory and converts the workbook
    // to CSV next to it.
    office.start("soffice", {"-env:UserInstallation=file://" + dir.filePath("profil"), "--headless",
                             "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true",
                             "--outdir", dir.path(), dir.filePath("liste.xlsx")});
    QVERIFY(office.waitForFinished(120000));
    QFile csv(dir.filePath("liste.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // Group A in descending price order is DAL, IRMAK, İP. ADET has no caption, so its field name
    // is used. İP's null price becomes an empty field.
    QCOMPARE(QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts),
             (QStringList{"ADET,Adı,Fiyat", "3,DAL,\"1,234.50\"", "2,IRMAK,2.00", "7,İP,"}));
}

// A click on a section's filter button offers the column's values to tick and does not
// sort; unticking one filters the rows; a click elsewhere on the section still sorts.
void TestDataGrid::headerFilterButtonOpensTheListInsteadOfSorting() {
    Dataset d;
    fill(d);
    DataGrid grid;
    grid.resize(600, 300);
    grid.setDataset(&d);
    grid.setColumns({GridColumn("ADI"), GridColumn("GRUP"), GridColumn("FIYAT")});
    grid.view()->horizontalHeader()->resizeSection(1, 120);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    auto* header = qobject_cast<kit::GridHeader*>(grid.view()->horizontalHeader());
    QVERIFY(header);

    QStringList offered;
    // This timer fires while the filter popup opened by the click below is still showing; the
    // values it collects are checked as soon as the click returns.
    QTimer::singleShot(50, [&] {
        auto* popup = qobject_cast<QDialog*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        auto* list = popup->findChild<QListWidget*>();
        for (int i = 0; i < list->count(); ++i) {
            offered << list->item(i)->text();
            // Unticking A and accepting leaves only the B and C rows.
            if (list->item(i)->text() == "A") list->item(i)->setCheckState(Qt::Unchecked);
        }
        popup->accept();
    });
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->filterButtonRect(1).center());
    QCOMPARE(offered, (QStringList{"A", "B", "C"}));
    QCOMPARE(grid.visibleRows(), (QVector<int>{1, 3})); // the B and C rows
    // The filter-button click set no sort field.
    QVERIFY(grid.rows()->sortField().isEmpty());
    QVERIFY(header->isFiltered(1));

    // 10 pixels into the section, outside the filter button, the click sorts by GRUP.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 10, 5));
    QCOMPARE(grid.rows()->sortField(), QStringLiteral("GRUP"));
}

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
