/*
 * Keeps one process-wide, mutex-guarded list of class records: static registrars fill it, FromName
 * finds a record by name, and CreateObject runs the factory that record carries. Kinship tests
 * need no list, because IsDerivedFrom follows the base pointers from record to record. The list
 * stores bare pointers, so a registered record must outlive every lookup.
 */
#include "platform/archive/CObject.h"

#include "platform/archive/CArchive.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

// The null base pointer ends the walk in IsDerivedFrom, and the null factory makes CreateObject
// return null for the root.
CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), QM_NO_SCHEMA, nullptr, nullptr};

namespace {

struct ClassList {
    std::mutex lock;
    std::map<std::string, CRuntimeClass*, std::less<>> byName;
    std::vector<CRuntimeClass*> inOrder;
};

// Built on first use: static initialisers of other files register into it in any order.
ClassList& classList()
{
    static ClassList list;
    return list;
}

const QmClassRegistrar registerCObject(&CObject::classCObject);

} // namespace

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    if (!pBaseClass)
        return FALSE;
    // The walk starts at this record itself, so a class counts as derived from itself.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    const size_t nLen = std::strlen(m_lpszClassName);
    // The stored schema is the low word: the versionable flag is not part of the file.
    ar << WORD(m_wSchema) << WORD(nLen);
    // No terminator is written; a reader depends on the length before it, which is 7 for
    // "CObject".
    ar.Write(m_lpszClassName, UINT(nLen));
}

CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    ClassList& list = classList();
    std::lock_guard<std::mutex> guard(list.lock);
    auto it = list.byName.find(std::string_view(lpszClassName));
    return it == list.byName.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(const char* lpszClassName)
{
    // FromName has dropped the lock before the factory runs, so a constructor may look up classes
    // itself without deadlock.
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

void CRuntimeClass::Register(CRuntimeClass* pClass)
{
    if (!pClass || !pClass->m_lpszClassName)
        return;
    ClassList& list = classList();
    std::lock_guard<std::mutex> guard(list.lock);
    // emplace reports false for a name already present, which keeps duplicates out of inOrder too.
    if (list.byName.emplace(pClass->m_lpszClassName, pClass).second)
        list.inOrder.push_back(pClass);
}

std::vector<CRuntimeClass*> CRuntimeClass::RegisteredClasses()
{
    ClassList& list = classList();
    std::lock_guard<std::mutex> guard(list.lock);
    // The copy is made while the guard still holds the lock, so callers can iterate it freely.
    return list.inOrder;
}

// ---------------------------------------------------------------------------------------------

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &CObject::classCObject;
}

void CObject::Serialize(CArchive&)
{
    // The root writes nothing of its own.
}

void CObject::Dump(std::ostream& dc) const
{
    dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this) << "\n";
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}
