#include "devices/core/StoreHelpers.h"

#include <string>

namespace {
thread_local std::unordered_set<const void*>* g_owned = nullptr;
}

void CheckStoredCount(CArchive& ar, int count, const char* field)
{
    if (count >= 0)
        return;
    ar.ThrowError(CArchiveException::badIndex, ar.GetPosition() - 4,
                  std::string("a ") + field + " of 0 or more, found " + std::to_string(count));
}

OwnedObjectsScope::OwnedObjectsScope() : m_previous(g_owned)
{
    // A nested load (a channel read on its own inside a manager's) shares the outer scope.
    if (!g_owned)
        g_owned = &m_objects;
}

OwnedObjectsScope::~OwnedObjectsScope()
{
    if (g_owned == &m_objects)
        g_owned = m_previous;
}

void TakeStoredObject(CArchive& ar, const CObject* object, const char* what)
{
    if (!object || !g_owned)
        return;
    if (!g_owned->insert(object).second)
        ar.ThrowError(CArchiveException::badIndex, ar.GetPosition(),
                      std::string("a new ") + what + ", found a reference to one read before");
}
