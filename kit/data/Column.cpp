/*
 * Stores one dataset field column by column. Integers, scaled currency, doubles (floats, decimals
 * and dates as day counts) and bools each go in a vector of their own. Text and blobs are byte
 * slices in an arena, marked by offsets. Nulls are kept in a bitmap, and rewritten text cells in a
 * side map. Appends convert any value to the column's type and throw DatasetError when that fails;
 * the readers convert back. compact trims spare capacity and may recode a long string column as
 * small codes into its distinct values. Every text append decodes such a column first.
 */
#include "kit/data/Column.h"

#include "kit/data/DatasetError.h"
#include "kit/data/DayCount.h"
#include "kit/data/NumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <limits>

namespace kit {

namespace {
// Currency is kept as int64 in ten-thousandths: 12.3456 is stored as 123456 and divided back on
// reading.
constexpr double kCurrencyScale = 10000.0;
const QString kCurrencyFormat = QStringLiteral(",0.00 TL;-,0.00 TL");

[[noreturn]] void conversionError(const QString& field, const QVariant& value) {
    throw DatasetError(
        QStringLiteral("'%1' alanına bu değer yazılamaz: %2").arg(field, value.toString()).toStdString());
}

// Dates and times become day counts through DayCount. Any other variant must convert to a number,
// and ok turns false when it cannot.
double temporalFromVariant(const QVariant& value, bool* ok) {
    *ok = true;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return DayCount::fromDateTime(value.toDateTime());
    case QMetaType::QDate:
        return DayCount::fromDate(value.toDate());
    case QMetaType::QTime:
        return DayCount::fromTime(value.toTime());
    default:
        return value.toDouble(ok);
    }
}
} // namespace

Column::Column(QString name, FieldType type)
    : m_name(std::move(name))
    , m_type(type) {}

// The bitmap holds 64 rows to a word, so row 130 is bit 2 of word 2. Rows past the end of the
// bitmap read as not null, so the bitmap grows only when a null is set.
bool Column::isNull(int row) const {
    const auto word = std::size_t(row) / 64;
    return word < m_nulls.size() && (m_nulls[word] >> (std::size_t(row) % 64) & 1u);
}

void Column::setNull(int row, bool null) {
    const auto word = std::size_t(row) / 64;
    const auto bit = std::uint64_t(1) << (std::size_t(row) % 64);
    if (null) {
        if (word >= m_nulls.size()) m_nulls.resize(word + 1, 0);
        m_nulls[word] |= bit;
    } else if (word < m_nulls.size()) {
        m_nulls[word] &= ~bit;
    }
}

// Non-integer types are rounded to the nearest integer: 2.5 reads as 3. Text that is not an
// integer reads as 0.
std::int64_t Column::int64At(int row) const {
    switch (m_type) {
    case FieldType::Int32:
        return m_i32[std::size_t(row)];
    case FieldType::Int64:
        return m_i64[std::size_t(row)];
    case FieldType::Bool:
        return m_u8[std::size_t(row)];
    case FieldType::String:
        return stringAt(row).toLongLong();
    default:
        return std::llround(doubleAt(row));
    }
}

double Column::doubleAt(int row) const {
    switch (m_type) {
    case FieldType::Int32:
        return m_i32[std::size_t(row)];
    case FieldType::Int64:
        return double(m_i64[std::size_t(row)]);
    case FieldType::Currency:
        return double(m_i64[std::size_t(row)]) / kCurrencyScale;
    case FieldType::Float:
    case FieldType::Bcd:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return m_f64[std::size_t(row)];
    case FieldType::Bool:
        return m_u8[std::size_t(row)];
    case FieldType::String:
        return stringAt(row).toDouble();
    case FieldType::Blob:
        return 0;
    }
    return 0;
}

bool Column::boolAt(int row) const {
    if (m_type == FieldType::Bool) return m_u8[std::size_t(row)] != 0;
    if (isBytesType(m_type)) return bytesAt(row) == "true" || bytesAt(row) == "1";
    return doubleAt(row) != 0;
}

// A rewritten cell is taken from the edit map first. Otherwise the result is the arena slice
// between the row's text slot offset and the next one. A column that does not hold bytes gives an
// empty view.
std::string_view Column::bytesAt(int row) const {
    if (!isBytesType(m_type)) return {};
    if (!m_edited.empty()) {
        const auto it = m_edited.find(row);
        if (it != m_edited.end()) return it->second;
    }
    const std::size_t i = textIndex(row);
    const auto begin = m_offsets[i];
    return m_arena.view(begin, m_offsets[i + 1] - begin);
}

