/*
 * Turns doubles into text by first converting each value to a decimal digit string of 15
 * significant digits plus an exponent, then rounding and laying out those digits. Binary noise
 * past the fifteenth digit therefore never appears. format splits a pattern into at most three
 * sections, picks one by the sign and the rounded value, parses it into a Section and renders it.
 * general and fixed render the Decimal directly. The separators always come from NumberFormat's
 * constants.
 */
#include "kit/data/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kit {

namespace {

// value = 0.digits x 10^exponent; digits has no leading or trailing zeros; zero is empty.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
};

Decimal toDecimal(double value) {
    Decimal d;
    // signbit makes -0.0 negative, but a zero returns with empty digits either way.
    d.negative = std::signbit(value);
    if (value == 0) return d;
    char buf[40];
    // Gives one digit, the point, 14 digits, "e", a sign and the exponent. For 1234.5 this is
    // "1.23450000000000e+03": digits "123450000000000", exponent 3+1=4, trimmed to "12345".
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value)); // d.dddddddddddddde+XX
    d.digits.push_back(buf[0]);
    d.digits.append(buf + 2, 14);
    // Position 17 is the exponent's sign, which atoi reads together with the exponent.
    d.exponent = std::atoi(buf + 17) + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Rounds to `decimals` places after the point, halves away from zero.
void roundTo(Decimal& d, int decimals) {
    // keep is how many leading digits survive. For 2.675 (digits "2675", exponent 1) with 2
    // decimals, keep is 3, the dropped '5' rounds up, and the result is "268".
    const long keep = long(d.exponent) + decimals;
    if (keep >= long(d.digits.size())) return;
    // The first digit lies at least two places past the last kept one, so the value rounds to
    // zero. With keep 0 the first digit still decides, for example 0.006 to 2 places becomes 0.01.
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        long i = keep - 1;
        // Carries through nines. For 9.996 to 2 places, "999" becomes "000" and a leading '1' with
        // exponent 2 is added, which gives 10.
        while (i >= 0 && d.digits[size_t(i)] == '9')
            d.digits[size_t(i--)] = '0';
        if (i >= 0) {
            ++d.digits[size_t(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // Zero is normalised to exponent 0 so that isZero and the digit helpers agree.
    if (d.digits.empty()) d.exponent = 0;
}

std::string integerDigits(const Decimal& d) {
    if (d.exponent <= 0) return {};
    std::string s = d.digits.substr(0, size_t(d.exponent));
    // Pads with zeros when the exponent passes the digits: "12" with exponent 4 gives "1200". An
    // exponent of 0 or less gives an empty string.
    s.append(size_t(d.exponent) - s.size(), '0');
    return s;
}

std::string fractionDigits(const Decimal& d, int count) {
    std::string s;
    s.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // A negative pos is a zero between the point and the first digit. Digits "5" with exponent
        // -1 (0.05) and count 2 give "05".
        const long pos = long(d.exponent) + i;
        s.push_back(pos >= 0 && pos < long(d.digits.size()) ? d.digits[size_t(pos)] : '0');
    }
    return s;
}

void appendGrouped(QString& out, const std::string& digits, bool grouped) {
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before every digit that has a multiple of three digits after it:
        // "1234567" becomes "1.234.567".
        if (grouped && i > 0 && (digits.size() - i) % 3 == 0) out += NumberFormat::kThousandsSeparator;
        out += QLatin1Char(digits[i]);
    }
}

struct Section {
    QString prefix;
    QString suffix;
    int intPlaceholders = 0;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool grouped = false;
    bool hasDigits = false;
};

Section parseSection(QStringView text) {
    Section s;
    int firstZero = -1;
    bool afterPoint = false;
    bool started = false; // a placeholder or the point has been seen
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Literal text goes into the prefix until the first placeholder or point and into the
        // suffix after that, so text between the digits ends up behind the number.
        QString* literal = started ? &s.suffix : &s.prefix;
        if (c == u'\'' || c == u'"') {
            // A quote with no closing partner takes the rest of the section as literal text.
            const qsizetype end = text.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? text.size() : end;
            literal->append(text.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'0' || c == u'#') {
            started = s.hasDigits = true;
            if (afterPoint) {
                ++s.maxFrac;
                // minFrac reaches the last '0' after the point, so "0.0#" gives minFrac 1 and
                // maxFrac 2.
                if (c == u'0') s.minFrac = s.maxFrac;
            } else {
                if (c == u'0' && firstZero < 0) firstZero = s.intPlaceholders;
                ++s.intPlaceholders;
            }
        } else if (c == u'.' && !afterPoint) {
            afterPoint = started = true;
        } else if (c == u',') {
            s.grouped = true;
        } else {
            literal->append(c);
        }
    }
    // minInt counts from the first integer '0' up to the point. "#,##0" gives 1 and "00.#" gives
    // 2.
    s.minInt = firstZero < 0 ? 0 : s.intPlaceholders - firstZero;
    return s;
}

QString formatSection(const Section& s, Decimal d, bool withMinus) {
    // A section without placeholders prints only its literal text, not the value.
    if (!s.hasDigits) return s.prefix + s.suffix;
    QString out;
    if (withMinus) out += u'-';
    out += s.prefix;
    std::string intPart = integerDigits(d);
    if (int(intPart.size()) < s.minInt) intPart.insert(0, size_t(s.minInt) - intPart.size(), '0');
    appendGrouped(out, intPart, s.grouped);
    std::string frac = fractionDigits(d, s.maxFrac);
    // Fraction zeros beyond minFrac are removed. When no fraction digit is left, the decimal
    // separator is left out as well.
    while (int(frac.size()) > s.minFrac && frac.back() == '0')
        frac.pop_back();
    if (!frac.empty()) {
        out += NumberFormat::kDecimalSeparator;
        out += QLatin1String(frac.data(), qsizetype(frac.size()));
    }
    out += s.suffix;
    return out;
}

QString nonFinite(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

} // namespace

QString NumberFormat::format(double value, QStringView pattern) {
    if (!std::isfinite(value)) return nonFinite(value);
    if (pattern.isEmpty()) return general(value);

    // Split into sections at ";" outside quotes.
    QStringView sections[3];
    int count = 0;
    qsizetype start = 0;
    QChar quote;
    // The loop runs one step past the end to close the last section. It stops after three
    // sections, so any later ';' and text are ignored. A ';' inside quotes does not split.
    for (qsizetype i = 0; i <= pattern.size() && count < 3; ++i) {
        if (i < pattern.size()) {
            const QChar c = pattern[i];
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
                continue;
            }
            if (c == u'\'' || c == u'"') {
                quote = c;
                continue;
            }
            if (c != u';') continue;
        }
        sections[count++] = pattern.mid(start, i - start);
        start = i + 1;
    }
    // An empty second or third section counts as absent, so "0;;" formats negatives with the first
    // section.
    const bool hasNegative = count > 1 && !sections[1].isEmpty();
    const bool hasZero = count > 2 && !sections[2].isEmpty();

    Decimal d = toDecimal(value);
    // Zero, including -0.0, uses the zero section when there is one and never gets a minus sign.
    if (d.isZero()) return formatSection(parseSection(hasZero ? sections[2] : sections[0]), d, false);

    const bool negative = value < 0;
    const Section chosen = parseSection(negative && hasNegative ? sections[1] : sections[0]);
    // The value is rounded to the chosen section's maxFrac, so the section decides both the
    // decimals and the zero test.
    roundTo(d, chosen.maxFrac);
    if (d.isZero()) // rounds to nothing: no minus sign in front of a zero
        return formatSection(parseSection(hasZero ? sections[2] : sections[0]), d, false);
    // The minus is added only when the first section serves a negative value. A negative section
    // writes its own signs.
    return formatSection(chosen, d, negative && !hasNegative);
}

