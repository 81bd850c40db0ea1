/*
 * Works out a caller's customer scope from the users and customers tables, counting active users
 * only. The same rule is kept as SQL text: condition() binds ?1 to ?3 from a Viewer through
 * bind(), while conditionFor() takes column expressions instead. sees() applies the rule to one
 * customer through ?4, and require() turns a miss into a 403 MethodError.
 */
#include "appserver/methods/CustomerScope.h"

#include "appserver/db/Database.h"
#include "appserver/db/Statement.h"
#include "appserver/http/MethodError.h"

// With no active user row the Viewer keeps tip 0, which matches no branch of the condition. A NULL
// satici_no becomes 0.
CustomerScope::Viewer CustomerScope::of(Database& db, int userSirano) {
    Statement q = db.prepare("SELECT c.tip, COALESCE(c.satici_no, 0), c.carino FROM users u "
                             "JOIN customers c ON c.carino = u.carino WHERE u.sirano = ? AND u.aktif = 1");
    q.bind(1, userSirano);
    Viewer v;
    if (q.step()) {
        v.tip = q.int32(0);
        v.saticiNo = q.int32(1);
        v.carino = q.int32(2);
    }
    return v;
}

// The arguments are spliced in as SQL text. For example, tip 1 with saticiNo 7 matches type 3 and
// 4 customers whose satici_no is 7 or who are linked to 7 in salesrep_customers.
std::string CustomerScope::conditionFor(const std::string& tip, const std::string& saticiNo,
                                        const std::string& carino) {
    return "((" + tip + " = 2 AND c.tip IN (3, 4)) OR (" + tip +
           " = 1 AND c.tip IN (3, 4) AND (c.satici_no = " + saticiNo +
           " OR EXISTS (SELECT 1 FROM salesrep_customers x WHERE x.satici_no = " + saticiNo +
           " AND x.carino = c.carino))) OR (" + tip + " >= 3 AND c.carino = " + carino + "))";
}

const std::string& CustomerScope::condition() {
    static const std::string sql = conditionFor("?1", "?2", "?3");
    return sql;
}

void CustomerScope::bind(Statement& q, const Viewer& viewer) {
    q.bind(1, viewer.tip).bind(2, viewer.saticiNo).bind(3, viewer.carino);
}

// The customer is bound as ?4 because condition() already uses ?1 to ?3.
bool CustomerScope::sees(Database& db, const Viewer& viewer, int carino) {
    Statement q = db.prepare("SELECT 1 FROM customers c WHERE c.carino = ?4 AND " + condition());
    bind(q, viewer);
    q.bind(4, carino);
    return q.step();
}

void CustomerScope::require(Database& db, const Viewer& viewer, int carino) {
    if (!sees(db, viewer, carino))
        throw MethodError(QStringLiteral("Bu cari için yetkiniz yok: %1").arg(carino), 403);
}
