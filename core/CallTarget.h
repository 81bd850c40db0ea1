#pragma once

#include <memory>

namespace kit {
class Connection;
}

// Where a window's calls go (RemoteCalls): new connections to the application server, and
// the customer they are asked for. The client context is one; the login, before it has a
// context, gives its connections alone.
class CallTarget {
public:
    virtual ~CallTarget() = default;
    // A new, closed connection to the application server; one for every call.
    virtual std::unique_ptr<kit::Connection> connection() const = 0;
    // Counts the changes of the customer acted for: a call asked for one customer
    // completes for that customer only.
    virtual int customerVersion() const = 0;
};
