/*
 * Stores the request's headers as given and finds one by scanning them in order, comparing names
 * letter by letter without regard to case.
 */
#include "appserver/http/CallHeaders.h"

#include <algorithm>
#include <cctype>

CallHeaders::CallHeaders(std::vector<std::pair<std::string, std::string>> headers)
    : m_headers(std::move(headers)) {}

std::string CallHeaders::value(std::string_view name) const {
    const auto same = [name](const std::string& other) {
        return std::ranges::equal(
            other, name, [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    };
    // With a header repeated, the earliest pair wins; a missing name gives an empty string, the
    // same as a header whose value is empty.
    for (const auto& [header, value] : m_headers)
        if (same(header)) return value;
    return {};
}
