/*
 * Exercises DataGrid's grouping by one dataset field: group and row order, header and footer rows,
 * summaries, expand and collapse by mouse and keyboard, reloads, bad input, the row indicator and
 * the Excel outline export. Every case builds a Fixture, which fills a Dataset with eight sales
 * rows and attaches it to a four-column grid, so dataset rows 0 to 7 mean the same in every
 * expectation. The helpers read the grid back through GridRows, and layout() turns the view rows
 * into one string, so a single comparison pins headers, footers and data order together. Cases
 * that click, type or grab pixels call show() first, because hit tests and grabs need an exposed
 * window with focus on the view.
 */
#include "kit/data/Dataset.h"
#include "kit/ui/DataGrid.h"
#include "kit/ui/GridDelegate.h"
#include "tests/support/FakePlatform.h"

#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using kit::DataGrid;
using kit::Dataset;
using kit::FieldType;
using kit::GridColumn;
using kit::GridRows;
using Kind = GridRows::RowKind;

// Each private slot is one QtTest case; groupOrder runs once for every row that groupOrder_data
// adds.
class TestDataGridGroups : public QObject {
    Q_OBJECT
private slots:
    void groupOrder_data();
    void groupOrder();
    void sortAndFiltersApplyInsideGroups();
    void groupFootersAndGrandFooter();
    void mouseTogglesGroupsWithoutAReset();
    void keyboardAndActivation();
    void reloadKeepsFieldAndCollapsedGroups();
    void badInputGroupsNothingAndNeverCrashes();
    void rowIndicatorMarksTheFocusedRow();
    void excelExportWritesGroupsAsAnOutline();
};

namespace {
// Sales by seller: SATICIADI (one null, "Can" and "CAN" alike), TARIH (Date), TUTAR (Float,
// one null), ADET (Int32, nulls), GIZLI (not a column).
void addRows(Dataset& d) {
    // Dataset rows are numbered in append order, 0 to 7. The fourth value is ADET, so rows 2, 5
    // and 7 share the null quantity, and TARIH rises by one per row.
    d.appendRecord({QStringLiteral("DAL"), 45658.0, 100.0, 10, "x"});
    d.appendRecord({QStringLiteral("CAN"), 45659.0, 50.5, 2, "x"});
    d.appendRecord({QStringLiteral("ÇELİK"), 45660.0, 200.0, QVariant(), "x"});
    d.appendRecord({QStringLiteral("Can"), 45661.0, 25.0, 30, "x"});
    d.appendRecord({QVariant(), 45662.0, 10.0, 2, "x"});
    d.appendRecord({QStringLiteral("DAL"), 45663.0, 300.0, QVariant(), "x"});
    d.appendRecord({QStringLiteral("ÇELİK"), 45664.0, QVariant(), 10, "x"});
    d.appendRecord({QStringLiteral("CAN"), 45665.0, 75.0, QVariant(), "x"});
}

// Fields are added before any record, so each record's values line up by position with SATICIADI,
// TARIH, TUTAR, ADET and GIZLI. TUTAR's display format also shapes its summaries, as the expected
// "150,50" texts show.
void fill(Dataset& d) {
    d.addField("SATICIADI", FieldType::String);
    d.addField("TARIH", FieldType::Date);
    d.addField("TUTAR", FieldType::Float).setDisplayFormat("#,###,##0.00");
    d.addField("ADET", FieldType::Int32);
    d.addField("GIZLI", FieldType::String);
    addRows(d);
}

// Four columns and no GIZLI, so GIZLI is a dataset field without a column, and a group header
// spans four cells.
QList<GridColumn> columns() {
    return {GridColumn("SATICIADI", QStringLiteral("Satıcı"), 2),
            GridColumn("TARIH", QStringLiteral("Tarih")), GridColumn("TUTAR", QStringLiteral("Tutar")),
            GridColumn("ADET", QStringLiteral("Adet"))};
}

// Group texts in group index order; an empty list means grouping is off.
QStringList groupTexts(const DataGrid& g) {
    QStringList out;
    for (int i = 0; i < g.groupCount(); ++i)
        out << g.groupText(i);
    return out;
}

// The view rows as letters: H header, F footer, or the dataset row.
QString layout(const DataGrid& g) {
    QStringList out;
    const GridRows* rows = g.rows();
    for (int vr = 0; vr < rows->rowCount(); ++vr) {
        switch (rows->rowKind(vr)) {
        case Kind::GroupHeader:
            out << "H";
            break;
        case Kind::GroupFooter:
            out << "F";
            break;
        case Kind::Data:
            // Data rows print their dataset row, so "H 1 3 7" reads as a header followed by rows
            // 1, 3 and 7.
            out << QString::number(g.datasetRow(vr));
            break;
        }
    }
    return out.join(' ');
}

// Clicks 4 pixels right of and below the section's top-left corner, so the press lands inside that
// section and triggers its sort click.
void clickHeader(DataGrid& g, int section) {
    QHeaderView* h = g.view()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 4, 4));
}

