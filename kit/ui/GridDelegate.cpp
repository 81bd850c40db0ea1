/*
 * A delegate that draws DataGrid cells from the column list and GridRows it references.
 * initStyleOption sets up fonts, alignment and text per row kind and column kind. It clears the
 * text of kinds that draw themselves, so the style paints only background and selection. paint
 * then adds the icon, check box, picture or caller's painting on top. Group headers go to
 * paintGroupHeader, and helpEvent gives IconByValue cells their entry's description as tooltip.
 */
#include "kit/ui/GridDelegate.h"

#include "kit/data/Dataset.h"
#include "kit/data/DatasetModel.h"
#include "kit/ui/GridColumn.h"
#include "kit/ui/GridRows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

namespace kit {

namespace {
// Caps the icon side, so tall rows keep small, sharp icons.
constexpr int kIconSide = 24;
// The group glyph's largest side, and its gap from the row's left edge.
constexpr int kGlyphSide = 9;
constexpr int kGlyphInset = 4;

GridRows::RowKind rowKind(const QModelIndex& index) {
    return GridRows::RowKind(index.data(GridRows::RowKindRole).toInt());
}
} // namespace

namespace {
using Kind = GridColumn::Kind;

// These kinds are drawn by paint after the base item. initStyleOption strips their display text
// beforehand.
bool paintsItself(Kind kind) {
    return kind == Kind::IconByValue || kind == Kind::CheckBox || kind == Kind::Picture ||
           kind == Kind::Custom;
}

// Bools count by value. 0 and 1 count in any numeric or text form, so "0" or 0.0 is unticked.
// Texts T, TRUE and E are ticked after trimming and upper-casing, and anything else, such as 2 or
// "F", is unticked.
bool isTicked(const QVariant& raw) {
    if (!raw.isValid()) return false;
    if (raw.typeId() == QMetaType::Bool) return raw.toBool();
    if (GridColumn::sameValue(raw, 0)) return false;
    if (GridColumn::sameValue(raw, 1)) return true;
    const QString s = raw.toString().trimmed().toUpper();
    return s == u"T" || s == u"TRUE" || s == u"E";
}
} // namespace

// Only references are kept, so each paint reads the grid's current columns, row mapping and focus
// flag.
GridDelegate::GridDelegate(QObject* grid, const QList<GridColumn>& columns, const GridRows& rows,
                           const bool& focusRect)
    : QStyledItemDelegate(grid)
    , m_columns(columns)
    , m_rows(rows)
    , m_focusRect(focusRect) {}

const GridColumn* GridDelegate::columnAt(int index) const {
    return index >= 0 && index < m_columns.size() ? &m_columns[index] : nullptr;
}

QRect GridDelegate::groupGlyphRect(const QRect& row) {
    // The side is min(9, max(h - 4, 1)). A 20-pixel row gives a 9-pixel glyph at left + 4 and top
    // + 5, and an 8-pixel row gives side 4.
    const int side = std::min(kGlyphSide, std::max(row.height() - 4, 1));
    return {row.left() + kGlyphInset, row.top() + (row.height() - side) / 2, side, side};
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!m_focusRect) option->state &= ~QStyle::State_HasFocus;
    const GridRows::RowKind kind = rowKind(index);
    if (kind != GridRows::RowKind::Data) {
        // Group rows: texts of the grid's own, drawn bold on the header colour.
        option->font.setBold(true);
        // Metrics are recomputed after bolding, so elision and sizes use the bold font.
        option->fontMetrics = QFontMetrics(option->font);
        option->backgroundBrush = option->palette.button();
    }
    const GridColumn* column = columnAt(index.column());
    // Headers skip column alignment, since they span the row and paintGroupHeader lays out their
    // text.
    if (!column || kind == GridRows::RowKind::GroupHeader) return;
    if (column->alignment) {
        Qt::Alignment a = column->alignment;
        // A column giving only a horizontal alignment is centred vertically.
        if (!(a & Qt::AlignVertical_Mask)) a |= Qt::AlignVCenter;
        option->displayAlignment = a;
    }
    if (kind != GridRows::RowKind::Data) return; // a footer's summary is text in any column
    switch (column->kind) {
    case Kind::WrappedText:
        option->features |= QStyleOptionViewItem::WrapText;
        break;
    case Kind::CentredLabel:
        option->displayAlignment = Qt::AlignCenter;
        break;
    case Kind::Memo: {
        // The whole memo on one line; a blob field holds it as UTF-8.
        const QVariant raw = index.data(DatasetModel::RawValueRole);
        const QString text =
            raw.typeId() == QMetaType::QByteArray ? QString::fromUtf8(raw.toByteArray()) : raw.toString();
        // simplified() turns line breaks and runs of spaces into single spaces.
        option->text = text.simplified();
        break;
    }
    default:
        if (paintsItself(column->kind)) {
            option->text.clear();
            option->icon = QIcon();
            // Without HasDisplay, the style paints background and selection only for these kinds.
            option->features &= ~QStyleOptionViewItem::HasDisplay;
        }
        break;
    }
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const GridRows::RowKind kind = rowKind(index);
    if (kind == GridRows::RowKind::GroupHeader) return paintGroupHeader(painter, option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget); // background, selection, text
    const GridColumn* column = columnAt(index.column());
    // Footers and missing columns stop here, so only data rows of self-painting kinds continue.
    if (!column || !paintsItself(column->kind) || kind != GridRows::RowKind::Data) return;

