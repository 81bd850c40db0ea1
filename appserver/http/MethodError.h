#pragma once

#include <QString>
#include <stdexcept>

// A remote method refusing a call with a text for the client (sent as {"error": text}).
class MethodError : public std::runtime_error {
public:
    explicit MethodError(const QString& text)
        : std::runtime_error(text.toStdString()) {}
};
