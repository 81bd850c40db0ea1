#pragma once

#include "appserver/db/Statement.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class StorageBackend;

// One connection to the server's database with a cache of prepared statements: an SQLite
// file (SqliteBackend), or PostgreSQL when the location is a "postgresql://" address
// (PostgresBackend). A connection belongs to one thread; DatabasePool hands each thread
// its own.
class Database {
public:
    explicit Database(const QString& location);
    ~Database();
    static bool isPostgres(const QString& location);
    bool postgres() const { return m_postgres; }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement prepare(const std::string& sql); // cached; one use at a time per text
    void exec(const std::string& sql);         // scripts without parameters (migrations, pragmas)
    // Runs the work in one write transaction: committed when it returns, rolled back when it
    // throws. Inside another transaction it is a savepoint of that one. When the engine
    // fails it for a conflict with a concurrent writer (PostgreSQL's serializable
    // isolation), the work runs again, up to kAttempts times.
    static constexpr int kAttempts = 5;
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
    bool m_postgres;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    const std::atomic<bool>* m_stop = nullptr;
    std::unique_ptr<StorageBackend> m_backend;
};
