#pragma once
// Class factories by ProgID ("Quillmark.HMIVarHost" -> a new unbound host). A host class
// registers itself beside its definition, from a static initialiser:
//     REGISTER_PROGID(CHMIVarHost, CHMIVarHost::kProgID)    a ProgID of its own
//     REGISTER_SHAPE_HOST(CHMIShapeLinkHost)                "Quillmark.HMIShapeLinkHost"
// Programs link their libraries as whole archives, so a linked host class is always there.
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
    ProgIdRegistration(const QString& progId, ProgIdRegistry::Factory f)
    {
        ProgIdRegistry::Global().Register(progId, std::move(f));
    }
    ProgIdRegistration(const char* progId, ProgIdRegistry::Factory f)
        : ProgIdRegistration(QString::fromUtf8(progId), std::move(f))
    {
    }
};

// The ProgID of a shape's host class: "Quillmark." and the class name without its leading C
// ("CHMIShapeNewHost" -> "Quillmark.HMIShapeNewHost").
QString ShapeHostProgId(const char* hostClass);

} // namespace automation

#define REGISTER_PROGID(cls, progId)                                                               \
    static const automation::ProgIdRegistration g_progIdOf##cls(                                   \
        (progId), [] { return automation::MakeDispatch<cls>(); });
#define REGISTER_SHAPE_HOST(cls) REGISTER_PROGID(cls, automation::ShapeHostProgId(#cls))
