#include "kit/net/WebRequest.h"

#include "kit/sys/RuntimeModule.h"

namespace kit {

namespace {
using StartGet = WebRequest* (*)(const QUrl&, const WebRequest::Options&, WebRequest::Callbacks&);
}

std::unique_ptr<WebRequest> WebRequest::get(const QUrl& url, const Options& options, Callbacks callbacks,
                                            QString* error) {
    struct Module {
        StartGet start = nullptr;
        QString reason;
    };
    static const Module module = [] {
        Module m;
        m.start = reinterpret_cast<StartGet>(
            RuntimeModule::resolve(RuntimeModule::kNetwork, "kelvar_web_get", &m.reason));
        return m;
    }();
    if (!module.start) {
        if (error) *error = module.reason;
        return nullptr;
    }
    return std::unique_ptr<WebRequest>(module.start(url, options, callbacks));
}

} // namespace kit
