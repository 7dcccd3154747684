#pragma once
// Class factories by ProgID ("Quillmark.HMIVarHost" -> a new unbound host). A host class
// registers itself beside its definition, from a static initialiser:
//     REGISTER_PROGID(CHMIVarHost, CHMIVarHost::kProgID)
//     REGISTER_SHAPE_HOST(CHMIShapeLinkHost, "Probex.HMIShapeLinkHost", "{AB27...}", "{38FA...}")
// A shape host is also known by its class name, with its class id and the id of its dispatch
// interface, so that the view asks for "CHMIShapeLinkHost" whatever prefix its ProgID has.
// Programs link their libraries as whole archives, so a linked host class is always there.
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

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

    // What a class registered under its class name declares of itself
    struct ClassIdentity {
        QString className; // "CHMIShapeLinkHost"
        QString progId;
        QString clsid;     // "{AB2758FF-...}"
        QString iid;       // its dispatch interface
    };
    // false when the class name (exact) or the ProgID is already taken
    bool RegisterClass(const ClassIdentity& identity, Factory f);
    // null when no class of that name is registered
    const ClassIdentity* FindClass(const QString& className) const;
    DispatchPtr CreateByClass(const QString& className) const;
    std::vector<ClassIdentity> Classes() const;

private:
    QHash<QString, Factory> m_map;
    QHash<QString, ClassIdentity> m_classes;
};

struct ProgIdRegistration {
    ProgIdRegistration(const QString& progId, ProgIdRegistry::Factory f)
    {
        ProgIdRegistry::Global().Register(progId, std::move(f));
    }
    ProgIdRegistration(const char* progId, ProgIdRegistry::Factory f)
        : ProgIdRegistration(QString::fromUtf8(progId), std::move(f))
    {
    }
};

struct ClassRegistration {
    ClassRegistration(ProgIdRegistry::ClassIdentity identity, ProgIdRegistry::Factory f)
    {
        ProgIdRegistry::Global().RegisterClass(identity, std::move(f));
    }
};

// The ProgID a host class is registered under; empty when the class is not registered.
QString ShapeHostProgId(const char* hostClass);

} // namespace automation

#define REGISTER_PROGID(cls, progId)                                                               \
    static const automation::ProgIdRegistration g_progIdOf##cls(                                   \
        (progId), [] { return automation::MakeDispatch<cls>(); });
#define REGISTER_SHAPE_HOST(cls, progId, clsid, iid)                                               \
    static const automation::ClassRegistration g_classOf##cls(                                     \
        {QStringLiteral(#cls), QStringLiteral(progId), QStringLiteral(clsid), QStringLiteral(iid)}, \
        [] { return automation::MakeDispatch<cls>(); });
