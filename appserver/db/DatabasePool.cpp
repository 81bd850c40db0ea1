#include "appserver/db/DatabasePool.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <unordered_map>

std::atomic<int> DatabasePool::s_generations{0};

DatabasePool::DatabasePool(QString path)
    : m_path(std::move(path))
    , m_generation(++s_generations) {}

int DatabasePool::leasedConnections() {
    static const int count = std::clamp(2 * int(std::thread::hardware_concurrency()), 2, 16);
    return count;
}

DatabasePool::Lease::Lease(DatabasePool& pool, std::unique_ptr<Database> db)
    : m_pool(&pool)
    , m_db(std::move(db)) {}

DatabasePool::Lease::~Lease() {
    if (!m_db) return; // moved from
    std::lock_guard<std::mutex> lock(m_pool->m_leaseMutex);
    m_pool->m_idle.push_back(std::move(m_db));
    m_pool->wakeNext();
}

void DatabasePool::wakeNext() {
    if (!m_waiting.empty()) m_waiting.front()->notify_one();
}

DatabasePool::Lease DatabasePool::lease() {
    std::unique_lock<std::mutex> lock(m_leaseMutex);
    // First come, first served, and only the first waiter is woken: one condition for all
    // woke every waiter at each return (fifty threads for one connection) in no order.
    std::condition_variable turn;
    m_waiting.push_back(&turn);
    turn.wait(lock, [&] {
        return m_waiting.front() == &turn && (!m_idle.empty() || m_opened < leasedConnections());
    });
    m_waiting.pop_front();
    if (!m_idle.empty()) {
        std::unique_ptr<Database> db = std::move(m_idle.back());
        m_idle.pop_back();
        if (!m_idle.empty()) wakeNext();
        return Lease(*this, std::move(db));
    }
    ++m_opened;
    if (m_opened < leasedConnections()) wakeNext();
    lock.unlock();
    try {
        auto db = std::make_unique<Database>(m_path);
        db->setStopFlag(&m_stopping);
        return Lease(*this, std::move(db));
    } catch (...) {
        lock.lock();
        --m_opened;
        wakeNext();
        throw;
    }
}

Database& DatabasePool::local() {
    // Keyed by a generation number, not the address: a pool made later at the same
    // address (a test's next server) must not find the previous pool's connection.
    thread_local std::unordered_map<int, std::unique_ptr<Database>> connections;
    auto& connection = connections[m_generation];
    if (!connection) {
        connection = std::make_unique<Database>(m_path);
        connection->setStopFlag(&m_stopping);
    }
    return *connection;
}
