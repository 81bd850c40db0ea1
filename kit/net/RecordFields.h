#pragma once

#include <QString>

namespace kit {

class RecordList;

// Visitor over a record's fields, named as declared (with their leading F).
class RecordFields {
public:
    virtual ~RecordFields() = default;
    virtual void field(const char* name, QString& value) = 0;
    virtual void field(const char* name, int& value) = 0;
    virtual void field(const char* name, double& value) = 0;
    virtual void field(const char* name, bool& value) = 0;
    virtual void field(const char* name, RecordList& value) = 0;
};

} // namespace kit
