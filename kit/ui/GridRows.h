#pragma once

#include "kit/ui/FoldedColumn.h"

#include <QAbstractProxyModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <vector>

namespace kit {

class Column;
class Dataset;
class DatasetModel;

// The rows a grid shows and their order, as a proxy over a DatasetModel: the chosen fields
// as columns, rows passing every column filter, sorted by one field. Sort keys are taken
// from the dataset once per sort (numbers as doubles, texts as Turkish collation keys), so
// 100,000 rows sort without converting a cell per comparison. Footer summaries are
// worked out here too, in one pass over the shown rows.
//
// Grouped by a field, the sorted rows are laid out again in bands, one per value of the
// field in ascending order, keeping the sort inside each band. A band shows as a header
// row, its rows while it is expanded, and a footer row when group summaries are set (also
// while collapsed, so a folded report still shows each group's totals).
class GridRows : public QAbstractProxyModel {
    Q_OBJECT
public:
    struct Summary {
        enum Kind { Count, Sum, Average };
        QString field;
        Kind kind = Count;
    };
    enum class RowKind { Data, GroupHeader, GroupFooter };
    // Roles beside the dataset model's: what a view row is, and its group (-1 for data
    // rows of an ungrouped grid).
    enum Role { RowKindRole = Qt::UserRole + 32, GroupRole, GroupExpandedRole };

    explicit GridRows(QObject* parent = nullptr);

    void setSource(DatasetModel* model);
    DatasetModel* source() const { return m_source; }
    Dataset* dataset() const;

    // View columns in order; captions are the header texts.
    void setColumns(const QStringList& fields, const QStringList& captions);
    int columnOf(const QString& field) const; // -1 when not a column
    QString fieldAt(int column) const { return m_fields.value(column); }

