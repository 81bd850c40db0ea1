#pragma once

#include "appserver/db/StorageBackend.h"

#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

class Database;
class PostgresStatement;
struct pg_conn;
struct pg_result;

// A connection to PostgreSQL (libpq), from a "postgresql://user@host:port/name" address.
// Statements keep our SQL's parameters ("?" in order, "?N" by number), rewritten to
// PostgreSQL's "$N". The write transaction is serializable, so concurrent orders are
// all-or-nothing; a conflict fails one of them and Database runs it again. A call's
// deadline, or the server stopping, cancels its running statement. A connection the server lost (PostgreSQL
// restarted) is opened again before the next statement outside a transaction; the
// statement that met the loss fails, and is not run again, since its effect is unknown.
class PostgresBackend : public StorageBackend {
public:
    PostgresBackend(const QString& address, const Database& owner);
    ~PostgresBackend() override;
    PostgresBackend(const PostgresBackend&) = delete;
    PostgresBackend& operator=(const PostgresBackend&) = delete;

    StatementBackend& prepare(const std::string& sql) override;
    void exec(const std::string& sql) override;
    bool inTransaction() const override;
    void beginWrite() override;
    void endWrite() override;
    std::int64_t lastInsertId() override;
    int changes() const override { return m_changes; }
    bool retryable(const std::exception& error) const override;

    // Our placeholders as PostgreSQL's, outside literals and comments; the parameter count.
    static std::pair<std::string, int> placeholders(const std::string& sql);

    // For PostgresStatement: run a prepared statement; throws DatabaseError.
    pg_result* run(const std::string& name, int count, const char* const* values, const int* lengths,
                   const int* formats);

private:
    // The writers' turn (a session-level advisory lock, see beginWrite()).
    static constexpr long long kWritersLock = 5380002;

    void reconnectIfLost();
    void setUpSession(); // what every session of ours speaks: UTF-8, UTC
    void resetSession(); // a new session in place of this one; throws when it cannot
    void prepareOnServer(const std::string& name, const std::string& text, const std::string& sql);
    // The running command's result; throws DatabaseError on failure.
    pg_result* collect(bool cancellable = true);
    [[noreturn]] void fail(pg_result* result, const std::string& what);

    pg_conn* m_conn = nullptr;
    const Database& m_owner;
    int m_changes = 0;
    bool m_writing = false; // between beginWrite() and endWrite()
    std::unordered_map<std::string, std::unique_ptr<PostgresStatement>> m_statements; // by our SQL
    std::unordered_map<std::string, std::string> m_texts; // PostgreSQL's text by statement name
    std::unordered_set<std::string> m_prepared;           // names prepared on this session
};
