/*
 * Wraps one prepared sqlite3_stmt behind the StatementBackend interface. Binds go straight to
 * sqlite3_bind_*, and step() turns SQLITE_ROW and SQLITE_DONE into true and false and any other
 * code into DatabaseError. The column readers read whatever row the last step left current. The
 * object owns the handle and finalizes it when destroyed, so SqliteBackend's cache, which holds
 * these through unique_ptr, has to be emptied before the connection closes.
 */
#include "appserver/db/SqliteStatement.h"

#include "appserver/db/DatabaseError.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3_stmt* statement)
    : m_statement(statement) {}

// Finalizing needs the connection still open, which is why SqliteBackend clears m_statements
// before sqlite3_close.
SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

// The message comes from the connection that owns the statement, found through sqlite3_db_handle,
// so no connection pointer has to be stored here.
void SqliteStatement::check(int rc) const {
    if (rc != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
}

void SqliteStatement::bindInt(int index, std::int64_t value) {
    check(sqlite3_bind_int64(m_statement, index, value));
}

void SqliteStatement::bindDouble(int index, double value) {
    check(sqlite3_bind_double(m_statement, index, value));
}

void SqliteStatement::bindText(int index, std::string_view utf8) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's buffer may die
    // right after it, as the temporary QByteArray in Statement::bind(QString) does.
    check(sqlite3_bind_text(m_statement, index, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::bindBlob(int index, const QByteArray& value) {
    // Copied as well, for the same reason; the size is narrowed to int, as SQLite takes it.
    check(sqlite3_bind_blob(m_statement, index, value.constData(), int(value.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::bindNull(int index) {
    check(sqlite3_bind_null(m_statement, index));
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Masking with 0xff reduces an extended result code to its primary code, so any SQLITE_FULL
    // variant is tagged kDiskFull for the caller.
    throw DatabaseError(sqlite3_errmsg(sqlite3_db_handle(m_statement)),
                        (rc & 0xff) == SQLITE_FULL ? DatabaseError::kDiskFull : "");
}

void SqliteStatement::reset() {
    // Rewinds to before the first row and keeps the bindings, so a caller only needs to rebind the
    // parameters that change.
    sqlite3_reset(m_statement);
}

void SqliteStatement::release() {
    // Reset first and then every parameter set back to NULL, so the next borrower of this cached
    // statement sees nothing of the last one.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

bool SqliteStatement::isNull(int column) const {
    // Only meaningful after step() returned true; it reports the storage class of that row's
    // value.
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::int64(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

std::string_view SqliteStatement::utf8(int column) const {
    // Text is fetched before the byte count because sqlite3_column_text may convert the value, and
    // the count is only right after that conversion; a NULL column gives a null pointer and so an
    // empty view.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? std::string_view(data, std::size_t(size)) : std::string_view();
}

QByteArray SqliteStatement::blob(int column) const {
    // A NULL column or an empty blob gives a null pointer here, and both come back as an empty
    // QByteArray.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? QByteArray(data, size) : QByteArray();
}
