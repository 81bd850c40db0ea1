#pragma once

#include "kit/net/WireReader.h"
#include "kit/net/WireWriter.h"

#include <QByteArray>
#include <string>

class CallHeaders;
class Database;
class Faults;
class Policy;
struct ServerSettings;

// What a remote method works with: its parameters in order, the reply it fills, the
// calling thread's database connection, the server's settings and staged faults, the
// caller's address and the request's headers, the method's policy and the checks of it its
// body ran (methods/Access) and, once a login record authenticated, the caller's user.
struct CallContext {
    kit::WireReader& params;
    kit::WireWriter& result;
    Database& db;
    const ServerSettings& settings;
    Faults& faults;
    const std::string& from;
    const CallHeaders& headers; // the request's own headers (Kelvar-...)
    const Policy& policy;
    unsigned checked = 0; // Policy::Check bits
    int user = 0;         // the authenticated user's number; 0 before (or without) a login record

    // A stream result: its size, then the bytes (cut short when that fault is staged).
    void stream(QByteArray bytes);
};
