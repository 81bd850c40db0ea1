// Spreadsheet workbooks (writing .xlsx, reading .xlsx and .xls) in a module of their own, so
// that programs load libxlsxwriter, libzip and FreeXL only when they first export or read a
// workbook.
#include "kit/sys/RuntimeModule.h"
#include "kit/workbook/WorkbookParser.h"
#include "kit/workbook/XlsxSheetWriter.h"

KELVAR_MODULE_ABI

extern "C" Q_DECL_EXPORT kit::SheetWriter* kelvar_workbook_writer(const QString& path, QString& error) {
    return kit::XlsxSheetWriter::open(path, error);
}

extern "C" Q_DECL_EXPORT void kelvar_workbook_read(const QString& path, kit::WorkbookParser::Rows& rows,
                                                   QString& error) {
    rows = kit::WorkbookParser::read(path, error);
}
