#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// One keep-alive HTTP connection to a server, for Connection. The client (cpp-httplib, with
// OpenSSL under it) is in the transport module (kelvar_transport), which the first
// connection loads, so that no program pays for those libraries at start.
class HttpChannel {
public:
    enum class Failure { None, Connection, ConnectionTimeout, Read, Write, Other };
    struct Settings {
        std::string host;
        int port = 0;
        int connectTimeoutMs = 0;
        int readTimeoutMs = 0; // reading and writing
    };
    struct Answer {
        Failure failure = Failure::None;
        std::string failureName; // the library's, for Other
        bool tooLarge = false;   // the body passed the limit; nothing more was read
        int status = 0;
    };

    // Request headers a call adds to the protocol's own (name, value).
    using Headers = std::vector<std::pair<std::string, std::string>>;

    virtual ~HttpChannel() = default;
    // Connects now; the channel connects again by itself when the server ended an idle socket.
    virtual Failure connect(std::string& failureName) = 0;
    // POSTs a JSON body to path with the given headers; the reply's body goes into reply (its
    // capacity the declared length plus padding), at most limit bytes.
    virtual Answer post(const std::string& path, const std::string& body, const Headers& headers,
                        std::size_t limit, std::size_t padding, std::string& reply) = 0;
    virtual void stop() = 0;

    // A new, unconnected channel, or nullptr with the reason (in Turkish) when the transport
    // module cannot be loaded.
    static std::unique_ptr<HttpChannel> create(const Settings& settings, QString& error);
};

} // namespace kit
