#pragma once
// Class factories by ProgID ("Quillmark.HMIVarHost" -> a new unbound host). Hosts register
// from a static initialiser:
//     static automation::ProgIdRegistration reg("Quillmark.HMIVarHost", [] { return MakeDispatch<CHMIVarHost>(); });
#include <QHash>
#include <QString>
#include <functional>

#include "platform/automation/Dispatch.h"

namespace automation {

class ProgIdRegistry {
public:
    using Factory = std::function<DispatchPtr()>;
    static ProgIdRegistry& Global();
    // false when the ProgID (matched case-blind) is already taken; the first one stays
    bool Register(const QString& progId, Factory f);
    void Unregister(const QString& progId);
    bool Contains(const QString& progId) const;
    // null when no factory has the name or the factory fails
    DispatchPtr Create(const QString& progId) const;

private:
    QHash<QString, Factory> m_map;
};

struct ProgIdRegistration {
    ProgIdRegistration(const char* progId, ProgIdRegistry::Factory f)
    {
        ProgIdRegistry::Global().Register(QString::fromUtf8(progId), std::move(f));
    }
};

} // namespace automation
