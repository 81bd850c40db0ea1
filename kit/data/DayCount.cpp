#include "kit/data/DayCount.h"

#include <cmath>

namespace kit {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
// 0100-01-01 to 9999-12-31: a date outside is no date (and far from qint64's limits).
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958466.0;

// Whole days and milliseconds of the day; the fraction counts forward even before the epoch.
std::pair<qint64, qint64> split(double days) {
    const double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * kMsPerDay);
    qint64 d = qint64(whole);
    if (ms >= qint64(kMsPerDay)) { // rounding reached the next day
        ms -= qint64(kMsPerDay);
        d += days < 0 ? -1 : 1;
    }
    return {d, ms};
}
} // namespace

double DayCount::fromDate(QDate date) {
    return date.isValid() ? double(kEpoch.daysTo(date)) : 0.0;
}

double DayCount::fromTime(QTime time) {
    return time.isValid() ? time.msecsSinceStartOfDay() / kMsPerDay : 0.0;
}

double DayCount::fromDateTime(const QDateTime& dt) {
    const double days = fromDate(dt.date());
    const double frac = fromTime(dt.time());
    return days < 0 ? days - frac : days + frac;
}

QDateTime DayCount::toDateTime(double days) {
    if (!std::isfinite(days) || days < kFirstDay || days >= kLastDay) return {};
    const auto [d, ms] = split(days);
    // UTC as a plain wall clock: no daylight-saving gaps can move the value.
    return QDateTime(kEpoch.addDays(d), QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

QString DayCount::dateText(double days) {
    return toDateTime(days).date().toString(QStringLiteral("dd.MM.yyyy"));
}

QString DayCount::timeText(double days) {
    return toDateTime(days).time().toString(QStringLiteral("HH:mm:ss"));
}

QString DayCount::dateTimeText(double days) {
    const QDateTime dt = toDateTime(days);
    if (dt.time().msecsSinceStartOfDay() == 0) return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

} // namespace kit
