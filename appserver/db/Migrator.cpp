/*
 * Runs the migration scripts of the database's engine whose number is above the recorded version,
 * in name order. Each script runs together with its schema_version row, carrying a UTC timestamp,
 * inside one transaction, so a failing script leaves neither its changes nor its record.
 */
#include "appserver/db/Migrator.h"

#include "appserver/db/Database.h"
#include "appserver/db/DatabaseError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {
struct Migration {
    int version;
    QString path;
};

// Each engine has its own scripts; PostgreSQL's start with the schema at version 5, the
// version at which the server first ran on it.
QList<Migration> migrations(const Database& db) {
    QList<Migration> list;
    const QDir dir(db.postgres() ? QStringLiteral(":/migrations/postgresql")
                                 : QStringLiteral(":/migrations/sqlite"));
    // Files are sorted by name, so numbers must be zero-padded to run in order: 0002 comes before
    // 0010. The version is the text before the first '_', and files without a numeric prefix are
    // skipped.
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        bool ok = false;
        const int version = name.section(QLatin1Char('_'), 0, 0).toInt(&ok);
        if (ok) list.append({version, dir.filePath(name)});
    }
    return list;
}
} // namespace

int Migrator::current(Database& db) {
    // The version table is created on first use, so a new database reads 0.
    db.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied TEXT NOT NULL)");
    Statement q = db.prepare("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    return q.step() ? q.int32(0) : 0;
}

int Migrator::migrate(Database& db) {
    const int current = Migrator::current(db);
    int applied = 0;
    for (const Migration& m : migrations(db)) {
        if (m.version <= current) continue;
        QFile file(m.path);
        // An unreadable script stops migration with a DatabaseError, while the files before it
        // stay applied.
        if (!file.open(QIODevice::ReadOnly)) throw DatabaseError("cannot read " + m.path.toStdString());
        const std::string script = file.readAll().toStdString();
        db.transaction([&] {
            db.exec(script);
            db.prepare("INSERT INTO schema_version (version, applied) VALUES (?, ?)")
                .bind(1, m.version)
                .bind(2, QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                .run();
        });
        ++applied;
    }
    return applied;
}
