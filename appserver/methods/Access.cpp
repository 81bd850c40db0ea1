/*
 * Identity checks that a method body performs through one gate. Each entry first has mark confirm
 * that the method's policy names its check, then sets that bit in ctx.checked and hands the work
 * to AddressBinding, Caller or CustomerScope. The bits also force an order: actFor needs the
 * caller authenticated first, and manager needs actFor first.
 */
#include "appserver/methods/Access.h"

#include "appserver/db/Database.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/Policy.h"
#include "appserver/methods/AddressBinding.h"
#include "appserver/methods/Caller.h"

#include <stdexcept>

namespace {
// A check the policy does not name is a fault of the method, never a refusal.
void mark(CallContext& ctx, Policy::Check check) {
    // Policy checks are bit flags, tested here with & and collected with |= below.
    if (!(ctx.policy.checks() & check))
        throw std::logic_error(std::string("a check outside the method's policy (") + ctx.policy.name() +
                               ")");
    ctx.checked |= check;
}
} // namespace

void Access::customer(CallContext& ctx, int carino) {
    mark(ctx, Policy::Bound);
    ctx.params.finish();
    AddressBinding::requireCustomer(ctx, carino);
}

void Access::document(CallContext& ctx, const char* sql, int number) {
    mark(ctx, Policy::Bound);
    ctx.params.finish();
    AddressBinding::requireOwner(ctx, sql, number);
}

CustomerScope::Viewer Access::asker(CallContext& ctx, int user) {
    mark(ctx, Policy::BoundAsker);
    ctx.params.finish();
    AddressBinding::requireUser(ctx, user);
    return CustomerScope::of(ctx.db, user);
}

CustomerScope::Viewer Access::caller(CallContext& ctx, TSonucBilgisi& record) {
    mark(ctx, Policy::Authenticated);
    return Caller::read(ctx, record);
}

CustomerScope::Viewer Access::accept(CallContext& ctx, const TSonucBilgisi& record) {
    mark(ctx, Policy::Authenticated);
    return Caller::accept(ctx, record);
}

void Access::actFor(CallContext& ctx, const CustomerScope::Viewer& viewer, int carino) {
    if (!(ctx.checked & Policy::Authenticated)) throw std::logic_error("a scope before the caller");
    mark(ctx, Policy::ActsFor);
    CustomerScope::require(ctx.db, viewer, carino);
}

bool Access::manager(CallContext& ctx, const CustomerScope::Viewer& viewer) {
    if (!(ctx.checked & Policy::ActsFor)) throw std::logic_error("a manager's change before its scope");
    mark(ctx, Policy::ManagerAsked);
    // The call is marked as asked whichever way this answers; only a viewer of tip 2 gets true.
    return viewer.tip == 2;
}
