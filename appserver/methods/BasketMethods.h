#pragma once

class Dispatcher;

// The server-side basket, the delivery and cargo choices, and turning a basket into an order.
class BasketMethods {
public:
    static void registerAll(Dispatcher& methods);
};
