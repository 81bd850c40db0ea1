#pragma once

class Dispatcher;

// Open order balances: order lines not delivered in full, and their changes.
class BalanceMethods {
public:
    static void registerAll(Dispatcher& methods);
};
