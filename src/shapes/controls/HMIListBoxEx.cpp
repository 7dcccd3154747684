/*
 * Keeps a list box whose entries carry their own colours and text rectangle, in a map beside the
 * strings the control holds. AddItem, InsertItem and DeleteString change the control and shift the
 * map in step, because DrawItem finds a record by the index it is asked to paint. In the other
 * direction, reflected command messages enter through WindowProc, and OnSelect passes the choice
 * to m_pOwner, whose handling may destroy this window.
 */
#include "shapes/controls/HMIListBoxEx.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/gdiplus/SysColors.h"
#include "shapes/controls/HMIAdvanceListBoxShape.h"

#include <QImage>

IMPLEMENT_DYNAMIC(CHMILISTBOXEx, CListBox)

namespace {
// A fresh device context of the list box: it carries the default font, not the list's own.
struct ProbeDC {
    // The image must be declared before the context: members are built in this order, and the
    // context is given the image's address.
    QImage image{1, 1, QImage::Format_ARGB32};
    CDC dc{&image};
};

CHMILISTBOXEx::EntryRecord SystemColors()
{
    // The colours are read at the time of the call. Entries store them as values, so a later
    // change of the Windows colours does not reach records already made.
    CHMILISTBOXEx::EntryRecord r;
    r.crText = GetSysColor(COLOR_WINDOWTEXT);
    r.crSelText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    r.crBack = GetSysColor(COLOR_WINDOW);
    r.crSelBack = GetSysColor(COLOR_HIGHLIGHT);
    return r;
}
}  // namespace

CHMILISTBOXEx::CHMILISTBOXEx() : m_crBack(GetSysColor(COLOR_WINDOW)) {}

CHMILISTBOXEx::~CHMILISTBOXEx() { m_records.clear(); }

BOOL CHMILISTBOXEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The variable style is what allows SetItemHeight to give each entry its own height in
    // StoreRecord.
    dwStyle = (dwStyle & ~LBS_OWNERDRAWFIXED) | LBS_OWNERDRAWVARIABLE;
    if (!CListBox::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // Applies a colour that SetBackColor may have stored before there was a window.
    SetBackgroundColor(m_crBack);
    return TRUE;
}

void CHMILISTBOXEx::ShiftRecords(int nFrom, int nBy)
{
    // The map is rebuilt because keys cannot be changed in place. With nFrom 2 and nBy 1, records
    // 2 and 3 become 3 and 4, leaving 2 free. When shifting down, the target index must already be
    // empty, since emplace does not replace an entry.
    std::map<int, EntryRecord> moved;
    for (auto& [index, rec] : m_records)
        moved.emplace(index >= nFrom ? index + nBy : index, rec);
    m_records.swap(moved);
}

void CHMILISTBOXEx::StoreRecord(int nIndex, LPCTSTR lpszText, const EntryRecord& color)
{
    EntryRecord rec = color;
    ProbeDC probe;
    CRect rc(0, 0, 0, 0);
    // DT_CALCRECT only measures. A text 40 by 16 gets the rectangle (2,2)-(42,18) and an entry
    // height of 20, a margin of 2 on each side.
    probe.dc.DrawText(lpszText ? lpszText : "", -1, &rc, DT_CALCRECT | DT_SINGLELINE);
    rec.rcText = CRect(2, 2, 2 + rc.Width(), 2 + rc.Height());
    m_records[nIndex] = rec;
    SetItemHeight(nIndex, UINT(rc.Height() + 4));
}

int CHMILISTBOXEx::AddItem(LPCTSTR lpszText, UINT, CFont*, COLORREF crText, COLORREF crBack, LPCTSTR, int, int,
                           COLORREF crSelText, COLORREF crSelBack)
{
    const int at = CListBox::AddString(lpszText);
    if (at < 0)
        return at;
    // The control reports where the string landed, which need not be the end in a sorted list, so
    // the records from there on move up before the new one is stored.
    ShiftRecords(at, 1);
    StoreRecord(at, lpszText, EntryRecord{crText, crSelText, crBack, crSelBack, CRect()});
    return at;
}

int CHMILISTBOXEx::InsertItem(int nIndex, LPCTSTR lpszText, UINT nMask, CFont* pFont, COLORREF crText,
                              COLORREF crBack, LPCTSTR lpszTip, int nImage, int nIndent, COLORREF crSelText,
                              COLORREF crSelBack)
{
    if (nIndex == -1)
        return AddItem(lpszText, nMask, pFont, crText, crBack, lpszTip, nImage, nIndent, crSelText, crSelBack);
    const int at = CListBox::InsertString(nIndex, lpszText);
    if (at == nIndex) {
        ShiftRecords(at, 1);
        StoreRecord(at, lpszText, EntryRecord{crText, crSelText, crBack, crSelBack, CRect()});
    }
    return at;
}

int CHMILISTBOXEx::AddSystemColorItem(LPCTSTR lpszText)
{
    const EntryRecord c = SystemColors();
    return AddItem(lpszText, 0, nullptr, c.crText, c.crBack, "", -1, 0, c.crSelText, c.crSelBack);
}

