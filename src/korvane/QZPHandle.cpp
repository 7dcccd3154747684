/*
 * Keeps edit handles in the order they were added and owns them; lookups by index or kind lend a
 * pointer, or null on a miss.
 */
#include "korvane/QZPHandle.h"

void CQZPHandleList::AddHandle(CQZPHandle* pHandle, int nFlag)
{
    if (!pHandle)
        return;
    pHandle->SetFlag(nFlag);
    m_handles.emplace_back(pHandle);
}

CQZPHandle* CQZPHandleList::GetAt(int i) const
{
    return (i >= 0 && size_t(i) < m_handles.size()) ? m_handles[size_t(i)].get() : nullptr;
}

CQZPHandle* CQZPHandleList::FindKind(int nKind) const
{
    for (const auto& h : m_handles)
        if (h->GetKind() == nKind)
            return h.get();
    return nullptr;
}
