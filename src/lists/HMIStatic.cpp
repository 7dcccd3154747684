// The self-painting static text.
#include "lists/HMIStatic.h"

#include "platform/win/PaintDC.h"
#include "lists/ListTrace.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CHMIStatic, CStatic)

CHMIStatic::CHMIStatic() = default;

// A plain window of ours, so that every paint comes to OnPaint
QWidget* CHMIStatic::CreateWidget(QWidget* parent, bool topLevel) { return CWnd::CreateWidget(parent, topLevel); }

BOOL CHMIStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Set before the base call, so that a PreSubclassWindow arriving during creation leaves the
    // initialisation to this method.
    m_bCreated = TRUE;
    if (!CStatic::Create(lpszText, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // A failed initialisation is only traced. The window exists by then, so the caller still gets
    // TRUE.
    if (!Initialize())
        ListTrace("CHMIStatic::Create: failed to initialize static control");
    return TRUE;
}

// Covers a control attached to an existing window, where Create never ran and nothing else would
// prepare the font.
void CHMIStatic::PreSubclassWindow()
{
    if (!m_bCreated && !Initialize())
        ListTrace("CHMIStatic::PreSubclassWindow: failed to initialize static control\n");
    CStatic::PreSubclassWindow();
}

// May be called repeatedly: the font is built once, and m_bFontReady stays FALSE after a failed
// attempt so that the next call tries again. The return value tells only whether there is a
// window, not whether the font was made.
BOOL CHMIStatic::Initialize()
{
    if (!m_hWnd)
        return FALSE;
    if (!m_bFontReady)
        m_bFontReady = ResetFont();
    return TRUE;
}

BOOL CHMIStatic::IsTextStatic() const
{
    const DWORD type = GetStyle() & 0xFF;
    return type <= SS_RIGHT || type == 11 || type == 12;
}

void CHMIStatic::DefaultLogFont(LOGFONT& lf) const
{
    lf = LOGFONT{};
    // The stock handle is read through the platform layer's own CGdiObject. If the GUI font is
    // absent or gives no description, the ANSI variable font supplies it.
    const auto* stock = reinterpret_cast<const CGdiObject*>(GetStockObject(DEFAULT_GUI_FONT));
    if (!stock || !stock->GetObject(sizeof lf, &lf))
        reinterpret_cast<const CGdiObject*>(GetStockObject(ANSI_VAR_FONT))->GetObject(sizeof lf, &lf);
}

// Takes m_nFontHeight as it is now. A height given through SetDefaultFontHeight after the font is
// ready therefore shows only once this method runs again.
BOOL CHMIStatic::ResetFont()
{
    LOGFONT lf;
    DefaultLogFont(lf);
    lf.lfWeight = FW_BOLD;
    lf.lfHeight = m_nFontHeight;
    m_font.DeleteObject();
    return m_font.CreateFontIndirect(&lf);
}

void CHMIStatic::SetBkColor(COLORREF cr, BOOL bRedraw)
{
    m_crBack = cr;
    // Without a window the colour is just stored, and the first paint picks it up.
    if (bRedraw && m_hWnd)
        Invalidate();
}

void CHMIStatic::SetTextColor(COLORREF cr, BOOL bRedraw)
{
    m_crText = cr;
    if (bRedraw && m_hWnd)
        Invalidate();
}

void CHMIStatic::GetLogFont(LOGFONT* pLogFont) const
{
    // The caller's structure stays untouched while there is no font, so it should be filled in
    // beforehand.
    if (pLogFont && m_font.GetSafeHandle())
        m_font.GetLogFont(pLogFont);
}

// Call it once the window exists, because Initialize builds the default font over this one while
// m_bFontReady is FALSE. Weight, italics and the other fields of lpLogFont are ignored.
BOOL CHMIStatic::SetLogFont(const LOGFONT* lpLogFont, BOOL bRedraw)
{
    if (!lpLogFont)
        return FALSE;
    LOGFONT lf;
    DefaultLogFont(lf);
    lf.lfHeight = lpLogFont->lfHeight;
    std::memcpy(lf.lfFaceName, lpLogFont->lfFaceName, sizeof lf.lfFaceName);
    lf.lfWeight = FW_BOLD;
    m_font.DeleteObject();
    const BOOL ok = m_font.CreateFontIndirect(&lf);
    if (bRedraw && m_hWnd)
        Invalidate();
    return ok;
}

void CHMIStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // OnEraseBkgnd reports the background as done without painting, so this fill is what clears
    // the old text. It must come before the return for an empty text.
    dc.FillSolidRect(&rc, m_crBack);
    CString text;
    GetWindowText(text);
    if (text.IsEmpty())
        return;
    const DWORD style = GetStyle();
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    UINT format = DT_SINGLELINE | DT_VCENTER;
    const DWORD type = style & SS_TYPEMASK;
    format |= type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // If no font could be created, the text is drawn in the context's current font and there is
    // nothing to select back.
    CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
    dc.SetTextColor(m_crText);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, &rc, format);
    if (old)
        dc.SelectObject(old);
}
