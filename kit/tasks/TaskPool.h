#pragma once

class QThreadPool;

namespace kit {

// The pool that background steps run on. Sized for work that mostly waits on the
// network, apart from Qt's global pool so it cannot starve Qt's own users.
class TaskPool {
public:
    static constexpr int kMaxThreads = 32;
    static QThreadPool& instance();
};

} // namespace kit
