#pragma once

class Dispatcher;

// Methods of our own beside the client's original interface (protocol.md, "Methods of our
// own"): the quick order's matching of a whole list of part codes in one call.
class QuickOrderMethods {
public:
    static void registerAll(Dispatcher& methods);
};
