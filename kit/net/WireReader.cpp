/*
 * Parses one wire message with simdjson's On-Demand parser and hands out its positional values one
 * at a time, in text order. The constructor finds the value list and leaves an iterator on its
 * first element. Each typed reader takes the current value, converts it through JsonScalars,
 * RecordReader or the table decoders, and only then advances, so values must be read in the order
 * they were written. Tables are decoded cell by cell straight into Dataset columns. Parsers are
 * pooled one per thread: a reader borrows the thread's spare when the message is small enough and
 * hands it back when its state is destroyed.
 */
#include "kit/net/WireReader.h"

#include "kit/data/Dataset.h"
#include "kit/net/JsonScalars.h"
#include "kit/net/RecordReader.h"

#include <cstring>
#include <limits>
#include <simdjson.h>

namespace kit {

using simdjson::ondemand::array;
using simdjson::ondemand::object;
using simdjson::ondemand::value;

namespace {
constexpr std::size_t kTableDepth = 4; // {"table": {"rows": [[cell]]}}

// Converts one cell to the column's kind and appends exactly one entry, or fails naming the
// column. Each case returns once it has pushed a value. A cell of another JSON kind breaks out to
// the null check at the end, so an Int32 column given 1.5 or "7" fails unless the cell is null.
void decodeCell(value& cell, Column& column, const WireLimits& limits) {
    switch (column.type()) {
    case FieldType::Int32:
    case FieldType::Int64: {
        std::int64_t v = 0;
        if (cell.get_int64().get(v) == simdjson::SUCCESS) {
            if (column.type() == FieldType::Int64) {
                column.pushInt64(v);
                return;
            }
            // An Int32 column takes only values in the 32-bit range: 3000000000 parses as int64
            // but fails here instead of being truncated.
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                JsonScalars::fail(
                    QStringLiteral("%1 sütununda 32 bitlik tam sayı bekleniyordu").arg(column.name()));
            column.pushInt32(std::int32_t(v));
            return;
        }
        break;
    }
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        double v = 0;
        if (cell.get_double().get(v) == simdjson::SUCCESS) {
            if (column.type() == FieldType::Currency)
                column.appendDouble(v); // scaled and range-checked
            else
                column.pushDouble(v);
            return;
        }
        break;
    }
    case FieldType::String: {
        // Most texts hold no escape: take their bytes straight from the message (its UTF-8
        // is checked when the message is indexed) instead of unescaping them into a buffer.
        std::string_view raw = cell.raw_json_token();
        // The raw token can carry the whitespace that follows the value, so it is trimmed before
        // the closing quote is checked.
        while (!raw.empty() &&
               (raw.back() == ' ' || raw.back() == '\n' || raw.back() == '\r' || raw.back() == '\t'))
            raw.remove_suffix(1);
        // The fast path is taken only for a quoted token with no escape character between its
        // quotes; escaped text goes to get_string below, which unescapes it.
        if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"' &&
            std::memchr(raw.data() + 1, 0x5c, raw.size() - 2) == nullptr) {
            simdjson::ondemand::raw_json_string consumed;
            // Reading the value as a raw string consumes it, so the row iterator can move past it;
            // the substring then drops the two quotes.
            if (cell.get_raw_json_string().get(consumed) == simdjson::SUCCESS) {
                raw = raw.substr(1, raw.size() - 2);
                if (raw.size() > limits.maxStringBytes)
                    JsonScalars::fail(
                        QStringLiteral("%1 sütununda metin uzunluk sınırı aşıldı").arg(column.name()));
                column.pushTextPadded(raw); // the message keeps the parser's padding
                return;
            }
        }
        std::string_view v;
        if (cell.get_string().get(v) == simdjson::SUCCESS) {
            if (v.size() > limits.maxStringBytes)
                JsonScalars::fail(
                    QStringLiteral("%1 sütununda metin uzunluk sınırı aşıldı").arg(column.name()));
            column.pushText(v);
            return;
        }
        break;
    }
    case FieldType::Bool: {
        bool v = false;
        if (cell.get_bool().get(v) == simdjson::SUCCESS) {
            column.appendBool(v);
            return;
        }
        break;
    }
    case FieldType::Blob: {
        std::string_view v;
        if (cell.get_string().get(v) == simdjson::SUCCESS) {
            if (v.size() > limits.maxStringBytes)
                JsonScalars::fail(
                    QStringLiteral("%1 sütununda veri uzunluk sınırı aşıldı").arg(column.name()));
            // Blob cells travel as base64 text; decoding aborts on any invalid character, and the
            // decoded bytes are stored through the column's text storage.
            const auto decoded =
                QByteArray::fromBase64Encoding(QByteArray::fromRawData(v.data(), qsizetype(v.size())),
                                               QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                JsonScalars::fail(QStringLiteral("%1 sütununda base64 bekleniyordu").arg(column.name()));
            column.pushText(
                std::string_view(decoded.decoded.constData(), std::size_t(decoded.decoded.size())));
            return;
        }
        break;
    }
    }
    // Not the column's kind: only null is left.
    bool null = false;
    // is_null fails or yields false for every other value, so a wrong kind and a malformed value
    // both end here with the column's name and its expected type.
    if (cell.is_null().get(null) != simdjson::SUCCESS || !null)
        JsonScalars::fail(QStringLiteral("%1 sütununda %2 değeri bekleniyordu")
                              .arg(column.name(), fieldTypeName(column.type())));
    column.appendNull();
}

// Reads the column list: each entry is an object with the members name and type, in either order,
// and adds one Dataset field per entry in list order. Any other member fails, and a repeated
// member keeps its last value.
void decodeColumns(value json, Dataset& into, const WireLimits& limits) {
    array columns;
    JsonScalars::check(json.get_array().get(columns), "sütun listesi");
    for (auto columnResult : columns) {
        object column;
        JsonScalars::check(std::move(columnResult).get(column), "sütun tanımı");
        QString name;
        std::optional<FieldType> type;
        bool named = false;
        for (auto memberResult : column) {
            simdjson::ondemand::field member;
            JsonScalars::check(std::move(memberResult).get(member), "sütun tanımı");
            std::string_view key;
            JsonScalars::check(member.unescaped_key().get(key), "sütun tanımı");
            value v = member.value();
            if (key == "name") {
                name = JsonScalars::text(v, limits);
                named = true;
            } else if (key == "type") {
                const std::string_view typeName = JsonScalars::utf8(v, limits);
                type = fieldTypeFromName(typeName);
                if (!type)
                    JsonScalars::fail(
                        QStringLiteral("bilinmeyen sütun türü: %1")
                            .arg(QString::fromUtf8(typeName.data(), qsizetype(typeName.size()))));
            } else {
                JsonScalars::fail(QStringLiteral("sütun tanımında bilinmeyen üye"));
            }
        }
        // A column needs a non-empty name and a known type. A name already added fails, so each
        // name appears once in the dataset.
        if (!named || name.isEmpty() || !type)
            JsonScalars::fail(QStringLiteral("sütunun adı veya türü eksik"));
        if (into.fieldIndex(name) >= 0)
            JsonScalars::fail(QStringLiteral("%1 sütunu iki kez tanımlı").arg(name));
        into.addField(name, *type);
    }
}

// Where the document iterator stands in the message text (null when it cannot tell).
const char* positionOf(simdjson::ondemand::document& doc) {
    const char* location = nullptr;
    return doc.current_location().get(location) == simdjson::SUCCESS ? location : nullptr;
}

// Reads the row arrays into the columns that decodeColumns created; each row must hold exactly one
// cell per column, in column order. textEnd, the end of the message text, is used only to estimate
// how many rows remain.
void decodeRows(value json, Dataset& into, const WireLimits& limits, simdjson::ondemand::document& doc,
                const char* textEnd) {
    const int columnCount = into.fieldCount();
    std::vector<Column*> columns;
    for (int i = 0; i < columnCount; ++i)
        columns.push_back(&into.field(i));
    array rows;
    JsonScalars::check(json.get_array().get(rows), "satır listesi");
    // After a sample of rows, size every column for the rest of the text at the sample's
    // bytes per row, so the vectors and text arenas are not copied again and again.
    constexpr std::size_t kSampleRows = 64;
    const char* sampleStart = positionOf(doc);
    std::size_t rowNumber = 0;
    for (auto rowResult : rows) {
        ++rowNumber;
        array row;
        if (const auto error = std::move(rowResult).get(row)) [[unlikely]]
            JsonScalars::fail(error, "satır");
        int i = 0;
        for (auto cellResult : row) {
            value cell;
            if (const auto error = std::move(cellResult).get(cell)) [[unlikely]]
                JsonScalars::fail(error, "hücre");
            // Checked before decoding, so an extra cell fails with its row number instead of
            // indexing past the last column.
            if (i == columnCount)
                JsonScalars::fail(QStringLiteral("%1. satırda fazla hücre var").arg(rowNumber));
            decodeCell(cell, *columns[std::size_t(i)], limits);
            ++i;
        }
        if (i != columnCount) JsonScalars::fail(QStringLiteral("%1. satırda eksik hücre var").arg(rowNumber));
        // Example: if the first 64 rows spanned 6400 bytes (100 a row) and 1,000,000 bytes remain,
        // expected is 64 + 10000 + 1 = 10065 rows. Each column's arena gets its sample bytes
        // scaled by 10065/64 plus an eighth. The estimate is capped at half of int's maximum and
        // skipped when either position is unknown.
        if (rowNumber == kSampleRows) {
            const char* now = positionOf(doc);
            if (sampleStart && now && now > sampleStart && textEnd > now) {
                const std::size_t bytesPerRow =
                    std::max<std::size_t>(1, std::size_t(now - sampleStart) / kSampleRows);
                const std::size_t expected =
                    std::min<std::size_t>(kSampleRows + std::size_t(textEnd - now) / bytesPerRow + 1,
                                          std::size_t(std::numeric_limits<int>::max() / 2));
                for (Column* c : columns)
                    c->reserve(int(expected), c->arenaBytes() * expected / kSampleRows * 9 / 8);
            }
        }
        // Keeps the row count within int's range less one, since Dataset counts its records as
        // int.
        if (rowNumber > std::size_t(std::numeric_limits<int>::max() - 1))
            JsonScalars::fail(QStringLiteral("satır sayısı sınırı aşıldı"));
    }
}

// Each thread keeps one parser, with its buffers, for its next message, as long as they
// stay within this. A larger message gets a parser of its own, freed with the reader, so
// one large reply does not leave a thread holding its buffers for the rest of the run.
constexpr std::size_t kKeptParserBytes = std::size_t(8) << 20;

// What an On-Demand parser allocates for a capacity and depth: the string buffer (5/3 of
// the capacity), the structural index (4 bytes a byte) and the depth stacks.
std::size_t parserBytes(std::size_t capacity, std::size_t depth) {
    const auto round64 = [](std::size_t n) { return (n + 63) / 64 * 64; };
    // Apart from the small depth term this is about 17/3 bytes per message byte. So the 8 MiB of
    // kKeptParserBytes covers messages up to roughly 1.48 million bytes (8388608 × 3 / 17).
    return round64(5 * capacity / 3 + simdjson::SIMDJSON_PADDING) + 4 * (round64(capacity) + 9) + 9 * depth;
}

std::size_t parserBytes(const simdjson::ondemand::parser& parser) {
    // Zero for a parser that has never allocated, so an unused parser counts for nothing.
    return parser.capacity() ? parserBytes(parser.capacity(), parser.max_depth()) : 0;
}

std::unique_ptr<simdjson::ondemand::parser>& spareParser() {
    // One slot per thread; it stays empty until a reader on that thread returns a parser.
    thread_local std::unique_ptr<simdjson::ondemand::parser> spare;
    return spare;
}

// A parser ready for a message of this size: the thread's spare when the message fits
// within what a thread keeps, else a new one.
std::unique_ptr<simdjson::ondemand::parser> parserFor(std::size_t bytes, std::size_t depth) {
    std::unique_ptr<simdjson::ondemand::parser> parser;
    // Taking the spare empties the slot, so a second reader alive on the same thread gets a new
    // parser.
    if (parserBytes(bytes, depth) <= kKeptParserBytes && spareParser()) parser = std::move(spareParser());
    if (!parser) parser = std::make_unique<simdjson::ondemand::parser>();
    // Reallocated when too small or built for another depth. The capacity never shrinks, since the
    // larger of the old capacity and the message size is kept; an allocation failure throws
    // through check.
    if (parser->capacity() < bytes || parser->max_depth() != depth)
        JsonScalars::check(parser->allocate(std::max(parser->capacity(), bytes), depth), "mesaj");
    return parser;
}

void keepParser(std::unique_ptr<simdjson::ondemand::parser> parser) {
    // Kept only when the slot is empty and the buffers fit the bound; otherwise the parser is
    // freed here. With two readers on one thread, whichever is destroyed first refills the slot.
    if (parser && !spareParser() && parserBytes(*parser) <= kKeptParserBytes)
        spareParser() = std::move(parser);
}
} // namespace

