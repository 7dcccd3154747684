#pragma once
// The library's multi-page toolbox window. Each page (a CQZToolBoxPage) has a title bar; the
// bars of the pages up to the active one stand at the top, those after it at the bottom, and
// the page window between them shows the active page's templates. Clicking a title bar makes
// its page the active one.
//
// The page window (GetToolBoxWnd) works on one page at a time, its current page: AddPage
// makes the new page current there, ActivatePage the page it shows, and the page window's
// LoadPageFile fills its current page from a page file.
//
// View styles: 1001 lists the templates one per row, a small picture beside the name; any
// other style shows them as larger pictures in rows, the name below each.
#include "korvane/QZToolBoxPage.h"
#include "platform/win/CWnd.h"

#include <memory>
#include <vector>

class CDC;
class CQZDrawShape;
class CQZMultiToolBoxWnd;

enum : int {
    QZ_TOOLBOX_VIEW_ICONS = 1000,
    QZ_TOOLBOX_VIEW_LIST = 1001,
};

class CQZToolBoxWnd : public CWnd {
public:
    explicit CQZToolBoxWnd(CQZMultiToolBoxWnd* pOwner) : m_pOwner(pOwner) {}

    CQZToolBoxPage* GetCurrentPage() const { return m_pPage; }
    void SetCurrentPage(CQZToolBoxPage* pPage);
    // Fills the current page from the page file at the full path (QZToolBoxPage.h); FALSE,
    // with the page as it was, when there is no current page or the file cannot be read.
    BOOL LoadPageFile(const CString& strPath);
    // Where each template of the current page is drawn, in page order (client coordinates).
    std::vector<CRect> GetItemRects() const;

    void OnPaint() override;

private:
    void DrawItems(CDC* pDC);

    CQZMultiToolBoxWnd* m_pOwner;
    CQZToolBoxPage* m_pPage = nullptr;
};

class CQZMultiToolBoxWnd : public CWnd {
public:
    CQZMultiToolBoxWnd();
    ~CQZMultiToolBoxWnd() override;

    using CWnd::Create;
    // Makes the window (a child with WS_CHILD) and its page window.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, void* pContext = nullptr);

    // Appends a page titled strTitle (its caption) with an empty set of templates and makes it
    // the page window's current page; returns its index.
    int AddPage(const CString& strTitle, int nImage);
    void RemoveAllPages();
    int GetPageCount() const { return int(m_pages.size()); }
    CQZToolBoxPage* GetPage(int nPage) const;
    int GetPageImage(int nPage) const;
    // Shows the page in the page window; FALSE for a page that does not exist.
    BOOL ActivatePage(int nPage);
    int GetActivePage() const { return m_nActivePage; }
    CQZToolBoxWnd* GetToolBoxWnd() { return &m_wndPage; }

    int GetViewStyle() const { return m_nViewStyle; }
    void SetViewStyle(int nStyle);
    COLORREF GetBkColor() const { return m_crBack; }
    void SetBkColor(COLORREF cr);
    // The title bar of a page and the page window's place (client coordinates).
    CRect GetTitleRect(int nPage) const;
    CRect GetPageArea() const;

    // Set by the shape that shows the window: the window lives in that shape (flag) and which
    // shape it is (owner, not owned).
    BOOL m_bInShape = FALSE;
    CQZDrawShape* m_pOwnerShape = nullptr;

    static constexpr int kTitleHeight = 20;

    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;

private:
    struct Page {
        std::unique_ptr<CQZToolBoxPage> page;
        int nImage = 0;
    };
    void Relayout();

    std::vector<Page> m_pages;
    int m_nActivePage = -1;
    int m_nViewStyle = QZ_TOOLBOX_VIEW_ICONS;
    COLORREF m_crBack;
    CQZToolBoxWnd m_wndPage;
};
