#include "korvane/toolbox/QZMultiToolBoxWnd.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZGlobal.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/PaintDC.h"

#include <algorithm>
#include <memory>

namespace {
// Sizes of a template's place in the two views.
constexpr int kListRow = 26, kListPicture = 20;
constexpr int kIconCell = 64, kIconPicture = 36;

// A copy of the template fitted into the box, so that the page keeps the template as it is.
void DrawTemplate(CDC* pDC, const CQZCompositeShape* pShape, const CRect& rcBox)
{
    if (!pShape)
        return;
    std::unique_ptr<CQZDrawShape> copy(const_cast<CQZCompositeShape*>(pShape)->Copy());
    const QZPRect from = copy->GetDrawRect();
    if (from.Width() <= 0 || from.Height() <= 0)
        return;
    // Keep the template's proportions inside the box.
    const double scale = std::min(double(rcBox.Width()) / from.Width(), double(rcBox.Height()) / from.Height());
    const int w = std::max(1, int(from.Width() * scale)), h = std::max(1, int(from.Height() * scale));
    const int x = rcBox.left + (rcBox.Width() - w) / 2, y = rcBox.top + (rcBox.Height() - h) / 2;
    copy->PositionShape(QZPRect(x, y, x + w, y + h));
    // A picture of the template, without the marks of its connection ports.
    const BOOL withPorts = gfxData.m_bWithPort;
    gfxData.m_bWithPort = FALSE;
    copy->OnDraw(pDC);
    gfxData.m_bWithPort = withPorts;
}

// The face the toolbox writes its titles and names in.
void SelectToolBoxFont(CDC* pDC, CFont& font)
{
    font.CreatePointFont(80, "MS Sans Serif", pDC);
    pDC->SelectObject(&font);
}
}

// ---------------------------------------------------------------- the page window

void CQZToolBoxWnd::SetCurrentPage(CQZToolBoxPage* pPage)
{
    m_pPage = pPage;
    if (m_hWnd)
        Invalidate();
}

