/*
 * Builds one wire message as JSON text with a rapidjson writer over JsonOut. The constructor opens
 * the root object and the value list, each add or cell call appends values, and finish closes both
 * and hands out the text. Tables come either from a Dataset through addTable or from the caller,
 * who calls beginTable, then for each row beginRow, the cells and endRow, then endTable. These
 * calls must be balanced and in that order, or the text is malformed.
 */
#include "kit/net/WireWriter.h"

#include "kit/data/Dataset.h"
#include "kit/net/RecordWriter.h"

#include <stdexcept>

namespace kit {

struct WireWriter::State {
    explicit State(JsonOut::Room room)
        : text(room) {}
    JsonOut text;
    JsonWriter out{text};
    // Set by finish, so a second call throws instead of closing the list again.
    bool finished = false;
};

WireWriter::WireWriter(std::string_view member, const QString* command)
    // A server's replies are the large messages, and the server gives their strings back.
    : d(std::make_unique<State>(command ? JsonOut::Room::Fresh : JsonOut::Room::Recycled)) {
    d->out.StartObject();
    if (command) {
        d->out.Key("command");
        RecordWriter::writeString(d->out, *command);
    }
    // The member names the value list: params for a request, result for a reply.
    d->out.Key(member.data(), rapidjson::SizeType(member.size()));
    d->out.StartArray();
}

WireWriter::WireWriter(WireWriter&&) noexcept = default;
WireWriter::~WireWriter() = default;

WireWriter WireWriter::request(const QString& command) {
    return WireWriter("params", &command);
}

WireWriter WireWriter::reply() {
    return WireWriter("result", nullptr);
}

// Uses none of the writer's state: a one-member object built and returned at once.
std::string WireWriter::error(const QString& text) {
    JsonOut json;
    JsonWriter out(json);
    out.StartObject();
    out.Key("error");
    RecordWriter::writeString(out, text);
    out.EndObject();
    return json.take();
}

void WireWriter::addInt(std::int64_t value) {
    d->out.Int64(value);
}

void WireWriter::addDouble(double value) {
    RecordWriter::writeDouble(d->out, value);
}

void WireWriter::addBool(bool value) {
    d->out.Bool(value);
}

void WireWriter::addString(const QString& value) {
    RecordWriter::writeString(d->out, value);
}

void WireWriter::addRecord(const JsonRecord* record) {
    // A new RecordWriter per call restarts the object numbering, so a record passed twice is
    // written in full both times, not as a reference.
    RecordWriter(d->out).write(record);
}

// Cell kinds match what WireReader decodes: both integer types as integers, Bool as a boolean,
// String as its UTF-8 bytes, Blob as base64, and every other type, dates and currency included, as
// a double. A null cell is written as null whatever the column's type.
void WireWriter::addTable(const Dataset& table) {
    std::vector<TableColumn> columns;
    for (int c = 0; c < table.fieldCount(); ++c)
        columns.push_back({table.field(c).name(), table.field(c).type()});
    beginTable(columns);
    for (int r = 0; r < table.recordCount(); ++r) {
        beginRow();
        for (int c = 0; c < table.fieldCount(); ++c) {
            const Column& column = table.field(c);
            if (column.isNull(r)) {
                cellNull();
                continue;
            }
            switch (column.type()) {
            case FieldType::Int32:
            case FieldType::Int64:
                cellInt(column.int64At(r));
                break;
            case FieldType::Bool:
                cellBool(column.boolAt(r));
                break;
            case FieldType::String:
                cellText(column.bytesAt(r));
                break;
            case FieldType::Blob:
                cellBlob(column.bytesAt(r));
                break;
            default:
                cellDouble(column.doubleAt(r));
                break;
            }
        }
        endRow();
    }
    endTable();
}

void WireWriter::beginTable(const std::vector<TableColumn>& columns) {
    JsonWriter& out = d->out;
    out.StartObject();
    out.Key("table");
    out.StartObject();
    out.Key("columns");
    out.StartArray();
    for (const TableColumn& column : columns) {
        out.StartObject();
        out.Key("name");
        RecordWriter::writeString(out, column.name);
        out.Key("type");
        // The type travels by its name, which WireReader maps back with fieldTypeFromName.
        RecordWriter::writeString(out, fieldTypeName(column.type));
        out.EndObject();
    }
    out.EndArray();
    out.Key("rows");
    out.StartArray();
}

void WireWriter::beginRow() {
    d->out.StartArray();
}

void WireWriter::cellNull() {
    d->out.Null();
}

void WireWriter::cellInt(std::int64_t value) {
    d->out.Int64(value);
}

void WireWriter::cellDouble(double value) {
    RecordWriter::writeDouble(d->out, value);
}

void WireWriter::cellBool(bool value) {
    d->out.Bool(value);
}

void WireWriter::cellText(std::string_view utf8) {
    d->out.String(utf8.data(), rapidjson::SizeType(utf8.size()), true);
}

void WireWriter::cellBlob(std::string_view bytes) {
    // Encoded as base64, matching the Blob decoding in WireReader, so any bytes travel as JSON
    // text.
    const QByteArray encoded = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())).toBase64();
    d->out.String(encoded.constData(), rapidjson::SizeType(encoded.size()), true);
}

void WireWriter::endRow() {
    d->out.EndArray();
}

void WireWriter::endTable() {
    // Closes the rows array, the inner table object and the wrapper object that beginTable opened.
    d->out.EndArray();
    d->out.EndObject();
    d->out.EndObject();
}

void WireWriter::addStream(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    d->out.StartObject();
    d->out.Key("stream");
    d->out.String(encoded.constData(), rapidjson::SizeType(encoded.size()), true);
    d->out.EndObject();
}

std::string WireWriter::finish() {
    if (d->finished) throw std::logic_error("WireWriter::finish: the message was already taken");
    // Closes the value list and root object that the constructor opened.
    d->out.EndArray();
    d->out.EndObject();
    d->finished = true;
    return d->text.take();
}

} // namespace kit