// For a group header, column 0 starts the span, so the rect covers the whole spanned row; the
// width check after hiding SATICIADI relies on this.
QRect rowRect(const DataGrid& g, int viewRow) {
    return g.view()->visualRect(g.rows()->index(viewRow, 0));
}

// Computed from the group's header row rect with GridDelegate::groupGlyphRect, so a click at this
// point hits the glyph.
QPoint glyphOf(const DataGrid& g, int group) {
    return kit::GridDelegate::groupGlyphRect(rowRect(g, g.rows()->groupHeaderRow(group))).center();
}

// Members are destroyed in reverse order, so the grid goes before the dataset it points at.
struct Fixture {
    Dataset d;
    DataGrid g;
    Fixture() {
        fill(d);
        g.setColumns(columns());
        g.setDataset(&d);
        g.resize(600, 400);
    }
    // If the window never shows, QVERIFY fails and returns from show() only; the calling case
    // keeps running. Focus on the view makes key clicks reach it.
    void show() {
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.view()->setFocus();
    }
};
} // namespace

// ADET groups compare as numbers, so "2" precedes "10", which text order would reverse; rows 2, 5
// and 7 have no quantity and form the leading empty group.
void TestDataGridGroups::groupOrder_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QVector<int>>("order");
    // Dataset order, expected where grouping leaves rows in place: one row per date, or no
    // grouping at all.
    const QVector<int> original{0, 1, 2, 3, 4, 5, 6, 7};
    // Empty first; Ç between C and D; "Can" joins "CAN", which shows as its first row does.
    QTest::newRow("Turkish text") << "SATICIADI" << QStringList{"", "CAN", "ÇELİK", "DAL"}
                                  << QVector<int>{4, 1, 3, 7, 2, 6, 0, 5};
    // The field name matches whatever its case.
    QTest::newRow("field in any case")
        << "saticiadi" << QStringList{"", "CAN", "ÇELİK", "DAL"} << QVector<int>{4, 1, 3, 7, 2, 6, 0, 5};
    QTest::newRow("numbers numerically")
        << "ADET" << QStringList{"", "2", "10", "30"} << QVector<int>{2, 5, 7, 1, 4, 0, 6, 3};
    QTest::newRow("dates") << "TARIH" << QStringList{"01.01.2025", "02.01.2025", "03.01.2025", "04.01.2025",
                                                     "05.01.2025", "06.01.2025", "07.01.2025", "08.01.2025"}
                           << original;
    // GIZLI exists in the dataset but not among the columns, and that counts as no grouping.
    QTest::newRow("dataset field, not a column") << "GIZLI" << QStringList{} << original;
    QTest::newRow("no such field") << "YOK" << QStringList{} << original;
    QTest::newRow("none") << "" << QStringList{} << original;
}

