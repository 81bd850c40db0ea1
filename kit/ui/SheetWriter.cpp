/*
 * Gets the writer from a factory resolved by name in the workbook runtime module, passing error
 * along; when resolving fails it returns nullptr.
 */
#include "kit/ui/SheetWriter.h"

#include "kit/sys/RuntimeModule.h"

namespace kit {

namespace {
using Create = SheetWriter* (*)(const QString& path, QString& error);
}

std::unique_ptr<SheetWriter> SheetWriter::create(const QString& path, QString& error) {
    const auto create = reinterpret_cast<Create>(
        RuntimeModule::resolve(RuntimeModule::kWorkbook, "kelvar_workbook_writer", &error));
    if (!create) return nullptr;
    return std::unique_ptr<SheetWriter>(create(path, error));
}

} // namespace kit
