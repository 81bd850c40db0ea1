#pragma once

#include <QList>
#include <QStyledItemDelegate>

namespace kit {

struct GridColumn;
class GridRows;

// Paints a DataGrid cell by its column's kind (icons by value, check boxes, pictures,
// a painter of the caller's), and leaves the focus rectangle out where the grid says so.
// Group rows: the header across the row with its expand/collapse glyph and text, the
// footer's summaries in bold under their columns.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The grid's columns, its rows and whether it draws the focus rectangle; the delegate is
    // the grid's own and lives no longer than they do.
    GridDelegate(QObject* grid, const QList<GridColumn>& columns, const GridRows& rows,
                 const bool& focusRect);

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

    const GridColumn* columnAt(int index) const;

    const QList<GridColumn>& m_columns;
    const GridRows& m_rows;
    const bool& m_focusRect;
};

} // namespace kit