void TestDataGridGroups::groupOrder() {
    QFETCH(QString, field);
    QFETCH(QStringList, groups);
    QFETCH(QVector<int>, order);
    Fixture f;
    f.g.setGroupField(field);
    QCOMPARE(groupTexts(f.g), groups);
    QCOMPARE(f.g.visibleRows(), order);
    // Every group expanded under its header; without group summaries, no footers.
    QCOMPARE(f.g.rows()->rowCount(), order.size() + groups.size());
    const GridRows* rows = f.g.rows();
    for (int vr = 0; vr < rows->rowCount(); ++vr) {
        const int row = f.g.datasetRow(vr);
        // Only headers lack a dataset row, and every data row maps back to the view row it came
        // from.
        QCOMPARE(row < 0, rows->rowKind(vr) == Kind::GroupHeader);
        if (row >= 0) QCOMPARE(rows->viewRow(row), vr);
    }
    if (field == "SATICIADI") {
        // The ÇELİK header sits at view row 6, its rows 2 and 6 at 7 and 8, and the DAL header at
        // 9.
        QCOMPARE(layout(f.g), QStringLiteral("H 4 H 1 3 7 H 2 6 H 0 5"));
        // A header caption is the column title, a colon and the value, with "(Boş)" for the empty
        // group.
        QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("Satıcı: (Boş)"));
        QCOMPARE(rows->index(6, 0).data().toString(), QStringLiteral("Satıcı: ÇELİK"));
        QCOMPARE(rows->index(7, 0).data().toString(), QStringLiteral("ÇELİK"));
    }
}

void TestDataGridGroups::sortAndFiltersApplyInsideGroups() {
    Fixture f;
    f.show();
    f.g.setGroupField("SATICIADI");
    clickHeader(f.g, 2); // TUTAR ascending, the empty one first
    // Inside CAN, 25 < 50.5 < 75 gives 3, 1, 7; ÇELİK's empty TUTAR (row 6) sorts before 200.
    QCOMPARE(f.g.visibleRows(), (QVector<int>{4, 3, 1, 7, 6, 2, 0, 5}));
    clickHeader(f.g, 2); // descending: the groups stay in ascending order
    // Only the rows inside each group reverse: 7, 1, 3 and 2, 6.
    QCOMPARE(f.g.visibleRows(), (QVector<int>{4, 7, 1, 3, 2, 6, 5, 0}));
    QCOMPARE(groupTexts(f.g), (QStringList{"", "CAN", "ÇELİK", "DAL"}));
    QCOMPARE(layout(f.g), QStringLiteral("H 4 H 7 1 3 H 2 6 H 5 0"));
    clickHeader(f.g, 0); // the group field itself: the groups keep their order
    QCOMPARE(groupTexts(f.g), (QStringList{"", "CAN", "ÇELİK", "DAL"}));

    // A group whose rows are all filtered away is gone.
    f.g.sortBy("TUTAR");
    // Only rows 0, 1, 4 and 6 have ADET 2 or 10, leaving one row in each group.
    f.g.setColumnFilter("ADET", {"2", "10"});
    QCOMPARE(groupTexts(f.g), (QStringList{"", "CAN", "ÇELİK", "DAL"}));
    QCOMPARE(layout(f.g), QStringLiteral("H 4 H 1 H 6 H 0"));
    // Filters combine: CAN and DAL keep rows 1 and 0, while the empty and ÇELİK groups lose every
    // row and vanish.
    f.g.setColumnFilter("SATICIADI", {"CAN", "DAL"});
    QCOMPARE(groupTexts(f.g), (QStringList{"CAN", "DAL"}));
    QCOMPARE(layout(f.g), QStringLiteral("H 1 H 0"));
    // No TUTAR matches, so nothing is left and no dataset row is current.
    f.g.setColumnFilter("TUTAR", {"yok"});
    QCOMPARE(f.g.groupCount(), 0);
    QCOMPARE(f.g.rows()->rowCount(), 0);
    QCOMPARE(f.g.currentDatasetRow(), -1);
    f.g.clearFilters();
    // Clearing filters keeps the ascending TUTAR sort from sortBy.
    QCOMPARE(layout(f.g), QStringLiteral("H 4 H 3 1 7 H 6 2 H 0 5"));
}

