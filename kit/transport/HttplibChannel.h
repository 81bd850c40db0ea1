#pragma once

#include "kit/net/HttpChannel.h"

#include <memory>

namespace kit {

// HttpChannel on cpp-httplib's plain HTTP client, in the transport module.
class HttplibChannel : public HttpChannel {
public:
    explicit HttplibChannel(const Settings& settings);
    ~HttplibChannel() override;

    Failure connect(std::string& failureName) override;
    Answer post(const std::string& path, const std::string& body, const Headers& headers, std::size_t limit,
                std::size_t padding, std::string& reply) override;
    void stop() override;

private:
    struct Session;
    std::unique_ptr<Session> m_session;
};

} // namespace kit
