#pragma once

class Dispatcher;

// Registers every remote method of the server, family by family.
class MethodCatalogue {
public:
    static void registerAll(Dispatcher& methods);
};
