#pragma once

#include "kit/ui/GridRows.h"

#include <QList>
#include <QString>
#include <QVector>

namespace kit {

class Dataset;

// What a grid shows, written as an .xlsx workbook: the given columns in order with their
// captions, then the given rows. Numbers stay numbers, shown with the field's display format;
// dates are Excel dates. The file appears complete or not at all.
//
// Grouped rows go out as a spreadsheet's outline: each group under a bold caption row, its
// rows one outline level down, then a bold summary row of live formulas (SUBTOTAL for sums
// and averages, ROWS for counts) with their values stored, so a reader that does not
// recalculate shows them too.
class ExcelExport {
public:
    struct Column {
        QString field;
        QString caption;
    };
    // rows[first, first + count) are the group's; groups follow each other in the sheet in
    // the order given.
    struct Group {
        QString caption;
        int first = 0;
        int count = 0;
    };

    // Empty on success, else the reason in Turkish. ".xlsx" is added to a name without an
    // extension. With groups, the rows are written group by group (rows outside every group
    // are not written); a summary row follows each group when summaries are given.
    static QString write(const Dataset& data, const QList<Column>& columns, const QVector<int>& rows,
                         const QString& path, const QList<Group>& groups = {},
                         const QList<GridRows::Summary>& groupSummaries = {});
    static QString withExtension(const QString& path);
    // A display format in Excel's terms ("#,###,##0.00" stays; minutes "nn" become "mm").
    static QString excelFormat(const QString& displayFormat);
};

} // namespace kit
