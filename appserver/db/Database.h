#pragma once

#include "appserver/db/Statement.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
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
    // Runs the work in one write transaction: committed when it returns, rolled back when it
    // throws. Inside another transaction it is a savepoint of that one.
    void transaction(const std::function<void()>& work);
    std::int64_t lastInsertId() const;
    int changes() const;

    // A statement still running after the deadline is interrupted: its step fails with a
    // DatabaseError and pastDeadline() tells why. No deadline by default.
    void setDeadline(std::chrono::steady_clock::time_point deadline) { m_deadline = deadline; }
    void clearDeadline() { m_deadline.reset(); }
    bool pastDeadline() const;
    // While *flag is true every statement is interrupted (the pool's server stops).
    void setStopFlag(const std::atomic<bool>* flag) { m_stop = flag; }

private:
    static int progress(void* self);

    sqlite3* m_db = nullptr;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    const std::atomic<bool>* m_stop = nullptr;
    std::unordered_map<std::string, struct sqlite3_stmt*> m_statements;
};
