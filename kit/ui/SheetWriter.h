#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace kit {

// One worksheet of a new .xlsx workbook, written cell by cell. The writer (libxlsxwriter)
// is in the workbook module (kelvar_workbook), which the first export loads. Rows and columns
// count from 0; a format is a number from addFormat, 0 for none.
class SheetWriter {
public:
    virtual ~SheetWriter() = default;

    virtual int addFormat(bool bold, const QString& numberFormat) = 0;
    virtual void writeString(int row, int column, const QString& text, int format) = 0;
    virtual void writeNumber(int row, int column, double value, int format) = 0;
    virtual void writeBoolean(int row, int column, bool value, int format) = 0;
    // A formula with its value stored, for readers that do not recalculate.
    virtual void writeFormula(int row, int column, const QByteArray& formula, double value, int format) = 0;
    // "B2:B9"
    virtual QByteArray range(int firstRow, int lastRow, int column) const = 0;
    // Outline buttons with summary rows below their groups, and a row's outline level.
    virtual void outlineBelow() = 0;
    virtual void setOutlineLevel(int row, int level) = 0;
    // Writes the file: empty on success, else the reason in Turkish.
    virtual QString close() = 0;

    // A writer of a new workbook at path, or nullptr with the reason in Turkish.
    static std::unique_ptr<SheetWriter> create(const QString& path, QString& error);
};

} // namespace kit
