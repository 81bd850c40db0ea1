/*
 * Declares the SQLite implementation of StatementBackend. One instance exists per cached statement
 * text and owns its sqlite3_stmt. Copying is deleted, so the handle is finalized by exactly one
 * object.
 */
#pragma once

#include "appserver/db/StatementBackend.h"

struct sqlite3_stmt;

// A prepared SQLite statement.
class SqliteStatement : public StatementBackend {
public:
    // Takes ownership of a handle prepared by SqliteBackend::prepare.
    explicit SqliteStatement(sqlite3_stmt* statement);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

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
    // Throws DatabaseError with the connection's message unless rc is SQLITE_OK.
    void check(int rc) const;

    // Owned; finalized by the destructor.
    sqlite3_stmt* m_statement;
};
