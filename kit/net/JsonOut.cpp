#include "kit/net/JsonOut.h"

#include <algorithm>

namespace kit {

namespace {
thread_local std::string t_kept;
} // namespace

JsonOut::JsonOut()
    : m_text(std::move(t_kept)) {
    t_kept.clear();
}

void JsonOut::recycle(std::string&& text) {
    if (text.capacity() > kKeptBytes || text.capacity() <= t_kept.capacity()) return;
    text.resize(text.capacity()); // all of its room, once: the pages stay with the thread
    t_kept = std::move(text);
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
