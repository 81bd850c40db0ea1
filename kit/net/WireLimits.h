#pragma once

#include <cstddef>

namespace kit {

// Bounds on everything read from the network, so a hostile or broken peer costs a clean
// error instead of memory or stack.
struct WireLimits {
    std::size_t maxBodyBytes = std::size_t(512) << 20;  // a whole reply or request
    std::size_t maxDepth = 32;                          // nesting of arrays and objects
    std::size_t maxStringBytes = std::size_t(64) << 20; // one string (pictures travel as text)
};

} // namespace kit
