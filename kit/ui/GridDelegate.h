#pragma once

#include <QStyledItemDelegate>

namespace kit {

class DataGrid;

// Paints a DataGrid cell by its column's kind (icons by value, check boxes, pictures,
// a painter of the caller's), and leaves the focus rectangle out where the grid says so.
// Group rows: the header across the row with its expand/collapse glyph and text, the
// footer's summaries in bold under their columns.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid* grid);

    // Where a group header row draws its glyph, in the row's rectangle (a click there toggles).
    static QRect groupGlyphRect(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    void paintGroupHeader(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const;

    const DataGrid* m_grid;
};

} // namespace kit
