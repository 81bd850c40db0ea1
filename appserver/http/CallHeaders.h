#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The request headers a remote method may read beside its parameters (protocol.md), names
// compared without regard to case as HTTP has them.
class CallHeaders {
public:
    CallHeaders() = default;
    explicit CallHeaders(std::vector<std::pair<std::string, std::string>> headers);

    // The first value of a header, empty when it is missing.
    std::string value(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::string>> m_headers;
};