void TestDataGridGroups::groupFootersAndGrandFooter() {
    Fixture f;
    const QList<GridRows::Summary> summaries = {{"TUTAR", GridRows::Summary::Sum},
                                                {"TARIH", GridRows::Summary::Count},
                                                {"ADET", GridRows::Summary::Average}};
    f.g.setSummaries(summaries);
    f.g.setGroupField("SATICIADI");
    f.g.setGroupSummaries(summaries);
    // Group summaries add a footer after each group's rows.
    QCOMPARE(layout(f.g), QStringLiteral("H 4 F H 1 3 7 F H 2 6 F H 0 5 F"));
    struct Expected {
        const char* tutar;
        const char* tarih;
        const char* adet;
    };
    // The empty price and quantities add nothing; a count is of rows.
    const Expected expected[] = {
        {"10,00", "1", "2"}, {"150,50", "3", "16"}, {"200,00", "2", "10"}, {"400,00", "2", "10"}};
    const GridRows* rows = f.g.rows();
    for (int g = 0; g < 4; ++g) {
        QCOMPARE(f.g.groupSummaryText(g, "TUTAR"), QString::fromUtf8(expected[g].tutar));
        // Summary field names match in any case.
        QCOMPARE(f.g.groupSummaryText(g, "tarih"), QString::fromUtf8(expected[g].tarih));
        QCOMPARE(f.g.groupSummaryText(g, "ADET"), QString::fromUtf8(expected[g].adet));
        // Shown in the footer row under their columns, numbers to the right.
        const int row = (g + 1 < 4 ? rows->groupHeaderRow(g + 1) : rows->rowCount()) - 1;
        QCOMPARE(rows->rowKind(row), Kind::GroupFooter);
        QCOMPARE(rows->index(row, 2).data().toString(), QString::fromUtf8(expected[g].tutar));
        // Column 0 of a footer is blank because SATICIADI has no summary.
        QCOMPARE(rows->index(row, 0).data().toString(), QString());
        QCOMPARE(rows->index(row, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                 int(Qt::AlignRight));
    }
    // 10 + 150.50 + 200 + 400 = 760.50.
    QCOMPARE(f.g.summaryText("TUTAR"), QStringLiteral("760,50"));
    QCOMPARE(f.g.summaryText("TARIH"), QStringLiteral("8"));

    // Collapsed, a group keeps its footer; the grand footer still covers every row.
    f.g.collapseAll();
    QCOMPARE(layout(f.g), QStringLiteral("H F H F H F H F"));
    // Collapsed, the rows are header and footer pairs, so view row 3 is CAN's footer.
    QCOMPARE(rows->index(3, 2).data().toString(), QStringLiteral("150,50"));
    QCOMPARE(f.g.summaryText("TUTAR"), QStringLiteral("760,50"));

    // A posted change moves the sums, and the row to its new group.
    f.d.setRecNo(1); // DAL 100
    f.d.edit();
    f.d.setValue("SATICIADI", QStringLiteral("ÇELİK"));
    f.d.post();
    // ÇELİK now holds 200 + 100, and DAL only row 5's 300 in one row; the grand total is
    // unchanged.
    QCOMPARE(f.g.groupSummaryText(2, "TUTAR"), QStringLiteral("300,00"));
    QCOMPARE(f.g.groupSummaryText(3, "TUTAR"), QStringLiteral("300,00"));
    QCOMPARE(f.g.groupSummaryText(3, "TARIH"), QStringLiteral("1"));
    QCOMPARE(f.g.summaryText("TUTAR"), QStringLiteral("760,50"));

    // Without group summaries the footers go.
    f.g.setGroupSummaries({});
    // The group keeps its text, but with no summaries its summary text is empty.
    QCOMPARE(layout(f.g), QStringLiteral("H H H H"));
    QCOMPARE(f.g.groupSummaryText(1, "TUTAR"), QString());
}

void TestDataGridGroups::mouseTogglesGroupsWithoutAReset() {
    Fixture f;
    f.show();
    f.g.setGroupField("SATICIADI");
    QTableView* v = f.g.view();
    const GridRows* rows = f.g.rows();
    // The spies show that toggling edits rows through removals and insertions and never resets the
    // model.
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);

    // Headers span the row and show their glyph.
    QCOMPARE(v->columnSpan(rows->groupHeaderRow(2), 0), 4);
    const QImage shot = v->viewport()->grab().toImage();
    const QPoint glyph = glyphOf(f.g, 2);
    // The glyph's centre differs in colour from a point just above the row's lower edge, so
    // something is drawn there.
    QVERIFY(shot.pixelColor(glyph) != shot.pixelColor(glyph + QPoint(0, rowRect(f.g, 6).height() / 2 - 1)));

    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, glyphOf(f.g, 2)); // ÇELİK
    QVERIFY(!f.g.isGroupExpanded(2));
    QCOMPARE(layout(f.g), QStringLiteral("H 4 H 1 3 7 H H 0 5"));
    // ÇELİK's rows sat at view rows 7 and 8; the signal's arguments are parent, first and last.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().at(1).toInt(), 7);
    QCOMPARE(removed.first().at(2).toInt(), 8);
    QCOMPARE(v->currentIndex().row(), 6); // the clicked header is focused
    // Spans follow their rows: DAL's header moved from view row 9 to 7, and row 8 now holds data.
    QCOMPARE(v->columnSpan(7, 0), 4);     // the DAL header moved up, its span with it
    QCOMPARE(v->columnSpan(8, 0), 1);

    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, glyphOf(f.g, 2));
    QVERIFY(f.g.isGroupExpanded(2));
    QCOMPARE(layout(f.g), QStringLiteral("H 4 H 1 3 7 H 2 6 H 0 5"));
    QCOMPARE(inserted.size(), 1);

    // A double-click on the header's text toggles once; on a row it does not.
    const QPoint text = rowRect(f.g, rows->groupHeaderRow(1)).center();
    // Press, release and double-click together toggle the group once, not twice.
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, text);
    QVERIFY(!f.g.isGroupExpanded(1));
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, text);
    QVERIFY(f.g.isGroupExpanded(1));
    // View row 3 is dataset row 1, a data row, so neither click changes any group.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, rowRect(f.g, 3).center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, rowRect(f.g, 3).center());
    QCOMPARE(f.g.groupCount(), 4);
    QVERIFY(f.g.isGroupExpanded(1));
    // No toggle above caused a reset.
    QCOMPARE(resets.size(), 0);

    // The grouped column hidden, where the header's span starts: still drawn and clickable.
    f.g.setColumnVisible("SATICIADI", false);
    // Widths of the three visible columns; the header rect must cover them, less at most one
    // pixel.
    const int shown = v->columnWidth(1) + v->columnWidth(2) + v->columnWidth(3);
    QVERIFY2(rowRect(f.g, 0).width() >= shown - 1, qPrintable(QString::number(rowRect(f.g, 0).width())));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, glyphOf(f.g, 0));
    QVERIFY(!f.g.isGroupExpanded(0));
}

