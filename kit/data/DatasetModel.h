#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace kit {

class Dataset;

// Read-only table model over a Dataset: display text with the field's display format,
// the raw value under RawValueRole, numbers right-aligned. Detaching (setDataset(nullptr))
// is how a grid lets a background load fill its dataset.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { RawValueRole = Qt::UserRole + 1, FieldNameRole };

    explicit DatasetModel(QObject* parent = nullptr);

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return m_dataset; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void reload();
    void onRowChanged(int row);

    QPointer<Dataset> m_dataset;
    // Sizes as of the last reset: views never see rows the model has not announced.
    int m_rows = 0;
    int m_columns = 0;
};

} // namespace kit
