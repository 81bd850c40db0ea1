#include "kit/net/JsonOut.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace kit {

namespace {
std::mutex g_mutex;
std::vector<std::string> g_kept; // the last one given back is taken first
std::size_t g_keptBytes = 0;
} // namespace

JsonOut::JsonOut(Room room) {
    if (room == Room::Fresh) return;
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (g_kept.empty()) return;
    m_text = std::move(g_kept.back());
    g_kept.pop_back();
    g_keptBytes -= m_text.capacity();
}

void JsonOut::recycle(std::string&& text) noexcept {
    const std::size_t room = text.capacity();
    if (room < kSmallest) return;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        if (room > kKeptBytes - g_keptBytes) return;
        g_keptBytes += room; // counted at once: two threads never both take the last room
    }
    text.resize(room); // all of its room, once (no allocation): the pages stay mapped while it is kept
    const std::lock_guard<std::mutex> lock(g_mutex);
    try {
        g_kept.push_back(std::move(text));
    } catch (const std::bad_alloc&) {
        g_keptBytes -= room;
    }
}

std::string JsonOut::take() {
    m_text.resize(m_used);
    std::string text = std::move(m_text);
    m_text.clear();
    m_used = 0;
    return text;
}

void JsonOut::grow(std::size_t count) {
    m_text.resize(std::max({m_used + count, m_text.size() * 2, std::size_t(4096)}));
}

} // namespace kit
