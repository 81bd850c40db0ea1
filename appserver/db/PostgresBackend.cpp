#include "appserver/db/PostgresBackend.h"

#include "appserver/db/Database.h"
#include "appserver/db/DatabaseError.h"
#include "appserver/db/PostgresStatement.h"

#include <algorithm>
#include <libpq-fe.h>
#include <poll.h>

PostgresBackend::PostgresBackend(const QString& address, const Database& owner)
    : m_owner(owner) {
    // A host that cannot be reached holds a call for 5 s, not the system's minutes; a dead
    // peer is noticed by keepalives. The address's own settings come after, and win.
    const QByteArray location = address.toUtf8();
    const char* keywords[] = {"connect_timeout", "keepalives_idle", "dbname", nullptr};
    const char* values[] = {"5", "30", location.constData(), nullptr};
    m_conn = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(m_conn);
        PQfinish(m_conn);
        throw DatabaseError(message, "08001");
    }
    // Notices ("already exists, skipping") are not errors; they stay out of the log.
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
    setUpSession();
}

void PostgresBackend::setUpSession() {
    PQsetClientEncoding(m_conn, "UTF8");
    exec("SET TIME ZONE 'UTC'");
}

void PostgresBackend::resetSession() {
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK) throw DatabaseError(PQerrorMessage(m_conn), "08006");
    m_prepared.clear(); // the server's session, and its statements, are new
    setUpSession();
}

void PostgresBackend::reconnectIfLost() {
    // Work of a transaction whose session was lost must not go on, in autocommit, on a new one.
    if (m_writing && PQstatus(m_conn) != CONNECTION_OK)
        throw DatabaseError("the connection was lost inside a transaction", "08006");
    if (PQstatus(m_conn) == CONNECTION_OK) {
        // An idle session has nothing to read: anything there is the server ending it
        // (restarted while we waited), so the next statement goes to a new session.
        pollfd socket{PQsocket(m_conn), POLLIN, 0};
        if (::poll(&socket, 1, 0) <= 0) return;
    }
    resetSession();
}

void PostgresBackend::prepareOnServer(const std::string& name, const std::string& text,
                                      const std::string& sql) {
    PGresult* result = PQprepare(m_conn, name.c_str(), text.c_str(), 0, nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) fail(result, " in: " + sql);
    PQclear(result);
    m_prepared.insert(name);
}

PostgresBackend::~PostgresBackend() {
    m_statements.clear();
    PQfinish(m_conn);
}

std::pair<std::string, int> PostgresBackend::placeholders(const std::string& sql) {
    std::string out;
    out.reserve(sql.size() + 16);
    int next = 0;
    int highest = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') { // a literal or a quoted name, doubled quotes inside
            const std::size_t end = sql.find(c, i + 1);
            const std::size_t stop = end == std::string::npos ? sql.size() : end + 1;
            out.append(sql, i, stop - i);
            i = stop - 1;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const std::size_t end = sql.find('\n', i);
            const std::size_t stop = end == std::string::npos ? sql.size() : end;
            out.append(sql, i, stop - i);
            i = stop - 1;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const std::size_t end = sql.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? sql.size() : end + 2;
            out.append(sql, i, stop - i);
            i = stop - 1;
        } else if (c == '?') {
            std::size_t j = i + 1;
            while (j < sql.size() && sql[j] >= '0' && sql[j] <= '9')
                ++j;
            const int number = j > i + 1 ? std::stoi(sql.substr(i + 1, j - i - 1)) : ++next;
            next = std::max(next, number);
            highest = std::max(highest, number);
            out += '$' + std::to_string(number);
            i = j - 1;
        } else {
            out += c;
        }
    }
    return {out, highest};
}

StatementBackend& PostgresBackend::prepare(const std::string& sql) {
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        const auto [text, parameters] = placeholders(sql);
        const std::string name = "s" + std::to_string(m_statements.size() + 1);
        if (!inTransaction()) reconnectIfLost();
        prepareOnServer(name, text, sql);
        m_texts.emplace(name, text);
        found = m_statements.emplace(sql, std::make_unique<PostgresStatement>(*this, name, parameters)).first;
    }
    return *found->second;
}

void PostgresBackend::exec(const std::string& sql) {
    const bool rollback = sql.rfind("ROLLBACK", 0) == 0;
    if (!inTransaction() && !rollback) reconnectIfLost();
    if (!PQsendQuery(m_conn, sql.c_str())) fail(nullptr, {});
    PGresult* result = collect(!rollback);
    // PostgreSQL answers COMMIT of a transaction an error has spoilt with "ROLLBACK".
    const bool rolledBack = sql == "COMMIT" && std::string_view(PQcmdStatus(result)) != "COMMIT";
    PQclear(result);
    if (rolledBack)
        throw DatabaseError("the transaction was rolled back: a statement in it had failed", "25P02");
}

