#include "appserver/db/DatabasePool.h"

#include <memory>
#include <unordered_map>

std::atomic<int> DatabasePool::s_generations{0};

DatabasePool::DatabasePool(QString path)
    : m_path(std::move(path))
    , m_generation(++s_generations) {}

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
