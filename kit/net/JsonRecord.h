#pragma once

#include <QString>

namespace kit {

class RecordFields;

// A record class that travels as a JSON object: {"type": unit.class, "id": n,
// "fields": {...}}. The class lists its fields, in declaration order, to a visitor.
class JsonRecord {
public:
    virtual ~JsonRecord() = default;
    virtual QString typeName() const = 0; // unit name + "." + class name
    virtual void visitFields(RecordFields& fields) = 0;
};

} // namespace kit