bool PostgresBackend::inTransaction() const {
    // A lost connection has no transaction left (its status reads "unknown").
    return PQstatus(m_conn) == CONNECTION_OK && PQtransactionStatus(m_conn) != PQTRANS_IDLE;
}

// Writers of every server process on the database take turns, as they do within one
// process: a session lock taken before the transaction begins (its snapshot then shows what
// the writer before wrote), so that serializable writers do not undo each other over the
// tables' shared predicate locks. Serializable isolation stays the guarantee.
void PostgresBackend::beginWrite() {
    reconnectIfLost();
    // Waiting for the other writers is not cancelled at the call's deadline: each of them
    // holds the lock only for its own bounded transaction.
    const std::string lock = "SELECT pg_advisory_lock(" + std::to_string(kWritersLock) + ")";
    if (!PQsendQuery(m_conn, lock.c_str())) fail(nullptr, {});
    PQclear(collect(false));
    m_writing = true;
    try {
        exec("BEGIN ISOLATION LEVEL SERIALIZABLE");
    } catch (...) {
        endWrite();
        throw;
    }
}

void PostgresBackend::endWrite() {
    m_writing = false;
    if (PQstatus(m_conn) != CONNECTION_OK) return; // a lost session took its lock with it
    const std::string unlock = "SELECT pg_advisory_unlock(" + std::to_string(kWritersLock) + ")";
    PGresult* result = PQexec(m_conn, unlock.c_str());
    const bool released = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1 &&
                          std::string_view(PQgetvalue(result, 0, 0)) == "t";
    PQclear(result);
    if (released && PQtransactionStatus(m_conn) == PQTRANS_IDLE) return;
    // Still holding the lock, or stuck in a transaction: a new session drops both (when
    // the server cannot be reached now, the next statement tries again).
    try {
        resetSession();
    } catch (const DatabaseError&) {
    }
}

std::int64_t PostgresBackend::lastInsertId() {
    PGresult* result = PQexec(m_conn, "SELECT lastval()");
    if (PQresultStatus(result) != PGRES_TUPLES_OK) fail(result, {});
    const std::int64_t id = std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
    PQclear(result);
    return id;
}

bool PostgresBackend::retryable(const std::exception& error) const {
    const auto* e = dynamic_cast<const DatabaseError*>(&error);
    // serialization_failure, deadlock_detected
    return e && (e->state() == "40001" || e->state() == "40P01");
}

PGresult* PostgresBackend::run(const std::string& name, int count, const char* const* values,
                               const int* lengths, const int* formats) {
    if (!inTransaction()) reconnectIfLost();
    if (!m_prepared.contains(name)) prepareOnServer(name, m_texts.at(name), m_texts.at(name));
    if (!PQsendQueryPrepared(m_conn, name.c_str(), count, values, lengths, formats, 0)) fail(nullptr, {});
    PGresult* result = collect();
    if (PQresultStatus(result) == PGRES_COMMAND_OK) m_changes = std::atoi(PQcmdTuples(result));
    return result;
}

PGresult* PostgresBackend::collect(bool cancellable) {
    // Waits in short steps, so that a call past its deadline, or a server stopping, cancels
    // the statement on the server at once. A rollback and the writers' lock are never
    // cancelled: a cancel that met them would leave the session holding the lock.
    bool cancelled = !cancellable;
    while (PQisBusy(m_conn)) {
        pollfd socket{PQsocket(m_conn), POLLIN, 0};
        ::poll(&socket, 1, 50);
        if (!PQconsumeInput(m_conn)) break; // the connection is gone
        if (!cancelled && PQisBusy(m_conn) && m_owner.pastDeadline()) {
            cancelled = true;
            if (PGcancel* cancel = PQgetCancel(m_conn)) {
                char error[256];
                PQcancel(cancel, error, sizeof error);
                PQfreeCancel(cancel);
            }
        }
    }
    // A script gives a result per statement; the first error ends it, else the last counts.
    PGresult* kept = nullptr;
    while (PGresult* next = PQgetResult(m_conn)) {
        const ExecStatusType status = PQresultStatus(kept);
        if (kept && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            PQclear(next);
            continue;
        }
        PQclear(kept);
        kept = next;
    }
    if (!kept) fail(nullptr, {});
    const ExecStatusType status = PQresultStatus(kept);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(kept, {});
    return kept;
}

void PostgresBackend::fail(PGresult* result, const std::string& what) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string message = result ? PQresultErrorMessage(result) : "";
    if (message.empty()) message = PQerrorMessage(m_conn);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    std::string code = state ? state : "";
    if (code.empty() && PQstatus(m_conn) != CONNECTION_OK) code = "08006"; // connection_failure
    PQclear(result);
    throw DatabaseError(message + what, code);
}
