#pragma once

#include <QString>
#include <stdexcept>

// A remote method refusing a call with a text for the client (sent as {"error": text}) and
// the HTTP status that says why: 400 a request out of bounds, 403 a caller who may not do
// it, 500 a rule of the method.
class MethodError : public std::runtime_error {
public:
    explicit MethodError(const QString& text, int status = 500)
        : std::runtime_error(text.toStdString())
        , m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};
