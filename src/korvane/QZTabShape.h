#pragma once
// The library's tab shape: a row of tabs, each with its text, one of whose pages is active.
#include "korvane/QZRectShape.h"

#include <vector>

class CQZTabShape : public CQZRectShape {
    DECLARE_SERIAL(CQZTabShape)
public:
    CQZTabShape();
    CQZTabShape(const CQZTabShape& src) : CQZRectShape() { *this = src; }
    CQZTabShape& operator=(const CQZTabShape& src);
    CQZDrawShape* Copy() override { return new CQZTabShape(*this); }

    int GetTabCount() const { return int(m_tabs.size()); }
    CString GetTabText(int i) const;
    // Appends a tab with the text.
    virtual void AddTab(const CString& strText);
    // Removes the first tab that carries the text (compared without regard to case); a text no
    // tab carries changes nothing. The active page stays on the same tab where it can.
    virtual void RemoveTab(const CString& strText);
    // The active page, from 0; -1 while there is no tab. A page outside the tabs changes nothing.
    int GetActiveTabPage() const { return m_nActivePage; }
    void SetActiveTabPage(const int& nPage);

    void Serialize(CArchive& ar) override;

private:
    std::vector<CString> m_tabs;
    int m_nActivePage = -1;
};
