#pragma once

#include <cstddef>
#include <cstring>
#include <rapidjson/writer.h>
#include <string>

namespace kit {

// Where a JSON writer puts its text: straight into the string the caller takes at the end,
// so a reply of some hundred kilobytes is written once and moved, never copied out of a
// writer's buffer into the string the HTTP server sends. The server gives each reply's
// string back once it is sent (recycle), and the next reply is written in it: fresh memory
// for every reply costs a page fault per 4 KiB, more than writing the text. The strings
// are shared by all threads, so what is kept does not grow with the connections.
class JsonOut {
public:
    using Ch = char;

    enum class Room { Fresh, Recycled }; // Recycled: a reply's, in a sent reply's string if one is kept
    explicit JsonOut(Room room = Room::Fresh);
    JsonOut(const JsonOut&) = delete;
    JsonOut& operator=(const JsonOut&) = delete;

    // Keeps a sent reply's string for a later reply, while all that is kept stays within
    // kKeptBytes; strings under kSmallest cost little to allocate and are let go. Called from
    // a destructor, so it never throws.
    static void recycle(std::string&& text) noexcept;
    static constexpr std::size_t kKeptBytes = 16 << 20;
    static constexpr std::size_t kSmallest = 64 << 10;

    void Put(char c) {
        if (m_used == m_text.size()) grow(1);
        m_text[m_used++] = c;
    }
    void Flush() {}

    void append(const char* bytes, std::size_t count) {
        if (m_text.size() - m_used < count) grow(count);
        std::memcpy(m_text.data() + m_used, bytes, count);
        m_used += count;
    }

    std::string take(); // the text so far; the stream starts again empty

private:
    void grow(std::size_t count);

    std::string m_text; // its size is the room; the text is the first m_used bytes
    std::size_t m_used = 0;
};

// rapidjson's own PutReserve and PutUnsafe serve: the first does nothing and the second
// calls Put, which checks the room. Reserving what the writer asks would commit six times a
// string's length for its worst-case escapes (a picture's base64 of megabytes).

} // namespace kit

namespace rapidjson {
// A string's bytes that need no escape go out in one copy: a reply's text cells are short
// names and codes, and the writer's own loop takes each byte through the transcoder.
template <>
inline bool Writer<kit::JsonOut>::ScanWriteUnescapedString(StringStream& is, size_t length) {
    const char* p = is.src_;
    const char* const end = is.head_ + length;
    const char* const start = p;
    while (p != end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == '"' || c == '\\') break;
        ++p;
    }
    os_->append(start, std::size_t(p - start));
    is.src_ = p;
    return p != end;
}
} // namespace rapidjson
