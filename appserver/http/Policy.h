#pragma once

// Who may call a remote method and whether it writes, declared where the method is
// registered (Dispatcher::add takes no method without one). The server applies the
// writing part itself; the identity part is a set of checks (methods/Access) the method's
// body must run, and the server answers no call whose body ran fewer or others.
enum class Who {
    Anyone,   // no identity: the login look-up, the public lists, the promotions
    Customer, // a customer or document number bound to the caller's address
    Asker,    // a named asking user bound to the caller's address (RaporGetir)
    Record,   // an authenticated login record acting for one customer in its scope
    Scope,    // an authenticated login record whose scope selects what is listed
    Manager,  // as Record, and only the sales manager changes anything
};

// Yes: the call takes the writers' turn and runs in one transaction with its audit row.
enum class Writes { No, Yes };

class Policy {
public:
    // What the body's checks establish; checks() is the set a policy asks for.
    enum Check : unsigned {
        Bound = 1,         // AddressBinding: the number's customer, or the document's
        BoundAsker = 2,    // AddressBinding: the asking user
        Authenticated = 4, // Caller: the login record
        ActsFor = 8,       // CustomerScope: the customer acted for
        ManagerAsked = 16, // the caller's type, for a manager's change
    };

    constexpr Policy(Who who, Writes writes)
        : m_who(who)
        , m_writes(writes) {}

    Who who() const { return m_who; }
    bool writes() const { return m_writes == Writes::Yes; }
    unsigned checks() const;
    const char* name() const; // "Record", "Customer", ...: the docs' and the test's word

private:
    Who m_who;
    Writes m_writes;
};
