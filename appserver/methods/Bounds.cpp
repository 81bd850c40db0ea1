/*
 * Each value a method reads from a request is checked against a range and returned unchanged, or a
 * MethodError with status 400 is thrown whose text names the value. Every numeric check goes
 * through number, so NaN and infinities fail in all of them. date compares a day count with bounds
 * computed once, on first use, from 1 January 1900 and 31 December 2200.
 */
#include "appserver/methods/Bounds.h"

#include "appserver/http/MethodError.h"

#include <QDate>
#include <cmath>

namespace {
[[noreturn]] void refuse(const char* what) {
    throw MethodError(QStringLiteral("Geçersiz değer: %1").arg(QString::fromUtf8(what)), 400);
}

// Days are counted from 30 December 1899, so dayOf(1900, 1, 1) is 2.
double dayOf(int year, int month, int day) {
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}
} // namespace

double Bounds::number(double value, double min, double max, const char* what) {
    if (!std::isfinite(value) || value < min || value > max) refuse(what);
    return value;
}

double Bounds::quantity(double value, const char* what) {
    // Zero is inside number's range, so it is refused here: a quantity must be above 0.
    if (!(value > 0)) refuse(what);
    return number(value, 0, kMaxQuantity, what);
}

double Bounds::price(double value, const char* what) {
    return number(value, 0, kMaxPrice, what);
}

double Bounds::rate(double value, const char* what) {
    return number(value, 0, 100, what);
}

double Bounds::date(double days, const char* what) {
    static const double first = dayOf(1900, 1, 1);
    static const double last = dayOf(2200, 12, 31);
    return number(days, first, last, what);
}

const QString& Bounds::text(const QString& value, int maxLength, const char* what) {
    // The length is counted in QString's UTF-16 units, not in visible characters.
    if (value.size() > maxLength) refuse(what);
    return value;
}

const QString& Bounds::search(const QString& value) {
    if (const QString refusal = SearchLimits::refusal(value); !refusal.isEmpty())
        throw MethodError(refusal, 400);
    return value;
}
