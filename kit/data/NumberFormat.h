#pragma once

#include <QString>
#include <QStringView>

namespace kit {

// Number-to-text with Turkish separators ("." thousands, "," decimals) whatever the
// machine's locale. Rounding is half away from zero on the value's 15-significant-digit
// decimal form, so 2.675 shows as "2,68" and 1.005 as "1,01".
class NumberFormat {
public:
    static constexpr char16_t kThousandsSeparator = u'.';
    static constexpr char16_t kDecimalSeparator = u',';

    // Pattern form: up to three sections "positive;negative;zero". In a section "0" is a
    // required digit, "#" an optional one, "." the decimal point, "," anywhere switches on
    // thousands grouping; quoted text and any other character are copied. Literal text
    // inside the digit run is placed after the number. An empty pattern gives general().
    static QString format(double value, QStringView pattern);

    // General form: shortest text of up to 15 significant digits ("5", "2,5", "1234,5");
    // exponent form ("1E20", "1E-6") outside 1e-5 .. 1e15.
    static QString general(double value);

    // Fixed form with the given decimals and no grouping ("%f": 1.5 -> "1,50").
    static QString fixed(double value, int decimals = 2);
};

} // namespace kit
