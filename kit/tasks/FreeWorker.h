#pragma once

#include <functional>

namespace kit {

// A free-running worker thread with no completion step; it ends on its own. An error
// escaping it is shown with the default error report on the GUI thread.
class FreeWorker {
public:
    static void start(std::function<void()> work);
    static int running();
    // Waits until no free worker runs (tests, orderly shutdown); false on time-out.
    static bool waitForAll(int timeoutMs);
};

} // namespace kit