std::size_t WireReader::keptParserBytes() {
    return spareParser() ? parserBytes(*spareParser()) : 0;
}

// The document, the value array and both iterators point into body and into the parser's buffers,
// so the state stays in one place behind a pointer and cannot be copied.
struct WireReader::State {
    State() = default;
    // Hands the parser back to the thread's slot before the members are destroyed.
    ~State() { keepParser(std::move(parser)); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    std::unique_ptr<simdjson::ondemand::parser> parser;
    std::string body;
    WireLimits limits;
    simdjson::ondemand::document doc;
    array values;
    simdjson::ondemand::array_iterator next;
    simdjson::ondemand::array_iterator end;
    QString command;
    // Counts the values taken so far and is used only in the message for a missing value: if the
    // third value is missing, the message reports 3.
    int position = 0;

    // Fails when the list is exhausted, naming the position and the expected kind. It does not
    // move the iterator: each reader converts the value in place first and calls advance
    // afterwards.
    value take(const char* expected) {
        if (next == end)
            JsonScalars::fail(
                QStringLiteral("%1. değer (%2) eksik").arg(position + 1).arg(QString::fromUtf8(expected)));
        value v;
        JsonScalars::check((*next).get(v), expected);
        ++position;
        return v;
    }
    void advance() { ++next; }
};

WireReader::WireReader(std::string body, std::string_view member, const WireLimits& limits)
    : d(std::make_unique<State>()) {
    d->limits = limits;
    // Checked before the text is taken, so an oversized message fails before any parser is
    // prepared.
    if (body.size() > limits.maxBodyBytes)
        JsonScalars::fail(QStringLiteral("mesaj boyut sınırını aşıyor (%1 bayt)").arg(body.size()));
    d->body = std::move(body);
    // The reserved room past the text gives the parser the padding it reads beyond the last byte.
    d->body.reserve(d->body.size() + simdjson::SIMDJSON_PADDING);
    d->parser = parserFor(d->body.size(), limits.maxDepth);
    JsonScalars::check(d->parser->iterate(d->body).get(d->doc), "mesaj");
    object root;
    JsonScalars::check(d->doc.get_object().get(root), "mesaj nesnesi");
    // A request names its command; fetch it first, since the values are read in a stream.
    // (Only requests: looking for a member that is not there would skip the whole reply.)
    if (member == "params") {
        value commandValue;
        // A missing command leaves command() empty, and any other error fails.
        // find_field_unordered finds the member whether it comes before or after the values in the
        // text.
        const auto commandError = root.find_field_unordered("command").get(commandValue);
        if (commandError == simdjson::SUCCESS)
            d->command = JsonScalars::text(commandValue, d->limits);
        else if (commandError != simdjson::NO_SUCH_FIELD)
            JsonScalars::fail(commandError, "komut");
    }
    value values;
    // A missing member fails with its name; other errors fail through the check below.
    const auto error = root.find_field_unordered(member).get(values);
    if (error == simdjson::NO_SUCH_FIELD)
        JsonScalars::fail(
            QStringLiteral("\"%1\" üyesi yok").arg(QLatin1String(member.data(), qsizetype(member.size()))));
    JsonScalars::check(error, "değer listesi");
    JsonScalars::check(values.get_array().get(d->values), "değer listesi");
    // begin and end give the iterators that take() and advance() walk.
    JsonScalars::check(d->values.begin().get(d->next), "değer listesi");
    JsonScalars::check(d->values.end().get(d->end), "değer listesi");
}

WireReader::~WireReader() = default;

QString WireReader::command() const {
    return d->command;
}

std::int32_t WireReader::int32() {
    value v = d->take("tam sayı");
    const auto result = JsonScalars::int32(v);
    d->advance();
    return result;
}

std::int64_t WireReader::int64() {
    value v = d->take("tam sayı");
    const auto result = JsonScalars::int64(v);
    d->advance();
    return result;
}

double WireReader::number() {
    value v = d->take("sayı");
    const double result = JsonScalars::number(v);
    d->advance();
    return result;
}

bool WireReader::boolean() {
    value v = d->take("mantıksal değer");
    const bool result = JsonScalars::boolean(v);
    d->advance();
    return result;
}

QString WireReader::text() {
    value v = d->take("metin");
    QString result = JsonScalars::text(v, d->limits);
    d->advance();
    return result;
}

bool WireReader::record(JsonRecord& into) {
    value v = d->take("nesne");
    // A new RecordReader is built for each value, with this reader's limits.
    RecordReader reader(d->limits);
    const bool present = reader.read(v, into, 2);
    d->advance();
    return present;
}

std::unique_ptr<Dataset> WireReader::table() {
    value v = d->take("tablo");
    auto result = std::make_unique<Dataset>();
    // A null value yields an empty Dataset without columns; commitRows and compact are skipped.
    if (!JsonScalars::isNull(v)) {
        // The message object and its value list add two levels to the four a table needs. So a
        // depth limit below 6 rejects every non-null table up front, while the default 32 passes.
        if (kTableDepth + 2 > d->limits.maxDepth)
            JsonScalars::fail(QStringLiteral("iç içe geçme sınırı aşıldı"));
        object wrapper;
        JsonScalars::check(v.get_object().get(wrapper), "tablo");
        value tableValue;
        JsonScalars::check(wrapper.find_field_unordered("table").get(tableValue), "tablo");
        object table;
        JsonScalars::check(tableValue.get_object().get(table), "tablo");
        value columns;
        // Columns are read before rows because decodeRows sizes each row by the fields
        // decodeColumns added; the lookup finds both members in either text order.
        JsonScalars::check(table.find_field_unordered("columns").get(columns), "sütun listesi");
        decodeColumns(columns, *result, d->limits);
        value rows;
        JsonScalars::check(table.find_field_unordered("rows").get(rows), "satır listesi");
        decodeRows(rows, *result, d->limits, d->doc, d->body.data() + d->body.size());
        result->commitRows();
        result->compact();
    }
    d->advance();
    return result;
}

QByteArray WireReader::stream() {
    value v = d->take("akış");
    QByteArray result;
    // A null stream is empty. Otherwise the value must be an object whose stream member is base64
    // text, decoded with abort on any invalid character.
    if (!JsonScalars::isNull(v)) {
        object wrapper;
        JsonScalars::check(v.get_object().get(wrapper), "akış");
        value data;
        JsonScalars::check(wrapper.find_field_unordered("stream").get(data), "akış");
        const std::string_view text = JsonScalars::utf8(data, d->limits);
        auto decoded = QByteArray::fromBase64Encoding(QByteArray(text.data(), qsizetype(text.size())),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) JsonScalars::fail(QStringLiteral("akış base64 değil"));
        result = std::move(decoded.decoded);
    }
    d->advance();
    return result;
}

bool WireReader::atEnd() {
    // True once every value has been taken and advanced past.
    return d->next == d->end;
}

void WireReader::finish() {
    // Any value left unread fails first.
    if (d->next != d->end) JsonScalars::fail(QStringLiteral("beklenenden fazla değer geldi"));
    // Usually the value list is the last member: only the closing brace may follow. Otherwise
    // walk the whole message again (unread values are skipped) so trailing garbage shows.
    const char* location = nullptr;
    // When the iterator stands on a closing brace followed only by whitespace, the message ends
    // there and needs no second walk.
    if (d->doc.current_location().get(location) == simdjson::SUCCESS) {
        const char* end = d->body.data() + d->body.size();
        const char* p = location;
        if (p < end && *p == '}') {
            ++p;
            while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
                ++p;
            if (p == end) return;
        }
    }
    // Otherwise the document is rewound and each root member is visited, which also walks the
    // members not read before; checkEnd then fails on any text after the root object.
    d->doc.rewind();
    object root;
    JsonScalars::check(d->doc.get_object().get(root), "mesaj");
    for (auto member : root) {
        simdjson::ondemand::field f;
        JsonScalars::check(std::move(member).get(f), "mesaj");
    }
    JsonScalars::checkEnd(d->doc);
}

} // namespace kit
