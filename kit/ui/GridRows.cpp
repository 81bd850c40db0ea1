/*
 * Presents a DatasetModel's rows to the grid as a flat proxy model: filters keep dataset rows by
 * their shown text, a stable sort orders them, and an optional group field splits them into bands
 * shown as a header row, the band's rows when expanded, and a footer row when group footers are
 * on. Each change builds a Layout apart and install swaps it in with a dataset-row lookup; refresh
 * tells views by a layout change or a reset. Column and group summaries are tallied over the
 * filtered rows. m_resetting holds off rebuilds between the source's two reset signals.
 */
#include "kit/ui/GridRows.h"

#include "kit/data/Dataset.h"
#include "kit/data/DatasetModel.h"
#include "kit/data/NumberFormat.h"
#include "kit/ui/FoldedColumn.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace kit {

namespace {
// One locale shared by the case mapping of group keys and by every collator below.
const QLocale& turkish() {
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

// Case-insensitive and not numeric: "item10" sorts before "item2", and texts that differ only in
// case get equal keys, which groupRows relies on to merge them.
QCollator turkishCollator() {
    QCollator c(turkish());
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(false);
    return c;
}

// One summary over some rows: a count is of rows; sums and averages take the cells that
// hold a value. No column (a field the dataset lacks): no text.
struct Tally {
    const Column* column = nullptr;
    GridRows::Summary::Kind kind = GridRows::Summary::Count;
    qint64 count = 0;
    double sum = 0;

    // Example: a column holding 2, empty, 4 gives Count 3, Sum 6 and Average 6 / 2 = 3, since
    // Count takes every row while the others skip empty cells.
    void add(int row) {
        if (!column) return;
        if (kind != GridRows::Summary::Count) {
            if (column->isNull(row)) return;
            sum += column->doubleAt(row);
        }
        ++count;
    }

    QString text() const {
        if (!column) return {};
        // Numbers follow the column's display format; with none, the general format.
        const QString& format = column->displayFormat();
        const auto formatted = [&](double v) {
            return format.isEmpty() ? NumberFormat::general(v) : NumberFormat::format(v, format);
        };
        switch (kind) {
        case GridRows::Summary::Count:
            return QString::number(count);
        case GridRows::Summary::Sum:
            return formatted(sum);
        case GridRows::Summary::Average:
            // With no cell holding a value the average is left blank rather than dividing by zero.
            return count > 0 ? formatted(sum / double(count)) : QString();
        }
        return {};
    }
};

// One tally per summary in the summaries' order, so tally k belongs to summary k; a field the
// dataset lacks, or no dataset, gives a tally with no column.
std::vector<Tally> talliesFor(const Dataset* d, const QList<GridRows::Summary>& summaries) {
    std::vector<Tally> out;
    out.reserve(std::size_t(summaries.size()));
    for (const GridRows::Summary& s : summaries)
        out.push_back({d ? d->findField(s.field) : nullptr, s.kind});
    return out;
}
} // namespace

GridRows::GridRows(QObject* parent)
    : QAbstractProxyModel(parent) {}

// Signals from the old source are dropped first, so its resets and edits no longer reach this
// model.
void GridRows::setSource(DatasetModel* model) {
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    beginResetModel();
    m_source = model;
    QAbstractProxyModel::setSourceModel(model);
    if (m_source) {
        connect(m_source, &QAbstractItemModel::modelAboutToBeReset, this, &GridRows::sourceAboutToReset);
        connect(m_source, &QAbstractItemModel::modelReset, this, &GridRows::sourceReset);
        connect(m_source, &QAbstractItemModel::dataChanged, this, &GridRows::sourceDataChanged);
    }
    resolveFields();
    setOrder(filteredRows());
    endResetModel();
    // Summaries are computed after the reset ends, from the new order, and announce themselves
    // through summariesChanged.
    computeSummaries();
}

Dataset* GridRows::dataset() const {
    return m_source ? m_source->dataset() : nullptr;
}

void GridRows::setColumns(const QStringList& fields, const QStringList& captions) {
    beginResetModel();
    m_fields = fields;
    m_captions = captions;
    resolveFields();
    // The group field may have become a column, or stopped being one.
    if (!m_groupField.isEmpty()) setOrder(filteredRows());
    endResetModel();
}

// Case-insensitive; the first matching column wins, -1 when the field is not shown.
int GridRows::columnOf(const QString& field) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Maps each shown column to the dataset's field index (-1 when the field is missing or there is no
// dataset) and to the group summary for that field; when several summaries name one field the last
// one wins, as in groupSummaryText.
void GridRows::resolveFields() {
    const Dataset* d = dataset();
    m_fieldIndex.resize(m_fields.size());
    m_groupSummaryOf.fill(-1, m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i) {
        m_fieldIndex[i] = d ? d->fieldIndex(m_fields[i]) : -1;
        for (int k = 0; k < m_groupSummaries.size(); ++k)
            if (m_groupSummaries[k].field.compare(m_fields[i], Qt::CaseInsensitive) == 0)
                m_groupSummaryOf[i] = k;
    }
}

void GridRows::sortBy(const QString& field, Qt::SortOrder order) {
    m_sortField = field;
    m_sortOrder = order;
    refresh(false);
}

void GridRows::clearSort() {
    m_sortField.clear();
    refresh(false);
}

// Reached through the model API: a column out of range clears the sort instead of sorting.
void GridRows::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= m_fields.size()) return clearSort();
    sortBy(m_fields[column], order);
}