    const QVariant raw = index.data(DatasetModel::RawValueRole);
    const QRect rect = opt.rect.adjusted(1, 1, -1, -1);
    switch (column->kind) {
    case Kind::IconByValue: {
        const int i = column->iconIndexFor(raw);
        if (i < 0) return;
        const QIcon::Mode mode = (opt.state & QStyle::State_Selected) ? QIcon::Selected : QIcon::Normal;
        // Icon size, not cell size: tall rows keep small, sharp icons.
        const int side = std::min({rect.width(), rect.height(), kIconSide});
        QRect place(0, 0, side, side);
        place.moveCenter(rect.center());
        column->icons[i].icon.paint(painter, place, Qt::AlignCenter, mode);
        break;
    }
    case Kind::CheckBox: {
        QStyleOptionViewItem check = opt;
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, opt.widget);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &opt, opt.widget);
        check.rect = QStyle::alignedRect(opt.direction, Qt::AlignCenter, QSize(w, h), opt.rect);
        // Focus is removed so the indicator draws no focus frame. On or Off comes from isTicked.
        check.state =
            (opt.state & ~QStyle::State_HasFocus) | (isTicked(raw) ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, opt.widget);
        break;
    }
    case Kind::Picture: {
        // Decoded per paint: only the rows on screen are painted.
        QImage image;
        // Empty or undecodable bytes draw nothing beyond the background.
        if (!image.loadFromData(raw.toByteArray())) return;
        // The picture is scaled keeping its aspect ratio: 200×100 into 50×50 becomes 50×25.
        const QSize size = image.size().scaled(rect.size(), Qt::KeepAspectRatio);
        const QRect target = QStyle::alignedRect(opt.direction, Qt::AlignCenter, size, rect);
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, image);
        painter->restore();
        break;
    }
    case Kind::Custom:
        if (column->painter) {
            // Saving and restoring keeps the caller's pen, brush and clip changes from reaching
            // other cells. The view row is mapped to its dataset row through GridRows.
            painter->save();
            column->painter(*painter, opt, m_rows.datasetRow(index.row()));
            painter->restore();
        }
        break;
    default:
        break;
    }
}

// The header spans the row: background and selection as any cell, then the glyph (a triangle
// pointing right while collapsed, down while expanded) and "CAPTION: value".
void GridDelegate::paintGroupHeader(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The text built by initStyleOption is kept and cleared from the option, so the style draws
    // only background and selection.
    const QString text = opt.text;
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const bool selected = opt.state & QStyle::State_Selected;
    // The glyph and text use the highlighted text colour on selected rows, so they stay readable.
    const QColor ink = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QRectF glyph = groupGlyphRect(opt.rect);
    QPainterPath triangle;
    if (index.data(GridRows::GroupExpandedRole).toBool()) {
        triangle.moveTo(glyph.topLeft());
        triangle.lineTo(glyph.topRight());
        triangle.lineTo(glyph.center().x(), glyph.bottom());
    } else {
        triangle.moveTo(glyph.topLeft());
        triangle.lineTo(glyph.right(), glyph.center().y());
        triangle.lineTo(glyph.bottomLeft());
    }
    triangle.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    painter->drawPath(triangle);
    painter->setFont(opt.font);
    painter->setPen(ink);
    const QRect textRect =
        opt.rect.adjusted(int(glyph.right()) - opt.rect.left() + 2 * kGlyphInset, 0, -2, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      opt.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

bool GridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    const GridColumn* column = columnAt(index.column());
    // Only data rows of IconByValue columns whose entry has a description get that tooltip. All
    // others fall to the base delegate.
    if (event && column && column->kind == Kind::IconByValue && rowKind(index) == GridRows::RowKind::Data) {
        const int i = column->iconIndexFor(index.data(DatasetModel::RawValueRole));
        if (i >= 0 && !column->icons[i].description.isEmpty()) {
            QToolTip::showText(event->globalPos(), column->icons[i].description, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace kit
