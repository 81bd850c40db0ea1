/*
 * Only the newest queued load survives: each request made while busy overwrites m_pending, and
 * finished() starts it without clearing busy.
 */
#include "kit/tasks/LoadGuard.h"

namespace kit {

void LoadGuard::request(std::function<void()> load) {
    if (m_busy) {
        m_pending = std::move(load);
        return;
    }
    m_busy = true;
    load();
}

void LoadGuard::finished() {
    if (!m_pending) {
        m_busy = false;
        return;
    }
    auto next = std::move(m_pending);
    m_pending = nullptr;
    next(); // stays busy
}

} // namespace kit