void TestDataGridGroups::keyboardAndActivation() {
    Fixture f;
    f.show();
    f.g.setGroupField("SATICIADI");
    QTableView* v = f.g.view();
    QSignalSpy activated(&f.g, &DataGrid::rowActivated);
    QSignalSpy current(&f.g, &DataGrid::currentRowChanged);

    // Dataset row 3 sits at view row 4, under the CAN header at view row 2.
    f.g.setCurrentDatasetRow(3); // "Can", in CAN
    QCOMPARE(f.g.currentDatasetRow(), 3);
    QTest::keyClick(v, Qt::Key_Left); // up to the group's header
    // Left on a data row moves to its group header; the current dataset row becomes -1 and
    // currentRowChanged reports it.
    QCOMPARE(v->currentIndex().row(), 2);
    QCOMPARE(f.g.currentDatasetRow(), -1);
    QCOMPARE(current.last().at(0).toInt(), -1);
    struct Step {
        Qt::Key key;
        bool expanded;
    };
    // On a header, Left and Minus collapse and Right and Plus expand; here Return collapses, Enter
    // re-expands, and Right on an open group leaves it open, with focus on the header throughout.
    const Step steps[] = {{Qt::Key_Left, false}, {Qt::Key_Right, true},   {Qt::Key_Minus, false},
                          {Qt::Key_Plus, true},  {Qt::Key_Return, false}, {Qt::Key_Enter, true},
                          {Qt::Key_Right, true}};
    for (const Step& s : steps) {
        QTest::keyClick(v, s.key);
        QCOMPARE(f.g.isGroupExpanded(1), s.expanded);
        QCOMPARE(v->currentIndex().row(), 2);
    }
    QVERIFY(activated.isEmpty()); // Enter on a group row activates nothing
    QCOMPARE(layout(f.g), QStringLiteral("H 4 H 1 3 7 H 2 6 H 0 5"));

    // Down from the header reaches view row 3, dataset row 1.
    QTest::keyClick(v, Qt::Key_Down);
    QCOMPARE(f.g.currentDatasetRow(), 1);
    QTest::keyClick(v, Qt::Key_Return);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.last().at(0).toInt(), 1);
    // View row 8 holds dataset row 6 in ÇELİK, and a double-click on a data row activates it with
    // that dataset row.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, rowRect(f.g, 8).center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, rowRect(f.g, 8).center());
    QCOMPARE(activated.size(), 2);
    QCOMPARE(activated.last().at(0).toInt(), 6);

    // Collapsing the focused row's group leaves the focus on its header; asking for a row
    // of a collapsed group opens it.
    f.g.setCurrentDatasetRow(0);
    // Row 0 is in DAL, group 3, so collapsing it moves the focus to DAL's header.
    f.g.setGroupExpanded(3, false);
    QCOMPARE(v->currentIndex().row(), f.g.rows()->groupHeaderRow(3));
    QCOMPARE(f.g.currentDatasetRow(), -1);
    f.g.setCurrentDatasetRow(5);
    QVERIFY(f.g.isGroupExpanded(3));
    QCOMPARE(f.g.currentDatasetRow(), 5);

    // Typing finds rows of expanded groups, in the shown order.
    f.g.setGroupExpanded(2, false);
    v->setCurrentIndex(f.g.rows()->index(0, 0));
    QTest::keyClick(v, Qt::Key_D);
    QCOMPARE(f.g.currentDatasetRow(), 0);
    QTest::keyClick(v, Qt::Key_Home);
    QTest::keyClicks(v, "c");
    QCOMPARE(f.g.currentDatasetRow(), 1);
}

