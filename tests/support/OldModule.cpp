// A module left from another build: the right entry point, another layout.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT int kelvar_module_abi() {
    return 0;
}

extern "C" Q_DECL_EXPORT void* kelvar_web_get() {
    return nullptr;
}
