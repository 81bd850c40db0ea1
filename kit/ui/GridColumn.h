#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QPainter;
class QStyleOptionViewItem;

namespace kit {

// One column of a DataGrid: which field it shows and how. A plain value; the grid keeps
// its own copy.
struct GridColumn {
    enum class Kind { Text, WrappedText, CentredLabel, IconByValue, CheckBox, Memo, Picture, Custom };

    // IconByValue: the cell's value picks the icon; the description is the tooltip.
    struct IconValue {
        QVariant value;
        QString description;
        QIcon icon;
    };
    using Painter = std::function<void(QPainter&, const QStyleOptionViewItem&, int datasetRow)>;

    GridColumn() = default;
    GridColumn(QString field, QString caption = {}, int tag = 1, Kind kind = Kind::Text);
    // A column as the window definitions list them: field and caption (UTF-8), width weight,
    // shown at start, offered for customisation, kind.
    static GridColumn of(const char* field, const char* caption, int tag, bool visible,
                         bool customisable = true, Kind kind = Kind::Text);

    // The header text: the caption, or the field name when there is none.
    QString headerText() const { return caption.isEmpty() ? field : caption; }
    // Index into icons of the first entry matching value (-1 when none). A number and its
    // text form match each other: 1, 1.0 and "1" are one value.
    int iconIndexFor(const QVariant& value) const;
    static bool sameValue(const QVariant& a, const QVariant& b);

    QString field;
    QString caption;
    int tag = 1; // width weight for DataGrid::applyWeightedWidths
    bool visible = true;
    bool customisable = true;     // offered in the header's column menu
    Qt::Alignment alignment = {}; // none: the model's (numbers right, texts left)
    Kind kind = Kind::Text;
    QList<IconValue> icons;
    Painter painter; // Kind::Custom
};

} // namespace kit
