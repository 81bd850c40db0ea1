#pragma once

#include "kit/net/Connection.h"
#include "server/proxim.h"

#include <memory>

// A remote call over a plain open of a connection of its own: no retries; a failure to
// connect or an error of the call goes to the caller, and the connection closes on every
// path.
//
//     const int n = plainCall(context().connection(), [&](TServerMethods1Client& c) { return c.EnVer(1); });
template <class F>
auto plainCall(std::unique_ptr<kit::Connection> bag, F&& call) {
    bag->open();
    try {
        TServerMethods1Client client(*bag);
        auto result = call(client);
        bag->close();
        return result;
    } catch (...) {
        bag->close();
        throw;
    }
}
