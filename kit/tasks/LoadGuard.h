#pragma once

#include <functional>

namespace kit {

// Keeps two loads of one dataset apart. A load requested while another runs is queued,
// not skipped: the latest request starts once the running load calls finished(), so the
// dataset ends up with data fetched after the last request. Requests queued meanwhile
// collapse into one. GUI thread only.
class LoadGuard {
public:
    void request(std::function<void()> load);
    void finished();
    bool isBusy() const { return m_busy; }
    bool hasPending() const { return static_cast<bool>(m_pending); }

private:
    bool m_busy = false;
    std::function<void()> m_pending;
};

} // namespace kit