// Builds a filter list from every source row, not only rows passing the current filters,
// deduplicated by shown text and ordered with the case-insensitive collator; keys are made once
// per text so the sort compares keys, not strings.
QStringList GridRows::distinctValues(const QString& field) const {
    const Dataset* d = dataset();
    const Column* c = d ? d->findField(field) : nullptr;
    if (!c) return {};
    QSet<QString> seen;
    const int rows = m_source->rowCount();
    for (int r = 0; r < rows; ++r)
        seen.insert(c->displayText(r));
    const QStringList texts(seen.begin(), seen.end());
    const QCollator collator = turkishCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(texts.size()));
    for (const QString& t : texts)
        keys.push_back(collator.sortKey(t));
    std::vector<int> pos(keys.size());
    std::iota(pos.begin(), pos.end(), 0);
    std::sort(pos.begin(), pos.end(),
              [&](int a, int b) { return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0; });
    QStringList out;
    out.reserve(texts.size());
    for (int i : pos)
        out << texts[i];
    return out;
}

// Filters are kept by upper-cased field name, so names match in any case. An empty ticked set
// removes the filter rather than hiding every row; removing a filter that does not exist changes
// nothing and skips the refresh.
void GridRows::setColumnFilter(const QString& field, const QSet<QString>& ticked) {
    const QString key = field.toUpper();
    if (ticked.isEmpty()) {
        if (m_filters.remove(key) == 0) return;
    } else {
        m_filters.insert(key, ticked);
    }
    refresh(true);
}

void GridRows::clearFilters() {
    if (m_filters.isEmpty()) return;
    m_filters.clear();
    refresh(true);
}

bool GridRows::isFiltered(const QString& field) const {
    return m_filters.contains(field.toUpper());
}

// -1 for a group header or footer and for anything out of range.
int GridRows::datasetRow(int viewRow) const {
    if (m_bands.empty())
        return viewRow >= 0 && std::size_t(viewRow) < m_order.size() ? m_order[std::size_t(viewRow)] : -1;
    const RowRef ref = locate(viewRow);
    return ref.position >= 0 ? m_order[std::size_t(ref.position)] : -1;
}

// -1 for a dataset row that is filtered out or sits in a collapsed group.
int GridRows::viewRow(int datasetRow) const {
    if (datasetRow < 0 || std::size_t(datasetRow) >= m_positionOf.size()) return -1;
    return viewRowOfPosition(m_positionOf[std::size_t(datasetRow)]);
}

// Includes rows of collapsed groups: m_order holds every row that passes the filters.
QVector<int> GridRows::visibleRows() const {
    return QVector<int>(m_order.begin(), m_order.end());
}

// Builds the folded texts for a column ahead of the first keystroke; a column already built or
// without a dataset field is left alone.
void GridRows::prepareFind(int column) const {
    const Dataset* d = dataset();
    const int fi = m_fieldIndex.value(column, -1);
    if (d && fi >= 0 && !m_folded.isBuiltFor(fi)) m_folded.build(d->field(fi), fi, m_order);
}

