#pragma once

class Database;
class Faults;
class QCommandLineParser;
class QTextStream;

// The server's small admin command line: list login accounts, add customers, users and
// workstation registrations, list the outbox and apply a password-change request from it;
// and faults staged from the command line.
class AdminCommands {
public:
    static void addOptions(QCommandLineParser& parser);
    static bool wanted(const QCommandLineParser& parser);
    static int run(const QCommandLineParser& parser, Database& db); // exit code; stdout and stderr
    static int run(const QCommandLineParser& parser, Database& db, QTextStream& out, QTextStream& err);
    // False (with a message) when faults are asked for on an address other than loopback.
    static bool stageFaults(const QCommandLineParser& parser, Faults& faults, bool loopback);

private:
    static int runCommand(const QCommandLineParser& parser, Database& db);
};
