#pragma once

#include "kit/net/WireLimits.h"

#include <QString>
#include <cstdint>
#include <simdjson.h>
#include <string_view>

namespace kit {

// Typed reads of single On-Demand JSON values with the wire's rules and limits. Every
// failure throws NetError(Reply) with a text that names what was expected.
class JsonScalars {
public:
    using Value = simdjson::ondemand::value;

    [[noreturn]] static void fail(const QString& detail);
    [[noreturn]] static void fail(simdjson::error_code error, const char* expected);
    static void check(simdjson::error_code error, const char* expected);

    static void checkEnd(simdjson::ondemand::document& doc); // nothing after the root value
    static bool isNull(Value& value);
    static std::int32_t int32(Value& value);
    static std::int64_t int64(Value& value);
    static double number(Value& value);
    static bool boolean(Value& value);
    static std::string_view utf8(Value& value, const WireLimits& limits); // valid until the next read
    static QString text(Value& value, const WireLimits& limits);
};

} // namespace kit