// Returns the first view row at or after from whose text in the column starts with text, case
// folded, or -1. Ungrouped, positions in m_order are view rows, so the folded index searches
// directly; grouped, view rows are walked, and headers, footers and collapsed rows are passed over
// because locate gives them no position.
int GridRows::findPrefix(int column, const QString& text, int from) const {
    const Dataset* d = dataset();
    const int fi = m_fieldIndex.value(column, -1);
    if (!d || fi < 0 || text.isEmpty()) return -1;
    const Column& c = d->field(fi);
    // The column's texts are folded once for the shown order (the first keystroke after a
    // load, sort, filter or edit), so a keystroke is a walk over bytes.
    if (!m_folded.isBuiltFor(fi)) m_folded.build(c, fi, m_order);
    const QString upper = FoldedColumn::fold(text);
    const std::string needle = upper.toStdString();
    const bool folded = m_folded.isBuiltFor(fi); // not when the texts pass 4 GiB
    const auto matches = [&](std::size_t position) {
        if (folded) return m_folded.startsWith(position, needle);
        // Fallback: folds only the first text.size() characters of each shown text and compares.
        return FoldedColumn::fold(c.displayText(m_order[position]).left(text.size())) == upper;
    };
    if (m_bands.empty()) {
        const std::size_t start = std::size_t(std::max(from, 0));
        if (folded) return m_folded.findPrefix(needle, start);
        for (std::size_t i = start; i < m_order.size(); ++i)
            if (matches(i)) return int(i);
        return -1;
    }
    // Grouped: the rows of expanded groups, in the view's order.
    const int rows = rowCount();
    for (int vr = std::max(from, 0); vr < rows; ++vr) {
        const RowRef ref = locate(vr);
        if (ref.position >= 0 && matches(std::size_t(ref.position))) return vr;
    }
    return -1;
}

// A row passes when, for every filter, its shown text in that field is among the ticked texts; a
// filter on a field the dataset lacks is ignored. Rows come out in dataset order, which sortRows
// keeps for ties.
std::vector<int> GridRows::filteredRows() const {
    std::vector<int> rows;
    const Dataset* d = dataset();
    if (!d) return rows;
    const int count = m_source->rowCount();
    std::vector<std::pair<const Column*, const QSet<QString>*>> tests;
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
        if (const Column* c = d->findField(it.key())) tests.emplace_back(c, &it.value());
    rows.reserve(std::size_t(count));
    for (int r = 0; r < count; ++r) {
        const bool pass = std::all_of(tests.begin(), tests.end(), [r](const auto& t) {
            return t.second->contains(t.first->displayText(r));
        });
        if (pass) rows.push_back(r);
    }
    return rows;
}

