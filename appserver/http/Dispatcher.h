#pragma once

#include "appserver/http/CallContext.h"

#include <QHash>
#include <QString>
#include <functional>

// Remote methods by name ("SepetVer2" for the command "TServerMethods1.SepetVer2").
class Dispatcher {
public:
    using Method = std::function<void(CallContext&)>;

    void add(const QString& name, Method method);
    const Method* find(const QString& name) const;

private:
    QHash<QString, Method> m_methods;
};