int CHMILISTBOXEx::InsertSystemColorItem(int nIndex, LPCTSTR lpszText)
{
    const EntryRecord c = SystemColors();
    return InsertItem(nIndex, lpszText, 0, nullptr, c.crText, c.crBack, "", -1, 0, c.crSelText, c.crSelBack);
}

int CHMILISTBOXEx::DeleteString(UINT nIndex)
{
    const int i = int(nIndex);
    if (i >= 0 && i < GetCount()) {
        // The record goes first so that its index is free: deleting entry 2 then brings 3 to 2 and
        // 4 to 3. An index out of range leaves the records alone, and the base class gives the
        // answer.
        m_records.erase(i);
        ShiftRecords(i + 1, -1);
    }
    return CListBox::DeleteString(nIndex);
}

void CHMILISTBOXEx::ResetContent()
{
    m_records.clear();
    CListBox::ResetContent();
}

const CHMILISTBOXEx::EntryRecord* CHMILISTBOXEx::GetRecord(int nIndex) const
{
    auto it = m_records.find(nIndex);
    return it == m_records.end() ? nullptr : &it->second;
}

void CHMILISTBOXEx::SetBackColor(COLORREF cr)
{
    m_crBack = cr;
    if (m_hWnd) {
        SetBackgroundColor(cr);
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CHMILISTBOXEx::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    if (!mis)
        return;
    // One height for any entry, from the font metrics; StoreRecord replaces it with the measured
    // height once the string is in.
    ProbeDC probe;
    TEXTMETRIC tm;
    probe.dc.GetTextMetrics(&tm);
    mis->itemHeight = UINT(tm.tmHeight + 6);
}

void CHMILISTBOXEx::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (!dis || !dis->hDC || GetCount() <= 0)
        return;
    CDC* dc = dis->hDC;
    const int item = int(dis->itemID);
    const EntryRecord* found = item == -1 ? nullptr : GetRecord(item);
    // An entry without a record, such as one added through the base class directly, is painted in
    // the current system colours with a rectangle made from its own area.
    const EntryRecord rec = found ? *found : SystemColors();
    const CRect rcItem(dis->rcItem);
    CRect rcText = found ? rec.rcText : CRect(2, 2, rcItem.Width(), rcItem.Height() - 2);
    // Record rectangles are relative to the entry, so they are moved to where it is on screen now.
    rcText.OffsetRect(rcItem.left, rcItem.top);
    const bool selected = dis->itemState & ODS_SELECTED;

    if (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        CBrush back(selected ? rec.crSelBack : rec.crBack);
        dc->FillRect(&rcItem, &back);
        if ((GetStyle() & LBS_HASSTRINGS) && item >= 0) {
            CString text;
            GetText(item, text);
            const int oldMode = dc->SetBkMode(TRANSPARENT);
            const COLORREF oldText = dc->SetTextColor(selected ? rec.crSelText : rec.crText);
            dc->DrawText(text, &rcText, DT_SINGLELINE | DT_VCENTER);
            dc->SetTextColor(oldText);
            dc->SetBkMode(oldMode);
        }
    } else if ((dis->itemAction & ODA_FOCUS) && !(dis->itemState & ODS_FOCUS)) {
        // The focus has left and nothing else is to be redrawn: a frame in the background colour
        // wipes out the focus rectangle.
        CBrush back(selected ? rec.crSelBack : rec.crBack);
        dc->FrameRect(&rcItem, &back);
    }
    if ((dis->itemAction & (ODA_DRAWENTIRE | ODA_FOCUS)) && (dis->itemState & ODS_FOCUS))
        dc->DrawFocusRect(&rcItem);
}

BOOL CHMILISTBOXEx::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // One entry per wheel message, whatever the distance (a high-resolution wheel's small steps
    // included).
    SetTopIndex(GetTopIndex() + (zDelta > 0 ? -1 : 1));
    return TRUE;
}

void CHMILISTBOXEx::OnDestroy()
{
    // Records and strings are cleared while the window still exists to take the message.
    ResetContent();
    CListBox::OnDestroy();
}

void CHMILISTBOXEx::OnSelect()
{
    const int sel = GetCurSel();
    if (sel == LB_ERR || !m_pOwner)
        return;
    CString text;
    GetText(sel, text);
    // An empty entry can be selected but is not reported at all, neither its index nor its text.
    if (text.IsEmpty())
        return;
    CHMIAdvanceListBoxShape* owner = m_pOwner;
    const HWND self = m_hWnd;
    owner->SetSimpleValue(double(sel));
    // The view's handling of the first report may have taken the shape and its window away.
    if (IsWindow(self) && m_pOwner == owner)
        owner->DoClickSelItem(text);
}

LRESULT CHMILISTBOXEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == OCM_COMMAND) {
        const UINT code = HIWORD(wParam);
        // A double click reports the entry again after the selection change did. Other codes fall
        // through to the base class.
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
            OnSelect();
            return TRUE;
        }
    }
    return CListBox::WindowProc(message, wParam, lParam);
}