// Sorts positions by keys computed once per row, then permutes the rows in one pass. No sort
// field, an unknown field or fewer than two rows leave the order as it is.
void GridRows::sortRows(std::vector<int>& rows) const {
    const Dataset* d = dataset();
    const Column* c = d && !m_sortField.isEmpty() ? d->findField(m_sortField) : nullptr;
    if (!c || rows.size() < 2) return;
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    std::vector<int> pos(rows.size());
    std::iota(pos.begin(), pos.end(), 0);
    // Ties keep the dataset order, in both directions.
    auto order = [&](auto less) {
        std::stable_sort(pos.begin(), pos.end(),
                         [&](int a, int b) { return descending ? less(b, a) : less(a, b); });
    };
    if (isBytesType(c->type())) {
        const QCollator collator = turkishCollator();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(rows.size());
        for (int r : rows)
            keys.push_back(collator.sortKey(c->stringAt(r)));
        order([&](int a, int b) { return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0; });
    } else {
        // Empty cells first when ascending.
        std::vector<double> keys;
        keys.reserve(rows.size());
        for (int r : rows)
            keys.push_back(c->isNull(r) ? -std::numeric_limits<double>::infinity() : c->doubleAt(r));
        order([&](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
    }
    std::vector<int> sorted(rows.size());
    for (std::size_t i = 0; i < pos.size(); ++i)
        sorted[i] = rows[std::size_t(pos[i])];
    rows.swap(sorted);
}

// Works on its own copy and touches no member, so refresh can compare the new row count with the
// current one before installing.
GridRows::Layout GridRows::arrange(std::vector<int> rows) const {
    sortRows(rows);
    Layout layout;
    layout.order = std::move(rows);
    groupRows(layout);
    return layout;
}

// Grouping needs both a group field and that field shown as a column; otherwise there are no
// bands.
const Column* GridRows::groupColumn() const {
    const Dataset* d = dataset();
    if (!d || m_groupField.isEmpty() || columnOf(m_groupField) < 0) return nullptr;
    return d->findField(m_groupField);
}

// The sorted rows into bands: each distinct value found once (a hash of the cell's bytes or
// number), only those values ordered (collation keys for texts), then one stable counting
// pass that keeps the sort inside each band.
void GridRows::groupRows(Layout& layout) const {
    const Column* c = groupColumn();
    std::vector<int>& rows = layout.order;
    if (!c || rows.empty()) return;
    // The sorted order before bands move rows, kept so setGroupField can regroup without filtering
    // and sorting again.
    layout.sorted = rows;
    const std::size_t n = rows.size();
    std::vector<int> idOf(n); // row's position -> its distinct value
    std::vector<int> sample;  // distinct value -> a dataset row holding it
    int nullId = -1;
    // All empty cells share one id, made at the first one met.
    const auto nullValue = [&](int row) {
        if (nullId < 0) {
            nullId = int(sample.size());
            sample.push_back(row);
        }
        return nullId;
    };
    const bool text = isBytesType(c->type());
    if (text) {
        std::unordered_map<std::string_view, int> ids;
        std::string_view last;
        int lastId = -1;
        for (std::size_t i = 0; i < n; ++i) {
            const int r = rows[i];
            if (c->isNull(r)) {
                idOf[i] = nullValue(r);
                continue;
            }
            const std::string_view v = c->bytesAt(r);
            if (lastId >= 0 && v == last) { // runs of one value, as a sort by the field leaves them
                idOf[i] = lastId;
                continue;
            }
            const auto [it, added] = ids.try_emplace(v, int(sample.size()));
            if (added) sample.push_back(r);
            idOf[i] = lastId = it->second;
            last = v;
        }
    } else {
        std::unordered_map<std::uint64_t, int> ids;
        for (std::size_t i = 0; i < n; ++i) {
            const int r = rows[i];
            if (c->isNull(r)) {
                idOf[i] = nullValue(r);
                continue;
            }
            const double v = c->doubleAt(r);
            const auto [it, added] =
                ids.try_emplace(std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v), int(sample.size()));
            if (added) sample.push_back(r);
            idOf[i] = it->second;
        }
    }

    // The distinct values in order; neighbours that show alike make one group (texts that
    // differ in case only, numbers the display format rounds together, empty and null).
    const std::size_t distinct = sample.size();
    std::vector<int> byKey(distinct);
    std::iota(byKey.begin(), byKey.end(), 0);
    std::vector<int> groupOf(distinct);
    int groups = 0;
    if (text) {
        const QCollator collator = turkishCollator();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(distinct);
        for (int r : sample)
            keys.push_back(collator.sortKey(c->stringAt(r)));
        std::stable_sort(byKey.begin(), byKey.end(), [&](int a, int b) {
            return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0;
        });
        for (std::size_t k = 0; k < distinct; ++k) {
            const auto id = std::size_t(byKey[k]);
            // Equal collation keys, such as values differing only in case, join one group.
            if (k == 0 || keys[std::size_t(byKey[k - 1])].compare(keys[id]) != 0) ++groups;
            groupOf[id] = groups - 1;
        }
    } else {
        // Empty cells first.
        std::vector<double> keys;
        std::vector<QString> shown;
        keys.reserve(distinct);
        shown.reserve(distinct);
        for (std::size_t id = 0; id < distinct; ++id) {
            const int r = sample[id];
            keys.push_back(int(id) == nullId ? -std::numeric_limits<double>::infinity() : c->doubleAt(r));
            shown.push_back(c->displayText(r));
        }
        std::stable_sort(byKey.begin(), byKey.end(),
                         [&](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
        for (std::size_t k = 0; k < distinct; ++k) {
            const auto id = std::size_t(byKey[k]);
            // Neighbours merge when their shown texts match: with two decimals, 1.001 and 1.004
            // both show 1.00 and form one group.
            if (k == 0 || shown[std::size_t(byKey[k - 1])] != shown[id]) ++groups;
            groupOf[id] = groups - 1;
        }
    }

    // Counting pass: band g's rows start at start[g], in their sorted order.
    std::vector<int> start(std::size_t(groups) + 1, 0);
    // Example: groups of the sorted rows [1, 0, 1, 0, 0] give counts {0, 3, 2}, prefix sums {0, 3,
    // 5} and rows placed at 3, 0, 4, 1, 2, so each band keeps its sorted order.
    for (std::size_t i = 0; i < n; ++i) {
        idOf[i] = groupOf[std::size_t(idOf[i])];
        ++start[std::size_t(idOf[i]) + 1];
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<int> next(start.begin(), start.end() - 1);
    std::vector<int> grouped(n);
    for (std::size_t i = 0; i < n; ++i)
        grouped[std::size_t(next[std::size_t(idOf[i])]++)] = rows[i];
    rows.swap(grouped);

    layout.bands.resize(std::size_t(groups));
    for (std::size_t g = 0; g < layout.bands.size(); ++g) {
        GroupBand& band = layout.bands[g];
        band.firstRow = start[g];
        band.lastRow = start[g + 1] - 1;
        // A band's value is its first row's shown text; its expanded state comes from m_collapsed
        // by group key, so a collapse survives a refresh or re-sort while that value remains.
        band.value = c->displayText(rows[std::size_t(band.firstRow)]);
        band.expanded = !m_collapsed.contains(groupKey(band.value));
    }
    computeGroupSummaries(layout.bands, rows);
    restart(layout.bands, layout.starts);
}

// Each band starts from fresh copies of the same column lookups and tallies only its own rows;
// texts are stored in summary order.
void GridRows::computeGroupSummaries(std::vector<GroupBand>& bands, const std::vector<int>& order) const {
    const std::vector<Tally> none = talliesFor(dataset(), m_groupSummaries);
    for (GroupBand& band : bands) {
        std::vector<Tally> tallies = none;
        for (int p = band.firstRow; p <= band.lastRow; ++p)
            for (Tally& t : tallies)
                t.add(order[std::size_t(p)]);
        band.summaryTexts.clear();
        for (const Tally& t : tallies)
            band.summaryTexts.push_back(t.text());
    }
}

// A band's view rows: the header, its rows when expanded, and a footer when group footers are
// shown.
int GridRows::bandRows(const GroupBand& band) const {
    return 1 + (band.expanded ? band.rowCount() : 0) + (hasGroupFooter() ? 1 : 0);
}

// starts[b] is band b's header row and starts.back() the total row count. Example: a band of 2
// expanded rows and a collapsed band, with footers, give {0, 4, 6}.
void GridRows::restart(const std::vector<GroupBand>& bands, std::vector<int>& starts) const {
    starts.assign(bands.size() + 1, 0);
    for (std::size_t b = 0; b < bands.size(); ++b)
        starts[b + 1] = starts[b] + bandRows(bands[b]);
}

// The folded find texts are cleared because positions change. m_positionOf spans every source row,
// -1 for rows filtered out.
void GridRows::install(Layout layout) {
    m_folded.clear();
    m_order = std::move(layout.order);
    m_sorted = std::move(layout.sorted);
    m_bands = std::move(layout.bands);
    m_starts = std::move(layout.starts);
    m_positionOf.assign(std::size_t(m_source ? m_source->rowCount() : 0), -1);
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_positionOf[std::size_t(m_order[i])] = int(i);
}

// Turns a view row into a band, a kind and a position in m_order. The search stops before the last
// start, the total, so the last band is found. With starts {0, 4, 6} and band 0 holding 2 expanded
// rows: row 2 is position firstRow + 1, row 3 band 0's footer, row 4 band 1's header.
GridRows::RowRef GridRows::locate(int viewRow) const {
    RowRef ref;
    if (viewRow < 0 || viewRow >= rowCount()) return ref;
    if (m_bands.empty()) {
        ref.position = viewRow;
        return ref;
    }
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end() - 1, viewRow);
    ref.band = int(it - m_starts.begin()) - 1;
    const GroupBand& band = m_bands[std::size_t(ref.band)];
    const int offset = viewRow - m_starts[std::size_t(ref.band)];
    if (offset == 0) {
        ref.kind = RowKind::GroupHeader;
    } else if (band.expanded && offset <= band.rowCount()) {
        ref.position = band.firstRow + offset - 1;
    } else {
        ref.kind = RowKind::GroupFooter;
    }
    return ref;
}

// Bands cover m_order in consecutive runs, so the last band whose firstRow is at most position
// holds it.
int GridRows::bandOfPosition(int position) const {
    const auto it = std::upper_bound(m_bands.begin(), m_bands.end(), position,
                                     [](int p, const GroupBand& band) { return p < band.firstRow; });
    return int(it - m_bands.begin()) - 1;
}

// -1 for a position in a collapsed band.
int GridRows::viewRowOfPosition(int position) const {
    if (position < 0 || std::size_t(position) >= m_order.size()) return -1;
    if (m_bands.empty()) return position;
    const int b = bandOfPosition(position);
    const GroupBand& band = m_bands[std::size_t(b)];
    return band.expanded ? m_starts[std::size_t(b)] + 1 + position - band.firstRow : -1;
}

// A case-insensitive key for a group's value under Turkish case rules, used for m_collapsed and to
// find bands again after a refresh.
QString GridRows::groupKey(const QString& value) {
    return turkish().toUpper(value);
}

// Records what a view row shows apart from its number: the dataset row for data rows, the group
// key for headers and footers.
GridRows::RowKey GridRows::keyOf(int viewRow) const {
    const RowRef ref = locate(viewRow);
    RowKey key;
    key.kind = ref.kind;
    if (ref.position >= 0)
        key.datasetRow = m_order[std::size_t(ref.position)];
    else if (ref.band >= 0)
        key.group = groupKey(m_bands[std::size_t(ref.band)].value);
    return key;
}

// Finds a recorded row in the new layout: a data row by its dataset row (-1 when filtered out or
// collapsed), a header or footer by its group's key; -1 when the group is gone or footers are off.
int GridRows::findKey(const RowKey& key, const QHash<QString, int>& bandOfValue) const {
    if (key.kind == RowKind::Data) return viewRow(key.datasetRow);
    const int b = bandOfValue.value(key.group, -1);
    if (b < 0) return -1;
    if (key.kind == RowKind::GroupHeader) return m_starts[std::size_t(b)];
    return hasGroupFooter() ? m_starts[std::size_t(b) + 1] - 1 : -1;
}

// When the new layout has as many rows as the old, a layout change moves each persistent index,
// such as the selection and current cell, to where its row, header or footer now is, and indexes
// whose row vanished become invalid; a different count is signalled as a reset. recount also
// recomputes column summaries, needed when the filtered set may change.
void GridRows::refresh(bool recount) {
    // Between the source's reset signals sourceReset rebuilds everything.
    if (m_resetting) return;
    Layout next = arrange(filteredRows());
    const int count = next.bands.empty() ? int(next.order.size()) : next.starts.back();
    if (count == rowCount()) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        // Keys are taken before install, while locate still reads the old layout.
        std::vector<RowKey> kept;
        kept.reserve(std::size_t(before.size()));
        for (const QModelIndex& i : before)
            kept.push_back(keyOf(i.row()));
        install(std::move(next));
        QHash<QString, int> bandOfValue;
        for (std::size_t b = 0; b < m_bands.size(); ++b)
            bandOfValue.insert(groupKey(m_bands[b].value), int(b));
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            const int vr = findKey(kept[std::size_t(i)], bandOfValue);
            after.push_back(vr < 0 ? QModelIndex() : index(vr, before[i].column()));
        }
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    } else {
        beginResetModel();
        install(std::move(next));
        endResetModel();
    }
    if (recount) computeSummaries();
}

// Opens this model's reset together with the source's and holds off refreshes until sourceReset
// closes it.
void GridRows::sourceAboutToReset() {
    beginResetModel();
    m_resetting = true;
}

void GridRows::sourceReset() {
    resolveFields();
    setOrder(filteredRows());
    m_resetting = false;
    endResetModel();
    computeSummaries();
}

// Cached folded texts may be stale after any edit. Without sort, filter or grouping rows keep
// their places, so each changed row is re-sent across all columns, whatever columns changed.
void GridRows::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    m_folded.clear();
    // A posted row may move, change its group or drop out under a sort, grouping or filter.
    if (!m_sortField.isEmpty() || !m_filters.isEmpty() || groupColumn()) return refresh(true);
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const int vr = viewRow(r);
        if (vr >= 0) emit dataChanged(index(vr, 0), index(vr, columnCount() - 1));
    }
    computeSummaries();
}

