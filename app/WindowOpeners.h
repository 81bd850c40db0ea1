#pragma once

class ClientContext;

// The windows one subsystem opens for another, given to a client context by the shell,
// which knows every subsystem: the main window's context and the one the login window
// makes for the customer selection.
class WindowOpeners {
public:
    static void install(ClientContext& context);
};
