/*
 * Manages TextArena's heap buffer. Every buffer it allocates holds the requested bytes plus
 * kSlack, and a reallocation copies only the used bytes.
 */
#include "kit/data/TextArena.h"

#include <algorithm>

namespace kit {

void TextArena::reserve(std::size_t bytes) {
    if (bytes + kSlack <= m_capacity) return;
    // The new buffer is left uninitialised, so the slack and unused bytes hold arbitrary values.
    auto bigger = std::make_unique_for_overwrite<char[]>(bytes + kSlack);
    if (m_size) std::memcpy(bigger.get(), m_bytes.get(), m_size);
    m_bytes = std::move(bigger);
    m_capacity = bytes + kSlack;
}

void TextArena::grow(std::size_t adding) {
    // Doubling the capacity keeps a long run of appends down to a few reallocations.
    reserve(std::max(m_size + adding, m_capacity * 2));
}

void TextArena::shrinkToFit() {
    if (m_capacity == m_size + kSlack) return;
    // An empty arena frees its buffer completely and goes to capacity zero.
    if (m_size == 0) return clear();
    auto exact = std::make_unique_for_overwrite<char[]>(m_size + kSlack);
    std::memcpy(exact.get(), m_bytes.get(), m_size);
    m_bytes = std::move(exact);
    m_capacity = m_size + kSlack;
}

void TextArena::clear() {
    m_bytes.reset();
    m_size = 0;
    m_capacity = 0;
}

} // namespace kit
