#pragma once

class Dispatcher;

// The sales representatives' console: their customers, order counters and reports.
class SalesRepMethods {
public:
    static void registerAll(Dispatcher& methods);
};
