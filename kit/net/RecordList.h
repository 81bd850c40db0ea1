#pragma once

#include <memory>

namespace kit {

class JsonRecord;

// A dynamic array field of records, as the record reader and writer see it.
class RecordList {
public:
    virtual ~RecordList() = default;
    virtual int count() const = 0;
    virtual const JsonRecord* at(int index) const = 0;
    virtual std::shared_ptr<JsonRecord> create() const = 0; // a new element with its defaults
    virtual void clear() = 0;
    // Appends an element made by create() or an earlier element of the same run (a reference).
    virtual void append(const std::shared_ptr<JsonRecord>& element) = 0;
};

} // namespace kit
