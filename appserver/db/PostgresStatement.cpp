/*
 * Binds each parameter as libpq text (blobs as binary bytes), runs the statement through
 * PostgresBackend::run at the first step(), and keeps the result to walk row by row. reset() drops
 * the result so the next step() runs again with the same bindings, and release() also returns
 * every parameter to NULL. The column readers parse the current row's text, so they need a step()
 * that returned true.
 */
#include "appserver/db/PostgresStatement.h"

#include "appserver/db/DatabaseError.h"
#include "appserver/db/PostgresBackend.h"

#include <cstdio>
#include <libpq-fe.h>

namespace {
// PostgreSQL's type OID for bytea, which tells blob() which columns arrive escaped.
constexpr Oid kByteaOid = 17;
}

PostgresStatement::PostgresStatement(PostgresBackend& connection, std::string name, int parameters)
    : m_connection(connection)
    , m_name(std::move(name))
    , m_values(std::size_t(parameters)) {}

PostgresStatement::~PostgresStatement() {
    PQclear(m_result);
}

// Parameters are numbered from 1, like the SQL's ?N, so 0 or any index past the count throws with
// the statement's name.
PostgresStatement::Value& PostgresStatement::parameter(int index) {
    if (index < 1 || index > int(m_values.size()))
        throw DatabaseError("parameter " + std::to_string(index) + " out of range in " + m_name);
    return m_values[std::size_t(index - 1)];
}

void PostgresStatement::bindInt(int index, std::int64_t value) {
    parameter(index) = {std::to_string(value), false, false};
}

void PostgresStatement::bindDouble(int index, double value) {
    // Seventeen significant digits bring any double back exactly, so 0.1 is sent as
    // 0.10000000000000001.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    parameter(index) = {text, false, false};
}

void PostgresStatement::bindText(int index, std::string_view utf8) {
    parameter(index) = {std::string(utf8), false, false};
}

void PostgresStatement::bindBlob(int index, const QByteArray& value) {
    // Only blobs go in binary format, so their bytes, NULs included, reach the server unescaped.
    parameter(index) = {value.toStdString(), false, true};
}

void PostgresStatement::bindNull(int index) {
    parameter(index) = {};
}

bool PostgresStatement::step() {
    if (!m_result) {
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        for (const Value& v : m_values) {
            // libpq reads a null pointer as SQL NULL, and it uses the lengths only for the
            // binary-format entries.
            values.push_back(v.null ? nullptr : v.bytes.c_str());
            lengths.push_back(int(v.bytes.size()));
            formats.push_back(v.binary ? 1 : 0);
        }
        m_result =
            m_connection.run(m_name, int(values.size()), values.data(), lengths.data(), formats.data());
        // A command that returns no rows leaves zero rows, so step() answers false after running
        // it once.
        m_rows = PQresultStatus(m_result) == PGRES_TUPLES_OK ? PQntuples(m_result) : 0;
        m_row = -1;
    }
    // m_row stops at m_rows, so stepping past the end keeps answering false without running again:
    // with two rows the calls give rows 0 and 1, then false.
    if (m_row < m_rows) ++m_row;
    return m_row < m_rows;
}

void PostgresStatement::reset() {
    PQclear(m_result);
    m_result = nullptr;
    m_rows = 0;
    m_row = -1;
}

void PostgresStatement::release() {
    reset();
    for (Value& v : m_values)
        v = {};
}

bool PostgresStatement::isNull(int column) const {
    return PQgetisnull(m_result, m_row, column) == 1;
}

std::int64_t PostgresStatement::int64(int column) const {
    const char* value = PQgetvalue(m_result, m_row, column);
    // PostgreSQL prints booleans as t and f, which are read as 1 and 0; any other text is parsed
    // as a decimal integer.
    if (value[0] == 't' && value[1] == '\0') return 1; // a boolean
    if (value[0] == 'f' && value[1] == '\0') return 0;
    return std::strtoll(value, nullptr, 10);
}

double PostgresStatement::real(int column) const {
    const char* value = PQgetvalue(m_result, m_row, column);
    if (value[0] == 't' && value[1] == '\0') return 1;
    if (value[0] == 'f' && value[1] == '\0') return 0;
    return std::strtod(value, nullptr);
}

std::string_view PostgresStatement::utf8(int column) const {
    if (isNull(column)) return {};
    // The view points into the result, so it lasts only until reset(), release() or destruction.
    return {PQgetvalue(m_result, m_row, column), std::size_t(PQgetlength(m_result, m_row, column))};
}

QByteArray PostgresStatement::blob(int column) const {
    if (isNull(column)) return {};
    const auto* value = reinterpret_cast<const unsigned char*>(PQgetvalue(m_result, m_row, column));
    // A column of any other type is copied as text up to its first NUL.
    if (PQftype(m_result, column) != kByteaOid) return QByteArray(reinterpret_cast<const char*>(value));
    std::size_t size = 0;
    unsigned char* bytes = PQunescapeBytea(value, &size);
    const QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
    PQfreemem(bytes);
    return out;
}
