#pragma once

#include "kit/ui/GridColumn.h"
#include "kit/ui/GridRows.h"

#include <QElapsedTimer>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QHeaderView;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QStandardItemModel;
class QTableView;

namespace kit {

class Dataset;
class DatasetModel;
class GridDelegate;

// The read-only grid every list of the client uses: a Dataset shown through the columns
// it is given, sorted by a header click, filtered per column, searched by typing, with
// summaries in a footer strip under their columns, optionally grouped by one column.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    // The client switches to its wide layouts from this grid width on.
    static constexpr int kWideWidth = 1153;
    // Room kept for the scroll bar and frame when weighting widths.
    static constexpr int kWeightReserve = 30;

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // nullptr detaches (a background load fills the dataset meanwhile).
    void setDataset(Dataset* dataset);
    Dataset* dataset() const;
    QTableView* view() const { return m_view; }
    GridRows* rows() const { return m_rows; }
    QHeaderView* footer() const { return m_footer; }

    // Columns in this order; dataset fields not listed are not shown.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    int columnIndex(const QString& field) const; // -1 when not a column
    const GridColumn* column(int index) const;
    void setColumnVisible(const QString& field, bool visible);
    bool isColumnVisible(const QString& field) const;
    void setColumnCustomisable(const QString& field, bool customisable);
    // A customer-type switch from the main window.
    void applyColumnSwitch(const QString& field, bool visible, bool customisable);

    void setSortingAllowed(bool allowed);
    bool sortingAllowed() const { return m_sortingAllowed; }
    // False when sorting is forbidden or the field is not a column.
    bool sortBy(const QString& field, Qt::SortOrder order = Qt::AscendingOrder);

    QStringList distinctValues(const QString& field) const;
    void setColumnFilter(const QString& field, const QSet<QString>& ticked); // empty set clears
    void clearFilters();

    int datasetRow(int viewRow) const; // -1 on group header and footer rows
    // The dataset rows passing the filters in the shown order; grouped, group after group,
    // the rows of collapsed groups included (what the Excel export writes).
    QVector<int> visibleRows() const;
    int currentDatasetRow() const; // -1 when none, or a group row is focused
    // Expands the row's group when it is collapsed.
    void setCurrentDatasetRow(int datasetRow);
    // Puts dataset's cursor on the focused row; false when no data row is focused or the
    // dataset has no such row.
    bool focusedRow(Dataset& dataset) const;

    // The rows' right-click menu, made on first use; an empty one does not show. Its items
    // carry object names, by which tests trigger them.
    QMenu* popup();
    QAction* addPopupAction(const char* objectName, const QString& text);
    void addPopupSeparator();

    // The grand footer: over every row passing the filters, collapsed groups included.
    void setSummaries(const QList<GridRows::Summary>& summaries);
    QString summaryText(const QString& field) const;

    // Grouping by one column's field (empty: none; not a column or not in the dataset:
    // none). Groups in ascending order of the value, the sort and filters inside them. A
    // reload keeps the field and the collapsed groups (by value); new groups come expanded,
    // so a report that opens folded calls collapseAll() after its load.
    void setGroupField(const QString& field);
    QString groupField() const;
    // A footer row under each group with these summaries under their columns; it stays
    // under a collapsed group's header, so a folded list still shows each group's totals.
    void setGroupSummaries(const QList<GridRows::Summary>& summaries);
    QString groupSummaryText(int group, const QString& field) const;
    void collapseAll();
    void expandAll();
    void setGroupExpanded(int group, bool expanded);
    bool isGroupExpanded(int group) const;
    int groupCount() const;
    QString groupText(int group) const; // the group's value as shown

    // A narrow column at the left marking the focused row.
    void setRowIndicator(bool on);
    bool rowIndicator() const;

    // Appearance.
    void setRowHeight(int height);
    int rowHeight() const;
    void setHeaderHeight(int height);
    void setRowSelect(bool wholeRow);
    bool rowSelect() const { return m_rowSelect; }
    void setAlternatingRows(bool on);
    void setFocusRectVisible(bool visible);
    bool focusRectVisible() const { return m_focusRect; }

    // Widths. Each visible column gets tag * unit, unit = (gridWidth - kWeightReserve) / sum
    // of the visible tags (truncated); with no weights at all it falls back to best fit. A
    // column of figures never gets less than its widest figure: the grid scrolls instead.
    void applyWeightedWidths(int gridWidth);
    // The same with some visible columns at widths of their own (field -> width): the
    // others share what those leave, so the whole still fits the grid.
    void applyWeightedWidths(int gridWidth, const QHash<QString, int>& fixedWidths);
    // Width from the caption and a sample of rows (never all of them), plus padding.
    void applyBestFit();
    // The best-fit widths scaled so the shown columns fill the grid's width exactly; with
    // too little room the texts give way and the figures stay whole (the grid scrolls).
    void applyStretchedWidths();
    // Stretched widths kept up by the grid itself: on every resize, load and column change.
    void setColumnAutoWidth(bool on);
    // Widths for the given tags; empty when the tags sum to 0 or less (best fit then).
    static QVector<int> weightedWidths(int gridWidth, const QVector<int>& tags);
    // The view rows best fit measures: the first head rows and spread more, evenly apart.
    static QVector<int> sampleRows(int rowCount, int head = 50, int spread = 50);
    static bool isWide(int width) { return width >= kWideWidth; }

    // The header's right-click menu: one checkable entry per customisable column. The
    // caller owns it.
    QMenu* createColumnMenu(QWidget* parent);
    // What the grid shows (its visible data columns in screen order, its rows in the shown
    // order) into an Excel workbook the user names in the save dialog. Empty when written or
    // cancelled, else the reason, which has also been reported.
    QString exportExcel();
    // The header filter of a column: its distinct values to tick. Ticking all or none
    // removes the filter.
    void showFilterPopup(const QString& field, const QPoint& globalPos);

signals:
    void rowActivated(int datasetRow); // a double-click or Enter on a data row
    void cellDoubleClicked(int datasetRow, const QString& field);
    void currentRowChanged(int datasetRow);
    // The user showed or hid a column from the header menu; the owner lays the columns out again.
    void columnsChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyColumnStates();
    void fitColumn(int column); // its best-fit width
    void fitColumn(int column, const QVector<int>& sample);
    int bestWidth(int column, const QVector<int>& sample) const;
    // The least width of a column of figures (amounts, dates): its best fit, caption and
    // sums included; 0 for a column of texts, which may elide.
    int wholeWidth(int column, const QVector<int>& sample) const;
    void updateFooter();
    void syncFooterSizes();
    bool typeAhead(const QString& text);
    void prepareTypeAhead(); // folds the focused column on the next idle turn
    int focusColumn() const; // the current cell's column, else the first shown
    void applyGroupSpans();  // group headers span the row
    void focusViewRow(int row);
    bool groupKey(QKeyEvent* key);
    bool groupMouse(QMouseEvent* mouse);

    DatasetModel* m_source;
    GridRows* m_rows;
    QTableView* m_view;
    GridDelegate* m_delegate;
    QHeaderView* m_footer;
    QStandardItemModel* m_footerModel;
    QHBoxLayout* m_footerRow; // the footer strip, under the columns
    QMenu* m_popup = nullptr;
    QList<GridColumn> m_columns;
    bool m_sortingAllowed = true;
    bool m_rowSelect = true;
    bool m_focusRect = true;
    bool m_autoWidth = false;
    bool m_spanned = false; // group header spans are set
    bool m_foldPending = false;
    QString m_typed; // incremental search text so far
    QElapsedTimer m_typedAt;
};

} // namespace kit
