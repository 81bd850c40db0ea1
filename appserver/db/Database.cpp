#include "appserver/db/Database.h"

#include "appserver/db/DatabaseError.h"
#include "appserver/db/PostgresBackend.h"
#include "appserver/db/SqliteBackend.h"

#include <random>
#include <thread>

Database::Database(const QString& location)
    : m_postgres(isPostgres(location)) {
    auto interrupted = [this] { return pastDeadline(); };
    if (m_postgres)
        m_backend = std::make_unique<PostgresBackend>(location, *this);
    else
        m_backend = std::make_unique<SqliteBackend>(location, interrupted);
}

Database::~Database() = default;

bool Database::isPostgres(const QString& location) {
    return location.startsWith(QLatin1String("postgresql://")) ||
           location.startsWith(QLatin1String("postgres://"));
}

// Either condition alone interrupts: the stop flag when set, or a deadline once it has passed.
bool Database::pastDeadline() const {
    return (m_stop && *m_stop) || (m_deadline && std::chrono::steady_clock::now() > *m_deadline);
}

Statement Database::prepare(const std::string& sql) {
    return Statement(m_backend->prepare(sql));
}

void Database::exec(const std::string& sql) {
    m_backend->exec(sql);
}

void Database::transaction(const std::function<void()>& work) {
    if (m_backend->inTransaction()) {
        // Inside a transaction already: a savepoint, so the inner work is undone alone.
        m_backend->exec("SAVEPOINT nested");
        try {
            work();
            m_backend->exec("RELEASE nested");
        } catch (...) {
            try {
                m_backend->exec("ROLLBACK TO nested; RELEASE nested");
            } catch (...) {
            }
            // Any error from the rollback is swallowed, so the work's own exception is the one
            // rethrown.
            throw;
        }
        return;
    }
    for (int attempt = 1;; ++attempt) {
        m_backend->beginWrite();
        try {
            work();
            try {
                m_backend->exec("COMMIT");
            } catch (DatabaseError& e) {
                // A connection lost during COMMIT marks the error as outcome unknown, since the
                // work may have been stored.
                if (e.unreachable()) e.setOutcomeUnknown();
                throw;
            }
            m_backend->endWrite();
            return;
        } catch (const std::exception& e) {
            try {
                m_backend->exec("ROLLBACK");
            } catch (...) {
            }
            m_backend->endWrite();
            if (attempt < kAttempts && m_backend->retryable(e)) {
                // Apart a little, at random, so that the same two writers do not meet again.
                thread_local std::minstd_rand random{std::random_device{}()};
                // Waits 1 to 5·attempt ms: the first retry waits 1–5 ms, the fourth 1–20 ms. The
                // fifth attempt's error is thrown.
                std::this_thread::sleep_for(std::chrono::milliseconds(1 + random() % (5 * attempt)));
                continue;
            }
            throw;
        }
    }
}

std::int64_t Database::lastInsertId() const {
    return m_backend->lastInsertId();
}

int Database::changes() const {
    return m_backend->changes();
}
