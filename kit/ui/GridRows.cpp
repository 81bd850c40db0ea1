#include "kit/ui/GridRows.h"

#include "kit/data/Dataset.h"
#include "kit/data/DatasetModel.h"
#include "kit/data/NumberFormat.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <limits>
#include <numeric>

namespace kit {

namespace {
const QLocale& turkish() {
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

QCollator turkishCollator() {
    QCollator c(turkish());
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(false);
    return c;
}
} // namespace

GridRows::GridRows(QObject* parent)
    : QAbstractProxyModel(parent) {}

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
    endResetModel();
}

int GridRows::columnOf(const QString& field) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void GridRows::resolveFields() {
    const Dataset* d = dataset();
    m_fieldIndex.resize(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        m_fieldIndex[i] = d ? d->fieldIndex(m_fields[i]) : -1;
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

void GridRows::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= m_fields.size()) return clearSort();
    sortBy(m_fields[column], order);
}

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

int GridRows::datasetRow(int viewRow) const {
    return viewRow >= 0 && std::size_t(viewRow) < m_order.size() ? m_order[std::size_t(viewRow)] : -1;
}

int GridRows::viewRow(int datasetRow) const {
    return datasetRow >= 0 && std::size_t(datasetRow) < m_viewOf.size() ? m_viewOf[std::size_t(datasetRow)]
                                                                        : -1;
}

QVector<int> GridRows::visibleRows() const {
    return QVector<int>(m_order.begin(), m_order.end());
}

int GridRows::findPrefix(int column, const QString& text, int from) const {
    const Dataset* d = dataset();
    const int fi = m_fieldIndex.value(column, -1);
    if (!d || fi < 0 || text.isEmpty()) return -1;
    const Column& c = d->field(fi);
    const QString needle = turkish().toUpper(text);
    for (std::size_t i = std::size_t(std::max(from, 0)); i < m_order.size(); ++i) {
        // Only the head of the cell is folded: the walk may cover every row per keystroke.
        const QString head = c.displayText(m_order[i]).left(text.size());
        if (turkish().toUpper(head) == needle) return int(i);
    }
    return -1;
}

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

void GridRows::setOrder(std::vector<int> rows) {
    sortRows(rows);
    m_order = std::move(rows);
    m_viewOf.assign(std::size_t(m_source ? m_source->rowCount() : 0), -1);
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_viewOf[std::size_t(m_order[i])] = int(i);
}

void GridRows::refresh(bool recount) {
    if (m_resetting) return;
    std::vector<int> rows = filteredRows();
    if (rows.size() == m_order.size()) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        std::vector<int> kept;
        kept.reserve(std::size_t(before.size()));
        for (const QModelIndex& i : before)
            kept.push_back(datasetRow(i.row()));
        setOrder(std::move(rows));
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            const int vr = viewRow(kept[std::size_t(i)]);
            after.push_back(vr < 0 ? QModelIndex() : index(vr, before[i].column()));
        }
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    } else {
        beginResetModel();
        setOrder(std::move(rows));
        endResetModel();
    }
    if (recount) computeSummaries();
}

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

void GridRows::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    // A posted row may move or drop out under a sort or filter.
    if (!m_sortField.isEmpty() || !m_filters.isEmpty()) return refresh(true);
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const int vr = viewRow(r);
        if (vr >= 0) emit dataChanged(index(vr, 0), index(vr, columnCount() - 1));
    }
    computeSummaries();
}

void GridRows::setSummaries(const QList<Summary>& summaries) {
    m_summaries = summaries;
    computeSummaries();
}

QString GridRows::summaryText(const QString& field) const {
    return m_summaryTexts.value(field.toUpper());
}

void GridRows::computeSummaries() {
    struct Acc {
        const Column* column;
        Summary::Kind kind;
        QString field;
        qint64 count = 0;
        double sum = 0;
    };
    std::vector<Acc> accs;
    const Dataset* d = dataset();
    for (const Summary& s : m_summaries)
        if (const Column* c = d ? d->findField(s.field) : nullptr)
            accs.push_back({c, s.kind, s.field.toUpper()});
    for (int r : m_order) {
        for (Acc& a : accs) {
            // A count is of rows; sums and averages take the cells that hold a value.
            if (a.kind != Summary::Count && a.column->isNull(r)) continue;
            ++a.count;
            if (a.kind != Summary::Count) a.sum += a.column->doubleAt(r);
        }
    }
    m_summaryTexts.clear();
    for (const Acc& a : accs) {
        QString text;
        const QString& format = a.column->displayFormat();
        auto formatted = [&](double v) {
            return format.isEmpty() ? NumberFormat::general(v) : NumberFormat::format(v, format);
        };
        switch (a.kind) {
        case Summary::Count:
            text = QString::number(a.count);
            break;
        case Summary::Sum:
            text = formatted(a.sum);
            break;
        case Summary::Average:
            if (a.count > 0) text = formatted(a.sum / double(a.count));
            break;
        }
        m_summaryTexts.insert(a.field, text);
    }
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
    return parent.isValid() ? 0 : int(m_order.size());
}

int GridRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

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
    const int column = int(m_fieldIndex.indexOf(sourceIndex.column()));
    return vr < 0 || column < 0 ? QModelIndex() : index(vr, column);
}

QVariant GridRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_fields.size()) return {};
    if (role == Qt::DisplayRole) {
        const QString caption = m_captions.value(section);
        return caption.isEmpty() ? m_fields[section] : caption;
    }
    if (role == DatasetModel::FieldNameRole) return m_fields[section];
    return {};
}

} // namespace kit