void GridRows::setGroupField(const QString& field) {
    // Case-insensitive: the same field in other case changes nothing, not even the collapse state.
    if (field.compare(m_groupField, Qt::CaseInsensitive) == 0) return;
    m_groupField = field;
    // Collapse keys belong to the old field's values.
    m_collapsed.clear();
    // During a source reset only the field is stored; the layout is left for sourceReset to
    // rebuild.
    if (m_resetting) return;
    // The rows are already filtered and sorted: only the bands are new.
    Layout next;
    next.order = m_bands.empty() ? m_order : m_sorted;
    groupRows(next);
    beginResetModel();
    install(std::move(next));
    endResetModel();
}

QString GridRows::groupText(int group) const {
    return group >= 0 && std::size_t(group) < m_bands.size() ? m_bands[std::size_t(group)].value : QString();
}

QString GridRows::groupCaption(int group) const {
    if (group < 0 || std::size_t(group) >= m_bands.size()) return {};
    const QString value = m_bands[std::size_t(group)].value;
    // The column caption, then the value; an empty value shows a fixed placeholder text.
    return QStringLiteral("%1: %2").arg(headerData(columnOf(m_groupField), Qt::Horizontal).toString(),
                                        value.isEmpty() ? QStringLiteral("(Boş)") : value);
}

