/*
 * Implements the header control on top of two vectors in its window: the items, and the order that
 * maps display positions to item indices. The item operations are packed into HDM_ messages, which
 * DefWindowProc answers by reading or editing those vectors. The mouse handlers keep their
 * progress in the window as item indices, with -1 for idle, ask the parent through Notify and then
 * change widths or order directly. The order must stay a permutation of 0 to n-1, since painting,
 * hit testing and dragging use its entries as item indices without checking them.
 */
#include "platform/win/HeaderCtrl.h"

#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/Controls.h"
#include "platform/win/ImageList.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/PaintDC.h"

#include <QCursor>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

namespace {
constexpr int kDividerSlack = 4;  // pixels either side of a divider that grab it
constexpr int kDragStart = 4;     // pixels an item must move before it is dragged

// The fields of a header record its mask names, into an item
void CopyIn(QmHeaderWidget::Item& it, const HDITEM& p)
{
    // A null text under HDI_TEXT clears the heading. HDI_ORDER is not handled here, because the
    // display position belongs to the window's order vector and not to the item; the insert and
    // set messages apply it themselves.
    if (p.mask & HDI_TEXT)
        it.text = p.pszText ? p.pszText : "";
    // Positions are found by adding up widths, so a negative one would make later items run
    // backwards.
    if (p.mask & HDI_WIDTH)
        it.width = std::max(0, p.cxy);
    if (p.mask & HDI_FORMAT)
        it.fmt = p.fmt;
    if (p.mask & HDI_LPARAM)
        it.lParam = p.lParam;
    if (p.mask & HDI_IMAGE)
        it.image = p.iImage;
    if (p.mask & HDI_BITMAP)
        it.bitmap = p.hbm;
}
} // namespace

QmHeaderWidget::QmHeaderWidget(QWidget* parent) : QmWndHost(parent)
{
    // A click on a heading leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

CHeaderCtrl::CHeaderCtrl() = default;
CHeaderCtrl::~CHeaderCtrl() = default;

QWidget* CHeaderCtrl::CreateWidget(QWidget* parent, bool)
{
    return new QmHeaderWidget(parent);
}

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SysHeader32", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CHeaderCtrl::SubclassWindow(HWND hWnd)
{
    CWnd* old = CWnd::FromHandle(hWnd);
    // Refuses a handle with no CWnd or whose widget is not a header, since everything here relies
    // on the item storage in QmHeaderWidget.
    return old && dynamic_cast<QmHeaderWidget*>(old->GetWidget()) && QmSubclassWindow(this, hWnd);
}

QmHeaderWidget* CHeaderCtrl::HeaderWidget() const
{
    // Null while there is no window or when the widget is of another kind; the message, mouse and
    // paint code tests for that before touching the items.
    return dynamic_cast<QmHeaderWidget*>(GetWidget());
}

int CHeaderCtrl::GetItemCount() const
{
    return int(const_cast<CHeaderCtrl*>(this)->Dispatch(HDM_GETITEMCOUNT, 0, 0));
}

BOOL CHeaderCtrl::GetItem(int nPos, HDITEM* p) const
{
    return BOOL(const_cast<CHeaderCtrl*>(this)->Dispatch(HDM_GETITEM, WPARAM(nPos), LPARAM(p)));
}

BOOL CHeaderCtrl::SetItem(int nPos, HDITEM* p)
{
    return BOOL(Dispatch(HDM_SETITEM, WPARAM(nPos), LPARAM(p)));
}

int CHeaderCtrl::InsertItem(int nPos, HDITEM* p)
{
    return int(Dispatch(HDM_INSERTITEM, WPARAM(nPos), LPARAM(p)));
}

BOOL CHeaderCtrl::DeleteItem(int nPos)
{
    return BOOL(Dispatch(HDM_DELETEITEM, WPARAM(nPos), 0));
}

BOOL CHeaderCtrl::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return BOOL(const_cast<CHeaderCtrl*>(this)->Dispatch(HDM_GETITEMRECT, WPARAM(nIndex), LPARAM(lpRect)));
}

