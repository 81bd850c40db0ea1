#include "kit/tasks/TaskPool.h"

#include <QThreadPool>

namespace kit {

QThreadPool& TaskPool::instance() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool; // lives for the process; workers end on their own
        p->setMaxThreadCount(kMaxThreads);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *pool;
}

} // namespace kit
