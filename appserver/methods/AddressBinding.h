#pragma once

#include <QString>

class Database;
struct CallContext;

// Calls that carry only a customer or a document number carry no identity. They answer
// only for a customer that a user who authenticated from the caller's address within the
// last hours may see (a login of a registered workstation, or a call with a login record).
// This keeps a program on another machine from reading or changing a customer's data by
// number; it does not tell apart two users behind one address (a shared NAT), who see
// what the union of their rights sees.
class AddressBinding {
public:
    static constexpr double kHours = 12;

    // The user authenticated from the call's address just now.
    static void bind(CallContext& ctx, int user);
    // Refuses (403) unless a user bound to the address may see the customer (or is it).
    static void requireCustomer(CallContext& ctx, int carino);
    static bool customerBound(Database& db, const QString& address, int carino);
    // The user behind that answer (the lowest number when several are), 0 for none.
    static int boundUser(Database& db, const QString& address, int carino);
    // The same for the customer of a document: sql selects its customer number by the one
    // parameter; a document that does not exist passes (the method finds nothing).
    static void requireOwner(CallContext& ctx, const char* sql, int number);
    // Refuses (403) unless the user is bound to the address (a call naming its asker).
    static void requireUser(CallContext& ctx, int user);
};
