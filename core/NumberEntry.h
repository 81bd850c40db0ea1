#pragma once

#include <QString>
#include <optional>

// A figure as a person typed it into a numeric field, read strictly: the whole text must be
// one number within the field's range. Nothing is cut, clamped or read as some other
// number; a refusal names the field and what it takes, in Turkish, so the window can say
// it and keep what was typed.
class NumberEntry {
public:
    struct Reading {
        std::optional<double> value; // a number within the range
        QString refusal;             // otherwise why not
        bool ok() const { return value.has_value(); }
    };

    // A whole number from min to max.
    static Reading whole(const QString& field, const QString& text, double min, double max);
    // Any number from min to max (no upper bound when max is not given).
    static Reading decimal(const QString& field, const QString& text, double min,
                           std::optional<double> max = std::nullopt);

    // The number a text says in the client's own forms: "1234", "12,5", "1.234,56",
    // "80,00 TL", "%10", "10 %"; nothing when it says anything else.
    static std::optional<double> read(const QString& text);
};
