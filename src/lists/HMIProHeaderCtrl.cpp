/*
 * Paints a list's column header and remembers which heading carries the arrow and which one is
 * pressed. A paint runs from OnPaint through DrawHeader, which fills the background, walks the
 * items in display order and passes each one's data to DrawHeaderItem for the image, bitmap, text
 * and arrow. The mouse handlers draw nothing themselves: they change the pressed item or the arrow
 * and invalidate the headings concerned, and the next paint shows the result. They then pass the
 * message on to the base class. The arrow is display state and sorts nothing here.
 */
#include "lists/HMIProHeaderCtrl.h"

#include "korvane/QZDrawHelper.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/Controls.h"
#include "platform/win/ImageList.h"
#include "platform/win/PaintDC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CHMIProHeaderCtrl, CHeaderCtrl)

CHMIProHeaderCtrl::CHMIProHeaderCtrl()
    : m_crHighlight(GetSysColor(COLOR_BTNHIGHLIGHT)), m_crShadow(GetSysColor(COLOR_BTNSHADOW)),
      m_crFace(GetSysColor(COLOR_BTNFACE)), m_crText(GetSysColor(COLOR_BTNTEXT)), m_crBack(GetSysColor(COLOR_WINDOW))
{
}

CHMIProHeaderCtrl::~CHMIProHeaderCtrl() = default;

void CHMIProHeaderCtrl::OnPaint()
{
    CPaintDC dc(this);
    DrawHeader(&dc);
}

void CHMIProHeaderCtrl::SetFaceColor(COLORREF cr)
{
    m_crFace = cr;
    Invalidate();
}

void CHMIProHeaderCtrl::SetShapeLook(COLORREF crColour, BOOL bRaised, COLORREF crBack)
{
    m_crFace = crColour;
    m_bGradient = bRaised;
    m_crBack = crBack;
    Invalidate();
}

void CHMIProHeaderCtrl::DrawHeader(CDC* pDC)
{
    CRect clip, client;
    if (pDC->GetClipBox(&clip) == ERROR)
        return;
    GetClientRect(&client);
    if (m_bGradient)
        CQZDrawHelper::FillTwoSegmentGradient(pDC, clip, 0xFFFFFF, 0xFAF8F7, 0xFAF8F7, 0xF4F2F1, TRUE, 50);
    else
        CQZDrawHelper::FillRectFast(pDC, clip, m_crBack);

    CPen penHighlight(PS_SOLID, 1, m_crHighlight), penShadow(PS_SOLID, 1, m_crShadow);
    CFont* oldFont = GetFont() ? pDC->SelectObject(GetFont()) : nullptr;
    // The current pen is noted before the loop selects the local ones, so that it can be put back
    // before those are destroyed.
    CPen* oldPen = pDC->GetCurrentPen();
    pDC->SetBkColor(m_crFace);
    pDC->SetTextColor(m_crText);

    const int count = GetItemCount();
    // Maps display position to item index: with {2, 0, 1}, item 2 is drawn first. An empty header
    // skips the query, as there is no buffer to fill.
    std::vector<int> order(size_t(std::max(0, count)));
    if (count > 0)
        GetOrderArray(order.data(), count);
    int total = 0;
    for (int pos = 0; pos < count; ++pos) {
        const int item = order[size_t(pos)];
        // One character longer than the length passed in cchTextMax, so a heading that fills the
        // limit still ends in a zero.
        char text[261] = {};
        HDITEM hi;
        hi.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;
        hi.pszText = text;
        hi.cchTextMax = 260;
        GetItem(item, &hi);
        CRect rc;
        GetItemRect(item, &rc);
        CRect inner(rc);
        inner.DeflateRect(m_nSpacing, 0);
        // Just the content shifts while pressed; the separators below are drawn from rc and stay
        // where they are.
        if (item == m_nPressedItem)
            inner.OffsetRect(1, 1);
        DrawHeaderItem(pDC, inner, &hi, item == m_nArrowItem && m_bShowArrow, m_bArrowUp);
        pDC->SelectObject(&penShadow);
        // The groove is two pixels wide: for an item from 0 to 80, the shadow is at 79 and the
        // highlight at 80, the first column of the next item. The content inset by m_nSpacing
        // keeps clear of it.
        pDC->MoveTo(rc.right - 1, rc.top + 2);
        pDC->LineTo(rc.right - 1, rc.bottom - 2);
        pDC->SelectObject(&penHighlight);
        pDC->MoveTo(rc.right, rc.top + 2);
        pDC->LineTo(rc.right, rc.bottom - 2);
        total += hi.cxy;
    }
    // The frame ends with the last heading, not with the window: widths of 80 and 120 give a frame
    // 200 wide.
    if (total > 0 && m_bGradient) {
        CRect frame(client.left, client.top, client.left + total, client.bottom);
        pDC->Draw3dRect(&frame, m_crHighlight, m_crShadow);
    }
    if (oldFont)
        pDC->SelectObject(oldFont);
    if (oldPen)
        pDC->SelectObject(oldPen);
}

