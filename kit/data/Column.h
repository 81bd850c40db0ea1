#pragma once

#include "kit/data/FieldType.h"
#include "kit/data/TextArena.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kit {

// One typed column of a Dataset. Fixed-width kinds live in a plain vector; strings and
// blobs as UTF-8 / raw bytes in one arena with an offset per row (edited cells are kept
// aside so the arena stays append-only). Nulls are a bit per row.
//
// When a load finishes, compact() trims the storage to its size, and a text column with
// few distinct values (brands, units, stock states, empty optional texts) keeps each value
// once and a 1- or 2-byte code per row. Appending to such a column first turns it back
// into plain texts.
class Column {
public:
    Column(QString name, FieldType type);

    const QString& name() const { return m_name; }
    FieldType type() const { return m_type; }
    int index() const { return m_index; }
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    int size() const { return m_size; }

    bool isNull(int row) const;
    // Typed reads; a null cell reads as 0, false or empty.
    std::int32_t int32At(int row) const { return std::int32_t(int64At(row)); }
    std::int64_t int64At(int row) const;
    double doubleAt(int row) const; // any numeric or temporal kind
    bool boolAt(int row) const;
    std::string_view bytesAt(int row) const; // String (UTF-8) and Blob
    QString stringAt(int row) const;         // any kind, as the value's plain text
    QVariant valueAt(int row) const;         // null -> invalid QVariant
    QString displayText(int row) const;      // display format applied; null -> ""

    // Appending, column by column; Dataset::commitRows() checks that all columns agree.
    void reserve(int rows, std::size_t arenaBytes = 0);
    void appendNull();
    void appendInt(std::int64_t value);
    void appendDouble(double value); // Currency is rounded to 1/10000
    void appendBool(bool value);
    void appendBytes(std::string_view bytes);
    // Decoder fast path: a non-null value in the column's own storage, kind already checked
    // by the caller (pushDouble: Float, Bcd and temporal kinds; pushInt32/pushInt64: Int32/Int64).
    void pushDouble(double value) {
        m_f64.push_back(value);
        ++m_size;
    }
    void pushInt32(std::int32_t value) {
        m_i32.push_back(value);
        ++m_size;
    }
    void pushInt64(std::int64_t value) {
        m_i64.push_back(value);
        ++m_size;
    }
    void pushText(std::string_view bytes) { // String and Blob
        if (m_codeWidth || m_arena.size() + bytes.size() > kMaxArenaBytes) [[unlikely]]
            beforeLongAppend(bytes.size());
        m_arena.append(bytes);
        m_offsets.push_back(std::uint32_t(m_arena.size()));
        ++m_size;
    }
    // The same for bytes that stay readable TextArena::kSlack bytes past their end.
    [[gnu::always_inline]] void pushTextPadded(std::string_view bytes) {
        if (m_codeWidth || m_arena.size() + bytes.size() > kMaxArenaBytes) [[unlikely]]
            beforeLongAppend(bytes.size());
        m_arena.appendPadded(bytes.data(), bytes.size());
        m_offsets.push_back(std::uint32_t(m_arena.size()));
        ++m_size;
    }
    void appendValue(const QVariant& value); // converts; throws DatasetError when it cannot

    void setValue(int row, const QVariant& value); // throws DatasetError when it cannot convert
    void truncate(int rows);
    void clear();
    // Storage trimmed to its size; a text column of few distinct values coded (see above).
    void compact();
    bool isCoded() const { return m_codeWidth != 0; }
    std::size_t memoryBytes() const;
    std::size_t arenaBytes() const { return m_arena.size(); } // text and blob bytes so far

private:
    friend class Dataset;
    static constexpr std::size_t kMaxArenaBytes = 0xffffffffu; // offsets are 32-bit
    [[noreturn]] void arenaFull() const;
    void beforeLongAppend(std::size_t adding); // a coded column decoded; the arena's limit checked
    void decode();                             // coded back to one text per row
    void codeTexts();
    std::size_t textIndex(int row) const { // into m_offsets
        if (m_codeWidth == 0) return std::size_t(row);
        if (m_codeWidth == 1) return m_codes[std::size_t(row)];
        std::uint16_t code;
        std::memcpy(&code, m_codes.data() + 2 * std::size_t(row), 2);
        return code;
    }
    void setNull(int row, bool null);

    QString m_name;
    FieldType m_type;
    int m_index = -1;
    QString m_displayFormat;
    int m_size = 0;

    std::vector<std::int32_t> m_i32;
    std::vector<std::int64_t> m_i64;         // Int64 and Currency (x 10000)
    std::vector<double> m_f64;               // Float, Bcd and temporal kinds
    std::vector<std::uint8_t> m_u8;          // Bool
    TextArena m_arena;                       // String and Blob
    std::vector<std::uint32_t> m_offsets{0}; // coded: one text per distinct value
    std::vector<std::uint8_t> m_codes;       // coded: the value's index per row
    int m_codeWidth = 0;                     // bytes per code; 0 while not coded
    std::unordered_map<int, std::string> m_edited;
    std::vector<std::uint64_t> m_nulls;
};

} // namespace kit
