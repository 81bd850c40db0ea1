#pragma once

#include <string>

class Database;
class Statement;

// Which customers a user may act for, from what the database says about the user (never
// from what the login record claims): a dealer himself; a sales representative (type 1)
// the dealers he is the representative of or looks after; the sales manager (type 2)
// every dealer.
class CustomerScope {
public:
    struct Viewer {
        int tip = 0; // 0: unknown user, sees nobody
        int saticiNo = 0;
        int carino = 0; // the user's own account
    };
    static Viewer of(Database& db, int userSirano);

    // An SQL condition on the customers table as `c`, bound as ?1 to ?3 by bind().
    static const std::string& condition();
    // The same rule with the viewer's type, representative and own customer as SQL
    // expressions (columns of a joined users' table, say).
    static std::string conditionFor(const std::string& tip, const std::string& saticiNo,
                                    const std::string& carino);
    static void bind(Statement& q, const Viewer& viewer);

    static bool sees(Database& db, const Viewer& viewer, int carino);
    // The viewer (an authenticated caller, Caller::read) may act for carino; throws the
    // refusal otherwise.
    static void require(Database& db, const Viewer& viewer, int carino);
};
