/*
 * Chooses the caller's address. It is the socket peer, unless that peer is a listed proxy; then it
 * is the last X-Forwarded-For entry, if that looks like an address.
 */
#include "appserver/http/CallerAddress.h"

#include <algorithm>
#include <httplib.h>

namespace {
// An IPv4 or IPv6 address in text: what a proxy appends. Anything else is not taken.
bool plausible(const QString& address) {
    // Only text of at most 45 characters made of hex digits, dots and colons passes; anything else
    // falls back to the peer.
    return !address.isEmpty() && address.size() <= 45 &&
           std::all_of(address.begin(), address.end(), [](QChar c) {
               return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f') || c == u'.' || c == u':';
           });
}
} // namespace

CallerAddress::CallerAddress(QStringList trustedProxies)
    : m_trusted(std::move(trustedProxies)) {}

std::string CallerAddress::of(const httplib::Request& request) const {
    if (m_trusted.isEmpty() || !m_trusted.contains(QString::fromStdString(request.remote_addr)))
        return request.remote_addr;
    const std::size_t headers = request.get_header_value_count("X-Forwarded-For");
    if (headers == 0) return request.remote_addr;
    const QString list = QString::fromStdString(request.get_header_value("X-Forwarded-For", headers - 1));
    const QString last = list.section(QLatin1Char(','), -1).trimmed();
    return plausible(last) ? last.toStdString() : request.remote_addr;
}
