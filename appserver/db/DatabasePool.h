#pragma once

#include "appserver/db/Database.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// Connections to one database file. The remote calls lease one of a few connections for
// the call's length, so at most leasedConnections() calls work at once (the others queue,
// first come first served) however many connections the clients hold, and the
// connections' caches stay few. Other users (the web side, admin commands, tests) get a
// connection of their thread's own.
class DatabasePool {
public:
    // Twice the cores: on two cores four at once served 50 searching clients 1.3 to 1.5
    // times as many calls a second as eight did (fewer mappings and caches fighting over
    // the cores), and a call waiting on the disk or the writer lock leaves work for others.
    static int leasedConnections();

    // A connection for one call; back to the pool when the lease goes.
    class Lease {
    public:
        Lease(DatabasePool& pool, std::unique_ptr<Database> db);
        Lease(Lease&&) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        Database& operator*() const { return *m_db; }

    private:
        DatabasePool* m_pool;
        std::unique_ptr<Database> m_db;
    };

    explicit DatabasePool(QString path);
    const QString& path() const { return m_path; }
    Lease lease(); // waits its turn while all leased connections are out
    Database& local();
    // Interrupts every statement running on the pool's connections, now and later.
    void interruptAll() { m_stopping = true; }
    void resume() { m_stopping = false; }

private:
    QString m_path;
    int m_generation;
    std::atomic<bool> m_stopping = false;
    std::mutex m_leaseMutex;
    std::vector<std::unique_ptr<Database>> m_idle;
    int m_opened = 0;
    std::deque<std::condition_variable*> m_waiting; // lease() callers, in order of arrival
    void wakeNext();
    static std::atomic<int> s_generations;
};