BOOL CQZToolBoxWnd::LoadPageFile(const CString& strPath)
{
    if (!m_pPage || !m_pPage->OpenDocument(strPath.GetString()))
        return FALSE;
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

std::vector<CRect> CQZToolBoxWnd::GetItemRects() const
{
    std::vector<CRect> out;
    if (!m_pPage)
        return out;
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    const int n = m_pPage->GetItemList().GetCount();
    const bool list = m_pOwner && m_pOwner->GetViewStyle() == QZ_TOOLBOX_VIEW_LIST;
    const int perRow = list ? 1 : std::max(1, client.Width() / kIconCell);
    for (int i = 0; i < n; ++i) {
        if (list)
            out.emplace_back(0, i * kListRow, std::max(client.Width(), 1), (i + 1) * kListRow);
        else
            out.emplace_back((i % perRow) * kIconCell, (i / perRow) * kIconCell, (i % perRow + 1) * kIconCell,
                             (i / perRow + 1) * kIconCell);
    }
    return out;
}

void CQZToolBoxWnd::DrawItems(CDC* pDC)
{
    if (!m_pPage)
        return;
    const bool list = m_pOwner && m_pOwner->GetViewStyle() == QZ_TOOLBOX_VIEW_LIST;
    const std::vector<CRect> rects = GetItemRects();
    CFont font;
    CFont* pOld = pDC->GetCurrentFont();
    SelectToolBoxFont(pDC, font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    for (int i = 0; i < int(rects.size()); ++i) {
        const CQZToolBoxItem* item = m_pPage->GetItemList().GetAt(i);
        if (!item)
            continue;
        const CRect& r = rects[size_t(i)];
        CRect picture, text(r);
        if (list) {
            picture = CRect(r.left + 3, r.top + (kListRow - kListPicture) / 2, r.left + 3 + kListPicture,
                            r.top + (kListRow + kListPicture) / 2);
            text.left = picture.right + 6;
        } else {
            picture = CRect(r.left + (kIconCell - kIconPicture) / 2, r.top + 4, r.left + (kIconCell + kIconPicture) / 2,
                            r.top + 4 + kIconPicture);
            text.top = picture.bottom + 2;
        }
        DrawTemplate(pDC, item->GetShape(), picture);
        CString name = item->GetName();
        pDC->DrawText(name, &text,
                      (list ? DT_LEFT | DT_VCENTER : DT_CENTER | DT_TOP) | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    pDC->SelectObject(pOld);
}

void CQZToolBoxWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_pOwner ? m_pOwner->GetBkColor() : GetSysColor(COLOR_BTNFACE));
    DrawItems(&dc);
}

// ---------------------------------------------------------------- the multi-page window

CQZMultiToolBoxWnd::CQZMultiToolBoxWnd() : m_crBack(GetSysColor(COLOR_BTNFACE)), m_wndPage(this)
{
}

CQZMultiToolBoxWnd::~CQZMultiToolBoxWnd()
{
    // The page window shows pages this window owns: it goes first.
    if (m_wndPage.m_hWnd)
        m_wndPage.DestroyWindow();
    m_wndPage.SetCurrentPage(nullptr);
}

BOOL CQZMultiToolBoxWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, void* pContext)
{
    if (!CWnd::Create(nullptr, "", dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    if (!m_wndPage.Create(nullptr, "", WS_CHILD | WS_VISIBLE, GetPageArea(), this, 1, nullptr))
        return FALSE;
    Relayout();
    return TRUE;
}

int CQZMultiToolBoxWnd::AddPage(const CString& strTitle, int nImage)
{
    Page p;
    p.page = std::make_unique<CQZToolBoxPage>();
    p.page->SetObjectCaption(strTitle);
    p.nImage = nImage;
    m_pages.push_back(std::move(p));
    m_wndPage.SetCurrentPage(m_pages.back().page.get());
    if (m_nActivePage < 0)
        m_nActivePage = 0;
    Relayout();
    return GetPageCount() - 1;
}

void CQZMultiToolBoxWnd::RemoveAllPages()
{
    m_wndPage.SetCurrentPage(nullptr);
    m_pages.clear();
    m_nActivePage = -1;
    Relayout();
}

CQZToolBoxPage* CQZMultiToolBoxWnd::GetPage(int nPage) const
{
    return (nPage >= 0 && nPage < GetPageCount()) ? m_pages[size_t(nPage)].page.get() : nullptr;
}

int CQZMultiToolBoxWnd::GetPageImage(int nPage) const
{
    return (nPage >= 0 && nPage < GetPageCount()) ? m_pages[size_t(nPage)].nImage : -1;
}

BOOL CQZMultiToolBoxWnd::ActivatePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    m_nActivePage = nPage;
    m_wndPage.SetCurrentPage(GetPage(nPage));
    Relayout();
    return TRUE;
}

void CQZMultiToolBoxWnd::SetViewStyle(int nStyle)
{
    m_nViewStyle = nStyle;
    if (m_wndPage.m_hWnd)
        m_wndPage.Invalidate();
}

void CQZMultiToolBoxWnd::SetBkColor(COLORREF cr)
{
    m_crBack = cr;
    if (m_hWnd)
        Invalidate();
    if (m_wndPage.m_hWnd)
        m_wndPage.Invalidate();
}

CRect CQZMultiToolBoxWnd::GetTitleRect(int nPage) const
{
    if (nPage < 0 || nPage >= GetPageCount())
        return CRect(0, 0, 0, 0);
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    // Bars up to the active page from the top, the others from the bottom.
    if (nPage <= std::max(m_nActivePage, 0))
        return CRect(0, nPage * kTitleHeight, client.Width(), (nPage + 1) * kTitleHeight);
    const int fromBottom = GetPageCount() - nPage;
    return CRect(0, client.Height() - fromBottom * kTitleHeight, client.Width(),
                 client.Height() - (fromBottom - 1) * kTitleHeight);
}

CRect CQZMultiToolBoxWnd::GetPageArea() const
{
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    const int above = GetPageCount() == 0 ? 0 : std::max(m_nActivePage, 0) + 1;
    const int below = GetPageCount() - above;
    CRect r(0, above * kTitleHeight, client.Width(), client.Height() - below * kTitleHeight);
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

void CQZMultiToolBoxWnd::Relayout()
{
    if (!m_hWnd || !m_wndPage.m_hWnd)
        return;
    const CRect area = GetPageArea();
    m_wndPage.MoveWindow(area.left, area.top, area.Width(), area.Height(), TRUE);
    Invalidate();
}

void CQZMultiToolBoxWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_crBack);
    CFont font;
    CFont* pOld = dc.GetCurrentFont();
    SelectToolBoxFont(&dc, font);
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < GetPageCount(); ++i) {
        CRect bar = GetTitleRect(i);
        dc.FillSolidRect(&bar, GetSysColor(COLOR_BTNFACE));
        dc.Draw3dRect(&bar, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        dc.SetTextColor(i == m_nActivePage ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNTEXT));
        CString title = GetPage(i)->GetObjectCaption();
        dc.DrawText(title, &bar, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    dc.SelectObject(pOld);
}

void CQZMultiToolBoxWnd::OnSize(UINT, int, int)
{
    Relayout();
}

void CQZMultiToolBoxWnd::OnLButtonDown(UINT, CPoint point)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetTitleRect(i).PtInRect(point)) {
            ActivatePage(i);
            return;
        }
}
