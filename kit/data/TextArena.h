#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace kit {

// Append-only byte store for a column's texts. Unlike std::string, appends stay inline,
// and it always keeps kSlack spare bytes so a copy may write whole blocks past the end.
class TextArena {
public:
    static constexpr std::size_t kSlack = 32;

    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    std::string_view view(std::size_t begin, std::size_t length) const {
        return std::string_view(m_bytes.get() + begin, length);
    }

    void append(std::string_view bytes) {
        if (m_capacity - m_size < bytes.size() + kSlack) [[unlikely]]
            grow(bytes.size());
        if (!bytes.empty()) std::memcpy(m_bytes.get() + m_size, bytes.data(), bytes.size());
        m_size += bytes.size();
    }
    // The same for a source that stays readable kSlack bytes past its end (a parser's padded
    // message): copied in whole blocks, which beats a call to memcpy for short texts.
    void appendPadded(const char* source, std::size_t length) {
        if (m_capacity - m_size < length + kSlack) [[unlikely]]
            grow(length);
        char* target = m_bytes.get() + m_size;
        for (std::size_t done = 0; done < length; done += kSlack)
            std::memcpy(target + done, source + done, kSlack);
        m_size += length;
    }

    void reserve(std::size_t bytes);
    void truncate(std::size_t bytes) {
        if (bytes < m_size) m_size = bytes;
    }
    void clear();
    void shrinkToFit(); // capacity down to the size (and the slack)

private:
    void grow(std::size_t adding);

    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace kit
