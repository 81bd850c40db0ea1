/*
 * Makes a channel by resolving the factory function "kelvar_http_channel" in the transport module
 * at run time; when resolution fails, create returns nullptr and error holds the reason.
 */
#include "kit/net/HttpChannel.h"

#include "kit/sys/RuntimeModule.h"

namespace kit {

namespace {
using Create = HttpChannel* (*)(const HttpChannel::Settings& settings);
}

std::unique_ptr<HttpChannel> HttpChannel::create(const Settings& settings, QString& error) {
    const auto create = reinterpret_cast<Create>(
        RuntimeModule::resolve(RuntimeModule::kTransport, "kelvar_http_channel", &error));
    if (!create) return nullptr;
    return std::unique_ptr<HttpChannel>(create(settings));
}

} // namespace kit
