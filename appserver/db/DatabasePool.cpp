#include "appserver/db/DatabasePool.h"

#include <memory>
#include <unordered_map>

std::atomic<int> DatabasePool::s_generations{0};

DatabasePool::DatabasePool(QString path)
    : m_path(std::move(path))
    , m_generation(++s_generations) {}

DatabasePool::Lease::Lease(DatabasePool& pool, std::unique_ptr<Database> db)
    : m_pool(&pool)
    , m_db(std::move(db)) {}

DatabasePool::Lease::~Lease() {
    if (!m_db) return; // moved from
    std::lock_guard<std::mutex> lock(m_pool->m_leaseMutex);
    m_pool->m_idle.push_back(std::move(m_db));
    m_pool->m_returned.notify_one();
}

DatabasePool::Lease DatabasePool::lease() {
    std::unique_lock<std::mutex> lock(m_leaseMutex);
    m_returned.wait(lock, [this] { return !m_idle.empty() || m_opened < kLeased; });
    if (!m_idle.empty()) {
        std::unique_ptr<Database> db = std::move(m_idle.back());
        m_idle.pop_back();
        return Lease(*this, std::move(db));
    }
    ++m_opened;
    lock.unlock();
    try {
        auto db = std::make_unique<Database>(m_path);
        db->setStopFlag(&m_stopping);
        return Lease(*this, std::move(db));
    } catch (...) {
        lock.lock();
        --m_opened;
        m_returned.notify_one();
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
