#pragma once

#include "kit/net/JsonOut.h"
#include "kit/net/JsonRecord.h"

#include <string>
#include <unordered_map>

namespace kit {

using JsonWriter = rapidjson::Writer<JsonOut>;

// Writes records in their JSON form. One writer is one marshalling run: objects are
// numbered from 1 in the order written, and an object met again is written as a
// reference {"type", "ref"}.
class RecordWriter {
public:
    explicit RecordWriter(JsonWriter& out);

    void write(const JsonRecord* record); // null writes JSON null

    static std::string toJson(const JsonRecord* record);
    static void writeString(JsonWriter& out, const QString& value);
    static void writeDouble(JsonWriter& out, double value); // throws NetError when not finite

private:
    JsonWriter& m_out;
    int m_nextId = 1;
    std::unordered_map<const JsonRecord*, int> m_ids;
};

} // namespace kit
