#pragma once

#include "appserver/methods/CustomerScope.h"

struct CallContext;
class TSonucBilgisi;

// The user behind a call that carries a login record. The record is accepted only when its
// workstation is registered to the named, active account with that password; who the user
// is (type, representative, own customer) then comes from the database, never from the
// record. A refusal is a 403 with a Turkish text.
class Caller {
public:
    // Reads the record as the call's next parameter and authenticates it.
    static CustomerScope::Viewer read(CallContext& ctx, TSonucBilgisi& record);
    // Authenticates a record read before (a method that bounds its other values first).
    static CustomerScope::Viewer accept(CallContext& ctx, const TSonucBilgisi& record);
    static CustomerScope::Viewer authenticate(Database& db, const TSonucBilgisi& record);
};
