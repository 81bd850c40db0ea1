#pragma once

#include <cstdint>
#include <string>

class StatementBackend;

// One connection of a storage engine (SQLite or PostgreSQL) under Database: statements
// prepared once per text and kept, scripts, the write transaction's start, the last
// insert's row number. Transactions and savepoints are Database's, in SQL both engines take.
class StorageBackend {
public:
    virtual ~StorageBackend() = default;

    virtual StatementBackend& prepare(const std::string& sql) = 0; // cached by its text
    virtual void exec(const std::string& sql) = 0;                 // scripts without parameters
    virtual bool inTransaction() const = 0;
    // Opens the outermost write transaction, all-or-nothing for concurrent writers;
    // endWrite() follows its commit or rollback.
    virtual void beginWrite() = 0;
    virtual void endWrite() {}
    virtual std::int64_t lastInsertId() = 0;
    virtual int changes() const = 0;
    // True when a failed transaction may simply be run again (a conflict with another
    // writer that the engine resolved by failing this one).
    virtual bool retryable(const std::exception& error) const = 0;
};
