#pragma once

class Database;

// Brings a database to the newest schema: the numbered SQL files under :/migrations
// ("0001_schema.sql", ...) that the database has not seen yet, each in its own
// transaction, recorded in schema_version.
class Migrator {
public:
    static int current(Database& db); // 0 for a new database
    static int migrate(Database& db); // returns the number of files applied
};
