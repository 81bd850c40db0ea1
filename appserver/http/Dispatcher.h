#pragma once

#include "appserver/http/CallContext.h"
#include "appserver/http/Policy.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

// Remote methods by name ("SepetVer2" for the command "TServerMethods1.SepetVer2"), each
// with its policy.
class Dispatcher {
public:
    using Method = std::function<void(CallContext&)>;
    struct Entry {
        Policy policy;
        Method method;
    };

    void add(const QString& name, Policy policy, Method method);
    const Entry* find(const QString& name) const;
    QList<QPair<QString, Policy>> policies() const; // by name

private:
    QHash<QString, Entry> m_methods;
};
