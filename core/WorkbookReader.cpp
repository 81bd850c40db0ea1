#include "core/WorkbookReader.h"

#include "kit/sys/RuntimeModule.h"

namespace {
const QByteArray kZip("PK\x03\x04", 4);
const QByteArray kCompound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
using Read = void (*)(const QString& path, WorkbookReader::Rows& rows, QString& error);
} // namespace

bool WorkbookReader::isWorkbook(const QByteArray& head) {
    return head.startsWith(kZip) || head.startsWith(kCompound);
}

WorkbookReader::Rows WorkbookReader::read(const QString& path, QString& error) {
    const auto read = reinterpret_cast<Read>(
        kit::RuntimeModule::resolve(kit::RuntimeModule::kWorkbook, "kelvar_workbook_read", &error));
    if (!read) return {};
    Rows rows;
    read(path, rows, error);
    return rows;
}
