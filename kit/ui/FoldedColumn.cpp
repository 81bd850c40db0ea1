#include "kit/ui/FoldedColumn.h"

#include "kit/data/Column.h"

#include <QLocale>
#include <cstring>
#include <limits>

namespace kit {

namespace {
const QLocale& turkish() {
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

// The Turkish upper case of the letters our texts are made of, straight on their UTF-8:
// ASCII ('i' to 'İ'), Latin-1 and the Turkish ğ, ş, ı, İ. Returns false, with nothing
// appended, for a text holding anything else (ß, µ, ÿ, other scripts), which then goes
// through QLocale as before.
bool appendFolded(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.resize(start + 2 * text.size()); // folding at most doubles a text ('i' to 'İ')
    char* w = out.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            if (b == 'i') {
                *w++ = char(0xC4); // İ
                *w++ = char(0xB0);
            } else {
                *w++ = char(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
            }
            ++p;
            continue;
        }
        if ((b & 0xE0) != 0xC0 || end - p < 2 || (p[1] & 0xC0) != 0x80) break; // not a 2-byte letter
        char32_t cp = char32_t((b & 0x1F) << 6 | (p[1] & 0x3F));
        if (cp == 0xB5 || cp == 0xDF || cp == 0xFF) break; // µ, ß, ÿ change script or length
        if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
            cp -= 0x20; // à..þ to À..Þ, ÷ aside
        else if (cp == 0x11F || cp == 0x15F)
            cp -= 1; // ğ, ş
        else if (cp == 0x131)
            cp = U'I'; // ı
        else if (cp >= 0x100 && cp != 0x11E && cp != 0x130 && cp != 0x15E)
            break;
        if (cp < 0x80) {
            *w++ = char(cp);
        } else {
            *w++ = char(0xC0 | (cp >> 6));
            *w++ = char(0x80 | (cp & 0x3F));
        }
        p += 2;
    }
    out.resize(p == end ? std::size_t(w - out.data()) : start);
    return p == end;
}
} // namespace

QString FoldedColumn::fold(const QString& text) {
    return turkish().toUpper(text);
}

void FoldedColumn::build(const Column& column, int field, const std::vector<int>& rows) {
    clear();
    m_field = field;
    m_starts.reserve(rows.size() + 1);
    m_starts.push_back(0);
    const bool text = column.type() == FieldType::String;
    if (text) m_bytes.reserve(column.arenaBytes() + rows.size() / 8);
    for (const int row : rows) {
        // A text cell's display text is its own text; other kinds go through their format.
        if (!text || column.isNull(row) || !appendFolded(m_bytes, column.bytesAt(row)))
            m_bytes += fold(column.displayText(row)).toStdString();
        if (m_bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
            clear(); // beyond 4 GiB of text: the owner searches cell by cell
            return;
        }
        m_starts.push_back(std::uint32_t(m_bytes.size()));
    }
}

void FoldedColumn::clear() {
    m_field = -1;
    m_bytes = {};
    m_starts = {};
}

int FoldedColumn::findPrefix(std::string_view needle, std::size_t from) const {
    const std::size_t count = size();
    if (needle.empty()) return -1;
    const char first = needle.front();
    const char* bytes = m_bytes.data();
    for (std::size_t i = from; i < count; ++i) {
        const std::uint32_t begin = m_starts[i];
        if (m_starts[i + 1] - begin >= needle.size() && bytes[begin] == first &&
            std::memcmp(bytes + begin, needle.data(), needle.size()) == 0)
            return int(i);
    }
    return -1;
}

} // namespace kit
