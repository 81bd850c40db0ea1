/*
 * Presents a Dataset to Qt item views as a flat, read-only table. setDataset moves the signal
 * connections to the new dataset and resets the model. Each reset stores the dataset's record and
 * field counts in m_rows and m_columns, and rowCount, columnCount, data and headerData all check
 * against these stored sizes. A changed row turns into a dataChanged covering every column of that
 * row.
 */
#include "kit/data/DatasetModel.h"

#include "kit/data/Dataset.h"

namespace kit {

DatasetModel::DatasetModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(Dataset* dataset) {
    // Drops every connection from the old dataset to this model, so a dataset that is no longer
    // shown cannot reload it or signal row changes.
    if (m_dataset) disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (m_dataset) {
        connect(m_dataset, &Dataset::dataReset, this, &DatasetModel::reload);
        connect(m_dataset, &Dataset::rowChanged, this, &DatasetModel::onRowChanged);
        connect(m_dataset, &QObject::destroyed, this, [this] { setDataset(nullptr); });
    }
    // The reset also runs for a null dataset, so views drop the old rows and see an empty table.
    reload();
}

void DatasetModel::reload() {
    beginResetModel();
    // The sizes are read only here. Rows added to the dataset stay hidden until the next
    // dataReset.
    m_rows = m_dataset ? m_dataset->recordCount() : 0;
    m_columns = m_dataset ? m_dataset->fieldCount() : 0;
    endResetModel();
}

void DatasetModel::onRowChanged(int row) {
    // A row outside the stored count is ignored and waits for the next reset.
    if (row >= 0 && row < m_rows) emit dataChanged(index(row, 0), index(row, m_columns - 1));
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    // An index beyond the stored sizes gets an empty QVariant, even if the dataset has grown
    // since.
    if (!m_dataset || !index.isValid() || index.row() >= m_rows || index.column() >= m_columns) return {};
    const Column& c = m_dataset->field(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return c.displayText(index.row());
    case RawValueRole:
        return c.valueAt(index.row());
    case FieldNameRole:
        return c.name();
    case Qt::TextAlignmentRole:
        // Integer, float, currency and decimal fields align right. Every other kind aligns left.
        // Both are vertically centred.
        return int((isNumericType(c.type()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !m_dataset || section >= m_columns)
        return {};
    return m_dataset->field(section).name();
}

} // namespace kit