QString Column::stringAt(int row) const {
    // A null cell gives a null string before its type is looked at.
    if (isNull(row)) return {};
    switch (m_type) {
    case FieldType::String:
    case FieldType::Blob: {
        const auto b = bytesAt(row);
        return QString::fromUtf8(b.data(), qsizetype(b.size()));
    }
    case FieldType::Int32:
    case FieldType::Int64:
        return QString::number(int64At(row));
    case FieldType::Bool:
        return boolAt(row) ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        return DayCount::dateText(doubleAt(row));
    case FieldType::Time:
        return DayCount::timeText(doubleAt(row));
    case FieldType::DateTime:
        return DayCount::dateTimeText(doubleAt(row));
    default:
        return NumberFormat::general(doubleAt(row));
    }
}

// Currency, Float and Bcd fall to the default case and come back as doubles; the date types come
// back as Qt date and time values.
QVariant Column::valueAt(int row) const {
    if (isNull(row)) return {};
    switch (m_type) {
    case FieldType::Int32:
        return m_i32[std::size_t(row)];
    case FieldType::Int64:
        return qlonglong(m_i64[std::size_t(row)]);
    case FieldType::Bool:
        return m_u8[std::size_t(row)] != 0;
    case FieldType::Date:
        return DayCount::toDateTime(m_f64[std::size_t(row)]).date();
    case FieldType::Time:
        return DayCount::toDateTime(m_f64[std::size_t(row)]).time();
    case FieldType::DateTime:
        return DayCount::toDateTime(m_f64[std::size_t(row)]);
    case FieldType::String:
        return stringAt(row);
    case FieldType::Blob: {
        const auto b = bytesAt(row);
        return QByteArray(b.data(), qsizetype(b.size()));
    }
    default:
        return doubleAt(row);
    }
}

QString Column::displayText(int row) const {
    if (isNull(row)) return {};
    switch (m_type) {
    case FieldType::Int32:
    case FieldType::Int64:
        // Integers are formatted only when a display format is set.
        return m_displayFormat.isEmpty() ? QString::number(int64At(row))
                                         : NumberFormat::format(double(int64At(row)), m_displayFormat);
    case FieldType::Float:
    case FieldType::Bcd:
        return m_displayFormat.isEmpty() ? NumberFormat::general(doubleAt(row))
                                         : NumberFormat::format(doubleAt(row), m_displayFormat);
    case FieldType::Currency:
        // Currency is always formatted, with two decimals and TL when no display format is set.
        return NumberFormat::format(doubleAt(row),
                                    m_displayFormat.isEmpty() ? kCurrencyFormat : m_displayFormat);
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        if (!m_displayFormat.isEmpty()) return DayCount::toDateTime(doubleAt(row)).toString(m_displayFormat);
        return stringAt(row);
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return stringAt(row);
    }
}

// Only the vector of the column's own type is reserved. Text needs rows + 1 offsets, because the
// first start and each row's end are all kept.
void Column::reserve(int rows, std::size_t arenaBytes) {
    switch (m_type) {
    case FieldType::Int32:
        m_i32.reserve(std::size_t(rows));
        break;
    case FieldType::Int64:
    case FieldType::Currency:
        m_i64.reserve(std::size_t(rows));
        break;
    case FieldType::Bool:
        m_u8.reserve(std::size_t(rows));
        break;
    case FieldType::String:
    case FieldType::Blob:
        m_offsets.reserve(std::size_t(rows) + 1);
        m_arena.reserve(arenaBytes);
        break;
    default:
        m_f64.reserve(std::size_t(rows));
    }
}

// Every append keeps the type's vector the same length as m_size. A null row therefore gets a
// placeholder 0 or an empty slice as well as its bit.
void Column::appendNull() {
    setNull(m_size, true);
    switch (m_type) {
    case FieldType::Int32:
        m_i32.push_back(0);
        break;
    case FieldType::Int64:
    case FieldType::Currency:
        m_i64.push_back(0);
        break;
    case FieldType::Bool:
        m_u8.push_back(0);
        break;
    case FieldType::String:
    case FieldType::Blob:
        // A coded column is decoded first, because a new row needs an offset of its own in a
        // per-row arena.
        if (m_codeWidth) decode();
        m_offsets.push_back(std::uint32_t(m_arena.size()));
        break;
    default:
        m_f64.push_back(0);
    }
    ++m_size;
}

