#pragma once

#include "kit/workbook/WorkbookParser.h"

// The first worksheet of a spreadsheet workbook as rows of cell texts, for the quick order.
// The reading (kit::WorkbookParser, with libzip and FreeXL) is in the workbook module, which
// the first workbook read loads; without the module a workbook is refused with the reason.
class WorkbookReader {
public:
    using Rows = kit::WorkbookParser::Rows;
    static constexpr int kMaxRows = kit::WorkbookParser::kMaxRows;
    static constexpr int kMaxColumns = kit::WorkbookParser::kMaxColumns;
    static constexpr qint64 kMaxPartBytes = kit::WorkbookParser::kMaxPartBytes;

    // Whether the first bytes are those of a workbook (a zip archive or a compound document).
    static bool isWorkbook(const QByteArray& head);
    // A broken, oversized or password-protected workbook is refused with a Turkish reason and
    // yields no rows.
    static Rows read(const QString& path, QString& error);
};