    // Row order. A sort stays in force (through loads and filters) until clearSort().
    void sortBy(const QString& field, Qt::SortOrder order = Qt::AscendingOrder);
    void clearSort();
    QString sortField() const { return m_sortField; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Header filter: the distinct display texts of a field over all rows, in Turkish order;
    // a filter keeps rows whose text is ticked. An empty set removes the field's filter.
    QStringList distinctValues(const QString& field) const;
    void setColumnFilter(const QString& field, const QSet<QString>& ticked);
    void clearFilters();
    bool isFiltered(const QString& field) const;
    QSet<QString> columnFilter(const QString& field) const { return m_filters.value(field.toUpper()); }

    int datasetRow(int viewRow) const; // -1 outside and on group rows
    int viewRow(int datasetRow) const; // -1 when not shown (filtered, or in a collapsed group)
    // The rows passing the filters in their order (grouped: band after band), the rows of
    // collapsed groups included.
    QVector<int> visibleRows() const;

    // Grouping by one of the columns' fields; empty, or a field that is not both a column and
    // a dataset field, groups nothing. Groups a reload brings back keep their collapsed state
    // (by value); new ones start expanded.
    void setGroupField(const QString& field);
    QString groupField() const { return m_groupField; }
    bool isGrouped() const { return !m_bands.empty(); }
    int groupCount() const { return int(m_bands.size()); }
    QString groupText(int group) const;    // the value as shown; empty for empty cells
    QString groupCaption(int group) const; // "CAPTION: value", the header row's text
    bool isGroupExpanded(int group) const;
    void setGroupExpanded(int group, bool expanded); // rows inserted or removed, nothing else
    void setAllGroupsExpanded(bool expanded);        // a reset
    int groupHeaderRow(int group) const;             // view row; -1 when no such group
    // The group's rows as a range of visibleRows().
    int groupFirstRow(int group) const;
    int groupRowCount(int group) const;
    RowKind rowKind(int viewRow) const;
    int groupAt(int viewRow) const;              // the group a view row belongs to; -1 ungrouped
    int groupOfDatasetRow(int datasetRow) const; // -1 when not shown or ungrouped

    // The footer row of every group: the same kinds and texts as the grid's footer, over
    // the group's rows.
    void setGroupSummaries(const QList<Summary>& summaries);
    QList<Summary> groupSummaries() const { return m_groupSummaries; }
    QString groupSummaryText(int group, const QString& field) const;

    // First shown row from `from` on whose text in column starts with text, regardless of
    // Turkish case (i/İ, ı/I); -1 when none.
    int findPrefix(int column, const QString& text, int from = 0) const;
    // Folds the column's texts for findPrefix ahead (an idle moment after the rows changed),
    // so that the first keystroke does not pay for it.
    void prepareFind(int column) const;
    bool isFindPrepared(int column) const { return m_folded.isBuiltFor(m_fieldIndex.value(column, -1)); }

    // Count counts the shown rows; Sum and Average take the cells that hold a value. Texts use the field's
    // display format (Count a plain integer); an Average over no cells is empty.
    void setSummaries(const QList<Summary>& summaries);
    QList<Summary> summaries() const { return m_summaries; }
    QString summaryText(const QString& field) const;

    // The proxy model.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void summariesChanged();

private:
    struct GroupBand {
        QString value;    // as shown, from the band's first row
        int firstRow = 0; // into m_order
        int lastRow = -1;
        bool expanded = true;
        std::vector<QString> summaryTexts; // one per group summary
        int rowCount() const { return lastRow - firstRow + 1; }
    };
    // What the view shows: the order of the rows and the bands over it.
    struct Layout {
        std::vector<int> order;
        std::vector<int> sorted; // grouped: the order before grouping
        std::vector<GroupBand> bands;
        std::vector<int> starts; // view row of each band's header, then the row count
    };
    // A view row by what it shows, to find it again after the layout changes.
    struct RowKey {
        RowKind kind = RowKind::Data;
        int datasetRow = -1;
        QString group;
    };
    struct RowRef {
        RowKind kind = RowKind::Data;
        int band = -1;
        int position = -1; // into m_order, for data rows
    };

    void sourceAboutToReset();
    void sourceReset();
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void resolveFields();
    std::vector<int> filteredRows() const;
    void sortRows(std::vector<int>& rows) const;
    const Column* groupColumn() const; // null when not grouping
    // Sorts and groups the rows and works the group summaries out.
    Layout arrange(std::vector<int> rows) const;
    void groupRows(Layout& layout) const;
    void computeGroupSummaries(std::vector<GroupBand>& bands, const std::vector<int>& order) const;
    // Band starts from the expanded states.
    void restart(const std::vector<GroupBand>& bands, std::vector<int>& starts) const;
    void install(Layout layout); // the caller tells the views
    void setOrder(std::vector<int> rows) { install(arrange(std::move(rows))); }
    // Rebuilds the order; a layout change keeping the current cell when the row count
    // stays, else a reset.
    void refresh(bool recount);
    void computeSummaries();
    bool hasGroupFooter() const { return !m_groupSummaries.isEmpty(); }
    int bandRows(const GroupBand& band) const;
    RowRef locate(int viewRow) const;
    int viewRowOfPosition(int position) const;
    int bandOfPosition(int position) const;
    RowKey keyOf(int viewRow) const;
    int findKey(const RowKey& key, const QHash<QString, int>& bandOfValue) const;
    static QString groupKey(const QString& value); // collapsed states are kept under it

    DatasetModel* m_source = nullptr;
    QStringList m_fields;
    QStringList m_captions;
    QVector<int> m_fieldIndex; // view column -> dataset field (-1 when missing)
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QHash<QString, QSet<QString>> m_filters; // upper-cased field -> ticked texts
    QList<Summary> m_summaries;
    QHash<QString, QString> m_summaryTexts; // upper-cased field -> text
    bool m_resetting = false;

    // View row -> dataset row when not grouped. Grouped, m_order holds the rows band after
    // band and m_starts places the bands in the view: band b's header is view row
    // m_starts[b], its rows follow while it is expanded, then its footer. Expanding or
    // collapsing a band moves the starts of the bands after it, never a row.
    std::vector<int> m_order;
    std::vector<int> m_positionOf; // dataset row -> index into m_order, -1 when not shown
    std::vector<int> m_sorted;     // grouped: the rows sorted, before grouping
    std::vector<GroupBand> m_bands;
    std::vector<int> m_starts;
    QString m_groupField;
    QList<Summary> m_groupSummaries;
    QVector<int> m_groupSummaryOf; // view column -> index into m_groupSummaries, -1
    QSet<QString> m_collapsed;     // group keys of collapsed groups
    mutable FoldedColumn m_folded; // the last searched column, for type-ahead
};

} // namespace kit
