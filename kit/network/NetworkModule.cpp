// Qt's network stack behind kit::WebRequest, in a module of its own so that programs load it
// only when they first fetch a web address.
#include "kit/network/NetworkRequest.h"
#include "kit/sys/RuntimeModule.h"

KELVAR_MODULE_ABI

extern "C" Q_DECL_EXPORT kit::WebRequest* kelvar_web_get(const QUrl& url,
                                                         const kit::WebRequest::Options& options,
                                                         kit::WebRequest::Callbacks& callbacks) {
    return new kit::NetworkRequest(url, options, std::move(callbacks));
}
