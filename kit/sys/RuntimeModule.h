#pragma once

#include <QString>
#include <QtGlobal>

namespace kit {

// A module of ours (a shared object built beside the client program) loaded the first time
// it is needed. What a module links (the browser engine, Qt's network stack, the workbook
// libraries) is then loaded, relocated and bound only by the programs and at the moment
// that use it, never at every start.
class RuntimeModule {
public:
    // Where the module is looked for first: beside the program, then in the build tree the
    // program came from.
    static QString path(const QString& fileName);
    // The module's exported function, or nullptr with the loader's reason in error. The
    // module stays loaded. Safe from any thread.
    static QFunctionPointer resolve(const QString& fileName, const char* symbol, QString* error = nullptr);
};

} // namespace kit
