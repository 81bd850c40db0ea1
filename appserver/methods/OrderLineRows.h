#pragma once

#include <string>

struct CallContext;

// Order lines as every order-line view shows them (an order's details, all orders of a
// customer, the open balances): one column set, filtered by the caller's condition.
class OrderLineRows {
public:
    // `where` may use ?1 and ?2; bind them with the two values given.
    static void write(CallContext& ctx, const std::string& where, int first, int second);
};
