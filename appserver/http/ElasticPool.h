#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <httplib.h>
#include <mutex>

// The HTTP servers' workers. cpp-httplib gives each connection a worker for as long as the
// connection lives, idle keep-alive time and a slowly sent request included, so a fixed
// pool is stopped by as many held connections as it has workers. This pool starts a worker
// whenever none is free, up to a bound far above the connections a distributor's dealers
// hold, and lets a worker that found nothing to do for a while end (with its database
// connection). Beyond the bound, connections wait for a free worker.
class ElasticPool : public httplib::TaskQueue {
public:
    ElasticPool(int keep, int max);
    ~ElasticPool() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override; // runs the queued work, then waits for every worker to end
    // The listener found no new connection for a while: memory the workers that ended since
    // left in the allocator goes back to the system.
    void on_idle() override;

    int workers() const;

private:
    void work();

    const int m_keep; // workers that stay however idle
    const int m_max;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_gone;
    std::deque<std::function<void()>> m_jobs;
    int m_workers = 0;
    int m_idle = 0;
    bool m_shutdown = false;
    bool m_ended = false; // a worker ended since the last on_idle()
};
