// The flat bitmap button.
#include "lists/QZImageButton.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/Cursor.h"
#include "platform/win/Res.h"

#include <QPainter>
#include <QWidget>

// The old picture is dropped before the resource is looked up, so after FALSE the button holds
// none and DrawItem paints only the back colour and frame.
BOOL CQZImageButton::SetBitmap(UINT nBitmapID)
{
    m_bitmap.DeleteObject();
    if (!res::Exists(res::Kind::Bitmap, nBitmapID))
        return FALSE;
    m_bitmap.CreateFromImage(res::Bitmap(nBitmapID));
    Redraw();
    return TRUE;
}

// May be called before the button has a window: the handle is kept and PreSubclassWindow sets it
// on the widget later.
BOOL CQZImageButton::SetBtnCursor(UINT nCursorID)
{
    m_hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(nCursorID));
    if (QWidget* w = GetWidget())
        w->setCursor(QmCursorOf(m_hCursor));
    return m_hCursor != nullptr;
}

void CQZImageButton::SetBkColor(COLORREF crBack)
{
    m_crBack = crBack;
    Redraw();
}

void CQZImageButton::SetCoolLook(BOOL bCool)
{
    m_bCool = bCool;
    Redraw();
}

void CQZImageButton::Redraw()
{
    // The setters can run before the window exists; there is nothing to repaint then.
    if (m_hWnd)
        Invalidate();
}

void CQZImageButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // The owner-draw style is what makes the framework call DrawItem for this button.
    ModifyStyle(0, BS_OWNERDRAW);
    if (m_hCursor)
        if (QWidget* w = GetWidget())
            w->setCursor(QmCursorOf(m_hCursor));
}

void CQZImageButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rc = lpDrawItemStruct->rcItem;
    const UINT state = lpDrawItemStruct->itemState;
    const BOOL pressed = (state & ODS_SELECTED) != 0;
    pDC->FillSolidRect(&rc, m_crBack);
    if (const QImage* img = m_bitmap.Image(); img && !img->isNull()) {
        CRect inner = rc;
        // Keeps the picture clear of the frame drawn along the edge.
        inner.DeflateRect(2, 2);
        QSize size = img->size();
        // Only shrinks, never enlarges. On a 40 by 24 button the inner area is 36 by 20, so a 64
        // by 32 picture becomes 36 by 18. The floor of 1 keeps the target size positive on a tiny
        // button.
        if (size.width() > inner.Width() || size.height() > inner.Height())
            size.scale(std::max(1, int(inner.Width())), std::max(1, int(inner.Height())), Qt::KeepAspectRatio);
        const int shift = pressed ? 1 : 0;
        // Only the left and top of this rectangle are used. In the example above the picture lands
        // at (2, 3), or at (3, 4) while pressed, which makes it seem to sink.
        const CRect at(inner.CenterPoint().x - size.width() / 2 + shift, inner.CenterPoint().y - size.height() / 2 + shift,
                       0, 0);
        CDC mem;
        mem.CreateCompatibleDC(pDC);
        CBitmap* old = mem.SelectObject(&m_bitmap);
        pDC->StretchBlt(at.left, at.top, size.width(), size.height(), &mem, 0, 0, img->width(), img->height(), SRCCOPY);
        // The bitmap must be taken out of the memory DC before that DC goes, as it belongs to the
        // button and is used again for the next paint.
        mem.SelectObject(old);
    }
    // The cool look shows a frame only while pressed; the plain look always has one
    if (pressed)
        pDC->Draw3dRect(&rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    else if (!m_bCool)
        pDC->Draw3dRect(&rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    if ((state & ODS_DISABLED) && !m_bCool)
        pDC->Draw3dRect(&rc, GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_GRAYTEXT));
}

BOOL CQZImageButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (!m_hCursor)
        return CButton::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(m_hCursor);
    // TRUE ends the handling here; the default would put the class cursor back.
    return TRUE;
}
