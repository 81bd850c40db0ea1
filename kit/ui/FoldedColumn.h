#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class Column;

// One column's display texts, upper-cased the Turkish way (i/İ, ı/I) and kept as UTF-8 in
// the order the grid shows the rows, so a type-ahead keystroke compares bytes instead of
// converting and upper-casing every cell. Built for one field and one row order; its owner
// drops it when either changes.
class FoldedColumn {
public:
    static QString fold(const QString& text); // the Turkish upper case, as the texts are kept

    // rows: dataset rows in the shown order.
    void build(const Column& column, int field, const std::vector<int>& rows);
    void clear();
    bool isBuiltFor(int field) const { return m_field >= 0 && m_field == field; }

    // Whether the text at a position of the order starts with needle (already folded, UTF-8).
    bool startsWith(std::size_t position, std::string_view needle) const {
        const std::uint32_t begin = m_starts[position];
        return m_starts[position + 1] - begin >= needle.size() &&
               std::string_view(m_bytes.data() + begin, needle.size()) == needle;
    }
    // The first position from `from` on whose text starts with needle; -1 when none.
    int findPrefix(std::string_view needle, std::size_t from) const;
    std::size_t size() const { return m_starts.empty() ? 0 : m_starts.size() - 1; }

private:
    int m_field = -1;
    std::string m_bytes;
    std::vector<std::uint32_t> m_starts; // text i is [m_starts[i], m_starts[i + 1])
};

} // namespace kit
