// The list view's operations and messages: CListCtrl's members send LVM_ messages to the
// control, and DefWindowProc answers them on the rows and columns of the window (QmListView).
#include "platform/win/ListCtrl.h"

#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/FontMap.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/ImageList.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

LRESULT QmSendNotify(CWnd* pFrom, NMHDR* pHeader)
{
    // Offers a notification first to the control that sends it, as OCM_NOTIFY, and passes it to
    // the parent as WM_NOTIFY only when the control leaves it unhandled. The caller must have
    // filled in the code; hwndFrom and idFrom are set here. Without a control, header or window
    // the answer is 0, which the senders of LVN_ITEMCHANGING and LVN_BEGINLABELEDIT read as no
    // objection.
    if (!pFrom || !pHeader || !pFrom->m_hWnd)
        return 0;
    pHeader->hwndFrom = pFrom->m_hWnd;
    pHeader->idFrom = UINT_PTR(pFrom->GetDlgCtrlID());
    // A handler may destroy the window, so the handle is copied first and tested after Dispatch,
    // before pFrom is used again.
    HWND self = pFrom->m_hWnd;
    QmReflectedNotify r;
    r.pHeader = pHeader;
    pFrom->Dispatch(OCM_NOTIFY, 0, LPARAM(&r));
    if (r.bHandled || !IsWindow(self))
        return r.result;
    CWnd* parent = pFrom->GetParent();
    if (!parent)
        return 0;
    return parent->SendMessage(WM_NOTIFY, WPARAM(pHeader->idFrom), LPARAM(pHeader));
}

