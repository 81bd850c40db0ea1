#pragma once

class Dispatcher;

// Orders, the account statement, invoices, collections, card receipts and the balance.
class HistoryMethods {
public:
    static void registerAll(Dispatcher& methods);
};
