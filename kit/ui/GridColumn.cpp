/*
 * Builds GridColumn values and decides when two cell values count as equal. sameValue treats a
 * number and its text form as one value. iconIndexFor uses sameValue to pick an IconByValue
 * column's icon.
 */
#include "kit/ui/GridColumn.h"

#include <utility>

namespace kit {

GridColumn::GridColumn(QString field_, QString caption_, int tag_, Kind kind_)
    : field(std::move(field_))
    , caption(std::move(caption_))
    , tag(tag_)
    , kind(kind_) {}

namespace {
// A value as a number when it is one or reads as one ("1", " 2.5"); Turkish "2,5" too,
// since that is how the server's texts may come.
bool asNumber(const QVariant& v, double& out) {
    // Numeric and bool variants convert directly. Anything else goes through its trimmed text,
    // read first in the C locale and then with a comma turned into a dot. So " 2,5" fails, then
    // reads as 2.5, while "abc" and "" stay non-numbers.
    bool ok = false;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        out = v.toDouble(&ok);
        return ok;
    default:
        break;
    }
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return false;
    out = s.toDouble(&ok);
    if (!ok) out = QString(s).replace(u',', u'.').toDouble(&ok);
    return ok;
}
} // namespace

bool GridColumn::sameValue(const QVariant& a, const QVariant& b) {
    // Two invalid values are equal, while an invalid value never equals a valid one.
    if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
    double x = 0;
    double y = 0;
    const bool xn = asNumber(a, x);
    const bool yn = asNumber(b, y);
    if (xn && yn) return x == y;
    // A number never equals a non-number, even when their texts agree.
    if (xn != yn) return false;
    // When neither value is numeric, their string forms are compared exactly, case included.
    return a.toString() == b.toString();
}

GridColumn GridColumn::of(const char* field, const char* caption, int tag, bool visible, bool customisable,
                          Kind kind) {
    GridColumn c(QString::fromUtf8(field), QString::fromUtf8(caption), tag, kind);
    c.visible = visible;
    c.customisable = customisable;
    return c;
}

int GridColumn::iconIndexFor(const QVariant& value) const {
    // The scan is linear and the first matching entry wins, so entry order decides between
    // duplicates.
    for (int i = 0; i < icons.size(); ++i)
        if (sameValue(icons[i].value, value)) return i;
    return -1;
}

} // namespace kit
