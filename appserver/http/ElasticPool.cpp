/*
 * enqueue appends a job and starts a detached worker when the queued jobs outnumber the idle
 * workers, up to m_max. Workers take jobs under the shared mutex and count themselves idle between
 * jobs. A worker ends after 30 s without work while more than m_keep remain. shutdown wakes every
 * worker and waits on m_gone until the count is zero. on_idle trims the allocator only when a
 * worker has ended since its last run.
 */
#include "appserver/http/ElasticPool.h"

#include <chrono>
#include <malloc.h>
#include <thread>

namespace {
constexpr auto kIdleEnd = std::chrono::seconds(30);
}

ElasticPool::ElasticPool(int keep, int max)
    : m_keep(keep)
    , m_max(max) {}

ElasticPool::~ElasticPool() {
    shutdown();
}

void ElasticPool::enqueue(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_shutdown) return;
    m_jobs.push_back(std::move(fn));
    // Every queued connection has a free worker, or a new one starts.
    if (int(m_jobs.size()) > m_idle && m_workers < m_max) {
        ++m_workers;
        ++m_idle; // counted free until it takes the job
        std::thread([this] { work(); }).detach();
    }
    m_wake.notify_one();
}

void ElasticPool::work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // wait_for returns false only when 30 s pass with nothing queued and no shutdown.
        const bool woken = m_wake.wait_for(lock, kIdleEnd, [this] { return m_shutdown || !m_jobs.empty(); });
        // Queued jobs are drained even during shutdown; a timeout ends the worker only above
        // m_keep, otherwise it waits again.
        if (m_jobs.empty() && (m_shutdown || (!woken && m_workers > m_keep))) break;
        if (m_jobs.empty()) continue;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        --m_idle;
        // The lock is released while the job runs, so enqueue and the other workers go on.
        lock.unlock();
        job();
        job = nullptr; // the connection's resources go before the worker waits again
        lock.lock();
        ++m_idle;
    }
    --m_idle;
    --m_workers;
    m_ended = true;
    m_gone.notify_all();
}

void ElasticPool::shutdown() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_shutdown = true;
    m_wake.notify_all();
    m_gone.wait(lock, [this] { return m_workers == 0; });
}

void ElasticPool::on_idle() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_ended) return;
        m_ended = false;
    }
    // Runs outside the lock, so the trim does not hold up enqueue or the workers.
    malloc_trim(0);
}

int ElasticPool::workers() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_workers;
}
