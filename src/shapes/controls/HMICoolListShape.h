#pragma once
// The cool list (type id 8016): the library's multi-page toolbox window on a screen, 10 pixels
// inside the shape. Each text line names a page file in the media folder; the shape makes one
// page per line, titled with the name without its last four characters (its extension), and
// has the page window load the page from the file. Without lines there is one page, "New".
// Operators use the pages as the toolbox window lets them; the shape reports nothing, and it
// stores nothing beyond the library's record (the items are rebuilt from the property).
#include "korvane/QZListItemObj.h"
#include "korvane/toolbox/QZMultiToolBoxWnd.h"
#include "shapes/controls/HMIWndControlShape.h"

#include <memory>
#include <vector>

class CHMICoolListItem : public CQZListItemObj {
public:
    using CQZListItemObj::CQZListItemObj;
};

class CHMICoolListWnd : public CQZMultiToolBoxWnd {
};

class CHMICoolListShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CHMICoolListShape)
public:
    static constexpr int kTypeId = 8016;
    static constexpr UINT kNewPageTitle = 28067;
    static constexpr COLORREF kBack = RGB(200, 237, 204);

    CHMICoolListShape();
    // The copy's item list is empty until its pages are filled.
    CHMICoolListShape(const CHMICoolListShape& src);
    CHMICoolListShape& operator=(const CHMICoolListShape& src);
    CQZDrawShape* Copy() override { return new CHMICoolListShape(*this); }
    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void OnDraw3d(CDC* pDC) override;

    void RebuildItems();
    void FillPages();
    // The page title of a file name: the name without its last four characters.
    static CString PageTitle(const CString& strName);
    const std::vector<std::unique_ptr<CHMICoolListItem>>& GetItems() const { return m_items; }
    CHMICoolListWnd* GetCoolListWnd() const;

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    void FillWindow(CWnd* pWnd) override { FillPages(); }
    void RefillWindow(CWnd* pWnd) override;
    int GetCreateResult() const override { return TRUE; }
    QZPRect GetWindowRect() const override;

private:
    std::vector<std::unique_ptr<CHMICoolListItem>> m_items;
};
