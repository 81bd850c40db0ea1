/*
 * Stores one audit row, with the current time as a day count, then echoes the method, user,
 * address and detail to standard error.
 */
#include "appserver/http/AuditLog.h"

#include "appserver/db/Database.h"
#include "kit/data/DayCount.h"

#include <QDateTime>
#include <cstdio>

void AuditLog::write(Database& db, const QString& address, int user, const QString& method,
                     const QString& detail) {
    db.prepare("INSERT INTO audit (tarih, address, user_sirano, method, detail) VALUES (?, ?, ?, ?, ?)")
        .bind(1, kit::DayCount::fromDateTime(QDateTime::currentDateTime()))
        .bind(2, address)
        .bind(3, user)
        .bind(4, method)
        .bind(5, detail)
        .run();
    // Prints the separating space only with a detail, so an empty one leaves no trailing space.
    std::fprintf(stderr, "kelvar-appserver: yazma %s kullanıcı %d (%s)%s%s\n", qPrintable(method), user,
                 qPrintable(address), detail.isEmpty() ? "" : " ", qPrintable(detail));
}
