#pragma once

#include <QByteArray>
#include <cstdint>
#include <string_view>

// One prepared statement of a storage engine, kept in its connection's cache and lent out
// through Statement. Bind by 1-based index, read columns by 0-based index.
class StatementBackend {
public:
    virtual ~StatementBackend() = default;

    virtual void bindInt(int index, std::int64_t value) = 0;
    virtual void bindDouble(int index, double value) = 0;
    virtual void bindText(int index, std::string_view utf8) = 0;
    virtual void bindBlob(int index, const QByteArray& value) = 0;
    virtual void bindNull(int index) = 0;

    virtual bool step() = 0;    // true while a row is there; throws DatabaseError on failure
    virtual void reset() = 0;   // back before the first row, bindings kept
    virtual void release() = 0; // reset and unbound: the borrower is done with it

    virtual bool isNull(int column) const = 0;
    virtual std::int64_t int64(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual std::string_view utf8(int column) const = 0; // valid until the next step
    virtual QByteArray blob(int column) const = 0;
};