bool GridRows::isGroupExpanded(int group) const {
    return group >= 0 && std::size_t(group) < m_bands.size() && m_bands[std::size_t(group)].expanded;
}

// Only this band's rows are inserted or removed, between its header and footer; the begin call
// comes before the state changes so views see the old counts. Every band holds at least one row,
// so last is never before first.
void GridRows::setGroupExpanded(int group, bool expanded) {
    if (group < 0 || std::size_t(group) >= m_bands.size()) return;
    GroupBand& band = m_bands[std::size_t(group)];
    if (band.expanded == expanded) return;
    const int first = m_starts[std::size_t(group)] + 1;
    const int last = first + band.rowCount() - 1;
    if (expanded)
        beginInsertRows({}, first, last);
    else
        beginRemoveRows({}, first, last);
    band.expanded = expanded;
    if (expanded)
        m_collapsed.remove(groupKey(band.value));
    else
        m_collapsed.insert(groupKey(band.value));
    // Only the bands below move.
    for (std::size_t b = std::size_t(group); b < m_bands.size(); ++b)
        m_starts[b + 1] = m_starts[b] + bandRows(m_bands[b]);
    if (expanded)
        endInsertRows();
    else
        endRemoveRows();
}

// Expanding forgets every collapse even when all bands are already open; collapsing records every
// band's key.
void GridRows::setAllGroupsExpanded(bool expanded) {
    if (expanded) m_collapsed.clear();
    const bool change = std::any_of(m_bands.begin(), m_bands.end(),
                                    [&](const GroupBand& b) { return b.expanded != expanded; });
    if (!change) return;
    beginResetModel();
    for (GroupBand& band : m_bands) {
        band.expanded = expanded;
        if (!expanded) m_collapsed.insert(groupKey(band.value));
    }
    restart(m_bands, m_starts);
    endResetModel();
}

