#pragma once

#include "appserver/db/Statement.h"

#include <QString>
#include <functional>
#include <string>
#include <unordered_map>

struct sqlite3;

// One SQLite connection (WAL, foreign keys, a busy time-out) with a cache of prepared
// statements. A connection belongs to one thread; DatabasePool hands each thread its own.
class Database {
public:
    explicit Database(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement prepare(const std::string& sql); // cached; one use at a time per text
    void exec(const std::string& sql);         // scripts without parameters (migrations, pragmas)
    // Runs the work in one write transaction: committed when it returns, rolled back when it throws.
    void transaction(const std::function<void()>& work);
    std::int64_t lastInsertId() const;
    int changes() const;

private:
    sqlite3* m_db = nullptr;
    std::unordered_map<std::string, struct sqlite3_stmt*> m_statements;
};