// Returns the width used, or 0 when the arrow does not fit and nothing is drawn. The height comes
// from the client area, not from rc: 20 pixels high with an 8 pixel arrow puts the top at (20 - 8
// - 1) / 2 = 5.
int CHMIProHeaderCtrl::DrawArrow(CDC* pDC, const CRect& rc, BOOL bUp, BOOL bRight)
{
    if (rc.Width() <= 0 || rc.Width() < m_cxArrow)
        return 0;
    CRect item;
    GetClientRect(&item);
    const int w = m_cxArrow, h = m_cyArrow;
    const int x = bRight ? rc.right - m_cyArrow : rc.left;
    const int y = item.top + (item.Height() - m_cyArrow - 1) / 2;
    CPen penHighlight(PS_SOLID, 1, m_crHighlight), penShadow(PS_SOLID, 1, m_crShadow);
    CPen* old = pDC->SelectObject(&penHighlight);
    if (bUp) {
        pDC->MoveTo(x + (w - 1) / 2 + 1, y);
        pDC->LineTo(x + w - 1, y + h - 1);
        pDC->LineTo(x, y + h - 1);
        pDC->SelectObject(&penShadow);
        pDC->MoveTo(x + (w - 1) / 2, y);
        pDC->LineTo(x, y + h - 1);
    } else {
        pDC->MoveTo(x + (w - 1) / 2 + 1, y + h - 1);
        pDC->LineTo(x + w - 1, y);
        pDC->SelectObject(&penShadow);
        pDC->MoveTo(x + (w - 1) / 2, y + h - 1);
        pDC->LineTo(x, y);
        // Goes one pixel further than the arrow is wide because LineTo leaves out its end point.
        pDC->LineTo(x + w, y);
    }
    if (old)
        pDC->SelectObject(old);
    return m_cxArrow;
}

