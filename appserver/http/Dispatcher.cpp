#include "appserver/http/Dispatcher.h"

void Dispatcher::add(const QString& name, Method method) {
    m_methods.insert(name, std::move(method));
}

const Dispatcher::Method* Dispatcher::find(const QString& name) const {
    const auto found = m_methods.constFind(name);
    return found == m_methods.constEnd() ? nullptr : &*found;
}
