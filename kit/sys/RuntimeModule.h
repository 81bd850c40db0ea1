#pragma once

#include <QString>
#include <QtGlobal>

namespace kit {

// A module of ours (a shared object built beside the client program) loaded the first time
// it is needed. What a module links (the browser engine, Qt's network stack, the workbook
// libraries, cpp-httplib with OpenSSL) is then loaded, relocated and bound only by the
// programs and at the moment that use it, never at every start.
class RuntimeModule {
public:
    struct Module {
        const char* file;
        const char* caption; // for the user: "<caption> yüklenemedi: <reason>"
    };
    static constexpr Module kWebView{"libkelvar_webview.so", "Tarayıcı bileşeni"};
    static constexpr Module kNetwork{"libkelvar_network.so", "Ağ bileşeni"};
    static constexpr Module kWorkbook{"libkelvar_workbook.so", "Excel bileşeni"};
    static constexpr Module kTransport{"libkelvar_transport.so", "İletişim bileşeni"};
    // The layout of what crosses into a module (the interfaces, the entry points' arguments).
    // Raised whenever that changes: a module left from another build is then refused
    // instead of misread.
    static constexpr int kAbi = 1;

    // The module's exported function, or nullptr with the reason for the user in error. The
    // module stays loaded and a function found is kept; a failure is tried again next time.
    // Safe from any thread.
    static QFunctionPointer resolve(const Module& module, const char* symbol, QString* error = nullptr);

private:
    // Where a module is looked for first: beside the program, then in the build tree the
    // program came from.
    static QString path(const char* file);
};

} // namespace kit

// In each module: the layout it was built with, which resolve() checks first.
#define KELVAR_MODULE_ABI                                                                                    \
    extern "C" Q_DECL_EXPORT int kelvar_module_abi() {                                                       \
        return kit::RuntimeModule::kAbi;                                                                     \
    }
