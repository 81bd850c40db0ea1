#pragma once

#include <QString>

class QTemporaryDir;

// Where a test's server keeps its database: an SQLite file in the test's folder, or, when
// the environment says KELVAR_TEST_STORAGE=postgresql, a new database on a PostgreSQL
// cluster of the tests' own (started once per test process, removed at its end). CTest
// runs the server tests both ways.
class TestStorage {
public:
    static bool postgres();
    // The location for a name in a folder: the same name in the same folder is the same
    // database. Empty, with the reason in whyNot, when PostgreSQL is asked for and cannot
    // run here.
    static QString location(const QTemporaryDir& dir, const QString& name, QString* whyNot = nullptr);
    // PostgreSQL going away and coming back (false when the tests run on SQLite).
    static bool stopPostgres();
    static bool startPostgres();
};