void Column::appendInt(std::int64_t value) {
    switch (m_type) {
    case FieldType::Int32:
        // 3,000,000,000 into an Int32 column throws.
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            conversionError(m_name, qlonglong(value));
        m_i32.push_back(std::int32_t(value));
        break;
    case FieldType::Int64:
        m_i64.push_back(value);
        break;
    case FieldType::Bool:
        m_u8.push_back(value != 0);
        break;
    case FieldType::String:
        appendBytes(QByteArray::number(qlonglong(value)).toStdString());
        return;
    case FieldType::Blob:
        conversionError(m_name, qlonglong(value));
    default:
        // Float, Bcd, currency and date columns take the integer through appendDouble, which
        // counts the row.
        appendDouble(double(value));
        return;
    }
    ++m_size;
}

void Column::appendDouble(double value) {
    switch (m_type) {
    case FieldType::Currency:
        // 9.2e14 times the scale is 9.2e18, which still fits an int64. The negated test also
        // refuses NaN.
        if (!(std::fabs(value) < 9.2e14)) conversionError(m_name, value);
        m_i64.push_back(std::llround(value * kCurrencyScale));
        break;
    case FieldType::Float:
    case FieldType::Bcd:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        m_f64.push_back(value);
        break;
    case FieldType::Int32:
    case FieldType::Int64:
        // The value must be finite and whole: 2.5 throws, while 7.0 goes on as 7 to appendInt,
        // which range-checks an Int32 column.
        if (!std::isfinite(value) || value != std::trunc(value) || std::fabs(value) > 9.2e18)
            conversionError(m_name, value);
        appendInt(std::int64_t(value));
        return;
    case FieldType::Bool:
        m_u8.push_back(value != 0);
        break;
    case FieldType::String:
        appendBytes(NumberFormat::general(value).toStdString());
        return;
    case FieldType::Blob:
        conversionError(m_name, value);
    }
    ++m_size;
}

void Column::appendBool(bool value) {
    if (m_type == FieldType::Bool) {
        m_u8.push_back(value);
        ++m_size;
    } else if (isBytesType(m_type)) {
        appendBytes(value ? "True" : "False");
    } else {
        // Other columns get 1 or 0 through the integer path.
        appendInt(value ? 1 : 0);
    }
}

void Column::appendBytes(std::string_view bytes) {
    if (!isBytesType(m_type)) {
        // Bytes sent to a non-text column are parsed as a value of that column: "42" into an Int32
        // column gives 42, and "abc" throws.
        appendValue(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
        return;
    }
    pushText(bytes);
}

void Column::beforeLongAppend(std::size_t adding) {
    // A long text has to go into a per-row arena, so the column is decoded before the size limit
    // is checked.
    if (m_codeWidth) decode();
    if (m_arena.size() + adding > kMaxArenaBytes) arenaFull();
}

void Column::arenaFull() const {
    throw DatasetError("column '" + m_name.toStdString() + "' holds more than 4 GiB");
}

void Column::appendValue(const QVariant& value) {
    // An invalid or null variant appends a null row, whatever the column's type.
    if (!value.isValid() || value.isNull()) {
        appendNull();
        return;
    }
    bool ok = true;
    switch (m_type) {
    case FieldType::Int32:
    case FieldType::Int64: {
        const qlonglong v = value.toLongLong(&ok);
        if (!ok) conversionError(m_name, value);
        appendInt(v);
        return;
    }
    case FieldType::Float:
    case FieldType::Bcd:
    case FieldType::Currency: {
        const double v = value.toDouble(&ok);
        if (!ok) conversionError(m_name, value);
        appendDouble(v);
        return;
    }
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        const double v = temporalFromVariant(value, &ok);
        if (!ok) conversionError(m_name, value);
        appendDouble(v);
        return;
    }
    case FieldType::Bool:
        appendBool(value.toBool());
        return;
    case FieldType::String:
        appendBytes(value.toString().toStdString());
        return;
    case FieldType::Blob: {
        // A byte array is stored as it is; any other variant is stored as the UTF-8 of its text.
        const QByteArray b =
            value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
        appendBytes(std::string_view(b.constData(), std::size_t(b.size())));
        return;
    }
    }
}

