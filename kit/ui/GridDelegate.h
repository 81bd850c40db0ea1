#pragma once

#include <QStyledItemDelegate>

namespace kit {

class DataGrid;

// Paints a DataGrid cell by its column's kind (icons by value, check boxes, pictures,
// a painter of the caller's), and leaves the focus rectangle out where the grid says so.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const DataGrid* m_grid;
};

} // namespace kit
