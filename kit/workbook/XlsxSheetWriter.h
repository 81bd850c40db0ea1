#pragma once

#include "kit/ui/SheetWriter.h"

#include <QList>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace kit {

// SheetWriter on libxlsxwriter, in the workbook module.
class XlsxSheetWriter : public SheetWriter {
public:
    // nullptr with the reason when the workbook cannot be started.
    static XlsxSheetWriter* open(const QString& path, QString& error);
    ~XlsxSheetWriter() override;

    int addFormat(bool bold, const QString& numberFormat) override;
    void writeString(int row, int column, const QString& text, int format) override;
    void writeNumber(int row, int column, double value, int format) override;
    void writeBoolean(int row, int column, bool value, int format) override;
    void writeFormula(int row, int column, const QByteArray& formula, double value, int format) override;
    QByteArray range(int firstRow, int lastRow, int column) const override;
    void outlineBelow() override;
    void setOutlineLevel(int row, int level) override;
    QString close() override;

private:
    explicit XlsxSheetWriter(lxw_workbook* workbook);
    lxw_format* format(int number) const;

    lxw_workbook* m_workbook;
    lxw_worksheet* m_sheet;
    QList<lxw_format*> m_formats; // number n at n - 1
};

} // namespace kit
