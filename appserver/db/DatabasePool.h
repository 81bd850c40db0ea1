#pragma once

#include "appserver/db/Database.h"

#include <QString>
#include <atomic>

// Hands each thread its own connection to one database file, opened on first use.
class DatabasePool {
public:
    explicit DatabasePool(QString path);
    const QString& path() const { return m_path; }
    Database& local();
    // Interrupts every statement running on the pool's connections, now and later.
    void interruptAll() { m_stopping = true; }
    void resume() { m_stopping = false; }

private:
    QString m_path;
    int m_generation;
    std::atomic<bool> m_stopping = false;
    static std::atomic<int> s_generations;
};