namespace {

// Unchecked and checked boxes, 13 by 13, on magenta (the mask colour)
QImage CheckBoxStrip()
{
    // Image 0 is the empty box and image 1 the ticked one. A row's state counts state images from
    // 1, so state image 1 shows the empty box and 2 the ticked one, the values SetCheck stores.
    QImage strip(26, 13, QImage::Format_ARGB32);
    strip.fill(qRgb(255, 0, 255));
    QPainter p(&strip);
    for (int i = 0; i < 2; ++i) {
        const int x = i * 13;
        p.fillRect(x + 1, 1, 11, 11, Qt::white);
        p.setPen(QColor(128, 128, 128));
        // An outline drawn with a pen one pixel wide covers one pixel more than the given size, so
        // 10 by 10 frames the 11 by 11 fill.
        p.drawRect(x + 1, 1, 10, 10);
        if (i == 1) {
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(x + 3, 6, x + 5, 9);
            p.drawLine(x + 5, 9, x + 10, 3);
        }
    }
    return strip;
}

// Copies at most max - 1 characters and adds the ending zero, so a text that is cut is still
// terminated: eight characters into a buffer of 5 leave the first four and the zero. With a null
// buffer or a max of 0 or less nothing is written.
void CopyOut(const CString& text, LPTSTR buf, int max)
{
    if (!buf || max <= 0)
        return;
    const int n = std::min(text.GetLength(), max - 1);
    std::memcpy(buf, text.GetString(), size_t(n));
    buf[n] = 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------

CListCtrl::CListCtrl() = default;

CListCtrl::~CListCtrl()
{
    // The label editor belongs to the window; an edit of this control ends with it.
    if (QmListView* v = ListView(); v && v->Control() == this && v->pEditor)
        EndLabelEdit(TRUE);
}

QWidget* CListCtrl::CreateWidget(QWidget* parent, bool)
{
    return new QmListView(parent, GetStyle());
}

QWidget* CListCtrl::ChildParentWidget() const
{
    QmListView* v = ListView();
    return v ? v->client : CWnd::ChildParentWidget();
}

// Null when the control has no widget or its widget is of another kind, so members that use the
// result test it first. Members that only send a message leave that case to DefWindowProc, which
// then hands over to CWnd.
QmListView* CListCtrl::ListView() const
{
    return dynamic_cast<QmListView*>(GetWidget());
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The window is made from the style: it must be known before the window is
    if (!m_hWnd)
        SetStyleBits(dwStyle | WS_CHILD, GetExStyle());
    return CWnd::Create("SysListView32", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL QmSubclassWindow(CWnd* pSelf, HWND hWnd)
{
    // The takeover goes through the parent and the control's id, so the id must lead back to this
    // very window. If GetDlgItem finds another control under the same id, the call is refused
    // rather than attaching pSelf to the wrong one. It is refused too when pSelf already has a
    // window or the old one has no parent.
    CWnd* old = CWnd::FromHandle(hWnd);
    CWnd* parent = old ? old->GetParent() : nullptr;
    if (!pSelf || pSelf->m_hWnd || !parent || parent->GetDlgItem(old->GetDlgCtrlID()) != old)
        return FALSE;
    return pSelf->SubclassDlgItem(UINT(old->GetDlgCtrlID()), parent);
}

BOOL CListCtrl::SubclassWindow(HWND hWnd)
{
    CWnd* old = CWnd::FromHandle(hWnd);
    // The members of this class work on a QmListView, so a window with any other widget is turned
    // down before anything is attached.
    return old && dynamic_cast<QmListView*>(old->GetWidget()) && QmSubclassWindow(this, hWnd);
}

void CListCtrl::PreSubclassWindow()
{
    // WM_SETFONT and WM_SETTEXT reach this control's WindowProc (the list keeps its own font)
    if (QWidget* w = GetWidget())
        w->setProperty("qm_text_message", QVariant::fromValue(quintptr(this)));
    if (QmListView* v = ListView()) {
        if (CHeaderCtrl* h = v->HeaderControl()) {
            // The header's button and drag bits are worked out again from the list's own styles.
            // Both are removed and then added back as needed, so bits the header had before do not
            // outlast a list style that forbids them.
            DWORD hs = HDS_HORZ;
            if (!(GetStyle() & LVS_NOSORTHEADER))
                hs |= HDS_BUTTONS;
            if (v->dwExStyle & LVS_EX_HEADERDRAGDROP)
                hs |= HDS_DRAGDROP;
            h->ModifyStyle(HDS_BUTTONS | HDS_DRAGDROP, hs);
        }
        v->Relayout();
    }
}

BOOL CListCtrl::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const BOOL changed = CWnd::ModifyStyle(dwRemove, dwAdd, nFlags);
    if (QmListView* v = ListView()) {
        // The header's click buttons follow LVS_NOSORTHEADER. They are set from the style as it is
        // after the change, so GetStyle must be read after CWnd::ModifyStyle.
        if (CHeaderCtrl* h = v->HeaderControl())
            h->ModifyStyle(HDS_BUTTONS, (GetStyle() & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
        v->Relayout();
        v->Changed();
    }
    return changed;
}

// Gives back the handler's answer. The window may be gone when this returns, so callers that go on
// using it keep the handle and test IsWindow first.
LRESULT CListCtrl::Notify(NMHDR* pHeader, UINT code)
{
    pHeader->code = code;
    return QmSendNotify(this, pHeader);
}

// Fills lParam from the row itself, so the row must still be in the list when the notification is
// sent; that is why LVM_DELETEITEM notifies before it erases. An index outside the list, such as
// the -1 of LVN_DELETEALLITEMS, leaves lParam at its initial value.
LRESULT CListCtrl::NotifyItem(UINT code, int item, int subItem, UINT newState, UINT oldState, UINT changed, CPoint pt)
{
    NMLISTVIEW nm;
    nm.iItem = item;
    nm.iSubItem = subItem;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = changed;
    nm.ptAction = pt;
    if (QmListView* v = ListView(); v && item >= 0 && item < int(v->items.size()))
        nm.lParam = v->items[size_t(item)].lParam;
    return Notify(&nm.hdr, code);
}

// ---- the operations ---------------------------------------------------------------------------

DWORD CListCtrl::GetExtendedStyle() const { return DWORD(Send(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
// Sends a mask of 0, which the handler takes as all bits: the new style replaces the old one
// whole. To add one bit, combine it with GetExtendedStyle() first.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    return DWORD(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(dwNewStyle)));
}
COLORREF CListCtrl::GetBkColor() const { return COLORREF(Send(LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetBkColor(COLORREF cr) { return BOOL(Send(LVM_SETBKCOLOR, 0, LPARAM(cr))); }
COLORREF CListCtrl::GetTextColor() const { return COLORREF(Send(LVM_GETTEXTCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF cr) { return BOOL(Send(LVM_SETTEXTCOLOR, 0, LPARAM(cr))); }
COLORREF CListCtrl::GetTextBkColor() const { return COLORREF(Send(LVM_GETTEXTBKCOLOR)); }
BOOL CListCtrl::SetTextBkColor(COLORREF cr) { return BOOL(Send(LVM_SETTEXTBKCOLOR, 0, LPARAM(cr))); }
CImageList* CListCtrl::GetImageList(int n) const { return reinterpret_cast<CImageList*>(Send(LVM_GETIMAGELIST, WPARAM(n))); }
// Only the pointer is stored, so the image list must outlive its use here. The answer is the list
// that was set before.
CImageList* CListCtrl::SetImageList(CImageList* p, int n)
{
    return reinterpret_cast<CImageList*>(Send(LVM_SETIMAGELIST, WPARAM(n), LPARAM(p)));
}
// The handler casts the header to CWnd* before it becomes a number, so the way back goes through
// CWnd* too and then down to CHeaderCtrl.
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    return static_cast<CHeaderCtrl*>(reinterpret_cast<CWnd*>(Send(LVM_GETHEADER)));
}
void CListCtrl::SetRedraw(BOOL bRedraw) { Send(WM_SETREDRAW, WPARAM(bRedraw)); }

BOOL CListCtrl::LockWindowUpdate()
{
    QmListView* v = ListView();
    if (!v)
        return FALSE;
    // Locks nest: each call needs its own UnlockWindowUpdate, and only the last unlock reports a
    // change. With two locks the count goes 2, 1, 0, and Changed runs at 0. An unlock without a
    // lock is ignored, so the count cannot fall below zero.
    ++v->nLockCount;
    return TRUE;
}

void CListCtrl::UnlockWindowUpdate()
{
    QmListView* v = ListView();
    if (!v || v->nLockCount == 0)
        return;
    if (--v->nLockCount == 0)
        v->Changed();
}

int CListCtrl::GetStringWidth(LPCTSTR lpsz) const { return int(Send(LVM_GETSTRINGWIDTH, 0, LPARAM(lpsz))); }

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn)
{
    return int(Send(LVM_INSERTCOLUMN, WPARAM(nCol), LPARAM(pColumn)));
}

// A width or subitem of -1 means not given, and its mask bit stays off. The handler then makes the
// column 0 pixels wide and uses the column's own position as its subitem. A null heading becomes
// an empty one.
int CListCtrl::InsertColumn(int nCol, LPCTSTR heading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMN c;
    c.mask = LVCF_TEXT | LVCF_FMT;
    c.fmt = nFormat;
    c.pszText = const_cast<LPTSTR>(heading ? heading : "");
    if (nWidth != -1) {
        c.mask |= LVCF_WIDTH;
        c.cx = nWidth;
    }
    if (nSubItem != -1) {
        c.mask |= LVCF_SUBITEM;
        c.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &c);
}

BOOL CListCtrl::DeleteColumn(int nCol) { return BOOL(Send(LVM_DELETECOLUMN, WPARAM(nCol))); }
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* p) const { return BOOL(Send(LVM_GETCOLUMN, WPARAM(nCol), LPARAM(p))); }
int CListCtrl::GetColumnWidth(int nCol) const { return int(Send(LVM_GETCOLUMNWIDTH, WPARAM(nCol))); }
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) { return BOOL(Send(LVM_SETCOLUMNWIDTH, WPARAM(nCol), LPARAM(cx))); }
BOOL CListCtrl::GetColumnOrderArray(int* a, int n) const
{
    // A negative n asks for the whole order, so the array must have room for as many entries as
    // the header has items.
    if (n < 0) {
        CHeaderCtrl* h = GetHeaderCtrl();
        n = h ? h->GetItemCount() : 0;
    }
    return BOOL(Send(LVM_GETCOLUMNORDERARRAY, WPARAM(n), LPARAM(a)));
}
BOOL CListCtrl::SetColumnOrderArray(int n, int* a) { return BOOL(Send(LVM_SETCOLUMNORDERARRAY, WPARAM(n), LPARAM(a))); }

int CListCtrl::GetItemCount() const { return int(Send(LVM_GETITEMCOUNT)); }
int CListCtrl::InsertItem(const LVITEM* p) { return int(Send(LVM_INSERTITEM, 0, LPARAM(p))); }

// A null text is allowed: the handler leaves the first cell empty for it.
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    LVITEM it;
    it.mask = LVIF_TEXT;
    it.iItem = nItem;
    it.pszText = const_cast<LPTSTR>(lpszItem);
    return InsertItem(&it);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    LVITEM it;
    it.mask = LVIF_TEXT | LVIF_IMAGE;
    it.iItem = nItem;
    it.pszText = const_cast<LPTSTR>(lpszItem);
    it.iImage = nImage;
    return InsertItem(&it);
}

// nMask decides which of the other arguments count. Of nState only the bits also set in nStateMask
// are taken.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam)
{
    LVITEM it;
    it.mask = nMask;
    it.iItem = nItem;
    it.pszText = const_cast<LPTSTR>(lpszItem);
    it.state = nState;
    it.stateMask = nStateMask;
    it.iImage = nImage;
    it.lParam = lParam;
    return InsertItem(&it);
}

BOOL CListCtrl::DeleteItem(int nItem) { return BOOL(Send(LVM_DELETEITEM, WPARAM(nItem))); }
BOOL CListCtrl::DeleteAllItems() { return BOOL(Send(LVM_DELETEALLITEMS)); }
BOOL CListCtrl::GetItem(LVITEM* p) const { return BOOL(Send(LVM_GETITEM, 0, LPARAM(p))); }
BOOL CListCtrl::SetItem(const LVITEM* p) { return BOOL(Send(LVM_SETITEM, 0, LPARAM(p))); }

LVITEM CListCtrl::MakeItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                           UINT nStateMask, LPARAM lParam)
{
    LVITEM it;
    it.mask = nMask;
    it.iItem = nItem;
    it.iSubItem = nSubItem;
    it.pszText = const_cast<LPTSTR>(lpszItem);
    it.iImage = nImage;
    it.state = nState;
    it.stateMask = nStateMask;
    it.lParam = lParam;
    return it;
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam)
{
    const LVITEM it = MakeItem(nItem, nSubItem, nMask, lpszItem, nImage, nState, nStateMask, lParam);
    return SetItem(&it);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // Reads the text whole (the message form copies into a buffer of a given size)
    QmListView* v = ListView();
    LVITEM it;
    it.iSubItem = nSubItem;
    char small[260];
    it.pszText = small;
    it.cchTextMax = int(sizeof small);
    const int n = int(Send(LVM_GETITEMTEXT, WPARAM(nItem), LPARAM(&it)));
    // An answer of 259 characters fills the buffer and may be a cut text, so the row's own string
    // is returned instead. A text of 100 characters comes straight from the buffer, while one of
    // 400 comes back as 259 and is then read whole from the row.
    if (n < int(sizeof small) - 1 || !v || nItem < 0 || nItem >= int(v->items.size()))
        return CString(small, n);
    const auto& texts = v->items[size_t(nItem)].texts;
    return nSubItem >= 0 && nSubItem < int(texts.size()) ? texts[size_t(nSubItem)] : CString();
}

// The answer is the number of characters copied, without the ending zero: a text of 10 with an
// nLen of 5 gives 4.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    LVITEM it;
    it.iSubItem = nSubItem;
    it.pszText = lpszText;
    it.cchTextMax = nLen;
    return int(Send(LVM_GETITEMTEXT, WPARAM(nItem), LPARAM(&it)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    LVITEM it;
    it.iSubItem = nSubItem;
    it.pszText = const_cast<LPTSTR>(lpszText);
    return BOOL(Send(LVM_SETITEMTEXT, WPARAM(nItem), LPARAM(&it)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEM it;
    it.mask = LVIF_PARAM;
    it.iItem = nItem;
    // A row that does not exist answers 0, the same as a row whose data is 0.
    return GetItem(&it) ? DWORD_PTR(it.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    LVITEM it;
    it.mask = LVIF_PARAM;
    it.iItem = nItem;
    it.lParam = LPARAM(dwData);
    return SetItem(&it);
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const { return UINT(Send(LVM_GETITEMSTATE, WPARAM(nItem), LPARAM(nMask))); }

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEM it;
    it.state = nState;
    it.stateMask = nMask;
    return SetItemState(nItem, &it);
}

BOOL CListCtrl::SetItemState(int nItem, LVITEM* p) { return BOOL(Send(LVM_SETITEMSTATE, WPARAM(nItem), LPARAM(p))); }

BOOL CListCtrl::GetCheck(int nItem) const
{
    return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) > 0 ? TRUE : FALSE;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck)
{
    // The state image number sits in the bits from 12 up, so checked is 0x2000 and unchecked
    // 0x1000. The mask keeps focus and selection as they are. The change goes through ChangeState,
    // so a handler of LVN_ITEMCHANGING can refuse it and the answer is then FALSE.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

UINT CListCtrl::GetSelectedCount() const { return UINT(Send(LVM_GETSELECTEDCOUNT)); }

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int i = GetNextItem(-1, LVNI_SELECTED);
    // A position is the row index plus 1, so that row 0 is not mistaken for the null that ends the
    // walk.
    return i < 0 ? nullptr : reinterpret_cast<POSITION>(UINT_PTR(i + 1));
}

// Answers the row pos stands for and moves pos on to the next selected one. With rows 2 and 5
// selected the walk starts at 3, answers 2 and leaves 6, then answers 5 and leaves null. pos must
// not be null on entry. As it is an index, deleting or inserting rows during the walk makes it
// point at another row.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    const int i = int(reinterpret_cast<UINT_PTR>(pos)) - 1;
    const int next = GetNextItem(i, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(UINT_PTR(next + 1));
    return i;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const { return int(Send(LVM_GETNEXTITEM, WPARAM(nItem), LPARAM(nFlags))); }
int CListCtrl::FindItem(LVFINDINFO* p, int nStart) const { return int(Send(LVM_FINDITEM, WPARAM(nStart), LPARAM(p))); }
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfn, DWORD_PTR dwData) { return BOOL(Send(LVM_SORTITEMS, WPARAM(dwData), LPARAM(pfn))); }

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    if (!lpRect)
        return FALSE;
    // The message has one rectangle for question and answer: left carries the wanted part in and
    // is overwritten with the result.
    lpRect->left = LONG(nCode);
    return BOOL(Send(LVM_GETITEMRECT, WPARAM(nItem), LPARAM(lpRect)));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
    RECT r;
    // The question travels in the rectangle, the column in top and the part in left. ref is
    // written only on success, so a failed call leaves the caller's rectangle alone.
    r.top = iSubItem;
    r.left = nArea;
    const BOOL ok = BOOL(Send(LVM_GETSUBITEMRECT, WPARAM(iItem), LPARAM(&r)));
    if (ok)
        ref = r;
    return ok;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO h;
    h.pt = pt;
    const int i = HitTest(&h);
    if (pFlags)
        *pFlags = h.flags;
    return i;
}

int CListCtrl::HitTest(LVHITTESTINFO* p) const { return int(Send(LVM_HITTEST, 0, LPARAM(p))); }
int CListCtrl::SubItemHitTest(LPLVHITTESTINFO p) { return int(Send(LVM_SUBITEMHITTEST, 0, LPARAM(p))); }
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) { return BOOL(Send(LVM_ENSUREVISIBLE, WPARAM(nItem), LPARAM(bPartialOK))); }
int CListCtrl::GetTopIndex() const { return int(Send(LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return int(Send(LVM_GETCOUNTPERPAGE)); }
BOOL CListCtrl::Scroll(CSize size) { return BOOL(Send(LVM_SCROLL, WPARAM(size.cx), LPARAM(size.cy))); }
BOOL CListCtrl::Update(int nItem) { return BOOL(Send(LVM_UPDATE, WPARAM(nItem))); }

// The column travels in lParam. The window owns the returned edit and destroys it when the edit
// ends, so the pointer must not be kept beyond that. The answer is null when the row or column
// does not exist or a handler of LVN_BEGINLABELEDIT refuses.
CEdit* CListCtrl::EditLabel(int nItem, int nSubItem)
{
    return reinterpret_cast<CEdit*>(Send(LVM_EDITLABEL, WPARAM(nItem), LPARAM(nSubItem)));
}

CEdit* CListCtrl::GetEditControl() const { return reinterpret_cast<CEdit*>(Send(LVM_GETEDITCONTROL)); }

void CListCtrl::RemeasureRows()
{
    if (QmListView* v = ListView()) {
        // Zero drops the stored row height before the layout is redone, as the handlers for fonts,
        // image lists and extended styles also do.
        v->nRowHeight = 0;
        v->Relayout();
        v->Changed();
    }
}

// ---- messages -------------------------------------------------------------------------------

LRESULT CListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result))
            return result;
        return 0;
    }
    case OCM_NOTIFY: {
        // The result travels back in the QmReflectedNotify structure, not in the return value;
        // QmSendNotify reads bHandled there to decide whether the parent is asked as well.
        auto* r = reinterpret_cast<QmReflectedNotify*>(lParam);
        if (r && r->pHeader)
            r->bHandled = OnNotifyReflect(r->pHeader, &r->result);
        return 0;
    }
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CWnd*>(lParam));
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
    case WM_MBUTTONDOWN:
        // The casts to short keep the sign of coordinates left of or above the window: a low word
        // of 0xFFFB is -5, not 65531.
        OnMButtonDown(UINT(wParam), CPoint(short(LOWORD(UINT_PTR(lParam))), short(HIWORD(UINT_PTR(lParam)))));
        return 0;
    case WM_MBUTTONDBLCLK:
        OnMButtonDblClk(UINT(wParam), CPoint(short(LOWORD(UINT_PTR(lParam))), short(HIWORD(UINT_PTR(lParam)))));
        return 0;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(UINT(wParam), CPoint(short(LOWORD(UINT_PTR(lParam))), short(HIWORD(UINT_PTR(lParam)))));
        return 0;
    case WM_SETFONT:
    case WM_SETTEXT:
    case WM_SETREDRAW:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        return DefWindowProc(message, wParam, lParam);
    default:
        // The 0x100 messages from LVM_FIRST go straight to DefWindowProc, where the list's rows
        // and columns are handled, without passing through CWnd::WindowProc.
        if (message >= LVM_FIRST && message < LVM_FIRST + 0x100)
            return DefWindowProc(message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

BOOL CListCtrl::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    QmListView* v = ListView();
    // Only notifications from the list's own header are taken; those of other children answer
    // FALSE and stay unhandled. FromHandle is tested for null before its widget is compared.
    if (!hdr || !v || !v->header || CWnd::FromHandle(hdr->hwndFrom) == nullptr ||
        CWnd::FromHandle(hdr->hwndFrom)->GetWidget() != v->header)
        return FALSE;
    auto* nm = reinterpret_cast<NMHEADER*>(lParam);
    switch (hdr->code) {
    case HDN_ITEMCLICK:
    case HDN_ITEMCLICKW: {
        // A click on a heading goes out as the list's own LVN_COLUMNCLICK, with -1 for the row and
        // the column in iSubItem. The answer of whoever handles it becomes the header's answer.
        NMLISTVIEW lv;
        lv.iItem = -1;
        lv.iSubItem = nm->iItem;
        *pResult = Notify(&lv.hdr, LVN_COLUMNCLICK);
        return TRUE;
    }
    case HDN_DIVIDERDBLCLICK:
    case HDN_DIVIDERDBLCLICKW:
        // A double click on a divider fits the column to its texts, without regard to the
        // heading's width.
        SetColumnWidth(nm->iItem, LVSCW_AUTOSIZE);
        return TRUE;
    case HDN_ITEMCHANGED:
    case HDN_ITEMCHANGEDW:
    case HDN_ENDTRACK:
    case HDN_ENDTRACKW:
        // The header holds the column widths and order, so the rows must be laid out again when it
        // reports a change.
        v->Relayout();
        v->Changed();
        return TRUE;
    default:
        return FALSE;
    }
}

void CListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CWnd*)
{
    QmListView* v = ListView();
    if (!v)
        return;
    v->SettleLayout();
    // The bar counts rows, not pixels, so a line is 1 and a page is CountPerPage rows, but at
    // least 1 so that a very low window still moves. QScrollBar holds a value within its range, so
    // steps past either end need no check here.
    QScrollBar* b = v->vbar;
    switch (nSBCode) {
    case SB_LINEUP: b->setValue(b->value() - 1); break;
    case SB_LINEDOWN: b->setValue(b->value() + 1); break;
    case SB_PAGEUP: b->setValue(b->value() - std::max(1, v->CountPerPage())); break;
    case SB_PAGEDOWN: b->setValue(b->value() + std::max(1, v->CountPerPage())); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: b->setValue(int(nPos)); break;
    case SB_TOP: b->setValue(0); break;
    case SB_BOTTOM: b->setValue(b->maximum()); break;
    default: break;
    }
    v->Changed();
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QmListView* v = ListView();
    if (!v)
        return CWnd::DefWindowProc(message, wParam, lParam);
    // items refers to the live vector, but count, columns and validItem are taken once, on entry.
    // A notification sent from a case below can run a handler that changes the rows or destroys
    // the window. After one, a case must test IsWindow with a saved handle and compare with
    // v->items.size() again.
    auto& items = v->items;
    const int count = int(items.size());
    auto validItem = [&](int i) { return i >= 0 && i < count; };
    CHeaderCtrl* header = v->HeaderControl();
    const int columns = int(v->columns.size());

    switch (message) {
    case WM_SETTEXT:
        v->setProperty("qm_text", ToQString(reinterpret_cast<LPCTSTR>(lParam)));
        return TRUE;
    case WM_SETFONT: {
        auto* f = reinterpret_cast<CFont*>(wParam);
        LOGFONT lf{};
        if (f && f->GetLogFont(&lf)) {
            // The list makes its own font from the description, so the caller may delete the font
            // it passed. The editor and the header share this copy. With a null font the list
            // keeps the one it has, while the header is told to drop its own.
            v->listFont.DeleteObject();
            v->listFont.CreateFontIndirect(&lf);
            v->setFont(FontFromLogFont(lf));
        }
        if (header)
            header->SetFont(f ? &v->listFont : nullptr, FALSE);
        if (v->pEditor)
            v->pEditor->SetFont(&v->listFont, FALSE);
        v->nRowHeight = 0;
        v->Relayout();
        if (lParam)
            v->Changed();
        return 0;
    }
    case WM_SETREDRAW:
        v->bRedraw = wParam != 0;
        if (v->bRedraw) {
            v->Relayout();
            v->Changed();
        }
        return 0;

    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return LRESULT(v->dwExStyle);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = v->dwExStyle;
        // A mask of 0 means all bits; otherwise bits outside the mask keep their old value. From
        // 0x20, a mask of 4 with a style of 4 gives 0x24, while a mask of 0 with the same style
        // gives 4.
        const DWORD mask = wParam ? DWORD(wParam) : ~0u;
        v->dwExStyle = (old & ~mask) | (DWORD(lParam) & mask);
        const bool checks = v->dwExStyle & LVS_EX_CHECKBOXES;
        if (checks && !(old & LVS_EX_CHECKBOXES)) {
            // The built-in boxes are made only when no state image list is set, so a list supplied
            // by the application is kept.
            if (!v->pState) {
                v->pOwnChecks = std::make_unique<CImageList>();
                v->pOwnChecks->Create(CheckBoxStrip(), 13, 0, RGB(255, 0, 255));
                v->pState = v->pOwnChecks.get();
            }
            // Rows without a state image start unchecked. This writes the state directly, without
            // ChangeState, so no LVN_ITEMCHANGING or LVN_ITEMCHANGED goes out and no handler can
            // refuse it.
            for (auto& it : items)
                if (!(it.state & LVIS_STATEIMAGEMASK))
                    it.state |= INDEXTOSTATEIMAGEMASK(1);
        } else if (!checks && (old & LVS_EX_CHECKBOXES)) {
            // pState is cleared before the built-in list is freed, or it would point at a
            // destroyed list. If it points to another list, that one stays in use.
            if (v->pOwnChecks && v->pState == v->pOwnChecks.get())
                v->pState = nullptr;
            v->pOwnChecks.reset();
            for (auto& it : items)
                it.state &= ~LVIS_STATEIMAGEMASK;
        }
        if (header)
            header->ModifyStyle(HDS_DRAGDROP, (v->dwExStyle & LVS_EX_HEADERDRAGDROP) ? HDS_DRAGDROP : 0);
        v->nRowHeight = 0;
        v->Relayout();
        v->Changed();
        return LRESULT(old);
    }
    case LVM_GETBKCOLOR: return LRESULT(v->crBack);
    case LVM_SETBKCOLOR: v->crBack = COLORREF(lParam); v->Changed(); return TRUE;
    case LVM_GETTEXTCOLOR: return LRESULT(v->crText);
    case LVM_SETTEXTCOLOR: v->crText = COLORREF(lParam); v->Changed(); return TRUE;
    case LVM_GETTEXTBKCOLOR: return LRESULT(v->crTextBack);
    case LVM_SETTEXTBKCOLOR: v->crTextBack = COLORREF(lParam); v->Changed(); return TRUE;
    case LVM_GETIMAGELIST:
        return LRESULT(int(wParam) == LVSIL_SMALL ? v->pSmall : int(wParam) == LVSIL_STATE ? v->pState : v->pNormal);
    case LVM_SETIMAGELIST: {
        // Any number other than small or state means the normal list. slot is a reference, so the
        // assignment below changes the window's own pointer.
        CImageList*& slot = int(wParam) == LVSIL_SMALL ? v->pSmall : int(wParam) == LVSIL_STATE ? v->pState : v->pNormal;
        CImageList* old = slot;
        slot = reinterpret_cast<CImageList*>(lParam);
        // The stored height is dropped whenever a list is replaced, as the new images may differ
        // in size.
        v->nRowHeight = 0;
        v->Relayout();
        v->Changed();
        return LRESULT(old);
    }
    case LVM_GETHEADER:
        return LRESULT(static_cast<CWnd*>(header));
    case LVM_GETSTRINGWIDTH: {
        auto* s = reinterpret_cast<LPCTSTR>(lParam);
        return s ? QFontMetrics(v->font()).horizontalAdvance(ToQString(s)) : 0;
    }

    // -- columns
    case LVM_INSERTCOLUMN: {
        auto* c = reinterpret_cast<const LVCOLUMN*>(lParam);
        if (!c || !header)
            return -1;
        // A position beyond the last column appends and a negative one inserts at the front: with
        // 3 columns, 99 becomes 3 and -1 becomes 0.
        const int at = std::clamp(int(wParam), 0, columns);
        HDITEM hi;
        hi.mask = HDI_FORMAT | HDI_WIDTH;
        // The alignment bits have the same values in list and header formats, so they are passed
        // on unchanged.
        hi.fmt = HDF_STRING | ((c->mask & LVCF_FMT) ? (c->fmt & LVCFMT_JUSTIFYMASK) : 0);
        hi.cxy = (c->mask & LVCF_WIDTH) ? c->cx : 0;
        if (c->mask & LVCF_TEXT) {
            hi.mask |= HDI_TEXT;
            hi.pszText = c->pszText;
        }
        if (c->mask & LVCF_IMAGE) {
            hi.mask |= HDI_IMAGE;
            hi.iImage = c->iImage;
            hi.fmt |= HDF_IMAGE;
        }
        if (c->mask & LVCF_ORDER) {
            hi.mask |= HDI_ORDER;
            hi.iOrder = c->iOrder;
        }
        QmHeaderWidget* hw = v->header;
        // the header's own insertion, then the column's place in every row
        const int got = header->InsertItem(at, &hi);
        // v->columns and the header's items must stay the same length and in step. If the header
        // did not grow by exactly one, the columns and rows are left as they were.
        if (got < 0 || int(hw->items.size()) != columns + 1)
            return -1;
        QmListView::Column col;
        // got is the index the header answered, and it is used from here on in place of the
        // requested one. It also serves as the subitem when the caller names none.
        col.subItem = (c->mask & LVCF_SUBITEM) ? c->iSubItem : got;
        col.fmt = (c->mask & LVCF_FMT) ? c->fmt : LVCFMT_LEFT;
        col.image = (c->mask & LVCF_IMAGE) ? c->iImage : -1;
        v->columns.insert(v->columns.begin() + got, col);
        // Rows may hold fewer texts and images than there are columns; what is missing reads as an
        // empty text or no image. For a column added at 1, a row with one text and one image gets
        // an empty second text, but its images stay at one, since a missing entry already means
        // none. When entries follow, an empty one is put in so that they move along with their
        // columns.
        for (auto& it : items) {
            if (int(it.texts.size()) >= got)
                it.texts.insert(it.texts.begin() + got, CString());
            if (int(it.images.size()) > got)
                it.images.insert(it.images.begin() + got, -1);
        }
        v->Relayout();
        v->Changed();
        return got;
    }
    case LVM_DELETECOLUMN: {
        const int c = int(wParam);
        if (c < 0 || c >= columns || !header)
            return FALSE;
        // The editor remembers its column by index, so the edit is cancelled before the indexes
        // shift.
        if (v->pEditor)
            EndLabelEdit(TRUE);
        header->DeleteItem(c);
        v->columns.erase(v->columns.begin() + c);
        // Each row loses the same cell as the header, or the later texts would show under the
        // wrong headings. Rows too short to reach that column have nothing to remove.
        for (auto& it : items) {
            if (c < int(it.texts.size()))
                it.texts.erase(it.texts.begin() + c);
            if (c < int(it.images.size()))
                it.images.erase(it.images.begin() + c);
        }
        v->Relayout();
        v->Changed();
        return TRUE;
    }
    case LVM_GETCOLUMN: {
        const int c = int(wParam);
        auto* p = reinterpret_cast<LVCOLUMN*>(lParam);
        if (!p || c < 0 || c >= columns || !header)
            return FALSE;
        HDITEM hi;
        hi.mask = HDI_TEXT | HDI_WIDTH | HDI_ORDER;
        // The column's data is split: heading, width and order come from the header, while format,
        // subitem and image come from v->columns. The heading passes through this buffer, so at
        // most 259 characters of it are answered. Only the fields named in the caller's mask are
        // written.
        char buf[260] = {};
        hi.pszText = buf;
        hi.cchTextMax = int(sizeof buf);
        header->GetItem(c, &hi);
        if (p->mask & LVCF_FMT)
            p->fmt = v->columns[size_t(c)].fmt;
        if (p->mask & LVCF_WIDTH)
            p->cx = hi.cxy;
        if (p->mask & LVCF_TEXT)
            CopyOut(buf, p->pszText, p->cchTextMax);
        if (p->mask & LVCF_SUBITEM)
            p->iSubItem = v->columns[size_t(c)].subItem;
        if (p->mask & LVCF_IMAGE)
            p->iImage = v->columns[size_t(c)].image;
        if (p->mask & LVCF_ORDER)
            p->iOrder = hi.iOrder;
        return TRUE;
    }
    case LVM_SETCOLUMN: {
        const int c = int(wParam);
        auto* p = reinterpret_cast<const LVCOLUMN*>(lParam);
        if (!p || c < 0 || c >= columns || !header)
            return FALSE;
        HDITEM hi;
        // Format and image are kept in two places and both are updated: v->columns answers
        // LVM_GETCOLUMN, and the header gets its own copy through hi. Fields outside the mask stay
        // as they are.
        if (p->mask & LVCF_FMT) {
            v->columns[size_t(c)].fmt = p->fmt;
            hi.mask |= HDI_FORMAT;
            hi.fmt = HDF_STRING | (p->fmt & LVCFMT_JUSTIFYMASK) | ((p->fmt & LVCFMT_IMAGE) ? HDF_IMAGE : 0);
        }
        if (p->mask & LVCF_WIDTH) {
            hi.mask |= HDI_WIDTH;
            hi.cxy = p->cx;
        }
        if (p->mask & LVCF_TEXT) {
            hi.mask |= HDI_TEXT;
            hi.pszText = p->pszText;
        }
        if (p->mask & LVCF_SUBITEM)
            v->columns[size_t(c)].subItem = p->iSubItem;
        if (p->mask & LVCF_IMAGE) {
            v->columns[size_t(c)].image = p->iImage;
            hi.mask |= HDI_IMAGE;
            hi.iImage = p->iImage;
        }
        if (p->mask & LVCF_ORDER) {
            hi.mask |= HDI_ORDER;
            hi.iOrder = p->iOrder;
        }
        header->SetItem(c, &hi);
        v->Relayout();
        v->Changed();
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        return int(wParam) >= 0 && int(wParam) < columns ? v->ColumnWidth(int(wParam)) : 0;
    case LVM_SETCOLUMNWIDTH: {
        const int c = int(wParam);
        if (c < 0 || c >= columns || !header)
            return FALSE;
        int cx = int(lParam);
        // The two automatic widths are negative markers, not sizes. The widest text is measured
        // over all rows, visible or not, so the cost grows with the list. With a widest text of 80
        // and an inset of 20 the column gets 106 pixels; LVSCW_AUTOSIZE_USEHEADER with a heading
        // 100 wide raises that to 112.
        if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
            const QFontMetrics fm(v->font());
            int widest = 0;
            for (const auto& it : items)
                if (c < int(it.texts.size()))
                    widest = std::max(widest, fm.horizontalAdvance(ToQString(it.texts[size_t(c)])));
            widest += CellLeftInset(c) + 6;
            if (cx == LVSCW_AUTOSIZE_USEHEADER) {
                const CString heading = v->header->items[size_t(c)].text;
                widest = std::max(widest, fm.horizontalAdvance(ToQString(heading)) + 12);
            }
            cx = widest;
        }
        HDITEM hi;
        hi.mask = HDI_WIDTH;
        // Any other negative width becomes 0.
        hi.cxy = std::max(0, cx);
        header->SetItem(c, &hi);
        v->Relayout();
        v->Changed();
        return TRUE;
    }
    case LVM_GETCOLUMNORDERARRAY:
        return header ? header->GetOrderArray(reinterpret_cast<int*>(lParam), int(wParam)) : FALSE;
    case LVM_SETCOLUMNORDERARRAY: {
        const BOOL ok = header ? header->SetOrderArray(int(wParam), reinterpret_cast<int*>(lParam)) : FALSE;
        v->Relayout();
        v->Changed();
        return ok;
    }

    // -- rows
    case LVM_GETITEMCOUNT:
        return count;
    case LVM_INSERTITEM: {
        auto* p = reinterpret_cast<const LVITEM*>(lParam);
        if (!p || p->iItem < 0 || p->iSubItem != 0)
            return -1;
        // An index past the end appends: with 4 rows, 100 becomes 4. The answer is the index
        // actually used, which may differ from the one asked for.
        const int at = std::min(p->iItem, count);
        QmListView::Item it;
        // A row has at least one text even before any column exists, so its first cell has a place
        // to live.
        it.texts.assign(size_t(std::max(1, columns)), CString());
        if ((p->mask & LVIF_TEXT) && p->pszText)
            it.texts[0] = p->pszText;
        it.images.assign(1, (p->mask & LVIF_IMAGE) ? p->iImage : 0);
        if (p->mask & LVIF_STATE)
            it.state = p->state & p->stateMask;
        // With check boxes on, a row that brings no state image starts unchecked.
        if ((v->dwExStyle & LVS_EX_CHECKBOXES) && !(it.state & LVIS_STATEIMAGEMASK))
            it.state |= INDEXTOSTATEIMAGEMASK(1);
        if (p->mask & LVIF_PARAM)
            it.lParam = p->lParam;
        if (p->mask & LVIF_INDENT)
            it.indent = p->iIndent;
        items.insert(items.begin() + at, std::move(it));
        // Rows at or after the new one move down by one, so the selection anchor and the row under
        // edit are moved with them. The -1 that stands for none is below every position and stays.
        // With the anchor at 5, inserting at 3 makes it 6, while inserting at 6 leaves it.
        if (v->nAnchor >= at)
            ++v->nAnchor;
        if (v->nEditItem >= at)
            ++v->nEditItem;
        v->Relayout();
        v->Changed();
        // Sent last, when the row is in place and laid out, so a handler can read or change it.
        NotifyItem(LVN_INSERTITEM, at, 0);
        return at;
    }
    case LVM_DELETEITEM: {
        const int i = int(wParam);
        if (!validItem(i))
            return FALSE;
        // Cancelling the edit sends LVN_ENDLABELEDIT while the row is still there.
        if (v->pEditor && v->nEditItem == i)
            EndLabelEdit(TRUE);
        HWND self = m_hWnd;
        // The row is still in the list while this is handled, so the handler can read its lParam
        // and free what it points to. Afterwards the window may be gone or the rows fewer, hence
        // the checks before erasing.
        NotifyItem(LVN_DELETEITEM, i, 0);
        if (!IsWindow(self) || i >= int(v->items.size()))
            return FALSE;
        v->items.erase(v->items.begin() + i);
        // The anchor is forgotten with its row and moves up when a row before it goes: deleting
        // row 3 turns an anchor of 3 into -1 and one of 5 into 4.
        if (v->nAnchor == i)
            v->nAnchor = -1;
        else if (v->nAnchor > i)
            --v->nAnchor;
        if (v->nEditItem > i)
            --v->nEditItem;
        v->Relayout();
        v->Changed();
        return TRUE;
    }
    case LVM_DELETEALLITEMS: {
        if (v->pEditor)
            EndLabelEdit(TRUE);
        HWND self = m_hWnd;
        // A non-zero answer to LVN_DELETEALLITEMS asks for no per-row notifications
        const bool quiet = NotifyItem(LVN_DELETEALLITEMS, -1, 0) != 0;
        if (!IsWindow(self))
            return FALSE;
        // Rows are reported from the last to the first and removed only afterwards, all at once,
        // so each index still names its row while its handler runs. The window is tested on every
        // turn, because any of the handlers may destroy it.
        if (!quiet)
            for (int i = int(v->items.size()) - 1; i >= 0 && IsWindow(self); --i)
                NotifyItem(LVN_DELETEITEM, i, 0);
        if (!IsWindow(self))
            return FALSE;
        v->items.clear();
        v->nAnchor = -1;
        v->vbar->setValue(0);
        v->Relayout();
        v->Changed();
        return TRUE;
    }
    case LVM_GETITEM: {
        auto* p = reinterpret_cast<LVITEM*>(lParam);
        if (!p || !validItem(p->iItem))
            return FALSE;
        const auto& it = items[size_t(p->iItem)];
        // A cell the row does not hold answers an empty text. For images, a missing first entry
        // answers 0 and a missing later one -1, for no image. State, data and indent belong to the
        // whole row, so they come out the same whatever the subitem.
        if (p->mask & LVIF_TEXT)
            CopyOut(p->iSubItem >= 0 && p->iSubItem < int(it.texts.size()) ? it.texts[size_t(p->iSubItem)] : CString(),
                    p->pszText, p->cchTextMax);
        if (p->mask & LVIF_IMAGE)
            p->iImage = p->iSubItem >= 0 && p->iSubItem < int(it.images.size()) ? it.images[size_t(p->iSubItem)]
                                                                                 : (p->iSubItem == 0 ? 0 : -1);
        // Only bits in the caller's stateMask are answered; with a mask of 0 the state comes back
        // as 0.
        if (p->mask & LVIF_STATE)
            p->state = it.state & p->stateMask;
        if (p->mask & LVIF_PARAM)
            p->lParam = it.lParam;
        if (p->mask & LVIF_INDENT)
            p->iIndent = it.indent;
        return TRUE;
    }
    case LVM_SETITEM: {
        auto* p = reinterpret_cast<const LVITEM*>(lParam);
        // Subitem 0 is allowed even without columns; any other must name an existing column.
        if (!p || !validItem(p->iItem) || p->iSubItem < 0 || (p->iSubItem >= columns && p->iSubItem > 0))
            return FALSE;
        auto& it = items[size_t(p->iItem)];
        const size_t sub = size_t(p->iSubItem);
        if (p->mask & LVIF_TEXT) {
            if (it.texts.size() <= sub)
                it.texts.resize(sub + 1);
            it.texts[sub] = p->pszText ? p->pszText : "";
        }
        // Cells skipped on the way are filled with -1, for no image: setting column 3 of a row
        // that has only its first image, 0, to 7 gives 0, -1, -1, 7.
        if (p->mask & LVIF_IMAGE) {
            if (it.images.size() <= sub)
                it.images.resize(sub + 1, -1);
            it.images[sub] = p->iImage;
        }
        if (p->mask & LVIF_PARAM)
            it.lParam = p->lParam;
        if (p->mask & LVIF_INDENT)
            it.indent = p->iIndent;
        // The state comes last because ChangeState notifies, and a handler may add or remove rows,
        // after which the reference it could be invalid. A refused change does not alter the
        // answer, which is TRUE.
        if ((p->mask & LVIF_STATE) && p->iSubItem == 0)
            ChangeState(p->iItem, p->state, p->stateMask);
        v->Changed();
        return TRUE;
    }
    case LVM_GETITEMTEXT: {
        auto* p = reinterpret_cast<LVITEM*>(lParam);
        if (!p)
            return 0;
        CString t;
        if (validItem(int(wParam)) && p->iSubItem >= 0 && p->iSubItem < int(items[wParam].texts.size()))
            t = items[wParam].texts[size_t(p->iSubItem)];
        // The buffer is filled even for a row or column that does not exist, with an empty text,
        // so a caller that ignores the answer of 0 still reads a terminated string.
        CopyOut(t, p->pszText, p->cchTextMax);
        return std::min(t.GetLength(), std::max(0, p->cchTextMax - 1));
    }
    case LVM_SETITEMTEXT: {
        auto* p = reinterpret_cast<const LVITEM*>(lParam);
        const int i = int(wParam);
        if (!p || !validItem(i) || p->iSubItem < 0 || (p->iSubItem >= columns && p->iSubItem > 0))
            return FALSE;
        auto& texts = items[size_t(i)].texts;
        if (texts.size() <= size_t(p->iSubItem))
            texts.resize(size_t(p->iSubItem) + 1);
        // A null text empties the cell. No notification is sent for a text change; the list is
        // only marked as changed.
        texts[size_t(p->iSubItem)] = p->pszText ? p->pszText : "";
        v->Changed();
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return validItem(int(wParam)) ? LRESULT(items[wParam].state & UINT(lParam)) : 0;
    case LVM_SETITEMSTATE: {
        auto* p = reinterpret_cast<const LVITEM*>(lParam);
        if (!p)
            return FALSE;
        const int i = int(wParam);
        // Row -1 stands for every row. ChangeState is written first in the expression so that it
        // runs even after an earlier row refused; the answer is TRUE only when none did.
        if (i == -1) {
            BOOL all = TRUE;
            for (int k = 0; k < count; ++k)
                all = ChangeState(k, p->state, p->stateMask) && all;
            return all;
        }
        return validItem(i) && ChangeState(i, p->state, p->stateMask);
    }
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(items.begin(), items.end(), [](const QmListView::Item& it) { return it.state & LVIS_SELECTED; });
    case LVM_GETNEXTITEM: {
        const UINT flags = UINT(lParam);
        // Asked for both, a row must be selected and focused at once. Without either flag want is
        // 0 and the very next row matches.
        const UINT want = (flags & LVNI_SELECTED ? LVIS_SELECTED : 0) | (flags & LVNI_FOCUSED ? LVIS_FOCUSED : 0);
        // The search starts after the given row: -1 starts at row 0, and 3 starts at row 4.
        for (int k = std::max(-1, int(wParam)) + 1; k < count; ++k)
            if ((items[size_t(k)].state & want) == want)
                return k;
        return -1;
    }
    case LVM_FINDITEM: {
        auto* f = reinterpret_cast<const LVFINDINFO*>(lParam);
        if (!f)
            return -1;
        // The given row itself is skipped at first. From row 3 of 10 the search covers 4 to 9, and
        // with LVFI_WRAP goes on with 0 to 3, so the starting row is tried last.
        const int start = std::max(-1, int(wParam)) + 1;
        auto matches = [&](int k) {
            const auto& it = items[size_t(k)];
            // LVFI_PARAM comes before the text flags: when both are set only lParam is compared.
            // Text is matched on the first column, without regard to case, and LVFI_PARTIAL needs
            // only the beginning to match.
            if (f->flags & LVFI_PARAM)
                return it.lParam == f->lParam;
            if ((f->flags & (LVFI_STRING | LVFI_PARTIAL)) && f->psz) {
                const CString& t = it.texts[0];
                if (f->flags & LVFI_PARTIAL)
                    return t.Left(int(std::strlen(f->psz))).CompareNoCase(f->psz) == 0;
                return t.CompareNoCase(f->psz) == 0;
            }
            return false;
        };
        for (int k = start; k < count; ++k)
            if (matches(k))
                return k;
        if (f->flags & LVFI_WRAP)
            for (int k = 0; k < std::min(start, count); ++k)
                if (matches(k))
                    return k;
        return -1;
    }
    case LVM_SORTITEMS: {
        auto pfn = reinterpret_cast<PFNLVCOMPARE>(lParam);
        if (!pfn)
            return FALSE;
        // The editor knows its row by index, which means another row after sorting, so the edit is
        // ended first and its text offered for keeping.
        if (v->pEditor)
            EndLabelEdit(FALSE);
        const LPARAM data = LPARAM(wParam);
        // The callback gets the two rows' lParam values, not their indexes, so callers must store
        // there what they sort by. Rows that compare equal keep their order. State, images and
        // indent are part of the item, so selection, focus and check marks travel with their rows.
        // The callback must order consistently, as std::stable_sort requires, and must not change
        // the rows.
        std::stable_sort(items.begin(), items.end(), [&](const QmListView::Item& a, const QmListView::Item& b) {
            return pfn(a.lParam, b.lParam, data) < 0;
        });
        // The anchor is an index and would point at a different row now.
        v->nAnchor = -1;
        v->Changed();
        return TRUE;
    }

    // -- geometry
    case LVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        const int i = int(wParam);
        if (!r || !validItem(i))
            return FALSE;
        // Read before the rectangle is written, as the same field carries the result out.
        const int code = r->left;
        const int top = v->RowTop(i);
        // Scrolling to the right moves the content left, so the row starts at a negative x:
        // scrolled by 40, it begins at -40.
        const int x0 = -v->ScrollX();
        CRect bounds(x0, top, x0 + v->TotalWidth(), top + v->RowHeight());
        if (code == LVIR_BOUNDS || (code == LVIR_SELECTBOUNDS && (v->dwExStyle & LVS_EX_FULLROWSELECT))) {
            *r = bounds;
            return TRUE;
        }
        RECT q;
        // The remaining parts are those of column 0, so the question is passed on to
        // LVM_GETSUBITEMRECT with the column in top. Anything but the icon is answered with the
        // label part.
        q.top = 0;
        q.left = code == LVIR_ICON ? LVIR_ICON : LVIR_LABEL;
        DefWindowProc(LVM_GETSUBITEMRECT, wParam, LPARAM(&q));
        *r = q;
        return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        const int i = int(wParam);
        if (!r || !validItem(i))
            return FALSE;
        const int sub = r->top, code = r->left;
        if (sub < 0 || (sub >= columns && !(sub == 0 && columns == 0)))
            return FALSE;
        const int top = v->RowTop(i);
        const int bottom = top + v->RowHeight();
        const int x0 = -v->ScrollX();
        // For column 0 the bounds mean the whole row, not the first cell. Callers that want that
        // cell alone must ask for LVIR_LABEL, which leaves out the state image and icon.
        if (sub == 0 && code == LVIR_BOUNDS) {
            *r = CRect(x0, top, x0 + v->TotalWidth(), bottom);
            return TRUE;
        }
        const int left = x0 + v->ColumnLeft(sub), right = left + v->ColumnWidth(sub);
        if (sub == 0) {
            // The first cell holds the state image, then the icon, then the label. In a column
            // from 0 to 100 with images 13 and 16 wide, the icon spans 13 to 29 and the label 29
            // to 100. In a column only 20 wide the icon is cut at 20 and the label is empty.
            const int stateW = v->pState ? v->pState->GetImageWidth() : 0;
            const int iconW = v->pSmall ? v->pSmall->GetImageWidth() : 0;
            if (code == LVIR_ICON)
                *r = CRect(left + stateW, top, std::min(right, left + stateW + iconW), bottom);
            else
                *r = CRect(std::min(right, left + stateW + iconW), top, right, bottom);
            return TRUE;
        }
        const bool hasImage = (v->dwExStyle & LVS_EX_SUBITEMIMAGES) && v->pSmall &&
                              size_t(sub) < items[size_t(i)].images.size() && items[size_t(i)].images[size_t(sub)] >= 0;
        // A cell's label part is the whole cell, its image included, as the list view gives it
        const int iconW = hasImage ? v->pSmall->GetImageWidth() : 0;
        if (code == LVIR_ICON)
            *r = CRect(left, top, std::min(right, left + iconW), bottom);
        else
            *r = CRect(left, top, right, bottom);
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* h = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!h)
            return -1;
        // Every field is set before the first return, so a miss leaves a clean answer: row -1,
        // column 0 and the reason in flags.
        h->iItem = -1;
        h->iSubItem = 0;
        h->flags = LVHT_NOWHERE;
        const int hh = v->HeaderHeight(), rh = v->RowHeight();
        if (h->pt.y < hh) {
            h->flags = LVHT_ABOVE;
            return -1;
        }
        // Whole row heights below the header are added to the first visible row: with a header of
        // 20, rows of 16 and top row 5, a y of 55 gives 35 / 16 = 2, so row 7.
        const int row = v->TopIndex() + (h->pt.y - hh) / rh;
        // From here on x counts from the left edge of the content, not of the window, so it can be
        // compared with column positions.
        const int x = h->pt.x + v->ScrollX();
        if (x < 0) {
            h->flags = LVHT_TOLEFT;
            return -1;
        }
        if (x >= v->TotalWidth()) {
            h->flags = LVHT_TORIGHT;
            return -1;
        }
        if (row >= count) {
            h->flags = LVHT_NOWHERE;
            return -1;
        }
        // The column whose span, walking the display order, holds x
        int col = -1;
        if (header) {
            // Columns may be dragged out of their index order, so widths are added up as
            // displayed. With the order 2, 0, 1 and widths of 30 for column 2 and 50 for column 0,
            // an x of 40 lies between 30 and 80 and gives column 0.
            int acc = 0;
            for (int idx : v->header->order) {
                const int w = v->header->items[size_t(idx)].width;
                if (x >= acc && x < acc + w) {
                    col = idx;
                    break;
                }
                acc += w;
            }
        }
        h->iItem = row;
        h->iSubItem = std::max(0, col);
        h->flags = LVHT_ONITEMLABEL;
        if (col == 0) {
            // Only column 0 tells its parts apart; a hit in any other column counts as the label,
            // even on an image there.
            const int rel = x - v->ColumnLeft(0);
            const int stateW = v->pState ? v->pState->GetImageWidth() : 0;
            const int iconW = v->pSmall ? v->pSmall->GetImageWidth() : 0;
            if (rel < stateW)
                h->flags = LVHT_ONITEMSTATEICON;
            else if (rel < stateW + iconW)
                h->flags = LVHT_ONITEMICON;
        }
        return row;
    }
    case LVM_ENSUREVISIBLE: {
        const int i = int(wParam);
        if (!validItem(i))
            return FALSE;
        // Scrolls no further than needed. With top row 10 and 5 rows to a page, row 17 sets the
        // bar to 13, so it becomes the last of rows 13 to 17; row 8 becomes the top row. A row
        // already within the page leaves the bar alone.
        const int top = v->TopIndex(), page = std::max(1, v->CountPerPage());
        if (i < top)
            v->vbar->setValue(i);
        else if (i >= top + page)
            v->vbar->setValue(i - page + 1);
        v->Changed();
        return TRUE;
    }
    case LVM_GETTOPINDEX:
        return v->TopIndex();
    case LVM_GETCOUNTPERPAGE:
        return v->CountPerPage();
    case LVM_SCROLL: {
        const int dx = int(wParam), dy = int(lParam);
        v->hbar->setValue(v->hbar->value() + dx);
        const int rh = v->RowHeight();
        // dy is in pixels but the bar counts rows, so it is rounded away from zero and the
        // smallest scroll still moves a row. With rows of 16, 20 gives 2, -20 gives -2 and 0 gives
        // 0. Negative values are turned positive first, because integer division rounds toward
        // zero.
        v->vbar->setValue(v->vbar->value() + (dy >= 0 ? (dy + rh - 1) / rh : -((-dy + rh - 1) / rh)));
        v->Changed();
        return TRUE;
    }
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
        v->Changed();
        return TRUE;
    case LVM_GETEDITCONTROL:
        return LRESULT(v->pEditor.get());
    case LVM_EDITLABEL: {
        const int i = int(wParam), sub = int(lParam);
        // One edit at a time: a running one is ended first and its text offered for keeping, not
        // dropped.
        if (v->pEditor)
            EndLabelEdit(FALSE);
        if (!validItem(i) || sub < 0 || (sub >= columns && sub > 0))
            return 0;
        // The row is scrolled into view before its cell is measured, or the editor would be placed
        // where the row used to be.
        DefWindowProc(LVM_ENSUREVISIBLE, WPARAM(i), FALSE);
        HWND self = m_hWnd;
        NMLVDISPINFO di;
        di.item.mask = LVIF_TEXT | LVIF_PARAM;
        di.item.iItem = i;
        di.item.iSubItem = sub;
        const CString current = sub < int(v->items[size_t(i)].texts.size()) ? v->items[size_t(i)].texts[size_t(sub)] : "";
        di.item.pszText = const_cast<LPTSTR>(current.GetString());
        di.item.lParam = v->items[size_t(i)].lParam;
        // Any answer but 0 refuses the edit. The handler may also have destroyed the window, so
        // that is tested before the cell is measured.
        if (Notify(&di.hdr, LVN_BEGINLABELEDIT) != 0 || !IsWindow(self))
            return 0;
        CRect cell;
        if (!GetSubItemRect(i, sub, LVIR_LABEL, cell))
            return 0;
        auto editor = std::make_unique<CEdit>();
        if (!editor->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell, this, 1))
            return 0;
        editor->SetFont(&v->listFont, FALSE);
        editor->SetWindowText(current);
        editor->SetSel(0, -1);
        // The editor and its cell are recorded before the focus moves, and the window watches the
        // editor's events from then on, so whatever the focus change sets off already finds a
        // complete edit.
        v->nEditItem = i;
        v->nEditSubItem = sub;
        v->pEditor = std::move(editor);
        v->pEditor->GetWidget()->installEventFilter(v);
        v->pEditor->SetFocus();
        return LRESULT(v->pEditor.get());
    }
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

void CListCtrl::EndLabelEdit(BOOL bCancel)
{
    QmListView* v = ListView();
    // Hiding the editor or telling the parent can lead back here, through a lost focus or a
    // handler that deletes the row. bEditEnding makes such an inner call return at once, so the
    // edit is reported and torn down only once.
    if (!v || !v->pEditor || v->bEditEnding)
        return;
    v->bEditEnding = true;
    CString text;
    v->pEditor->GetWindowText(text);
    const int item = v->nEditItem, sub = v->nEditSubItem;
    HWND self = m_hWnd;
    NMLVDISPINFO di;
    di.item.mask = LVIF_TEXT;
    di.item.iItem = item;
    di.item.iSubItem = sub;
    // A null text tells the handler that the edit was cancelled; otherwise it gets the typed text
    // and a non-zero answer accepts it.
    di.item.pszText = bCancel ? nullptr : const_cast<LPTSTR>(text.GetString());
    di.item.lParam = item >= 0 && item < int(v->items.size()) ? v->items[size_t(item)].lParam : 0;
    // Asked while the editor still exists, so the focus goes back to the list only if the editor
    // had it and is not taken from another control.
    const bool focus = v->pEditor->GetWidget() && v->pEditor->GetWidget()->hasFocus();
    const LRESULT take = Notify(&di.hdr, LVN_ENDLABELEDIT);
    if (!IsWindow(self))
        return;
    // The row is checked again, since the handler may have removed rows. The text was copied from
    // the editor, so it is still valid here.
    if (take && !bCancel && item >= 0 && item < int(v->items.size()))
        SetItemText(item, sub, text);
    if (v->pEditor) {
        QWidget* w = v->pEditor->GetWidget();
        if (w)
            w->removeEventFilter(v);
        // Ownership leaves v->pEditor before the window is hidden and destroyed, so code run by
        // those events finds no editor. The event filter is removed first, so the list does not
        // react to the editor's own end.
        std::unique_ptr<CEdit> gone = std::move(v->pEditor);
        gone->ShowWindow(SW_HIDE);
        gone->DestroyWindow();
    }
    v->nEditItem = -1;
    v->nEditSubItem = 0;
    v->bEditEnding = false;
    if (focus && v->client)
        v->client->setFocus(Qt::OtherFocusReason);
    v->Changed();
}

// The path by which LVM_SETITEM and LVM_SETITEMSTATE change a row's state, with the notifications
// that go with it. FALSE means that the row does not exist or a handler refused; a state that is
// already as asked answers TRUE without notifying.
BOOL CListCtrl::ChangeState(int item, UINT state, UINT mask)
{
    QmListView* v = ListView();
    if (!v || item < 0 || item >= int(v->items.size()))
        return FALSE;
    const UINT old = v->items[size_t(item)].state;
    // Only bits in mask change. A focused row (1) given state 2 with mask 3 becomes selected and
    // loses the focus; with mask 2 it becomes 3, both at once.
    UINT next = (old & ~mask) | (state & mask);
    if (next == old)
        return TRUE;
    if (next & LVIS_FOCUSED)  // one focused row at most
        for (int k = 0; k < int(v->items.size()); ++k)
            if (k != item && (v->items[size_t(k)].state & LVIS_FOCUSED))
                ChangeState(k, 0, LVIS_FOCUSED);
    // In a single-selection list the earlier selection is cleared when a row becomes newly
    // selected. The nested calls send their own notifications, so handlers hear of the row losing
    // the selection before the one gaining it. They only clear the bit, so they do not enter this
    // loop again.
    if ((next & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (GetStyle() & LVS_SINGLESEL))
        for (int k = 0; k < int(v->items.size()); ++k)
            if (k != item && (v->items[size_t(k)].state & LVIS_SELECTED))
                ChangeState(k, 0, LVIS_SELECTED);
    HWND self = m_hWnd;
    if (NotifyItem(LVN_ITEMCHANGING, item, 0, next, old, LVIF_STATE) != 0 || !IsWindow(self))
        return FALSE;
    // The handler may have deleted rows, so the index is checked again before the state is
    // written.
    if (item >= int(v->items.size()))
        return FALSE;
    v->items[size_t(item)].state = next;
    v->Changed();
    // Sent after the new state is stored, so a handler that asks for the row's state sees the new
    // one. uOldState carries what it was.
    NotifyItem(LVN_ITEMCHANGED, item, 0, next, old, LVIF_STATE);
    return TRUE;
}

// WM_DRAWITEM arrives here by way of DefWindowProc; this version paints nothing.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
