/*
 * Checks workbook signatures directly and reads a workbook through a function looked up by name in
 * the separately loaded workbook module.
 */
#include "core/WorkbookReader.h"

#include "kit/sys/RuntimeModule.h"

namespace {
using Read = void (*)(const QString& path, WorkbookReader::Rows& rows, QString& error);
} // namespace

bool WorkbookReader::isWorkbook(const QByteArray& head) {
    return kit::WorkbookParser::isWorkbook(head);
}

WorkbookReader::Rows WorkbookReader::read(const QString& path, QString& error) {
    const auto read = reinterpret_cast<Read>(
        kit::RuntimeModule::resolve(kit::RuntimeModule::kWorkbook, "kelvar_workbook_read", &error));
    // A failed lookup returns no rows; error was handed to resolve for its reason.
    if (!read) return {};
    Rows rows;
    read(path, rows, error);
    return rows;
}
