#pragma once

class Dispatcher;

// Login, the customer card and the mails and requests dealers send.
class AccountMethods {
public:
    static void registerAll(Dispatcher& methods);
};