int GridRows::groupHeaderRow(int group) const {
    return group >= 0 && std::size_t(group) < m_bands.size() ? m_starts[std::size_t(group)] : -1;
}

int GridRows::groupFirstRow(int group) const {
    return group >= 0 && std::size_t(group) < m_bands.size() ? m_bands[std::size_t(group)].firstRow : -1;
}

int GridRows::groupRowCount(int group) const {
    return group >= 0 && std::size_t(group) < m_bands.size() ? m_bands[std::size_t(group)].rowCount() : 0;
}

GridRows::RowKind GridRows::rowKind(int viewRow) const {
    return locate(viewRow).kind;
}

int GridRows::groupAt(int viewRow) const {
    return locate(viewRow).band;
}

int GridRows::groupOfDatasetRow(int datasetRow) const {
    if (m_bands.empty() || datasetRow < 0 || std::size_t(datasetRow) >= m_positionOf.size()) return -1;
    const int position = m_positionOf[std::size_t(datasetRow)];
    return position < 0 ? -1 : bandOfPosition(position);
}

// When hasGroupFooter's answer changes with the new list, every band gains or loses a row, so the
// model resets; otherwise only the texts are re-sent. Without bands only the list and the column
// mapping change.
void GridRows::setGroupSummaries(const QList<Summary>& summaries) {
    const bool footer = hasGroupFooter();
    m_groupSummaries = summaries;
    resolveFields();
    if (m_bands.empty()) return;
    computeGroupSummaries(m_bands, m_order);
    if (footer != hasGroupFooter()) {
        beginResetModel();
        restart(m_bands, m_starts);
        endResetModel();
    } else {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
    }
}

