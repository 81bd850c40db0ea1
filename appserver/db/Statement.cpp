/*
 * A movable handle that borrows a cached StatementBackend for one use. Every call is forwarded to
 * the backend, and the bind calls return *this so they can be chained into a run(). Destroying the
 * handle releases the backend, which resets and unbinds it, so the next prepare() of the same text
 * starts clean. The handle never owns or deletes the backend; the connection's cache does, so a
 * Statement must not outlive its connection.
 */
#include "appserver/db/Statement.h"

#include "appserver/db/StatementBackend.h"

Statement::Statement(StatementBackend& statement)
    : m_statement(&statement) {}

Statement::~Statement() {
    // A moved-from handle holds null, so each borrowed statement is released once, by whichever
    // handle ends up holding it.
    if (m_statement) m_statement->release();
}

Statement::Statement(Statement&& other) noexcept
    : m_statement(other.m_statement) {
    other.m_statement = nullptr;
}

Statement& Statement::bind(int index, std::int64_t value) {
    m_statement->bindInt(index, value);
    return *this;
}

Statement& Statement::bind(int index, double value) {
    m_statement->bindDouble(index, value);
    return *this;
}

Statement& Statement::bind(int index, const QString& value) {
    // The UTF-8 buffer lives only until this function returns; the backend copies the text during
    // bindText.
    const QByteArray utf8 = value.toUtf8();
    m_statement->bindText(index, std::string_view(utf8.constData(), std::size_t(utf8.size())));
    return *this;
}

Statement& Statement::bind(int index, std::string_view utf8) {
    m_statement->bindText(index, utf8);
    return *this;
}

Statement& Statement::bindBlob(int index, const QByteArray& value) {
    m_statement->bindBlob(index, value);
    return *this;
}

Statement& Statement::bindNull(int index) {
    m_statement->bindNull(index);
    return *this;
}

bool Statement::step() {
    return m_statement->step();
}

void Statement::run() {
    // Steps through and discards every row, for INSERT and UPDATE; a failure surfaces as
    // DatabaseError from step().
    while (step()) {
    }
}

void Statement::reset() {
    // Bindings survive the reset, so a reused statement keeps any parameter the caller does not
    // rebind.
    m_statement->reset();
}

bool Statement::isNull(int column) const {
    return m_statement->isNull(column);
}

std::int64_t Statement::int64(int column) const {
    return m_statement->int64(column);
}

double Statement::real(int column) const {
    return m_statement->real(column);
}

QString Statement::text(int column) const {
    // A NULL column gives an empty view and so an empty QString.
    const std::string_view bytes = utf8(column);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

std::string_view Statement::utf8(int column) const {
    return m_statement->utf8(column);
}

QByteArray Statement::blob(int column) const {
    return m_statement->blob(column);
}
