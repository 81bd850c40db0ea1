#pragma once

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <optional>

// Faults a test can stage on a running server (loopback only): refuse the next calls,
// delay or fail a method, cut a stream short, state another client version. Thread-safe.
class Faults {
public:
    void refuseCalls(int count);
    void delayMethod(const QString& method, int milliseconds);
    void failMethod(const QString& method, const QString& text);
    void shortenStreams(bool on);
    // The method first runs a query that only the call's deadline ends.
    void slowQuery(const QString& method);
    void expectVersion(int version);
    void clear();

    bool takeRefusal(); // true when this call is to be refused
    int delayOf(const QString& method) const;
    std::optional<QString> failureOf(const QString& method) const;
    bool streamsShortened() const;
    bool slowQueryIn(const QString& method) const;
    std::optional<int> expectedVersion() const;

private:
    mutable QMutex m_mutex;
    int m_refusals = 0;
    QHash<QString, int> m_delays;
    QHash<QString, QString> m_failures;
    QSet<QString> m_slowQueries;
    bool m_shortStreams = false;
    std::optional<int> m_version;
};
