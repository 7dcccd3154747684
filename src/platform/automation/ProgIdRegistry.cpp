#include "platform/automation/ProgIdRegistry.h"

namespace automation {

ProgIdRegistry& ProgIdRegistry::Global()
{
    static ProgIdRegistry r;
    return r;
}

bool ProgIdRegistry::Register(const QString& progId, Factory f)
{
    const QString key = progId.toLower();
    if (key.isEmpty() || !f || m_map.contains(key)) return false;
    m_map.insert(key, std::move(f));
    return true;
}

void ProgIdRegistry::Unregister(const QString& progId) { m_map.remove(progId.toLower()); }

bool ProgIdRegistry::Contains(const QString& progId) const { return m_map.contains(progId.toLower()); }

DispatchPtr ProgIdRegistry::Create(const QString& progId) const
{
    auto it = m_map.constFind(progId.toLower());
    if (it == m_map.constEnd()) return DispatchPtr();
    try {
        return it.value()();
    } catch (...) {
        return DispatchPtr();
    }
}

QString ShapeHostProgId(const char* hostClass)
{
    QString name = QString::fromLatin1(hostClass ? hostClass : "");
    if (name.startsWith(QLatin1Char('C')))
        name.remove(0, 1);
    return QStringLiteral("Quillmark.") + name;
}

} // namespace automation