BOOL CHeaderCtrl::GetOrderArray(int* piArray, int iCount) const
{
    // The default of -1 asks for all items. The message refuses a count other than the exact
    // number of items, and the caller's array must have room for that many.
    if (iCount < 0)
        iCount = GetItemCount();
    return BOOL(const_cast<CHeaderCtrl*>(this)->Dispatch(HDM_GETORDERARRAY, WPARAM(iCount), LPARAM(piArray)));
}

BOOL CHeaderCtrl::SetOrderArray(int iCount, int* piArray)
{
    return BOOL(Dispatch(HDM_SETORDERARRAY, WPARAM(iCount), LPARAM(piArray)));
}

int CHeaderCtrl::HitTest(HDHITTESTINFO* pInfo) const
{
    return int(const_cast<CHeaderCtrl*>(this)->Dispatch(HDM_HITTEST, 0, LPARAM(pInfo)));
}

CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList)
{
    return reinterpret_cast<CImageList*>(Dispatch(HDM_SETIMAGELIST, 0, LPARAM(pImageList)));
}

CImageList* CHeaderCtrl::GetImageList() const
{
    return reinterpret_cast<CImageList*>(const_cast<CHeaderCtrl*>(this)->Dispatch(HDM_GETIMAGELIST, 0, 0));
}

BOOL CHeaderCtrl::Layout(HDLAYOUT* pLayout)
{
    return BOOL(Dispatch(HDM_LAYOUT, 0, LPARAM(pLayout)));
}

