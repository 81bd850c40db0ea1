#include "kit/sys/Platform.h"

#include "kit/sys/ConsolePlatform.h"

#include <atomic>

namespace kit {

namespace {
ConsolePlatform g_console;
std::atomic<Platform*> g_platform{&g_console};
} // namespace

Platform& Platform::instance() {
    return *g_platform.load(std::memory_order_acquire);
}

Platform* Platform::install(Platform* platform) {
    return g_platform.exchange(platform ? platform : &g_console, std::memory_order_acq_rel);
}

} // namespace kit
