#pragma once

#include <QDateTime>
#include <QString>

namespace kit {

// Date-times as day counts from 1899-12-30 (the fraction is the time of day), the
// form in which dates travel and are stored. Wall-clock values: no time zone.
class DayCount {
public:
    static double fromDateTime(const QDateTime& dt);
    static double fromDate(QDate date);
    static double fromTime(QTime time);
    // Invalid for a count that is no number or outside the years 100 to 9999.
    static QDateTime toDateTime(double days);

    // Turkish short forms: "dd.MM.yyyy", "HH:mm:ss"; a date-time at midnight shows the date only.
    static QString dateText(double days);
    static QString timeText(double days);
    static QString dateTimeText(double days);
};

} // namespace kit