LRESULT CHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // These three go straight to the default handling below and skip CWnd::WindowProc; all other
    // messages take the base class's route.
    switch (message) {
    case WM_SETFONT:
    case WM_SETTEXT:
    case OCM_NOTIFY:
        return DefWindowProc(message, wParam, lParam);
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

LRESULT CHeaderCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QmHeaderWidget* w = HeaderWidget();
    if (!w)
        return CWnd::DefWindowProc(message, wParam, lParam);
    auto& items = w->items;
    const int n = int(items.size());
    switch (message) {
    case HDM_GETITEMCOUNT:
        return n;
    case HDM_INSERTITEM: {
        auto* p = reinterpret_cast<HDITEM*>(lParam);
        if (!p)
            return -1;
        // Out-of-range positions are clamped, not refused: with 3 items, 100 appends at 3 and a
        // negative position inserts at 0.
        int pos = std::clamp(int(wParam), 0, n);
        QmHeaderWidget::Item it;
        CopyIn(it, *p);
        items.insert(items.begin() + pos, it);
        // Indices from pos upwards have moved by one, so the order is renumbered before the new
        // index goes in. With order 2,0,1 an insert at 1 gives 3,0,2; item 0 stands at display
        // position 1, so the new item goes to 2 and the order becomes 3,0,1,2.
        for (int& o : w->order)
            if (o >= pos)
                ++o;
        int at = int(w->order.size());
        if (p->mask & HDI_ORDER)
            at = std::clamp(p->iOrder, 0, at);
        else {
            // a new item shows after the item that now stands before it, as Windows places it
            auto prev = std::find(w->order.begin(), w->order.end(), pos - 1);
            at = pos == 0 ? 0 : (prev == w->order.end() ? at : int(prev - w->order.begin()) + 1);
        }
        w->order.insert(w->order.begin() + at, pos);
        w->update();
        return pos;
    }
    case HDM_DELETEITEM: {
        const int pos = int(wParam);
        if (pos < 0 || pos >= n)
            return FALSE;
        items.erase(items.begin() + pos);
        // Drop the index first, then close the gap in the numbering: deleting item 0 from order
        // 2,0,1 leaves 2,1 and then 1,0.
        std::erase(w->order, pos);
        for (int& o : w->order)
            if (o > pos)
                --o;
        // These hold item indices, which may now name another item or none, so any press, resize
        // or drag in progress ends. OnMouseMove relies on this to notice a deletion made while the
        // parent handles HDN_TRACK.
        w->nPressed = w->nTracking = w->nDragging = w->nDragCandidate = -1;
        w->update();
        return TRUE;
    }
    case HDM_GETITEM: {
        const int pos = int(wParam);
        auto* p = reinterpret_cast<HDITEM*>(lParam);
        if (!p || pos < 0 || pos >= n)
            return FALSE;
        const auto& it = items[size_t(pos)];
        if (p->mask & HDI_TEXT) {
            // Text is copied into the caller's buffer, cut to leave room for the terminator: with
            // cchTextMax 4, "Title" comes back as "Tit". Without a buffer the text is skipped and
            // the call still succeeds.
            if (p->pszText && p->cchTextMax > 0) {
                const int len = std::min(it.text.GetLength(), p->cchTextMax - 1);
                std::memcpy(p->pszText, it.text.GetString(), size_t(len));
                p->pszText[len] = 0;
            }
        }
        if (p->mask & HDI_WIDTH)
            p->cxy = it.width;
        if (p->mask & HDI_FORMAT)
            p->fmt = it.fmt;
        if (p->mask & HDI_LPARAM)
            p->lParam = it.lParam;
        if (p->mask & HDI_IMAGE)
            p->iImage = it.image;
        if (p->mask & HDI_BITMAP)
            p->hbm = it.bitmap;
        if (p->mask & HDI_ORDER)
            p->iOrder = int(std::find(w->order.begin(), w->order.end(), pos) - w->order.begin());
        return TRUE;
    }
    case HDM_SETITEM: {
        const int pos = int(wParam);
        auto* p = reinterpret_cast<HDITEM*>(lParam);
        if (!p || pos < 0 || pos >= n)
            return FALSE;
        CopyIn(items[size_t(pos)], *p);
        if (p->mask & HDI_ORDER) {
            // The item is taken out before the position is clamped and used, so iOrder is its
            // final place: moving item 0 to 2 in order 0,1,2 gives 1,2 and then 1,2,0. No
            // notification is sent for changes made by this message.
            std::erase(w->order, pos);
            w->order.insert(w->order.begin() + std::clamp(p->iOrder, 0, int(w->order.size())), pos);
        }
        w->update();
        return TRUE;
    }
    case HDM_GETITEMRECT: {
        const int pos = int(wParam);
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r || pos < 0 || pos >= n)
            return FALSE;
        // Left edges come from adding widths in display order, shifted by the scroll offset. With
        // widths 50 and 80 and an offset of 20, the second item shown spans 30 to 110.
        int x = -w->nOffset;
        for (int idx : w->order) {
            if (idx == pos) {
                *r = CRect(x, 0, x + items[size_t(idx)].width, w->height());
                return TRUE;
            }
            x += items[size_t(idx)].width;
        }
        return FALSE;
    }
    case HDM_GETORDERARRAY: {
        auto* a = reinterpret_cast<int*>(lParam);
        if (!a || int(wParam) != n)
            return FALSE;
        std::copy(w->order.begin(), w->order.end(), a);
        return TRUE;
    }
    case HDM_SETORDERARRAY: {
        auto* a = reinterpret_cast<const int*>(lParam);
        if (!a || int(wParam) != n)
            return FALSE;
        // A sorted copy must read 0 to n-1. An array such as 0,0,2 fails at the second entry and
        // leaves the current order as it was.
        std::vector<int> next(a, a + n), sorted(next);
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < n; ++i)
            if (sorted[size_t(i)] != i)
                return FALSE;  // not a permutation
        w->order = next;
        w->update();
        return TRUE;
    }
    case HDM_ORDERTOINDEX: {
        const int o = int(wParam);
        // A position outside the row is returned unchanged, not reported as an error.
        return o >= 0 && o < int(w->order.size()) ? w->order[size_t(o)] : o;
    }
    case HDM_HITTEST: {
        auto* h = reinterpret_cast<HDHITTESTINFO*>(lParam);
        if (!h)
            return -1;
        h->iItem = -1;
        h->flags = HHT_NOWHERE;
        if (h->pt.y < 0 || h->pt.y >= w->height()) {
            h->flags = h->pt.y < 0 ? HHT_ABOVE : HHT_BELOW;
            return -1;
        }
        // Dividers are tried before headings, so the strip around an edge belongs to the item on
        // its left: with widths 50 and 80, x = 54 is the divider of the first item and x = 55 is
        // the second heading.
        const int divider = DividerAt(CPoint(h->pt.x, h->pt.y));
        if (divider >= 0) {
            h->iItem = divider;
            h->flags = HHT_ONDIVIDER;
            return divider;
        }
        int x = -w->nOffset;
        for (int idx : w->order) {
            const int right = x + items[size_t(idx)].width;
            if (h->pt.x >= x && h->pt.x < right) {
                h->iItem = idx;
                h->flags = HHT_ONHEADER;
                return idx;
            }
            x = right;
        }
        h->flags = h->pt.x < 0 ? HHT_TOLEFT : HHT_NOWHERE;
        return -1;
    }
    case HDM_SETIMAGELIST: {
        // Only the pointer is kept and the previous one is handed back. The header does not delete
        // the list, so it must outlive its use here.
        CImageList* old = w->pImageList;
        w->pImageList = reinterpret_cast<CImageList*>(lParam);
        w->update();
        return LRESULT(old);
    }
    case HDM_GETIMAGELIST:
        return LRESULT(w->pImageList);
    case HDM_LAYOUT: {
        auto* l = reinterpret_cast<HDLAYOUT*>(lParam);
        if (!l || !l->prc)
            return FALSE;
        // A hidden header takes no height. For a rectangle 10,0,310,200 and a font height of 16,
        // pwpos gets 10,0,300,24, whose third value is a width and not a right edge. The
        // rectangle's top moves to 24 only after pwpos has taken the old one.
        const int h = (GetStyle() & HDS_HIDDEN) ? 0 : QFontMetrics(w->font()).height() + 8;
        if (l->pwpos)
            *l->pwpos = CRect(l->prc->left, l->prc->top, l->prc->right - l->prc->left, h);
        l->prc->top += h;
        return TRUE;
    }
    case WM_SETTEXT:
        w->setProperty("qm_text", ToQString(reinterpret_cast<LPCTSTR>(lParam)));
        return TRUE;
    case WM_SETFONT:
    case OCM_NOTIFY:
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// Gives the index of the item whose right edge is nearest to the point within the slack, or -1.
// The left edge of the first item is no divider, because x is advanced before it is measured. With
// widths 50 and 3, x = 52 is 2 from the first edge and 1 from the second, so the second item is
// taken.
int CHeaderCtrl::DividerAt(CPoint point) const
{
    QmHeaderWidget* w = HeaderWidget();
    if (!w)
        return -1;
    // Of dividers that lie on one another (items of width 0), the one shown last is taken
    int x = -w->nOffset, best = -1, bestDistance = kDividerSlack + 1;
    for (int idx : w->order) {
        x += w->items[size_t(idx)].width;
        const int d = std::abs(point.x - x);
        if (d <= bestDistance && d <= kDividerSlack) {
            best = idx;
            bestDistance = d;
        }
    }
    return best;
}

