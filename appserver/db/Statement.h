#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string_view>

class StatementBackend;

// A prepared statement borrowed from a connection's cache: bind by 1-based index, step,
// read columns by 0-based index. Reset and unbound when the handle goes.
class Statement {
public:
    explicit Statement(StatementBackend& statement);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, std::int64_t(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, const QString& value);
    Statement& bind(int index, std::string_view utf8);
    Statement& bindBlob(int index, const QByteArray& value);
    Statement& bindNull(int index);

    bool step(); // true while a row is there; throws DatabaseError on failure
    void run();  // steps to the end
    void reset();

    bool isNull(int column) const;
    std::int64_t int64(int column) const;
    int int32(int column) const { return int(int64(column)); }
    double real(int column) const;
    QString text(int column) const;
    std::string_view utf8(int column) const; // valid until the next step
    QByteArray blob(int column) const;

private:
    StatementBackend* m_statement;
};
