/*
 * Maps each Who, by its numeric value, to its name and its check mask through one table.
 */
#include "appserver/http/Policy.h"

#include <array>

namespace {
struct Kind {
    const char* name;
    unsigned checks;
};
// By Who, in its order.
constexpr std::array<Kind, 6> kKinds = {{
    {"Anyone", 0},
    {"Customer", Policy::Bound},
    {"Asker", Policy::BoundAsker},
    {"Record", Policy::Authenticated | Policy::ActsFor},
    {"Scope", Policy::Authenticated},
    {"Manager", Policy::Authenticated | Policy::ActsFor | Policy::ManagerAsked},
}};
// Lookups index by the enum's value, so the table needs one row per Who in enum order; a Who added
// without a row fails compilation.
static_assert(kKinds.size() == std::size_t(Who::Manager) + 1);
} // namespace

unsigned Policy::checks() const {
    // Who::Manager indexes row 5 and gives Authenticated|ActsFor|ManagerAsked = 4+8+16 = 28.
    return kKinds[std::size_t(m_who)].checks;
}

const char* Policy::name() const {
    return kKinds[std::size_t(m_who)].name;
}
