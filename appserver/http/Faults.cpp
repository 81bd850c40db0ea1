/*
 * Holds the staged faults behind one mutex. The setters record them, the server reads them per
 * call, and clear() returns every field to its default.
 */
#include "appserver/http/Faults.h"

void Faults::refuseCalls(int count) {
    QMutexLocker lock(&m_mutex);
    // Replaces the remaining count rather than adding to it; zero or less means no refusals.
    m_refusals = count;
}

void Faults::delayMethod(const QString& method, int milliseconds) {
    QMutexLocker lock(&m_mutex);
    // A later call for the same method replaces its earlier delay.
    m_delays.insert(method, milliseconds);
}

void Faults::failMethod(const QString& method, const QString& text) {
    QMutexLocker lock(&m_mutex);
    m_failures.insert(method, text);
}

void Faults::shortenStreams(bool on) {
    QMutexLocker lock(&m_mutex);
    m_shortStreams = on;
}

void Faults::slowQuery(const QString& method) {
    QMutexLocker lock(&m_mutex);
    m_slowQueries.insert(method);
}

bool Faults::slowQueryIn(const QString& method) const {
    QMutexLocker lock(&m_mutex);
    return m_slowQueries.contains(method);
}

void Faults::expectVersion(int version) {
    QMutexLocker lock(&m_mutex);
    m_version = version;
}

void Faults::clear() {
    QMutexLocker lock(&m_mutex);
    m_refusals = 0;
    m_delays.clear();
    m_failures.clear();
    m_slowQueries.clear();
    m_shortStreams = false;
    m_version.reset();
}

bool Faults::takeRefusal() {
    QMutexLocker lock(&m_mutex);
    // Each true uses up one refusal, so refuseCalls(2) refuses exactly the next two calls.
    if (m_refusals <= 0) return false;
    --m_refusals;
    return true;
}

int Faults::delayOf(const QString& method) const {
    QMutexLocker lock(&m_mutex);
    // Zero for a method with no staged delay.
    return m_delays.value(method, 0);
}

std::optional<QString> Faults::failureOf(const QString& method) const {
    QMutexLocker lock(&m_mutex);
    const auto found = m_failures.constFind(method);
    // nullopt means no failure is staged; a staged empty text still counts as a failure.
    if (found == m_failures.constEnd()) return std::nullopt;
    return *found;
}

bool Faults::streamsShortened() const {
    QMutexLocker lock(&m_mutex);
    return m_shortStreams;
}

std::optional<int> Faults::expectedVersion() const {
    QMutexLocker lock(&m_mutex);
    // nullopt unless expectVersion ran since the last clear().
    return m_version;
}
