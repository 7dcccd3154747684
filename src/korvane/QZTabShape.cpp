// Record layout: QZFormat.h.
#include "korvane/QZTabShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"

#include <string>

IMPLEMENT_SERIAL(CQZTabShape, CQZRectShape, 0)

namespace {
constexpr int kRecordVersion = 1;
}

CQZTabShape::CQZTabShape()
{
    m_nType = QZ_TYPE_TAB;
}

CQZTabShape& CQZTabShape::operator=(const CQZTabShape& src)
{
    CQZRectShape::operator=(src);
    m_tabs = src.m_tabs;
    m_nActivePage = src.m_nActivePage;
    return *this;
}

CString CQZTabShape::GetTabText(int i) const
{
    return (i >= 0 && i < GetTabCount()) ? m_tabs[size_t(i)] : CString();
}

void CQZTabShape::AddTab(const CString& strText)
{
    m_tabs.push_back(strText);
    // The first tab added to an empty row becomes the active one, which keeps -1 for the empty row
    // alone.
    if (m_nActivePage < 0)
        m_nActivePage = 0;
}

void CQZTabShape::RemoveTab(const CString& strText)
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (!CQZDrawHelper::IsTwoStringEq(m_tabs[size_t(i)], strText))
            continue;
        m_tabs.erase(m_tabs.begin() + i);
        // The count is already one lower here. With three tabs and page 2 active, removing tab 0
        // gives 1, and removing tab 2 gives 1 as well (2 >= 2). Removing active tab 1 keeps 1, now
        // the tab that followed it. Removing the sole tab gives -1.
        if (m_nActivePage > i || m_nActivePage >= GetTabCount())
            --m_nActivePage;
        if (m_nActivePage < 0 && !m_tabs.empty())
            m_nActivePage = 0;
        return;
    }
}

void CQZTabShape::SetActiveTabPage(const int& nPage)
{
    if (nPage >= 0 && nPage < GetTabCount())
        m_nActivePage = nPage;
}

void CQZTabShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "CQZTabShape");
    if (ar.IsStoring()) {
        ar.WriteCount(m_tabs.size());
        for (const CString& s : m_tabs)
            ar << s;
        ar << m_nActivePage;
        return;
    }
    const ULONGLONG at = ar.GetPosition();
    const DWORD_PTR n = ar.ReadCount();
    // Each tab text takes at least its length byte.
    if (ULONGLONG(n) > ar.GetRemaining())
        ar.ThrowError(CArchiveException::endOfFile, at,
                      std::to_string(n) + " tabs, only " + std::to_string(ar.GetRemaining()) + " bytes left");
    // The texts go into a local list first, so a read that throws halfway leaves the tabs and the
    // active page as they were.
    std::vector<CString> tabs(static_cast<size_t>(n), CString());
    for (CString& s : tabs)
        ar >> s;
    int active = -1;
    ar >> active;
    m_tabs = std::move(tabs);
    // A stored page outside the tabs falls back to the first: 5 with three tabs gives 0, and with
    // no tabs -1.
    m_nActivePage = (active >= 0 && active < GetTabCount()) ? active : (m_tabs.empty() ? -1 : 0);
}
