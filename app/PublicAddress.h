#pragma once

#include <QString>
#include <atomic>
#include <functional>

// This workstation's public address, from the echo service (GET "/ip" on the echo host),
// on Qt's network stack.
class PublicAddress {
public:
    // Asked until the service answers with 200 (the trimmed body, which may be empty), one
    // second apart; up to 15 seconds to connect, then 1.5 seconds for the answer. Gives up
    // with an empty text once cancel is set. failedAttempt hears of each attempt that got no
    // answer (on this thread). Blocks while it runs its own event loop: call it on a worker
    // thread.
    static QString lookup(const std::atomic_bool* cancel = nullptr,
                          const std::function<void(int attempt)>& failedAttempt = {});
};
