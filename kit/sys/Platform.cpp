/*
 * Holds the installed platform in one atomic pointer. Null stands for the console default, so
 * neither instance() nor install() hands out null.
 */
#include "kit/sys/Platform.h"

#include <atomic>

namespace kit {

namespace {
std::atomic<Platform*> g_platform{nullptr}; // null: the console default
} // namespace

Platform& Platform::instance() {
    Platform* installed = g_platform.load(std::memory_order_acquire);
    return installed ? *installed : console();
}

Platform* Platform::install(Platform* platform) {
    Platform* previous = g_platform.exchange(platform, std::memory_order_acq_rel);
    return previous ? previous : &console();
}

} // namespace kit
