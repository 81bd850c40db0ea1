/*
 * Typed reads of single simdjson On-Demand values. Each read passes simdjson's error code to
 * check, and every failure ends in the one-argument fail, which throws NetError(Reply). The
 * two-argument fail turns an error code into a message that also names the expected kind. The
 * string reads also enforce the WireLimits string length.
 */
#include "kit/net/JsonScalars.h"

#include "kit/net/NetError.h"

#include <limits>

namespace kit {

void JsonScalars::fail(const QString& detail) {
    throw NetError(NetError::Kind::Reply, QStringLiteral("Sunucudan gelen veri bozuk: %1").arg(detail));
}

// Type and range errors report only the expected kind, and capacity and depth errors get their own
// fixed texts. Since fail never returns, each of those ifs ends the call. Known syntax errors map
// to a reason in the switch, and any other code falls back to simdjson's own message. The reason
// and the expected kind are then joined.
void JsonScalars::fail(simdjson::error_code error, const char* expected) {
    if (error == simdjson::INCORRECT_TYPE || error == simdjson::NUMBER_OUT_OF_RANGE)
        fail(QStringLiteral("%1 bekleniyordu").arg(QString::fromUtf8(expected)));
    if (error == simdjson::CAPACITY) fail(QStringLiteral("veri boyut sınırını aşıyor"));
    if (error == simdjson::DEPTH_ERROR) fail(QStringLiteral("iç içe geçme sınırı aşıldı"));
    QString reason;
    switch (error) {
    case simdjson::EMPTY:
        reason = QStringLiteral("boş mesaj");
        break;
    case simdjson::TAPE_ERROR:
    case simdjson::INCOMPLETE_ARRAY_OR_OBJECT:
        reason = QStringLiteral("yapı hatalı ya da eksik");
        break;
    case simdjson::UNCLOSED_STRING:
        reason = QStringLiteral("kapanmamış metin");
        break;
    case simdjson::UTF8_ERROR:
        reason = QStringLiteral("geçersiz UTF-8");
        break;
    case simdjson::NUMBER_ERROR:
        reason = QStringLiteral("geçersiz sayı");
        break;
    case simdjson::STRING_ERROR:
        reason = QStringLiteral("geçersiz metin");
        break;
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR:
        reason = QStringLiteral("geçersiz değer");
        break;
    case simdjson::NO_SUCH_FIELD:
        reason = QStringLiteral("üye yok");
        break;
    default:
        reason = QString::fromUtf8(simdjson::error_message(error));
        break;
    }
    fail(QStringLiteral("%1 (%2 okunurken)").arg(reason, QString::fromUtf8(expected)));
}

// Returns only on SUCCESS; any other code throws through fail.
void JsonScalars::check(simdjson::error_code error, const char* expected) {
    if (error != simdjson::SUCCESS) fail(error, expected);
}

// Call this only after the root value has been fully read. A member left unread keeps the iterator
// inside the input, so it is reported as extra content.
void JsonScalars::checkEnd(simdjson::ondemand::document& doc) {
    // At the end of the input the iterator has no location left.
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS)
        fail(QStringLiteral("verinin sonunda fazladan içerik var"));
}

bool JsonScalars::isNull(Value& value) {
    bool null = false;
    check(value.is_null().get(null), "değer");
    return null;
}

// Reads through int64 so that a number beyond 32 bits is reported together with its value instead
// of as a type error. For example, 3000000000 passes int64 and fails here, while 1.5 already fails
// in int64.
std::int32_t JsonScalars::int32(Value& value) {
    const std::int64_t wide = int64(value);
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
        fail(QStringLiteral("32 bitlik tam sayı bekleniyordu, %1 geldi").arg(wide));
    return std::int32_t(wide);
}

std::int64_t JsonScalars::int64(Value& value) {
    std::int64_t result = 0;
    check(value.get_int64().get(result), "tam sayı");
    return result;
}

double JsonScalars::number(Value& value) {
    double result = 0;
    check(value.get_double().get(result), "sayı");
    return result;
}

bool JsonScalars::boolean(Value& value) {
    bool result = false;
    check(value.get_bool().get(result), "mantıksal değer");
    return result;
}

// The limit is checked on the unescaped bytes that get_string returns. With maxStringBytes 10, an
// 11-byte string fails here.
std::string_view JsonScalars::utf8(Value& value, const WireLimits& limits) {
    std::string_view result;
    check(value.get_string().get(result), "metin");
    if (result.size() > limits.maxStringBytes)
        fail(QStringLiteral("metin uzunluk sınırını aşıyor (%1 bayt)").arg(result.size()));
    return result;
}

// simdjson has already checked that the bytes are valid UTF-8, so this only converts them.
QString JsonScalars::text(Value& value, const WireLimits& limits) {
    const std::string_view bytes = utf8(value, limits);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace kit
