/*
 * Keeps remote methods in a hash keyed by name; lookups return a pointer into it, and the policy
 * list comes out sorted.
 */
#include "appserver/http/Dispatcher.h"

#include <algorithm>

void Dispatcher::add(const QString& name, Policy policy, Method method) {
    // QHash::insert replaces an entry of the same name, so the last registration wins.
    m_methods.insert(name, Entry{policy, std::move(method)});
}

const Dispatcher::Entry* Dispatcher::find(const QString& name) const {
    const auto found = m_methods.constFind(name);
    return found == m_methods.constEnd() ? nullptr : &*found;
}

QList<QPair<QString, Policy>> Dispatcher::policies() const {
    QList<QPair<QString, Policy>> all;
    for (auto it = m_methods.constBegin(); it != m_methods.constEnd(); ++it)
        all.append({it.key(), it->policy});
    // Hash order is arbitrary, so the list is sorted by name to come out the same each time.
    std::ranges::sort(all, {}, [](const auto& p) { return p.first; });
    return all;
}
