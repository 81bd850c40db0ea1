#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace kit {

// Column kinds of an in-memory dataset; also the type names of the wire format.
enum class FieldType : std::uint8_t {
    Int32,
    Int64,
    Float,    // plain floating point: the only kind the two-decimal grid format applies to
    Currency, // exact to 1/10000, stored as a scaled 64-bit integer
    Bcd,      // decimal field; held as a double
    String,
    Bool,
    Date,     // day count from 1899-12-30, no time part
    Time,     // fraction of a day
    DateTime, // day count from 1899-12-30 with the time as fraction
    Blob,     // bytes (pictures, memos)
};

QString fieldTypeName(FieldType type);
std::optional<FieldType> fieldTypeFromName(std::string_view name);

constexpr bool isIntegerType(FieldType t) {
    return t == FieldType::Int32 || t == FieldType::Int64;
}
constexpr bool isRealType(FieldType t) {
    return t == FieldType::Float || t == FieldType::Currency || t == FieldType::Bcd;
}
constexpr bool isTemporalType(FieldType t) {
    return t == FieldType::Date || t == FieldType::Time || t == FieldType::DateTime;
}
constexpr bool isNumericType(FieldType t) {
    return isIntegerType(t) || isRealType(t);
}
constexpr bool isBytesType(FieldType t) {
    return t == FieldType::String || t == FieldType::Blob;
}

} // namespace kit
