#pragma once

#include "appserver/db/StorageBackend.h"

#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>

struct sqlite3;
class SqliteStatement;

// A connection to an SQLite file: WAL, foreign keys, a busy time-out, reads through a
// shared mapping, our SQL functions, and the trigram index's counts for the search.
// A statement running while interrupted() is true fails.
class SqliteBackend : public StorageBackend {
public:
    SqliteBackend(const QString& path, std::function<bool()> interrupted);
    ~SqliteBackend() override;
    SqliteBackend(const SqliteBackend&) = delete;
    SqliteBackend& operator=(const SqliteBackend&) = delete;

    StatementBackend& prepare(const std::string& sql) override;
    void exec(const std::string& sql) override;
    bool inTransaction() const override;
    void beginWrite() override;
    std::int64_t lastInsertId() override;
    int changes() const override;
    bool retryable(const std::exception&) const override { return false; }

private:
    static int progress(void* self);

    sqlite3* m_db = nullptr;
    std::function<bool()> m_interrupted;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> m_statements;
};
