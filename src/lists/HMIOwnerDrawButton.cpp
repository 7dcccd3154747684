// The owner-drawn bevel button.
#include "lists/HMIOwnerDrawButton.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"

namespace {

constexpr DWORD kFlatStyle = 0x8000;  // BS_FLAT

// The shift on a signed difference rounds toward the lower value, so the order of the arguments
// does not matter: 255 and 128 give 255 - 64 = 191, and 128 and 255 give 128 + 63 = 191.
int Mid(int a, int b) { return a + ((b - a) >> 1); }

} // namespace

CHMIOwnerDrawButton::CHMIOwnerDrawButton() { LoadColors(); }

COLORREF CHMIOwnerDrawButton::Blend(COLORREF a, COLORREF b)
{
    return RGB(Mid(GetRValue(a), GetRValue(b)), Mid(GetGValue(a), GetGValue(b)), Mid(GetBValue(a), GetBValue(b)));
}

// The two blended colours are made from the values read just above them, so they stay last. The
// flat look and the caption colours are not cached here; they are read at each draw.
void CHMIOwnerDrawButton::LoadColors()
{
    m_crFace = GetSysColor(COLOR_BTNFACE);
    m_crShadow = GetSysColor(COLOR_BTNSHADOW);
    m_crHighlight = GetSysColor(COLOR_BTNHILIGHT);
    m_crDarkShadow = GetSysColor(COLOR_3DDKSHADOW);
    m_crLight = GetSysColor(COLOR_3DLIGHT);
    m_crFaceShadow = Blend(m_crFace, m_crShadow);
    m_crShadowDark = Blend(m_crShadow, m_crDarkShadow);
}

// The low four bits hold the button type as one number, not as flags, so the old type is cleared
// first: type 5 ORed with 0xB would give 0xF, which is another type.
BOOL CHMIOwnerDrawButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Owner drawing is part of the style before the widget is made
    return CButton::Create(lpszCaption, (dwStyle & ~0xFu) | BS_OWNERDRAW, rect, pParentWnd, nID);
}

BOOL CHMIOwnerDrawButton::CreateFlat(LPCTSTR lpszCaption, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // This style carries the kFlatStyle bit, which DrawItem tests to choose the flat frame; Create
    // adds the owner-draw type.
    return Create(lpszCaption, 0x50018000, rect, pParentWnd, nID);
}

void CHMIOwnerDrawButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // A button attached to an existing window does not go through Create, so it gets its
    // owner-draw style here.
    ModifyStyle(0, BS_OWNERDRAW);
}

// The window's font stays as it is; DrawItem derives the bold one from it. Before the window
// exists the flag is just kept for the first draw.
void CHMIOwnerDrawButton::SetBold(BOOL bBold)
{
    m_bBold = bBold;
    if (m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
}

void CHMIOwnerDrawButton::DrawFrame(CDC* pDC, CRect rc, BOOL bPressed, BOOL bFlat)
{
    if (bFlat) {
        CBrush brush(bPressed ? GetSysColor(COLOR_WINDOWFRAME) : COLORREF(0xBDCECE));
        CPen pen(PS_SOLID, 1, bPressed ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_WINDOWFRAME));
        CBrush* oldBrush = pDC->SelectObject(&brush);
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->Rectangle(&rc);
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
        return;
    }
    CBrush brush(bPressed ? m_crFaceShadow : m_crFace);
    CPen outline(PS_SOLID, 1, m_crDarkShadow);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = pDC->SelectObject(&outline);
    pDC->RoundRect(rc.left, rc.top, rc.right, rc.bottom, 6, 6);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    // Inner bevel: light top and left, dark bottom and right; the reverse when pressed
    const COLORREF outerLight = bPressed ? m_crShadowDark : m_crHighlight;
    const COLORREF innerLight = bPressed ? m_crShadow : m_crLight;
    const COLORREF outerDark = bPressed ? m_crHighlight : m_crShadowDark;
    const COLORREF innerDark = bPressed ? m_crLight : m_crShadow;
    // Right and bottom lie outside the rectangle, so for 0,0,100,30 the outline ends at 99 and 29,
    // and the bevel runs just inside it, from 1,1 to 98,28.
    const int l = rc.left + 1, t = rc.top + 1, r = rc.right - 2, b = rc.bottom - 2;
    // LineTo does not paint its end point, so a line up to r - 1 stops at r - 2; the inner corner
    // pixels are set one by one below.
    auto line = [pDC](COLORREF c, int x0, int y0, int x1, int y1) {
        CPen pen(PS_SOLID, 1, c);
        CPen* old = pDC->SelectObject(&pen);
        pDC->MoveTo(x0, y0);
        pDC->LineTo(x1, y1);
        pDC->SelectObject(old);
    };
    line(outerLight, l + 2, t, r - 1, t);
    line(outerLight, l, t + 2, l, b - 1);
    line(innerLight, l + 2, t + 1, r - 1, t + 1);
    line(innerLight, l + 1, t + 2, l + 1, b - 1);
    line(outerDark, l + 2, b, r - 1, b);
    line(outerDark, r, t + 2, r, b - 1);
    line(innerDark, l + 2, b - 1, r - 1, b - 1);
    line(innerDark, r - 1, t + 2, r - 1, b - 1);
    pDC->SetPixelV(l + 1, t + 1, outerLight);
    pDC->SetPixelV(r - 1, b - 1, outerDark);
    pDC->SetPixelV(r - 1, t + 1, m_crFaceShadow);
    pDC->SetPixelV(l + 1, b - 1, m_crFaceShadow);
}

void CHMIOwnerDrawButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int saved = pDC->SaveDC();
    const CRect rc = lpDrawItemStruct->rcItem;
    const UINT state = lpDrawItemStruct->itemState;
    const BOOL pressed = (state & ODS_SELECTED) != 0;
    DrawFrame(pDC, rc, pressed, (GetStyle() & kFlatStyle) != 0);
    pDC->SetBkMode(TRANSPARENT);
    // Declared outside the block so that the font outlives its use: RestoreDC takes it out of the
    // DC before it is destroyed.
    CFont bold;
    if (m_bBold && GetFont()) {
        LOGFONT lf;
        GetFont()->GetLogFont(&lf);
        lf.lfWeight = FW_BOLD;
        bold.CreateFontIndirect(&lf);
        pDC->SelectObject(&bold);
    }
    CString caption;
    GetWindowText(caption);
    const CSize extent = pDC->GetTextExtent(caption);
    // Centred by hand: in a 100 by 30 button, a caption of 40 by 12 gets the rectangle 30,9 to
    // 70,21.
    CRect text(rc.CenterPoint().x - extent.cx / 2, rc.CenterPoint().y - extent.cy / 2, 0, 0);
    text.right = text.left + extent.cx;
    text.bottom = text.top + extent.cy;
    if (state & ODS_DISABLED)
        pDC->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    else if (pressed)
        pDC->SetTextColor(GetSysColor(COLOR_HIGHLIGHT));
    pDC->DrawText(caption, &text, DT_CENTER);
    if (state & ODS_FOCUS) {
        CRect focus = rc;
        focus.DeflateRect(4, 4);
        pDC->DrawFocusRect(&focus);
    }
    pDC->RestoreDC(saved);
}
