#include "appserver/db/SqliteBackend.h"

#include "appserver/db/DatabaseError.h"
#include "appserver/db/SqlFunctions.h"
#include "appserver/db/SqliteStatement.h"

#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace {
// Virtual-machine steps between two looks at the clock: well under a millisecond of work.
constexpr int kProgressSteps = 10000;
// Room for a catalogue of a few million parts; beyond it SQLite reads as before.
constexpr long long kMappedBytes = 4LL << 30;
} // namespace

SqliteBackend::SqliteBackend(const QString& path, std::function<bool()> interrupted)
    : m_interrupted(std::move(interrupted)) {
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw DatabaseError(path.toStdString() + ": " + message);
    }
    sqlite3_busy_timeout(m_db, 10000);
    sqlite3_progress_handler(m_db, kProgressSteps, &SqliteBackend::progress, this);
    // Switching a new file to WAL needs it alone for a moment, and SQLite answers busy at
    // once rather than waiting: servers started together on a new file take turns here.
    for (int attempt = 1;; ++attempt) {
        try {
            exec("PRAGMA journal_mode=WAL");
            break;
        } catch (const DatabaseError&) {
            if (sqlite3_errcode(m_db) != SQLITE_BUSY || attempt == 200) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    exec("PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    // Reads through a shared mapping of the file: a search over a large catalogue touches
    // rows all over it, and copying every page out of the OS cache (pread) into each
    // connection's own small cache was most of its time. The mapped pages are the OS's
    // page cache, shared by all connections and processes, not memory of ours.
    exec("PRAGMA mmap_size=" + std::to_string(kMappedBytes) + ";");
    // The trigram index's own counts, which the search reads to pick its rarest terms.
    exec("CREATE VIRTUAL TABLE temp.parts_search_vocab USING fts5vocab(main, parts_search, row);");
    SqlFunctions::install(m_db);
}

SqliteBackend::~SqliteBackend() {
    m_statements.clear(); // finalized before the connection closes
    sqlite3_close(m_db);
}

int SqliteBackend::progress(void* self) {
    const auto* backend = static_cast<SqliteBackend*>(self);
    return backend->m_interrupted && backend->m_interrupted() ? 1 : 0;
}

StatementBackend& SqliteBackend::prepare(const std::string& sql) {
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(m_db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK)
            throw DatabaseError(std::string(sqlite3_errmsg(m_db)) + " in: " + sql);
        found = m_statements.emplace(sql, std::make_unique<SqliteStatement>(statement)).first;
    }
    return *found->second;
}

void SqliteBackend::exec(const std::string& sql) {
    char* error = nullptr;
    if (const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error); rc != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(message + " in: " + sql.substr(0, 120),
                            (rc & 0xff) == SQLITE_FULL ? DatabaseError::kDiskFull : "");
    }
}

bool SqliteBackend::inTransaction() const {
    return sqlite3_get_autocommit(m_db) == 0;
}

void SqliteBackend::beginWrite() {
    // The write lock at once: a transaction that starts reading and later writes could fail
    // without waiting when another connection wrote in between.
    exec("BEGIN IMMEDIATE");
}

std::int64_t SqliteBackend::lastInsertId() {
    return sqlite3_last_insert_rowid(m_db);
}

int SqliteBackend::changes() const {
    return sqlite3_changes(m_db);
}