// Searches from the last summary, so a field named twice gives the same summary as the column
// mapping.
QString GridRows::groupSummaryText(int group, const QString& field) const {
    if (group < 0 || std::size_t(group) >= m_bands.size()) return {};
    const GroupBand& band = m_bands[std::size_t(group)];
    for (qsizetype k = m_groupSummaries.size() - 1; k >= 0; --k)
        if (m_groupSummaries[k].field.compare(field, Qt::CaseInsensitive) == 0)
            return band.summaryTexts[std::size_t(k)];
    return {};
}

void GridRows::setSummaries(const QList<Summary>& summaries) {
    m_summaries = summaries;
    computeSummaries();
}

QString GridRows::summaryText(const QString& field) const {
    return m_summaryTexts.value(field.toUpper());
}

// Tallies every row that passes the filters, collapsed groups included; texts are keyed by
// upper-cased field, and summaries on fields the dataset lacks get no entry.
void GridRows::computeSummaries() {
    std::vector<Tally> tallies = talliesFor(dataset(), m_summaries);
    for (int r : m_order)
        for (Tally& t : tallies)
            t.add(r);
    m_summaryTexts.clear();
    for (qsizetype k = 0; k < m_summaries.size(); ++k)
        if (tallies[std::size_t(k)].column)
            m_summaryTexts.insert(m_summaries[k].field.toUpper(), tallies[std::size_t(k)].text());
    emit summariesChanged();
}

QModelIndex GridRows::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return {};
    return createIndex(row, column);
}

QModelIndex GridRows::parent(const QModelIndex&) const {
    return {};
}

int GridRows::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // Grouped, the last band start is the count of all header, data and footer rows.
    return m_bands.empty() ? int(m_order.size()) : m_starts.back();
}

int GridRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

// Group headers and footers, and columns without a dataset field, map to no source index.
QModelIndex GridRows::mapToSource(const QModelIndex& proxyIndex) const {
    if (!m_source || !proxyIndex.isValid() || proxyIndex.model() != this) return {};
    const int fi = m_fieldIndex.value(proxyIndex.column(), -1);
    const int r = datasetRow(proxyIndex.row());
    if (fi < 0 || r < 0) return {};
    return m_source->index(r, fi);
}

QModelIndex GridRows::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid()) return {};
    const int vr = viewRow(sourceIndex.row());
    // A dataset field shown in several columns maps to the first of them.
    const int column = int(m_fieldIndex.indexOf(sourceIndex.column()));
    return vr < 0 || column < 0 ? QModelIndex() : index(vr, column);
}

// Data rows pass through to the source; header and footer rows answer from their band.
QVariant GridRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.model() != this) return {};
    const RowRef ref = locate(index.row());
    if (ref.kind == RowKind::Data) {
        if (role == RowKindRole) return int(RowKind::Data);
        if (role == GroupRole) return ref.band;
        return QAbstractProxyModel::data(index, role);
    }
    const GroupBand& band = m_bands[std::size_t(ref.band)];
    switch (role) {
    case RowKindRole:
        return int(ref.kind);
    case GroupRole:
        return ref.band;
    case GroupExpandedRole:
        return band.expanded;
    case Qt::DisplayRole:
        // Only the first column carries the header's caption.
        if (ref.kind == RowKind::GroupHeader) return index.column() == 0 ? groupCaption(ref.band) : QString();
        {
            const int k = m_groupSummaryOf.value(index.column(), -1);
            return k >= 0 ? band.summaryTexts[std::size_t(k)] : QString();
        }
    case Qt::TextAlignmentRole: {
        const Dataset* d = dataset();
        const int fi = m_fieldIndex.value(index.column(), -1);
        // Footers align numeric summaries right; every other group cell aligns left.
        const bool number =
            ref.kind == RowKind::GroupFooter && d && fi >= 0 && isNumericType(d->field(fi).type());
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

Qt::ItemFlags GridRows::flags(const QModelIndex& index) const {
    // Group rows can be selected but not edited.
    if (index.isValid() && index.model() == this && rowKind(index.row()) != RowKind::Data)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return QAbstractProxyModel::flags(index);
}

QVariant GridRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_fields.size()) return {};
    if (role == Qt::DisplayRole) {
        // A missing or empty caption falls back to the field name.
        const QString caption = m_captions.value(section);
        return caption.isEmpty() ? m_fields[section] : caption;
    }
    if (role == DatasetModel::FieldNameRole) return m_fields[section];
    return {};
}

} // namespace kit
