#include "appserver/db/Database.h"

#include "appserver/db/DatabaseError.h"
#include "appserver/db/SqlFunctions.h"

#include <sqlite3.h>

namespace {
// Virtual-machine steps between two looks at the clock: well under a millisecond of work.
constexpr int kProgressSteps = 10000;
// Room for a catalogue of a few million parts; beyond it SQLite reads as before.
constexpr long long kMappedBytes = 4LL << 30;
} // namespace

Database::Database(const QString& path) {
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw DatabaseError(path.toStdString() + ": " + message);
    }
    sqlite3_busy_timeout(m_db, 10000);
    sqlite3_progress_handler(m_db, kProgressSteps, &Database::progress, this);
    exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    // Reads through a shared mapping of the file: a search over a large catalogue touches
    // rows all over it, and copying every page out of the OS cache (pread) into each
    // connection's own small cache was most of its time. The mapped pages are the OS's
    // page cache, shared by all connections and processes, not memory of ours.
    exec("PRAGMA mmap_size=" + std::to_string(kMappedBytes) + ";");
    // The trigram index's own counts, which the search reads to pick its rarest terms.
    exec("CREATE VIRTUAL TABLE temp.parts_search_vocab USING fts5vocab(main, parts_search, row);");
    SqlFunctions::install(m_db);
}

bool Database::pastDeadline() const {
    return (m_stop && *m_stop) || (m_deadline && std::chrono::steady_clock::now() > *m_deadline);
}

int Database::progress(void* self) {
    return static_cast<Database*>(self)->pastDeadline() ? 1 : 0;
}

Database::~Database() {
    for (auto& entry : m_statements)
        sqlite3_finalize(entry.second);
    sqlite3_close(m_db);
}

Statement Database::prepare(const std::string& sql) {
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(m_db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK)
            throw DatabaseError(std::string(sqlite3_errmsg(m_db)) + " in: " + sql);
        found = m_statements.emplace(sql, statement).first;
    }
    return Statement(found->second);
}

void Database::exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

void Database::transaction(const std::function<void()>& work) {
    // Inside a transaction already: a savepoint, so the inner work is undone alone.
    const bool nested = sqlite3_get_autocommit(m_db) == 0;
    exec(nested ? "SAVEPOINT inner" : "BEGIN IMMEDIATE");
    try {
        work();
        exec(nested ? "RELEASE inner" : "COMMIT");
    } catch (...) {
        sqlite3_exec(m_db, nested ? "ROLLBACK TO inner; RELEASE inner" : "ROLLBACK", nullptr, nullptr,
                     nullptr);
        throw;
    }
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const {
    return sqlite3_changes(m_db);
}
