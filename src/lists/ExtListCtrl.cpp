#include "lists/ExtListCtrl.h"

#include "korvane/QZDrawHelper.h"
#include "lists/ListTrace.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/PaintDC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CExtHeaderCtrl, CHeaderCtrl)
IMPLEMENT_DYNAMIC(CExtListCtrl, CListCtrl)

namespace {
void HeaderGradient(CDC* pDC, const CRect& rc)
{
    CQZDrawHelper::FillTwoSegmentGradient(pDC, rc, 0xFFFFFF, 0xFAF8F7, 0xFAF8F7, 0xF4F2F1, TRUE, 50);
}
} // namespace

void CExtHeaderCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crText);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    const int n = GetItemCount();
    CRect last(0, 0, 0, client.bottom);
    for (int i = 0; i < n; ++i) {
        CRect rc;
        GetItemRect(i, &rc);
        last = rc;
        CRect fill(rc);
        fill.left += 1;
        HeaderGradient(&dc, fill);
        if (i >= int(m_arrHeadings.size()))
            continue;  // a column inserted past the list's own operation has no heading here
        const char code = i < m_strAlign.GetLength() ? m_strAlign[i] : '1';
        CRect text(rc);
        UINT align = DT_CENTER;
        if (code == '0') {
            text.left += 3;
            align = DT_LEFT;
        } else if (code == '2') {
            text.right -= 3;
            align = DT_RIGHT;
        }
        text.top += (text.Height() - tm.tmHeight) / 2;
        dc.DrawText(m_arrHeadings[size_t(i)], &text, align | DT_SINGLELINE);
    }
    if (last.right + 1 < client.right)
        HeaderGradient(&dc, CRect(last.right + 1, last.top, client.right, last.bottom));
}

LRESULT CExtHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != HDM_LAYOUT)
        return CHeaderCtrl::WindowProc(message, wParam, lParam);
    auto* l = reinterpret_cast<HDLAYOUT*>(lParam);
    RECT before = l && l->prc ? *l->prc : RECT{};
    const LRESULT r = CHeaderCtrl::WindowProc(message, wParam, lParam);
    if (l && l->prc && l->pwpos) {
        const int h = int(float(l->pwpos->bottom) * m_fHeightScale);
        l->pwpos->bottom = h;
        l->prc->top = before.top + h;
    }
    return r;
}

void CExtHeaderCtrl::SetOwnerDrawItems()
{
    for (int i = 0; i < GetItemCount(); ++i) {
        HDITEM hi;
        hi.mask = HDI_FORMAT;
        GetItem(i, &hi);
        hi.fmt |= HDF_OWNERDRAW;
        SetItem(i, &hi);
        Invalidate();
    }
}

int CExtListCtrl::InsertColumn(int nCol, LPCTSTR heading, int nFormat, int nWidth, int nSubItem)
{
    m_header.m_arrHeadings.push_back(heading ? heading : "");
    const int just = nFormat & LVCFMT_JUSTIFYMASK;
    m_header.m_strAlign += just == LVCFMT_LEFT ? "0" : just == LVCFMT_RIGHT ? "2" : "1";
    return CListCtrl::InsertColumn(nCol, heading, nFormat, nWidth, nSubItem);
}

BOOL CExtListCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    m_bCreating = TRUE;
    cs.style |= LONG(LVS_OWNERDRAWFIXED);
    return CListCtrl::PreCreateWindow(cs);
}

void CExtListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    CListCtrl::ModifyStyle(0, LVS_OWNERDRAWFIXED);
    if (!m_bCreating)
        SubclassHeader();
}

int CExtListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    m_bCreating = FALSE;
    if (CListCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    SubclassHeader();
    return 0;
}

HWND CExtListCtrl::GetHeaderCtrlHandle() const
{
    CWnd* child = GetDlgItem(0);
    if (!child || !child->IsKindOf(RUNTIME_CLASS(CHeaderCtrl))) {
        ListTrace("CExtListCtrl::GetHeaderCtrlHandle : No child window found\n");
        return nullptr;
    }
    return child->m_hWnd;
}

void CExtListCtrl::SubclassHeader()
{
    if (m_header.GetSafeHwnd())
        return;
    if (HWND h = GetHeaderCtrlHandle())
        m_header.SubclassWindow(h);
}

void CExtListCtrl::MeasureItem(LPMEASUREITEMSTRUCT m)
{
    if (m_nRowHeight > 0)
        m->itemHeight = UINT(m_nRowHeight);
}

void CExtListCtrl::SetRowHeight(int nHeight)
{
    m_nRowHeight = nHeight;
    RemeasureRows();
}

void CExtListCtrl::SetHeaderParams(int a, int b, int c, int d)
{
    m_header.m_nParam1 = a;
    m_header.m_nParam2 = b;
    m_header.m_nParam3 = c;
    m_header.m_nParam4 = d;
}

void CExtListCtrl::SetHeaderExtras(int a, int b)
{
    m_header.m_nExtra1 = a;
    m_header.m_nExtra2 = b;
}

BOOL CExtListCtrl::Find(const std::vector<ColorEntry>& list, int row, int col, COLORREF& cr)
{
    for (const ColorEntry& e : list)
        if (e.col == col && e.row == row) {
            cr = e.color;
            return TRUE;
        }
    return FALSE;
}

void CExtListCtrl::DrawItem(LPDRAWITEMSTRUCT d)
{
    CDC* dc = d->hDC;
    const int row = int(d->itemID);
    const bool selected = d->itemState & ODS_SELECTED;
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    LVCOLUMN col;
    col.mask = LVCF_FMT;
    for (int i = 0; GetColumn(i, &col); ++i) {
        CRect label;
        if (!GetSubItemRect(row, i, LVIR_LABEL, label))
            continue;
        char text[257] = {};
        GetItemText(row, i, text, 256);
        CRect fill(label);
        if (i == 0)
            fill.left -= 2;
        if (selected) {
            dc->FillSolidRect(&fill, GetSysColor(COLOR_HIGHLIGHT));
            dc->SetTextColor(0xFFFFFF);
        } else {
            dc->FillSolidRect(&fill, GetBkColor());
            COLORREF cr = 0;
            if (FindColumnBackColor(i, cr))
                dc->FillSolidRect(&fill, cr);
            if (FindCellBackColor(i, row, cr))
                dc->FillSolidRect(&fill, cr);
            dc->SetTextColor(0x000000);
        }
        const char code = i < m_header.m_strAlign.GetLength() ? m_header.m_strAlign[i] : '1';
        const UINT align = code == '0' ? DT_LEFT : code == '2' ? DT_RIGHT : DT_CENTER;
        CRect tr(label);
        tr.top += (tr.Height() - tm.tmHeight) / 2;
        dc->SetBkMode(TRANSPARENT);
        dc->DrawText(text, -1, &tr, align | DT_SINGLELINE);
    }
}
