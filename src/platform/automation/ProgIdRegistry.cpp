/*
 * Creates dispatch objects from factories looked up by name. m_map holds the factories under the
 * lower-cased ProgID, while m_classes maps an exact class name to its identity; CreateByClass goes
 * from class name to ProgID and then through Create. A factory that throws gives the same null
 * result as an unknown name.
 */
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

void ProgIdRegistry::Unregister(const QString& progId)
{
    m_map.remove(progId.toLower());
    // Classes are keyed by class name, so those with this ProgID have to be found by a scan.
    for (auto it = m_classes.begin(); it != m_classes.end();)
        it = it->progId.compare(progId, Qt::CaseInsensitive) == 0 ? m_classes.erase(it) : std::next(it);
}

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

bool ProgIdRegistry::RegisterClass(const ClassIdentity& identity, Factory f)
{
    // Register comes last because it changes m_map: a class name refused here leaves no factory
    // behind.
    if (identity.className.isEmpty() || m_classes.contains(identity.className) || !Register(identity.progId, f))
        return false;
    m_classes.insert(identity.className, identity);
    return true;
}

const ProgIdRegistry::ClassIdentity* ProgIdRegistry::FindClass(const QString& className) const
{
    auto it = m_classes.constFind(className);
    // The pointer leads into the hash, so use it before m_classes changes again.
    return it == m_classes.constEnd() ? nullptr : &it.value();
}

DispatchPtr ProgIdRegistry::CreateByClass(const QString& className) const
{
    const ClassIdentity* c = FindClass(className);
    return c ? Create(c->progId) : DispatchPtr();
}

std::vector<ProgIdRegistry::ClassIdentity> ProgIdRegistry::Classes() const
{
    std::vector<ClassIdentity> all(m_classes.cbegin(), m_classes.cend());
    return all;
}

QString ShapeHostProgId(const char* hostClass)
{
    const ProgIdRegistry::ClassIdentity* c =
        ProgIdRegistry::Global().FindClass(QString::fromLatin1(hostClass ? hostClass : ""));
    return c ? c->progId : QString();
}

} // namespace automation
