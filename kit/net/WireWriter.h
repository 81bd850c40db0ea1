#pragma once

#include "kit/data/FieldType.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class Dataset;
class JsonRecord;

// Writes one wire message: a request {"command": ..., "params": [...]} or a reply
// {"result": [...]}, the values in order. Each record is its own marshalling run.
class WireWriter {
public:
    static WireWriter request(const QString& command);
    static WireWriter reply();
    static std::string error(const QString& text); // {"error": text}

    WireWriter(WireWriter&&) noexcept;
    ~WireWriter();

    void addInt(std::int64_t value);
    void addDouble(double value); // throws NetError(Request) when not finite
    void addBool(bool value);
    void addString(const QString& value);
    void addRecord(const JsonRecord* record); // null when missing
    void addTable(const Dataset& table);      // columns with their types, then every row
    void addStream(const QByteArray& bytes);  // {"stream": base64}

    // A table written row by row, without a Dataset in between (a server streaming a query).
    struct TableColumn {
        QString name;
        FieldType type;
    };
    void beginTable(const std::vector<TableColumn>& columns);
    void beginRow();
    void cellNull();
    void cellInt(std::int64_t value);
    void cellDouble(double value);
    void cellBool(bool value);
    void cellText(std::string_view utf8);
    void cellBlob(std::string_view bytes);
    void endRow();
    void endTable();
    std::string finish(); // the message, taken once

private:
    WireWriter(std::string_view member, const QString* command);
    struct State;
    std::unique_ptr<State> d;
};

} // namespace kit
