/*
 * Maps each FieldType to its lowercase wire name and back, using one table of eleven pairs that
 * both functions search linearly.
 */
#include "kit/data/FieldType.h"

#include <array>
#include <utility>

namespace kit {

namespace {
constexpr std::array<std::pair<std::string_view, FieldType>, 11> kNames{{
    {"int32", FieldType::Int32},
    {"int64", FieldType::Int64},
    {"float", FieldType::Float},
    {"currency", FieldType::Currency},
    {"bcd", FieldType::Bcd},
    {"string", FieldType::String},
    {"bool", FieldType::Bool},
    {"date", FieldType::Date},
    {"time", FieldType::Time},
    {"datetime", FieldType::DateTime},
    {"blob", FieldType::Blob},
}};
} // namespace

QString fieldTypeName(FieldType type) {
    for (const auto& [name, t] : kNames)
        if (t == type) return QString::fromLatin1(name.data(), qsizetype(name.size()));
    // A FieldType value that is not in the table gives an empty string.
    return {};
}

std::optional<FieldType> fieldTypeFromName(std::string_view name) {
    for (const auto& [n, t] : kNames)
        if (n == name) return t;
    // The match is exact and case-sensitive, so "Int32" or an unknown name gives nullopt.
    return std::nullopt;
}

} // namespace kit
