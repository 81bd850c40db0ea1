#include "kit/ui/SheetWriter.h"

#include "kit/sys/RuntimeModule.h"

namespace kit {

namespace {
using Create = SheetWriter* (*)(const QString& path, QString& error);
}

std::unique_ptr<SheetWriter> SheetWriter::create(const QString& path, QString& error) {
    QString reason;
    const auto create = reinterpret_cast<Create>(
        RuntimeModule::resolve(QStringLiteral("libkelvar_workbook.so"), "kelvar_workbook_writer", &reason));
    if (!create) {
        error = QStringLiteral("Excel bileşeni yüklenemedi: %1").arg(reason);
        return nullptr;
    }
    return std::unique_ptr<SheetWriter>(create(path, error));
}

} // namespace kit
