#pragma once

#include "kit/net/JsonRecord.h"
#include "kit/net/WireLimits.h"

#include <cstdint>
#include <memory>
#include <simdjson.h>
#include <string_view>
#include <unordered_map>

namespace kit {

class RecordList;

// Reads records from their JSON form. One reader is one unmarshalling run, so a
// reference {"type", "ref"} resolves to an object read earlier by the same reader.
// Members of "fields" are matched by name; an unknown member is an error and a field
// the JSON does not mention keeps its default. Errors throw NetError(Reply); the target
// is then incomplete and must be dropped.
class RecordReader {
public:
    explicit RecordReader(const WireLimits& limits = {});

    // Reads one record into a fresh target of the expected class; false when the value is null.
    bool read(simdjson::ondemand::value value, JsonRecord& into, std::size_t depth = 1);

    static bool fromJson(std::string_view json, JsonRecord& into, const WireLimits& limits = {});

    void readList(simdjson::ondemand::value value, RecordList& list, std::size_t depth);

private:
    void readObject(simdjson::ondemand::object object, JsonRecord& into,
                    const std::shared_ptr<JsonRecord>& shared, std::size_t depth);
    std::shared_ptr<JsonRecord> readElement(simdjson::ondemand::value value, const RecordList& list,
                                            std::size_t depth);

    WireLimits m_limits;
    std::unordered_map<std::int64_t, std::shared_ptr<JsonRecord>> m_objects;
};

} // namespace kit