void Column::setValue(int row, const QVariant& value) {
    // The scratch column goes through the same conversion as an append, so a bad value throws
    // before the row is touched.
    if (row < 0 || row >= m_size) throw DatasetError("row out of range");
    // Convert through a scratch column of the same kind, then move the one cell across.
    Column scratch(m_name, m_type);
    scratch.appendValue(value);
    const bool null = scratch.isNull(0);
    setNull(row, null);
    switch (m_type) {
    case FieldType::Int32:
        m_i32[std::size_t(row)] = scratch.m_i32[0];
        break;
    case FieldType::Int64:
    case FieldType::Currency:
        m_i64[std::size_t(row)] = scratch.m_i64[0];
        break;
    case FieldType::Bool:
        m_u8[std::size_t(row)] = scratch.m_u8[0];
        break;
    case FieldType::String:
    case FieldType::Blob:
        // Arena slices cannot grow in place, so a rewritten text is kept in the edit map, which
        // bytesAt reads first.
        m_edited[row] = std::string(scratch.bytesAt(0));
        break;
    default:
        m_f64[std::size_t(row)] = scratch.m_f64[0];
    }
}

void Column::truncate(int rows) {
    // The call does nothing unless it shrinks the column.
    if (rows >= m_size) return;
    const auto n = std::size_t(rows);
    m_i32.resize(std::min(m_i32.size(), n));
    m_i64.resize(std::min(m_i64.size(), n));
    m_f64.resize(std::min(m_f64.size(), n));
    m_u8.resize(std::min(m_u8.size(), n));
    // A coded column keeps its arena of distinct values and only cuts its codes to n times the
    // code width.
    if (m_codeWidth) {
        m_codes.resize(n * std::size_t(m_codeWidth));
        std::erase_if(m_edited, [rows](const auto& e) { return e.first >= rows; });
    } else if (isBytesType(m_type)) {
        // A plain text column keeps n + 1 offsets and cuts the arena at the end of the last kept
        // row.
        m_offsets.resize(n + 1);
        m_arena.truncate(m_offsets.back());
        std::erase_if(m_edited, [rows](const auto& e) { return e.first >= rows; });
    }
    // The bits of dropped rows are cleared, so rows appended there later do not start out null.
    for (int r = rows; r < m_size && std::size_t(r) / 64 < m_nulls.size(); ++r)
        setNull(r, false);
    m_size = rows;
}

void Column::clear() {
    m_i32 = {};
    m_i64 = {};
    m_f64 = {};
    m_u8 = {};
    m_arena.clear();
    // The single offset is the start of row 0.
    m_offsets = {0};
    m_codes = {};
    m_codeWidth = 0;
    m_edited = {};
    m_nulls = {};
    m_size = 0;
}

std::size_t Column::memoryBytes() const {
    std::size_t edited = 0;
    for (const auto& [row, text] : m_edited)
        edited += sizeof(row) + text.capacity() + 32;
    return sizeof(*this) + m_i32.capacity() * 4 + m_i64.capacity() * 8 + m_f64.capacity() * 8 +
           m_u8.capacity() + m_arena.capacity() + m_offsets.capacity() * 4 + m_codes.capacity() +
           m_nulls.capacity() * 8 + edited;
}

namespace {
// A vector trimmed when more than a sixteenth of it is spare: a load that sized its
// columns well is not copied again for a few bytes.
template <typename T>
void trim(std::vector<T>& v) {
    // 1000 used with a capacity of 1100 is shrunk, since 100 is more than 62; a capacity of 1050
    // is kept.
    if (v.capacity() - v.size() > v.size() / 16) v.shrink_to_fit();
}

// Mixes the length in, then whole 8-byte words, then the remaining bytes one at a time, and
// finally folds the high half into the low one.
std::uint64_t hashBytes(std::string_view b) {
    std::uint64_t h = 0xcbf29ce484222325ull ^ b.size();
    std::size_t i = 0;
    for (; i + 8 <= b.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, b.data() + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < b.size(); ++i)
        h = (h ^ std::uint8_t(b[i])) * 0x100000001b3ull;
    return h ^ (h >> 32);
}
} // namespace

void Column::compact() {
    trim(m_i32);
    trim(m_i64);
    trim(m_f64);
    trim(m_u8);
    trim(m_nulls);
    // Only String columns are coded, never blobs, and a column that is already coded is not coded
    // again.
    if (m_type == FieldType::String && m_codeWidth == 0) codeTexts();
    // The arena is shrunk only when its spare room goes past a sixteenth plus the arena's own
    // slack.
    if (m_arena.capacity() - m_arena.size() > m_arena.size() / 16 + TextArena::kSlack) m_arena.shrinkToFit();
    trim(m_offsets);
    trim(m_codes);
}

