#include "kit/net/RecordWriter.h"

#include "kit/net/NetError.h"
#include "kit/net/RecordFields.h"
#include "kit/net/RecordList.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kit {

namespace {
// Writes each visited field as a member named after it.
class FieldWriter : public RecordFields {
public:
    FieldWriter(JsonWriter& out, RecordWriter& records)
        : m_out(out)
        , m_records(records) {}
    void field(const char* name, QString& value) override {
        m_out.Key(name);
        RecordWriter::writeString(m_out, value);
    }
    void field(const char* name, int& value) override {
        m_out.Key(name);
        m_out.Int(value);
    }
    void field(const char* name, double& value) override {
        m_out.Key(name);
        RecordWriter::writeDouble(m_out, value);
    }
    void field(const char* name, bool& value) override {
        m_out.Key(name);
        m_out.Bool(value);
    }
    void field(const char* name, RecordList& value) override {
        m_out.Key(name);
        m_out.StartArray();
        for (int i = 0; i < value.count(); ++i)
            m_records.write(value.at(i));
        m_out.EndArray();
    }

private:
    JsonWriter& m_out;
    RecordWriter& m_records;
};
} // namespace

RecordWriter::RecordWriter(JsonWriter& out)
    : m_out(out) {}

void RecordWriter::write(const JsonRecord* record) {
    if (!record) {
        m_out.Null();
        return;
    }
    m_out.StartObject();
    m_out.Key("type");
    writeString(m_out, record->typeName());
    if (const auto seen = m_ids.find(record); seen != m_ids.end()) {
        m_out.Key("ref");
        m_out.Int(seen->second);
        m_out.EndObject();
        return;
    }
    const int id = m_nextId++;
    m_ids.emplace(record, id);
    m_out.Key("id");
    m_out.Int(id);
    m_out.Key("fields");
    m_out.StartObject();
    FieldWriter fields(m_out, *this);
    // The visitor only reads here; visitFields is shared with the reader, hence not const.
    const_cast<JsonRecord*>(record)->visitFields(fields);
    m_out.EndObject();
    m_out.EndObject();
}

std::string RecordWriter::toJson(const JsonRecord* record) {
    JsonOut text;
    JsonWriter out(text);
    RecordWriter(out).write(record);
    return text.take();
}

void RecordWriter::writeString(JsonWriter& out, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    out.String(utf8.constData(), rapidjson::SizeType(utf8.size()), true);
}

void RecordWriter::writeDouble(JsonWriter& out, double value) {
    if (!std::isfinite(value))
        throw NetError(NetError::Kind::Request, QStringLiteral("Sonlu olmayan bir sayı gönderilemez."));
    // Prices, rates and quantities have at most four decimals, and a reply holds thousands of
    // them: such a value is written from its whole ten-thousandths, which is exact, as the
    // division that checks it rounds to the nearest double the way a reader's parse does.
    // Any other value takes the shortest form that reads back the same.
    if (std::fabs(value) < 1e11 && !(value == 0 && std::signbit(value))) {
        const long long tenThousandths = std::llround(value * 10000.0);
        if (double(tenThousandths) / 10000.0 == value) {
            char text[32];
            char* end = text;
            if (tenThousandths < 0) *end++ = '-';
            const unsigned long long magnitude = std::llabs(tenThousandths);
            end = std::to_chars(end, text + sizeof text, magnitude / 10000).ptr;
            *end++ = '.';
            unsigned fraction = unsigned(magnitude % 10000);
            int digits = 4;
            for (; digits > 1 && fraction % 10 == 0; --digits)
                fraction /= 10;
            for (int i = digits - 1; i >= 0; --i, fraction /= 10)
                end[i] = char('0' + fraction % 10);
            end += digits;
            out.RawValue(text, std::size_t(end - text), rapidjson::kNumberType);
            return;
        }
    }
    out.Double(value);
}

} // namespace kit
