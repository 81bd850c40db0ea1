#pragma once

#include "appserver/db/StatementBackend.h"

#include <string>
#include <vector>

class PostgresBackend;
struct pg_result;

// A statement prepared on a PostgreSQL connection. It runs at the first step with the
// values bound so far (as text, blobs as bytes) and its rows are read from the result.
class PostgresStatement : public StatementBackend {
public:
    PostgresStatement(PostgresBackend& connection, std::string name, int parameters);
    ~PostgresStatement() override;
    PostgresStatement(const PostgresStatement&) = delete;
    PostgresStatement& operator=(const PostgresStatement&) = delete;

    void bindInt(int index, std::int64_t value) override;
    void bindDouble(int index, double value) override;
    void bindText(int index, std::string_view utf8) override;
    void bindBlob(int index, const QByteArray& value) override;
    void bindNull(int index) override;
    bool step() override;
    void reset() override;
    void release() override;
    bool isNull(int column) const override;
    std::int64_t int64(int column) const override;
    double real(int column) const override;
    std::string_view utf8(int column) const override;
    QByteArray blob(int column) const override;

private:
    struct Value {
        std::string bytes;
        bool null = true;
        bool binary = false;
    };
    Value& parameter(int index);

    PostgresBackend& m_connection;
    std::string m_name;
    std::vector<Value> m_values;
    pg_result* m_result = nullptr;
    int m_rows = 0;
    int m_row = -1;
};