QString NumberFormat::general(double value) {
    if (!std::isfinite(value)) return nonFinite(value);
    const Decimal d = toDecimal(value);
    if (d.isZero()) return QStringLiteral("0");
    QString out;
    if (d.negative) out += u'-';
    const int exp10 = d.exponent - 1;
    // exp10 is the power of ten of the first digit. 1e15 prints as "1E15", while 0.00001 (exp10
    // -5) still prints as "0,00001".
    if (exp10 >= 15 || exp10 < -5) {
        out += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1) {
            out += kDecimalSeparator;
            out += QLatin1String(d.digits.data() + 1, qsizetype(d.digits.size() - 1));
        }
        out += QStringLiteral("E") + QString::number(exp10);
        return out;
    }
    const std::string intPart = integerDigits(d);
    out += intPart.empty() ? QStringLiteral("0")
                           : QString::fromLatin1(intPart.data(), qsizetype(intPart.size()));
    // Digits beyond the exponent are the fraction. "25" with exponent 1 gives one fraction digit,
    // "2,5".
    const int fracCount = int(d.digits.size()) - d.exponent;
    if (fracCount > 0) {
        out += kDecimalSeparator;
        const std::string frac = fractionDigits(d, fracCount);
        out += QLatin1String(frac.data(), qsizetype(frac.size()));
    }
    return out;
}

QString NumberFormat::fixed(double value, int decimals) {
    if (!std::isfinite(value)) return nonFinite(value);
    Decimal d = toDecimal(value);
    roundTo(d, decimals);
    QString out;
    // A value that rounds to zero loses its sign, so -0.004 with 2 decimals gives "0,00".
    if (d.negative && !d.isZero()) out += u'-';
    const std::string intPart = integerDigits(d);
    out += intPart.empty() ? QStringLiteral("0")
                           : QString::fromLatin1(intPart.data(), qsizetype(intPart.size()));
    // A count of 0 or less prints no fraction. A negative count rounds left of the point, so 1234
    // with -1 gives "1230".
    if (decimals > 0) {
        out += kDecimalSeparator;
        const std::string frac = fractionDigits(d, decimals);
        out += QLatin1String(frac.data(), qsizetype(frac.size()));
    }
    return out;
}

} // namespace kit
