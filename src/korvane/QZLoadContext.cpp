/*
 * Keeps track of the shapes of a running load in scopes that form a stack for each thread. A shape
 * noted as unowned stays listed until QZClaimReadShape or Adopt takes it off, and a scope that
 * ends without Commit deletes those still listed.
 */
#include "korvane/QZLoadContext.h"

#include "korvane/QZDrawShape.h"
#include "platform/archive/CArchive.h"

#include <algorithm>

namespace {
thread_local CQZLoadScope* t_pCurrent = nullptr;
}

CQZLoadScope::CQZLoadScope() : m_pOuter(t_pCurrent)
{
    t_pCurrent = this;
}

CQZLoadScope::~CQZLoadScope()
{
    // Scopes must end in the reverse order of their creation, or an ended one could become current
    // again.
    t_pCurrent = m_pOuter;
    if (!m_bCommitted)
        for (CQZDrawShape* p : m_unowned)
            delete p;
}

CQZLoadScope* CQZLoadScope::Current()
{
    return t_pCurrent;
}

void CQZLoadScope::Commit()
{
    m_bCommitted = true;
    // The list is moved out first, so a shape noted during UpdateHitArea cannot disturb the loop.
    const auto loaded = std::move(m_loaded);
    m_loaded.clear();
    for (CQZDrawShape* p : loaded)
        p->UpdateHitArea();
}

void CQZLoadScope::NoteUnowned(CQZDrawShape* pShape)
{
    // A shape listed twice would be deleted twice.
    if (pShape && std::find(m_unowned.begin(), m_unowned.end(), pShape) == m_unowned.end())
        m_unowned.push_back(pShape);
}

void CQZLoadScope::Adopt(CQZDrawShape* pShape)
{
    m_unowned.erase(std::remove(m_unowned.begin(), m_unowned.end(), pShape), m_unowned.end());
}

void QZClaimReadShape(CArchive& ar, CQZDrawShape* pShape, ULONGLONG at, const std::string& what)
{
    // A shape whose record contains this one is not held yet, but taking it would make it own
    // itself.
    if (pShape->GetRefCount() > 0 || pShape->GetParentComp() || ar.IsObjectBeingRead(pShape))
        ar.ThrowError(CArchiveException::badIndex, at, what + ", found a shape read before");
    // Without a running load there is no list to take the shape from.
    if (CQZLoadScope* scope = CQZLoadScope::Current())
        scope->Adopt(pShape);
}
