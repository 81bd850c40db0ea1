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

// ASCII texts (most codes and many names) are upper-cased here, 'i' to 'İ' as the Turkish
// locale does; anything else goes through QLocale.
bool appendAsciiFolded(std::string& out, std::string_view text) {
    for (unsigned char ch : text)
        if (ch >= 0x80) return false;
    for (unsigned char ch : text) {
        if (ch == 'i')
            out += "\xC4\xB0"; // İ
        else
            out += char(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    }
    return true;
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
        if (!text || column.isNull(row) || !appendAsciiFolded(m_bytes, column.bytesAt(row)))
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