// Returns the parent's answer, and pItem may come back changed. The parent can destroy the window
// or change the items while it handles this, so code that goes on afterwards must check again what
// it relies on.
LRESULT CHeaderCtrl::Notify(UINT code, int item, HDITEM* pItem)
{
    NMHEADER nm;
    nm.hdr.code = code;
    nm.iItem = item;
    nm.iButton = 0;
    nm.pitem = pItem;
    return QmSendNotify(this, &nm.hdr);
}

void CHeaderCtrl::OnLButtonDown(UINT, CPoint point)
{
    QmHeaderWidget* w = HeaderWidget();
    if (!w)
        return;
    // Copied before notifying, so that the window can still be tested for after the parent's
    // answer.
    HWND self = m_hWnd;
    const int divider = DividerAt(point);
    if (divider >= 0) {
        HDITEM hi;
        hi.mask = HDI_WIDTH;
        hi.cxy = w->items[size_t(divider)].width;
        if (Notify(HDN_BEGINTRACK, divider, &hi) == 0 && IsWindow(self)) {
            w->nTracking = divider;
            w->nTrackStartX = point.x;
            // Read after the answer, so a width the parent set while handling HDN_BEGINTRACK is
            // the one the resize starts from.
            w->nTrackStartWidth = w->items[size_t(divider)].width;
        }
        return;
    }
    HDHITTESTINFO ht;
    ht.pt = point;
    const int item = HitTest(&ht);
    if (item < 0)
        return;
    w->nPressed = item;
    if (GetStyle() & HDS_DRAGDROP) {
        w->nDragCandidate = item;
        w->nDragStartX = point.x;
    }
    w->update();
}

void CHeaderCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    QmHeaderWidget* w = HeaderWidget();
    if (!w)
        return;
    if (w->nTracking >= 0 && (nFlags & MK_LBUTTON)) {
        const int idx = w->nTracking;
        HDITEM hi;
        hi.mask = HDI_WIDTH;
        // Measured from the press, not from the previous move, so rounding or refused steps do not
        // add up. A press at 100 on a width of 80 gives 50 at x = 70 and 0 at x = 10.
        hi.cxy = std::max(0, w->nTrackStartWidth + point.x - w->nTrackStartX);
        HWND self = m_hWnd;
        Notify(HDN_TRACK, idx, &hi);
        // The parent may have closed the window or deleted an item, which resets nTracking; idx
        // must not be used then.
        if (!IsWindow(self) || w->nTracking != idx)
            return;
        if (Notify(HDN_ITEMCHANGING, idx, &hi) == 0 && IsWindow(self)) {
            // Takes the record's width as it stands after both notifications, so the parent can
            // adjust it as well as refuse it.
            w->items[size_t(idx)].width = hi.cxy;
            w->update();
            Notify(HDN_ITEMCHANGED, idx, &hi);
        }
        return;
    }
    if (w->nDragCandidate >= 0 && (nFlags & MK_LBUTTON) && w->nDragging < 0 &&
        std::abs(point.x - w->nDragStartX) > kDragStart) {
        const int idx = w->nDragCandidate;
        // Cleared before asking, so a refused drag is not asked for again until the next press.
        w->nDragCandidate = -1;
        if (Notify(HDN_BEGINDRAG, idx) == 0)
            w->nDragging = idx;
        return;
    }
    if (!(nFlags & MK_LBUTTON))
        w->setCursor(DividerAt(point) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void CHeaderCtrl::OnLButtonUp(UINT, CPoint point)
{
    QmHeaderWidget* w = HeaderWidget();
    if (!w)
        return;
    HWND self = m_hWnd;
    const int pressed = w->nPressed;
    w->nPressed = -1;
    w->nDragCandidate = -1;
    if (w->nTracking >= 0) {
        const int idx = w->nTracking;
        // The state is reset before the parent is told, so a handler that calls back into the
        // control finds no resize running.
        w->nTracking = -1;
        HDITEM hi;
        hi.mask = HDI_WIDTH;
        hi.cxy = w->items[size_t(idx)].width;
        Notify(HDN_ENDTRACK, idx, &hi);
        return;
    }
    if (w->nDragging >= 0) {
        const int idx = w->nDragging;
        w->nDragging = -1;
        // The display position under the release point
        int x = -w->nOffset, drop = int(w->order.size()) - 1;
        // Finds the first item whose right edge lies beyond the release point; past the last one,
        // drop keeps its initial value, the end of the row. With widths 50, 80 and 30 and no
        // offset, a release at 60 gives position 1.
        for (int o = 0; o < int(w->order.size()); ++o) {
            const int width = w->items[size_t(w->order[size_t(o)])].width;
            if (point.x < x + width) {
                drop = o;
                break;
            }
            x += width;
        }
        if (point.x < -w->nOffset)
            drop = 0;
        HDITEM hi;
        hi.mask = HDI_ORDER;
        hi.iOrder = std::max(0, drop);
        if (Notify(HDN_ENDDRAG, idx, &hi) == 0 && IsWindow(self)) {
            // Removed first, as in HDM_SETITEM: item 0 dropped at position 1 of order 0,1,2 gives
            // 1,0,2. The clamp covers an iOrder the parent changed.
            std::erase(w->order, idx);
            w->order.insert(w->order.begin() + std::clamp(hi.iOrder, 0, int(w->order.size())), idx);
            Notify(HDN_ITEMCHANGED, idx, &hi);
        }
        // Tested again because the HDN_ITEMCHANGED handler may have destroyed the window as well.
        if (IsWindow(self))
            w->update();
        return;
    }
    w->update();
    HDHITTESTINFO ht;
    ht.pt = point;
    // HitTest returns the same index for an item's divider as for its heading, so the flag is
    // needed to keep a release on the divider from counting as a click.
    if (pressed >= 0 && HitTest(&ht) == pressed && (ht.flags & HHT_ONHEADER) && (GetStyle() & HDS_BUTTONS))
        Notify(HDN_ITEMCLICK, pressed);
}

void CHeaderCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Returns without passing the press on, so a double click on a divider does not start another
    // resize.
    const int divider = DividerAt(point);
    if (divider >= 0) {
        Notify(HDN_DIVIDERDBLCLICK, divider);
        return;
    }
    HDHITTESTINFO ht;
    ht.pt = point;
    const int item = HitTest(&ht);
    if (item >= 0)
        Notify(HDN_ITEMDBLCLICK, item);
    // the second press of a double click is a press as well
    OnLButtonDown(nFlags, point);
}

