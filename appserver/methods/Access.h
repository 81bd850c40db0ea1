#pragma once

#include "appserver/methods/CustomerScope.h"

struct CallContext;
class TSonucBilgisi;

// The identity checks a method's policy (http/Policy) names, the only way a body reaches
// them. Each runs only under a policy that names it and marks the call checked; the server
// answers no call whose body ran fewer. A refusal is a 403 with a Turkish text.
class Access {
public:
    // Customer: the call's values are all read (finish), and a user bound to the caller's
    // address may see the customer (AddressBinding).
    static void customer(CallContext& ctx, int carino);
    // The same for the customer of a document: sql selects its customer number by the one
    // parameter; a document that does not exist passes (the method finds nothing).
    static void document(CallContext& ctx, const char* sql, int number);
    // Asker: the values are all read and the asking user is bound to the caller's address;
    // his scope.
    static CustomerScope::Viewer asker(CallContext& ctx, int user);

    // Record, Scope, Manager: the login record, read as the call's next value, authenticates
    // (Caller); who he is comes from the database.
    static CustomerScope::Viewer caller(CallContext& ctx, TSonucBilgisi& record);
    // The same for a record read before (a method that bounds its other values first).
    static CustomerScope::Viewer accept(CallContext& ctx, const TSonucBilgisi& record);
    // Record, Manager: the authenticated caller may act for the customer (CustomerScope).
    static void actFor(CallContext& ctx, const CustomerScope::Viewer& viewer, int carino);
    // Manager: whether the caller is the sales manager; anyone else changes nothing.
    static bool manager(CallContext& ctx, const CustomerScope::Viewer& viewer);
};
