#pragma once

#include <QString>

class Database;

// A row of the audit table (--list-audit) and a line on standard error for a write: when,
// from which address, by which user (0: none known), what, and what came of it. Written
// inside the write's own transaction, so the row and the write are both there or neither.
class AuditLog {
public:
    static void write(Database& db, const QString& address, int user, const QString& method,
                      const QString& detail = {});
};
