#pragma once

class Dispatcher;

// The parts catalogue with each customer's prices: search, new and campaign lists, movements.
class CatalogueMethods {
public:
    static void registerAll(Dispatcher& methods);
};