void Column::codeTexts() {
    // Below a few thousand rows the saving is small and the pass would cost a reply's decode
    // more than it saves; at most as many values as 2-byte codes tell apart.
    constexpr int kMinRows = 4096;
    constexpr std::size_t kMaxValues = 65536;
    if (m_size < kMinRows) return;
    // The distinct values, in the order first seen, through an open-addressing table of
    // value indexes (0 = empty slot). A column with over 1,024 values in its first 2,048
    // rows (codes, numbers) is given up there: its values would each still be kept once.
    constexpr int kSampleRows = 2048;
    // The table size stays a power of two, so masking wraps a slot. Each slot holds a value index
    // plus 1.
    std::vector<std::uint32_t> table(1024, 0);
    std::vector<std::uint32_t> starts{0}; // value i: [starts[i], starts[i + 1]) in values
    TextArena values;
    std::vector<std::uint16_t> codes(static_cast<std::size_t>(m_size));
    for (int row = 0; row < m_size; ++row) {
        const std::string_view text = m_arena.view(
            m_offsets[std::size_t(row)], m_offsets[std::size_t(row) + 1] - m_offsets[std::size_t(row)]);
        const std::size_t mask = table.size() - 1;
        std::size_t slot = hashBytes(text) & mask;
        std::uint32_t found = 0;
        // Linear probing: collisions move on to the next slot until the same text or an empty slot
        // turns up.
        while (table[slot]) {
            const std::uint32_t v = table[slot] - 1;
            if (values.view(starts[v], starts[v + 1] - starts[v]) == text) {
                found = table[slot];
                break;
            }
            slot = (slot + 1) & mask;
        }
        if (!found) {
            const std::size_t count = starts.size() - 1;
            // Giving up returns before any member is changed, so the column stays plain.
            if (count == kMaxValues || (row < kSampleRows && count >= kSampleRows / 2)) return;
            values.append(text);
            starts.push_back(std::uint32_t(values.size()));
            found = std::uint32_t(count + 1);
            table[slot] = found;
            // At 1024 slots, the 513th distinct value doubles the table to 2048 and places every
            // value again.
            if ((count + 1) * 2 > table.size()) { // keep the table at most half full
                std::vector<std::uint32_t> bigger(table.size() * 2, 0);
                for (std::uint32_t s : table) {
                    if (!s) continue;
                    std::size_t at = hashBytes(values.view(starts[s - 1], starts[s] - starts[s - 1])) &
                                     (bigger.size() - 1);
                    while (bigger[at])
                        at = (at + 1) & (bigger.size() - 1);
                    bigger[at] = s;
                }
                table = std::move(bigger);
            }
        }
        // The code of a row is the index of its value, counted in the order values were first
        // seen.
        codes[std::size_t(row)] = std::uint16_t(found - 1);
    }
    const std::size_t distinct = starts.size() - 1;
    // Up to 256 distinct values fit in 1-byte codes; more take 2 bytes.
    const int width = distinct <= 256 ? 1 : 2;
    const std::size_t plain = m_arena.size() + 4 * (std::size_t(m_size) + 1);
    const std::size_t coded = values.size() + 4 * starts.size() + std::size_t(width) * std::size_t(m_size);
    // Take 10,000 rows of 20 bytes each with 100 distinct values: plain is 240,004 and coded is
    // 12,404. Coding is kept because 49,616 is no more than 720,012.
    if (coded * 4 > plain * 3) return; // not worth the indirection
    m_codes.resize(std::size_t(width) * std::size_t(m_size));
    if (width == 1) {
        for (std::size_t i = 0; i < codes.size(); ++i)
            m_codes[i] = std::uint8_t(codes[i]);
    } else {
        // The 16-bit codes are copied as they are.
        std::memcpy(m_codes.data(), codes.data(), codes.size() * 2);
    }
    m_codeWidth = width;
    m_arena = std::move(values);
    // From here on, the arena and offsets index distinct values, not rows.
    m_offsets = std::move(starts);
}

// Rebuilds a per-row arena in row order by reading each row's text through its slot, then drops
// the codes.
void Column::decode() {
    TextArena texts;
    std::vector<std::uint32_t> offsets;
    offsets.reserve(std::size_t(m_size) + 1);
    offsets.push_back(0);
    for (int row = 0; row < m_size; ++row) {
        const std::size_t i = textIndex(row);
        texts.append(m_arena.view(m_offsets[i], m_offsets[i + 1] - m_offsets[i]));
        offsets.push_back(std::uint32_t(texts.size()));
    }
    m_arena = std::move(texts);
    m_offsets = std::move(offsets);
    m_codes = {};
    m_codeWidth = 0;
}

} // namespace kit