void CHeaderCtrl::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    // Each coordinate is packed as a signed 16-bit half, so a negative one survives: -5 travels as
    // 0xFFFB and reads back as -5 when taken as a short.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CONTEXTMENU, WPARAM(pWnd ? pWnd->m_hWnd : m_hWnd),
                            MAKELPARAM(WORD(short(pos.x)), WORD(short(pos.y))));
}

void CHeaderCtrl::OnPaint()
{
    QmHeaderWidget* w = HeaderWidget();
    CPaintDC dc(this);
    if (!w)
        return;
    CRect client;
    GetClientRect(&client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    dc.FillSolidRect(&client, face);
    CFont* font = GetFont();
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    int x = -w->nOffset;
    for (int idx : w->order) {
        const auto& it = w->items[size_t(idx)];
        CRect r(x, 0, x + it.width, client.bottom);
        x += it.width;
        // x has already been advanced, so skipping a hidden item does not disturb the ones after
        // it.
        if (it.width <= 0)
            continue;
        // An owner-drawn item gets the face colour behind it and nothing else from here: no frame,
        // image or text. Its selected state stays set during a drag, while a default item is drawn
        // raised again once dragging starts.
        if (it.fmt & HDF_OWNERDRAW) {
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_HEADER;
            dis.CtlID = UINT(GetDlgCtrlID());
            dis.itemID = UINT(idx);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = idx == w->nPressed ? ODS_SELECTED : 0;
            dis.hwndItem = m_hWnd;
            dis.hDC = &dc;
            dis.rcItem = r;
            dis.itemData = DWORD_PTR(it.lParam);
            DrawItem(&dis);
            continue;
        }
        const bool pressed = idx == w->nPressed && w->nDragging < 0;
        if (pressed) {
            dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        } else {
            dc.Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
            CRect inner(r);
            inner.DeflateRect(1, 1);
            dc.Draw3dRect(&inner, face, GetSysColor(COLOR_BTNSHADOW));
        }
        CRect text(r);
        text.DeflateRect(6, 0);
        if (pressed)
            text.OffsetRect(1, 1);
        if (w->pImageList && (it.fmt & HDF_IMAGE) && it.image >= 0) {
            const int ih = w->pImageList->GetImageHeight();
            // Centred vertically: a 16 pixel image in a 24 pixel row starts 4 down. The image
            // stays at the left whatever the text's alignment, and the text area begins 6 pixels
            // after it.
            w->pImageList->Draw(&dc, it.image, CPoint(text.left, text.top + (text.Height() - ih) / 2), ILD_TRANSPARENT);
            text.left += w->pImageList->GetImageWidth() + 6;
        }
        // Text is drawn even without HDF_STRING if the item has some. DT_NOPREFIX shows an
        // ampersand as it is instead of underlining the next letter.
        if (it.fmt & HDF_STRING || !it.text.IsEmpty()) {
            const UINT just = (it.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                              : (it.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                        : DT_LEFT;
            dc.DrawText(it.text, &text, just | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
    }
    // The control's font must not stay selected in the device context once painting ends.
    if (oldFont)
        dc.SelectObject(oldFont);
}
