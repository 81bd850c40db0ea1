#pragma once

#include "kit/net/WireReader.h"
#include "kit/net/WireWriter.h"

#include <QByteArray>

class Database;
class Faults;
struct ServerSettings;

// What a remote method works with: its parameters in order, the reply it fills, the
// calling thread's database connection and the server's settings and staged faults.
struct CallContext {
    kit::WireReader& params;
    kit::WireWriter& result;
    Database& db;
    const ServerSettings& settings;
    Faults& faults;

    // A stream result: its size, then the bytes (cut short when that fault is staged).
    void stream(QByteArray bytes);
};
