/*
 * Resolves the network module's start function by name and starts a GET through it, so the network
 * stack is loaded only when the first request is made.
 */
#include "kit/net/WebRequest.h"

#include "kit/sys/RuntimeModule.h"

namespace kit {

namespace {
using StartGet = WebRequest* (*)(const QUrl&, const WebRequest::Options&, WebRequest::Callbacks&);
}

std::unique_ptr<WebRequest> WebRequest::get(const QUrl& url, const Options& options, Callbacks callbacks,
                                            QString* error) {
    QString reason;
    const auto start = reinterpret_cast<StartGet>(
        RuntimeModule::resolve(RuntimeModule::kNetwork, "kelvar_web_get", &reason));
    // When the module or its entry cannot be resolved, the reason goes to error if one was given
    // and no request starts.
    if (!start) {
        if (error) *error = reason;
        return nullptr;
    }
    return std::unique_ptr<WebRequest>(start(url, options, callbacks));
}

} // namespace kit
