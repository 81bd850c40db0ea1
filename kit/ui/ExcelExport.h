#pragma once

#include <QList>
#include <QString>
#include <QVector>

namespace kit {

class Dataset;

// What a grid shows, written as an .xlsx workbook: the given columns in order with their
// captions, then the given rows. Numbers stay numbers, shown with the field's display format;
// dates are Excel dates. The file appears complete or not at all.
class ExcelExport {
public:
    struct Column {
        QString field;
        QString caption;
    };

    // Empty on success, else the reason in Turkish. ".xlsx" is added to a name without an
    // extension.
    static QString write(const Dataset& data, const QList<Column>& columns, const QVector<int>& rows,
                         const QString& path);
    static QString withExtension(const QString& path);
    // A display format in Excel's terms ("#,###,##0.00" stays; minutes "nn" become "mm").
    static QString excelFormat(const QString& displayFormat);
};

} // namespace kit