void TestDataGridGroups::reloadKeepsFieldAndCollapsedGroups() {
    Fixture f;
    f.g.setGroupField("SATICIADI");
    f.g.setGroupExpanded(3, false); // DAL
    // The grid is checked only after enableControls, once both appends are in.
    f.d.disableControls();
    f.d.appendRecord({QStringLiteral("ERSOY"), 45666.0, 1.0, 1, "x"});
    f.d.appendRecord({QStringLiteral("ÇAĞLAR"), 45667.0, 1.0, 1, "x"});
    f.d.enableControls();
    QCOMPARE(f.g.groupField(), QStringLiteral("SATICIADI"));
    // ÇAĞLAR sorts before ÇELİK (A before E), and both sort after CAN.
    QCOMPARE(groupTexts(f.g), (QStringList{"", "CAN", "ÇAĞLAR", "ÇELİK", "DAL", "ERSOY"}));
    // DAL is now group 4 yet stays collapsed, because collapsed state follows the group's value,
    // not its index; rows 9 and 8 are the appended ÇAĞLAR and ERSOY.
    QCOMPARE(layout(f.g), QStringLiteral("H 4 H 1 3 7 H 9 H 2 6 H H 8"));

    // A report that opens folded: collapse after the load.
    f.g.collapseAll();
    QCOMPARE(layout(f.g), QStringLiteral("H H H H H H"));
    f.d.disableControls();
    f.d.emptyDataSet();
    addRows(f.d);
    f.d.enableControls();
    QCOMPARE(groupTexts(f.g), (QStringList{"", "CAN", "ÇELİK", "DAL"}));
    // Emptied and refilled, every group stays collapsed.
    QCOMPARE(layout(f.g), QStringLiteral("H H H H"));
    f.g.expandAll();
    QCOMPARE(layout(f.g), QStringLiteral("H 4 H 1 3 7 H 2 6 H 0 5"));

    // Another field starts afresh, every group expanded.
    f.g.setGroupExpanded(0, false);
    // Group 0 was collapsed under SATICIADI, yet ADET's group 0 starts expanded.
    f.g.setGroupField("ADET");
    QCOMPARE(groupTexts(f.g), (QStringList{"", "2", "10", "30"}));
    QVERIFY(f.g.isGroupExpanded(0));
    f.g.setGroupField({});
    QCOMPARE(f.g.groupCount(), 0);
    QCOMPARE(f.g.visibleRows(), (QVector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Leaving grouping clears the header span on view row 0.
    QCOMPARE(f.g.view()->columnSpan(0, 0), 1);
}

void TestDataGridGroups::badInputGroupsNothingAndNeverCrashes() {
    Fixture f;
    // The unknown YOK summary yields empty text and leaves the TUTAR summary working.
    f.g.setGroupSummaries({{"YOK", GridRows::Summary::Sum}, {"TUTAR", GridRows::Summary::Sum}});
    f.g.setGroupField("SATICIADI");
    QCOMPARE(f.g.groupSummaryText(0, "YOK"), QString());
    QCOMPARE(f.g.groupSummaryText(0, "TUTAR"), QStringLiteral("10,00"));
    // Indices before, just past and far past the four groups are ignored, and they read as
    // collapsed with empty text.
    for (int g : {-1, 4, 1000}) {
        f.g.setGroupExpanded(g, false);
        QVERIFY(!f.g.isGroupExpanded(g));
        QCOMPARE(f.g.groupText(g), QString());
        QCOMPARE(f.g.groupSummaryText(g, "TUTAR"), QString());
    }
    QCOMPARE(f.g.datasetRow(-1), -1);
    QCOMPARE(f.g.datasetRow(1000), -1);

    // Columns without the group field: no grouping, until it is a column again.
    f.g.setColumns(columns().mid(1));
    QCOMPARE(f.g.groupCount(), 0);
    f.g.setColumns(columns());
    QCOMPARE(f.g.groupCount(), 4);

    // Detached (a background load), then an empty dataset, then fields without the group field.
    f.g.setDataset(nullptr);
    QCOMPARE(f.g.groupCount(), 0);
    QCOMPARE(f.g.rows()->rowCount(), 0);
    f.d.disableControls();
    f.d.emptyDataSet();
    f.d.enableControls();
    f.g.setDataset(&f.d);
    QCOMPARE(f.g.groupCount(), 0);
    f.g.collapseAll();
    f.g.expandAll();
    f.d.disableControls();
    // The fields are replaced by one that lacks SATICIADI, leaving a plain one-row grid.
    f.d.clearFields();
    f.d.addField("BASKA", FieldType::String);
    f.d.appendRecord({"a"});
    f.d.enableControls();
    QCOMPARE(f.g.groupCount(), 0);
    QCOMPARE(f.g.rows()->rowCount(), 1);

    // All empty: one group, shown as empty.
    Dataset empty;
    empty.addField("SATICIADI", FieldType::String);
    empty.appendRecord({QVariant()});
    // A null and an empty string fall into the same single empty group.
    empty.appendRecord({QString()});
    DataGrid g;
    g.setColumns({GridColumn("SATICIADI")});
    g.setDataset(&empty);
    g.setGroupField("SATICIADI");
    QCOMPARE(groupTexts(g), QStringList{""});
    // The column has no title, so the caption uses the field name.
    QCOMPARE(g.rows()->index(0, 0).data().toString(), QStringLiteral("SATICIADI: (Boş)"));
}

void TestDataGridGroups::rowIndicatorMarksTheFocusedRow() {
    Fixture f;
    f.g.setRowIndicator(true);
    f.show();
    QHeaderView* indicator = f.g.view()->verticalHeader();
    QVERIFY(f.g.rowIndicator());
    QVERIFY(indicator->isVisible());
    // The indicator is the view's vertical header, kept narrow.
    QVERIFY(indicator->width() > 0 && indicator->width() < 30);
    // The footer strip stays under the columns, right of the indicator.
    f.g.setSummaries({{"TUTAR", GridRows::Summary::Sum}});
    // Footer section 2 and view column 2 start at the same x in grid coordinates, so the footer is
    // shifted by the indicator's width.
    QCOMPARE(f.g.footer()->mapTo(&f.g, QPoint(f.g.footer()->sectionViewportPosition(2), 0)).x(),
             f.g.view()->viewport()->mapTo(&f.g, QPoint(f.g.view()->columnViewportPosition(2), 0)).x());
    f.g.setCurrentDatasetRow(2);
    // True when the centre of the row's indicator section has the palette's ButtonText colour.
    const auto inked = [&](int viewRow) {
        const QImage shot = indicator->viewport()->grab().toImage();
        const QRect section(0, indicator->sectionViewportPosition(viewRow), indicator->width(),
                            indicator->sectionSize(viewRow));
        const QColor ink = indicator->palette().color(QPalette::ButtonText);
        return shot.pixelColor(section.center()) == ink;
    };
    // There is no grouping, so dataset row 2 is view row 2.
    QVERIFY(inked(2));
    QVERIFY(!inked(1));
    QTest::keyClick(f.g.view(), Qt::Key_Down);
    QVERIFY(inked(3));
    QVERIFY(!inked(2));
    f.g.setRowIndicator(false);
    QVERIFY(!f.g.rowIndicator());
}

// Grouped, the export writes every group expanded (a collapsed one too) under a bold caption
// row, its rows one outline level down and its summaries after it, as live formulas;
// LibreOffice reads it back.
void TestDataGridGroups::excelExportWritesGroupsAsAnOutline() {
    Fixture f;
    f.g.setGroupField("SATICIADI");
    f.g.setGroupSummaries({{"TUTAR", GridRows::Summary::Sum}, {"TARIH", GridRows::Summary::Count}});
    // TUTAR sorts descending inside the groups. With ADET hidden, three columns are exported, and
    // DAL is written in full although it is collapsed.
    f.g.sortBy("TUTAR", Qt::DescendingOrder);
    f.g.setColumnVisible("ADET", false);
    f.g.setGroupExpanded(3, false);

    FakePlatform platform;
    QTemporaryDir dir;
    // The fake platform answers the save dialog with a path that has no extension, and the export
    // adds .xlsx.
    platform.answerSave(dir.filePath("rapor"));
    // exportExcel returns an empty string on success.
    QCOMPARE(f.g.exportExcel(), QString());
    const QString file = dir.filePath("rapor.xlsx");
    QProcess office;
    // soffice keeps its user profile inside the temporary directory and writes the CSV next to the
    // sheet.
    office.start("soffice", {"-env:UserInstallation=file://" + dir.filePath("profil"), "--headless",
                             "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true",
                             "--outdir", dir.path(), file});
    // Waits up to two minutes.
    QVERIFY(office.waitForFinished(120000));
    QFile csv(dir.filePath("rapor.csv"));
    QVERIFY2(csv.open(QIODevice::ReadOnly), office.readAllStandardError().constData());
    // Row 1 holds the titles. Each group then has a caption row, its data rows and a summary row
    // with TARIH's count and TUTAR's sum, so CAN's data sits in rows 6 to 8 and DAL's in rows 15
    // and 16; ÇELİK's empty TUTAR sorts last.
    QCOMPARE(QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts),
             (QStringList{"Satıcı,Tarih,Tutar", "Satıcı: (Boş),,", ",05.01.2025,10.00", ",1,10.00",
                          "Satıcı: CAN,,", "CAN,08.01.2025,75.00", "CAN,02.01.2025,50.50",
                          "Can,04.01.2025,25.00", ",3,150.50", "Satıcı: ÇELİK,,", "ÇELİK,03.01.2025,200.00",
                          "ÇELİK,07.01.2025,", ",2,200.00", "Satıcı: DAL,,", "DAL,06.01.2025,300.00",
                          "DAL,01.01.2025,100.00", ",2,400.00"}));

    // The sheet itself: captions in the header's bold style, rows at outline level 1, totals
    // as formulas over their group's rows.
    QProcess unzip;
    // unzip -p prints one member of the xlsx archive to standard output.
    unzip.start("unzip", {"-p", file, "xl/worksheets/sheet1.xml"});
    QVERIFY(unzip.waitForFinished(30000));
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    // A cell's style index, or an empty string when the cell is absent or has no s attribute.
    const auto styleOf = [&](const QString& cell) {
        return QRegularExpression(QStringLiteral("<c r=\"%1\" s=\"(\\d+)\"").arg(cell))
            .match(sheet)
            .captured(1);
    };
    QVERIFY(!styleOf("A1").isEmpty());
    // Group captions, including A14 of the collapsed DAL, share the title row's style.
    QCOMPARE(styleOf("A2"), styleOf("A1"));
    QCOMPARE(styleOf("A14"), styleOf("A1"));
    // Exactly the eight data rows sit one outline level down.
    QCOMPARE(sheet.count("outlineLevel=\"1\""), 8);
    // SUBTOTAL with function 9 sums CAN's TUTAR cells, and ROWS counts DAL's two rows for the
    // TARIH count.
    QVERIFY(sheet.contains("<f>SUBTOTAL(9,C6:C8)</f>"));
    QVERIFY(sheet.contains("<f>ROWS(B15:B16)</f>"));
}

// Creates the application object and runs the private slots in declaration order.
QTEST_MAIN(TestDataGridGroups)
#include "tst_datagridgroups.moc"
