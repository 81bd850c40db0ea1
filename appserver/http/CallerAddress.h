#pragma once

#include <QStringList>
#include <string>

namespace httplib {
struct Request;
}

// The address a request comes from. Behind a proxy every request's peer is the proxy, so
// a peer named a trusted proxy (--trusted-proxy) is taken at its word: the caller is the
// last address in its X-Forwarded-For, the one that proxy appended. Anyone else's header
// is ignored, so a dealer cannot choose his own address for the address bindings.
class CallerAddress {
public:
    explicit CallerAddress(QStringList trustedProxies = {});

    std::string of(const httplib::Request& request) const;

private:
    QStringList m_trusted;
};
