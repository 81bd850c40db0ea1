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

private:
    QString m_path;
    int m_generation;
    static std::atomic<int> s_generations;
};