// The parts close in on the text: left and right start at the item's inner edges, image, bitmap
// and arrow each take their width plus a gap, and the text gets what remains. The order of these
// steps therefore decides the layout.
void CHMIProHeaderCtrl::DrawHeaderItem(CDC* pDC, CRect rect, const HDITEM* pItem, BOOL bArrow, BOOL bArrowUp)
{
    if (!pItem || !(pItem->mask & HDI_FORMAT))
        return;
    const int fmt = pItem->fmt;
    const int just = fmt & HDF_JUSTIFYMASK;
    const int g = m_nSpacing;
    // The bitmap is measured first
    int bitmapW = 0;
    CBitmap* bitmap = (fmt & HDF_BITMAP) && (pItem->mask & HDI_BITMAP) ? pItem->hbm : nullptr;
    // A format that asks for a bitmap without bringing one leaves the whole heading empty, text
    // included.
    if ((fmt & HDF_BITMAP) && !bitmap)
        return;
    // A bitmap wider than the heading keeps bitmapW at 0, and the layout below then treats it as
    // absent.
    if (bitmap && bitmap->Image() && bitmap->Image()->width() <= rect.Width() && rect.Width() >= 1)
        bitmapW = bitmap->Image()->width();
    auto drawBitmap = [&](int x) {
        if (bitmapW <= 0)
            return 0;
        CDC mem;
        mem.CreateCompatibleDC(pDC);
        CBitmap* old = mem.SelectObject(bitmap);
        const int h = bitmap->Image()->height();
        const BOOL ok = pDC->BitBlt(x, rect.top + (rect.Height() - h) / 2, bitmapW, h, &mem, 0, 0, SRCCOPY);
        mem.SelectObject(old);
        return ok ? bitmapW : 0;
    };
    auto drawImage = [&](int x) -> int {
        CImageList* list = GetImageList();
        if (!list || pItem->iImage < 0 || pItem->iImage >= list->GetImageCount() || rect.Width() < 1)
            return -1;
        list->Draw(pDC, pItem->iImage, CPoint(x, rect.top + (rect.Height() - list->GetImageHeight()) / 2), ILD_NORMAL);
        return m_cxImage;
    };
    int left = rect.left, right = rect.right;
    if ((fmt & HDF_IMAGE) && (pItem->mask & HDI_IMAGE)) {
        const int w = drawImage(left);
        if (w < 0)
            return;  // the image the format asks for could not be drawn
        if (w > 0)
            left += w + g;
    }
    const bool bitmapRight = fmt & HDF_BITMAP_ON_RIGHT;
    int arrowX = -1;
    if (just == HDF_LEFT) {
        // image, text, arrow; the bitmap at the right of what the arrow leaves
        if (bitmapW > 0)
            right -= bitmapW + g;
    } else if (just == HDF_RIGHT) {
        if (bitmapW > 0 && !bitmapRight) {
            left += drawBitmap(left) + g;
        } else if (bitmapW > 0) {
            drawBitmap(right - bitmapW);
            right -= bitmapW + g;
        }
        if (bArrow) {
            arrowX = right - m_cxArrow;
            right -= m_cxArrow + g;
        }
    } else {
        if (bitmapW > 0) {
            drawBitmap(right - bitmapW);
            right -= bitmapW + g;
        }
        // The arrow is placed before the text so that the text cannot run under it: for 6 to 94
        // with an 8 pixel arrow and a gap of 6, the arrow starts at 86 and the text ends at 80.
        if (bArrow) {
            arrowX = right - m_cxArrow;
            right -= m_cxArrow + g;
        }
    }
    CString text = (pItem->mask & HDI_TEXT) && pItem->pszText ? CString(pItem->pszText) : CString();
    int textRight = left;
    if (!text.IsEmpty() && (fmt & HDF_STRING) && just != 3) {
        int avail = right - left;
        // A left-aligned heading has its arrow right behind the text, so room is kept for it: from
        // 6 to 94, a text of 100 is cut to 88 - 14 = 74 and ends at 80, and the arrow fills 86 to
        // 94.
        if (just == HDF_LEFT && bArrow)
            avail -= m_cxArrow + g;
        const int extent = pDC->GetTextExtent(text).cx;
        const int w = std::max(0, std::min(extent, avail));
        CRect tr = just == HDF_LEFT ? CRect(left, rect.top, left + w, rect.bottom) : CRect(left, rect.top, right, rect.bottom);
        const int mode = pDC->SetBkMode(TRANSPARENT);
        const UINT align = just == HDF_RIGHT ? DT_RIGHT : just == HDF_CENTER ? DT_CENTER : DT_LEFT;
        if (tr.Width() > 0)
            pDC->DrawText(text, &tr, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        pDC->SetBkMode(mode);
        textRight = left + w;
    }
    if (just == HDF_LEFT) {
        int x = textRight + (text.IsEmpty() ? 0 : g);
        if (bArrow)
            x += DrawArrow(pDC, CRect(x, rect.top, rect.right, rect.bottom), bArrowUp, FALSE) + g;
        if (bitmapW > 0 && x + bitmapW <= rect.right)
            drawBitmap(rect.right - bitmapW);
    } else if (bArrow && arrowX >= rect.left) {
        DrawArrow(pDC, CRect(arrowX, rect.top, arrowX + m_cxArrow, rect.bottom), bArrowUp, FALSE);
    }
}

void CHMIProHeaderCtrl::DrawItem(DRAWITEMSTRUCT* d)
{
    if (!d || d->CtlType != ODT_HEADER)
        return;
    char text[257] = {};
    HDITEM hi;
    hi.mask = HDI_TEXT;
    hi.pszText = text;
    hi.cchTextMax = 256;
    GetItem(int(d->itemID), &hi);
    CRect r(d->rcItem);
    const int mode = d->hDC->SetBkMode(TRANSPARENT);
    d->hDC->DrawText(text, -1, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    d->hDC->SetBkMode(mode);
}

// A negative index means no item and is accepted, so callers can pass m_nArrowItem or
// m_nPressedItem as they are.
void CHMIProHeaderCtrl::InvalidateItem(int item)
{
    CRect r;
    if (item >= 0 && GetItemRect(item, &r))
        InvalidateRect(&r);
}

void CHMIProHeaderCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    HDHITTESTINFO ht;
    ht.pt = point;
    m_nPressedItem = HitTest(&ht);
    InvalidateItem(m_nPressedItem);
    CHeaderCtrl::OnLButtonDown(nFlags, point);
}

void CHMIProHeaderCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    HDHITTESTINFO ht;
    ht.pt = point;
    const int hit = HitTest(&ht);
    if (hit >= 0) {
        if (hit == m_nArrowItem) {
            m_bArrowUp = !m_bArrowUp;
        } else {
            // The heading losing the arrow is invalidated before m_nArrowItem changes, otherwise
            // its old arrow would stay on screen.
            InvalidateItem(m_nArrowItem);
            InvalidateItem(hit);
            m_nArrowItem = hit;
        }
        InvalidateItem(hit);
    }
    // Done wherever the button is released, so a heading does not stay shifted when the release
    // misses it.
    if (m_nPressedItem >= 0) {
        InvalidateItem(m_nPressedItem);
        m_nPressedItem = -1;
    }
    CHeaderCtrl::OnLButtonUp(nFlags, point);
}
