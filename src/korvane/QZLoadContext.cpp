#include "korvane/QZLoadContext.h"

#include "korvane/QZDrawShape.h"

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
    const auto loaded = std::move(m_loaded);
    m_loaded.clear();
    for (CQZDrawShape* p : loaded)
        p->UpdateHitArea();
}

void CQZLoadScope::NoteUnowned(CQZDrawShape* pShape)
{
    if (pShape && std::find(m_unowned.begin(), m_unowned.end(), pShape) == m_unowned.end())
        m_unowned.push_back(pShape);
}

void CQZLoadScope::Adopt(CQZDrawShape* pShape)
{
    m_unowned.erase(std::remove(m_unowned.begin(), m_unowned.end(), pShape), m_unowned.end());
}
