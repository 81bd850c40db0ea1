#pragma once

#include <QAbstractProxyModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <vector>

namespace kit {

class Dataset;
class DatasetModel;

// The rows a grid shows and their order, as a proxy over a DatasetModel: the chosen fields
// as columns, rows passing every column filter, sorted by one field. Sort keys are taken
// from the dataset once per sort (numbers as doubles, texts as Turkish collation keys), so
// 100,000 rows sort without converting a cell per comparison. Footer summaries are
// worked out here too, in one pass over the shown rows.
class GridRows : public QAbstractProxyModel {
    Q_OBJECT
public:
    struct Summary {
        enum Kind { Count, Sum, Average };
        QString field;
        Kind kind = Count;
    };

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

    int datasetRow(int viewRow) const; // -1 outside
    int viewRow(int datasetRow) const; // -1 when not shown
    QVector<int> visibleRows() const;

    // First shown row from `from` on whose text in column starts with text, regardless of
    // Turkish case (i/İ, ı/I); -1 when none.
    int findPrefix(int column, const QString& text, int from = 0) const;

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
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void summariesChanged();

private:
    void sourceAboutToReset();
    void sourceReset();
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void resolveFields();
    std::vector<int> filteredRows() const;
    void sortRows(std::vector<int>& rows) const;
    void setOrder(std::vector<int> rows); // sorts them; the caller tells the views
    // Rebuilds the order; a layout change keeping the current cell when the row count
    // stays, else a reset.
    void refresh(bool recount);
    void computeSummaries();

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

    // View row -> dataset row. Grouping will come as bands over this order: a band holds the
    // group's value and its first and last view rows, and its header and footer are extra
    // view rows, so m_order then carries -1 - band for those instead of a dataset row.
    std::vector<int> m_order;
    std::vector<int> m_viewOf; // dataset row -> view row, -1 when not shown
    struct GroupBand {
        int field = -1;
        QString value;
        int firstRow = 0;
        int lastRow = -1;
    };
    std::vector<GroupBand> m_bands; // empty until grouping is built
};

} // namespace kit
