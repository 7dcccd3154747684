/*
 * Drawing calls pass through here on their way to the wrapped CDC: with m_bScaling off they go on
 * unchanged, with it on ScaleXY first multiplies their coordinates by the two resolution ratios.
 * The ratios and the limited-colours flag are worked out on first need, by EnsureRatios or by a
 * pen or font guard, and then kept. The guards select an object when built and put the previous
 * one back when destroyed, so they have to nest like scopes. The marker functions at the end
 * combine the two: guards for the colours, wrappers for the shape.
 */
#include "charts/timechart/HMITimeChartDC.h"

#include "platform/win/DesktopDC.h"

#include <algorithm>
#include <vector>

float CHMITimeChartDC::ResolutionRatio(int a, int b)
{
    // The order of the arguments does not matter: 96 and 600 give 6.25 either way. A resolution of
    // zero or less leaves r at 0, which the last line turns into a neutral 1.
    const double hi = std::max(a, b), lo = std::min(a, b);
    const double r = lo > 0 ? hi / lo : 0.0;
    return r < 1e-10 ? 1.0f : float(r);
}

void CHMITimeChartDC::ComputeRatios(HDC hTarget)
{
    // A null handle means the wrapped context itself is measured.
    const CDC* target = hTarget ? hTarget : m_pDC;
    CDC* screen = GetDesktopDC();
    // Without a desktop context the screen counts as 96 dpi on both axes.
    const int sx = screen ? screen->GetDeviceCaps(LOGPIXELSX) : 96;
    const int sy = screen ? screen->GetDeviceCaps(LOGPIXELSY) : 96;
    if (screen)
        ReleaseDesktopDC(screen);
    m_fRatioX = ResolutionRatio(sx, target->GetDeviceCaps(LOGPIXELSX));
    m_fRatioY = ResolutionRatio(sy, target->GetDeviceCaps(LOGPIXELSY));
    const int colours = target->GetDeviceCaps(NUMCOLORS);
    // GetDeviceCaps reports NUMCOLORS as -1 for devices of more than 8 bits per pixel, so the
    // lower bound keeps full-colour targets out of the limited range.
    m_bLimitedColors = colours >= 0 && colours <= 255;
    m_bRatiosComputed = true;
}

void CHMITimeChartDC::EnsureRatios()
{
    if (!m_bRatiosComputed)
        ComputeRatios(m_pDC);
}

void CHMITimeChartDC::ScaleXY(int& x, int& y)
{
    EnsureRatios();
    // The conversion cuts towards zero: at a ratio of 1.5, 3 becomes 4 and -3 becomes -4.
    x = int(x * m_fRatioX);
    y = int(y * m_fRatioY);
}

void CHMITimeChartDC::ScalePoint(CPoint& pt)
{
    ScaleXY(pt.x, pt.y);
}

void CHMITimeChartDC::ScaleRect(CRect& rc)
{
    ScaleXY(rc.left, rc.top);
    ScaleXY(rc.right, rc.bottom);
}

CPoint CHMITimeChartDC::MoveTo(int x, int y)
{
    if (m_bScaling)
        ScaleXY(x, y);
    // The returned point is passed on as the context gives it and is not divided back by the
    // ratios.
    return m_pDC->MoveTo(x, y);
}

BOOL CHMITimeChartDC::LineTo(int x, int y)
{
    if (m_bScaling)
        ScaleXY(x, y);
    return m_pDC->LineTo(x, y);
}

BOOL CHMITimeChartDC::Ellipse(int x1, int y1, int x2, int y2)
{
    if (m_bScaling) {
        ScaleXY(x1, y1);
        ScaleXY(x2, y2);
    }
    return m_pDC->Ellipse(x1, y1, x2, y2);
}

BOOL CHMITimeChartDC::Rectangle(int x1, int y1, int x2, int y2)
{
    if (m_bScaling) {
        ScaleXY(x1, y1);
        ScaleXY(x2, y2);
    }
    return m_pDC->Rectangle(x1, y1, x2, y2);
}

BOOL CHMITimeChartDC::Polygon(const POINT* pts, int nCount)
{
    if (!m_bScaling)
        return m_pDC->Polygon(pts, nCount);
    // The caller's array is const, so the scaling works on a copy; a negative count gives an empty
    // one.
    std::vector<POINT> copy(pts, pts + std::max(0, nCount));
    for (POINT& p : copy)
        ScaleXY(p.x, p.y);
    return m_pDC->Polygon(copy.data(), nCount);
}

void CHMITimeChartDC::FillRect(const RECT* rc, CBrush* pBrush)
{
    CRect r(*rc);
    if (m_bScaling)
        ScaleRect(r);
    m_pDC->FillRect(&r, pBrush);
}

void CHMITimeChartDC::FillSolidRect(const RECT* rc, COLORREF cr)
{
    CRect r(*rc);
    if (m_bScaling)
        ScaleRect(r);
    m_pDC->FillSolidRect(&r, cr);
}

void CHMITimeChartDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF cr)
{
    if (m_bScaling) {
        ScaleXY(x, y);
        // The size takes the same factors as the position, width by the x ratio and height by the
        // y ratio.
        ScaleXY(cx, cy);
    }
    m_pDC->FillSolidRect(x, y, cx, cy, cr);
}

void CHMITimeChartDC::DrawFocusRect(const RECT* rc)
{
    CRect r(*rc);
    if (m_bScaling)
        ScaleRect(r);
    m_pDC->DrawFocusRect(&r);
}

int CHMITimeChartDC::DrawText(const CString& str, RECT* rc, UINT nFormat)
{
    if (!m_bScaling)
        return m_pDC->DrawText(str, rc, nFormat);
    if (nFormat & DT_CALCRECT) {
        // The computed rectangle comes back in device units.
        CRect r(*rc);
        ScaleRect(r);
        *rc = r;
        return m_pDC->DrawText(str, rc, nFormat);
    }
    // Only a local copy is scaled here, so the caller's rectangle keeps its logical units and can
    // be used for another call without being scaled twice.
    CRect r(*rc);
    ScaleRect(r);
    return m_pDC->DrawText(str, &r, nFormat);
}

// ---------------------------------------------------------------------------------------------

CHMIChartPenGuard::CHMIChartPenGuard(COLORREF cr, int nWidth, CHMITimeChartDC* pDC, int nStyle) : m_pDC(pDC)
{
    if (!pDC->m_bRatiosComputed)
        pDC->ComputeRatios(pDC->GetSafeHdc());
    // GDI draws the dashed and dotted CreatePen styles only at a width of 1 or less, so a wider
    // pen would turn solid; those styles keep the width they were given.
    if (pDC->m_bScaling && nStyle == PS_SOLID)
        nWidth = int(nWidth * pDC->m_fRatioX);
    m_pen.CreatePen(nStyle, nWidth, cr);
    m_pOld = pDC->SelectObject(&m_pen);
}

CHMIChartPenGuard::~CHMIChartPenGuard()
{
    // This body runs before m_pen is destroyed, so the pen is already deselected when its handle
    // is deleted; GDI does not delete a pen that is still selected.
    if (m_pOld)
        m_pDC->SelectObject(m_pOld);
}

CHMIChartBrushGuard::CHMIChartBrushGuard(COLORREF cr, CHMITimeChartDC* pDC) : m_pDC(pDC)
{
    m_brush.CreateSolidBrush(cr);
    m_pOld = pDC->SelectObject(&m_brush);
}

CHMIChartBrushGuard::CHMIChartBrushGuard(COLORREF cr, int nHatch, CHMITimeChartDC* pDC) : m_pDC(pDC)
{
    m_brush.CreateHatchBrush(nHatch, cr);
    m_pOld = pDC->SelectObject(&m_brush);
}

CHMIChartBrushGuard::~CHMIChartBrushGuard()
{
    if (m_pOld)
        m_pDC->SelectObject(m_pOld);
}

CHMIChartFontGuard::CHMIChartFontGuard(const CFont* pFont, CHMITimeChartDC* pDC, BOOL bScale) : m_pDC(pDC)
{
    if (!pDC->m_bRatiosComputed)
        pDC->ComputeRatios(pDC->GetSafeHdc());
    // A null font selects nothing and leaves m_pOld null, so the destructor has nothing to put
    // back.
    if (pDC->m_bScaling && bScale && pFont) {
        LOGFONT lf{};
        pFont->GetLogFont(&lf);
        // The 1 comes off before the multiplication: at a ratio of 2 a height of -12 becomes -26.
        lf.lfHeight = LONG((lf.lfHeight - 1) * pDC->m_fRatioY);
        lf.lfWidth = LONG(lf.lfWidth * pDC->m_fRatioX);
        m_font.CreateFontIndirect(&lf);
        m_pOld = pDC->SelectObject(&m_font);
    } else if (pFont) {
        m_pOld = pDC->SelectObject(const_cast<CFont*>(pFont));
    }
}

CHMIChartFontGuard::~CHMIChartFontGuard()
{
    if (m_pOld)
        m_pDC->SelectObject(m_pOld);
}

CSize GetChartTextExtent(CHMITimeChartDC* pDC, CString str)
{
    if (str.Find('\n') < 0)
        return pDC->GetTextExtent(str);
    CRect rc(0, 0, 0, 0);
    // DT_CALCRECT draws nothing: it widens the empty rectangle to the longest line, and the return
    // value is the height of the text.
    const int h = pDC->DrawText(str, &rc, DT_CALCRECT | DT_CENTER | DT_VCENTER);
    return CSize(rc.Width(), h);
}

// ---------------------------------------------------------------------------------------------
// Marker symbols

namespace {

// The outline and fill of the filled symbols: a black one-pixel pen and a brush of the fill
// colour, black on a device with limited colours.
struct FilledSymbol {
    FilledSymbol(COLORREF cr, CHMITimeChartDC* pDC)
        : pen(RGB(0, 0, 0), 1, pDC), brush(pDC->m_bLimitedColors ? RGB(0, 0, 0) : cr, pDC)
    {
    }
    // The pen has to stay declared before the brush. Members are built in declaration order, and
    // the pen guard computes the ratios if needed, which sets the m_bLimitedColors flag that the
    // brush's colour depends on.
    CHMIChartPenGuard pen;
    CHMIChartBrushGuard brush;
};

void SymbolPolygon(CHMITimeChartDC* pDC, COLORREF cr, std::initializer_list<POINT> pts)
{
    // The guards live until the function returns, so the polygon is drawn while both are selected.
    FilledSymbol s(cr, pDC);
    pDC->Polygon(pts.begin(), int(pts.size()));
}

} // namespace

void DrawMarkerSquare(int x, int y, int s, COLORREF cr, int, CHMITimeChartDC* pDC)
{
    FilledSymbol f(cr, pDC);
    pDC->Rectangle(x, y, x + s, y + s);
}

void DrawMarkerCircle(int x, int y, int s, COLORREF cr, int, CHMITimeChartDC* pDC)
{
    FilledSymbol f(cr, pDC);
    pDC->Ellipse(x, y, x + s, y + s);
}

void DrawMarkerCross(int x, int y, int s, COLORREF cr, int, CHMITimeChartDC* pDC)
{
    CGdiObject* old = pDC->SelectStockObject(NULL_BRUSH);
    {
        // The inner block ends the pen's life before the old brush is selected again, so the
        // selections are undone in reverse order.
        CHMIChartPenGuard pen(pDC->m_bLimitedColors ? RGB(0, 0, 0) : cr, 2, pDC);
        pDC->MoveTo(x, y);
        pDC->LineTo(x + s, y + s);
        pDC->MoveTo(x + s, y);
        pDC->LineTo(x, y + s);
    }
    if (old)
        pDC->SelectObject(old);
}

void DrawMarkerDiamond(int x, int y, int s, COLORREF cr, int, CHMITimeChartDC* pDC)
{
    // With s = 10 at the origin the corners are (5,0), (10,5), (5,10) and (0,5); Polygon closes
    // the outline itself.
    SymbolPolygon(pDC, cr, {{x + s / 2, y}, {x + s, y + s / 2}, {x + s / 2, y + s}, {x, y + s / 2}});
}

void DrawMarkerTriangleLeft(int x, int y, int s, COLORREF cr, int, CHMITimeChartDC* pDC)
{
    SymbolPolygon(pDC, cr, {{x + s - 1, y}, {x, y + s / 2}, {x + s - 1, y + s}});
}

void DrawMarkerTriangleUp(int x, int y, int s, COLORREF cr, int, CHMITimeChartDC* pDC)
{
    SymbolPolygon(pDC, cr, {{x + s / 2, y}, {x + s, y + s}, {x, y + s}});
}

void DrawMarkerTriangleRight(int x, int y, int s, COLORREF cr, int, CHMITimeChartDC* pDC)
{
    SymbolPolygon(pDC, cr, {{x, y}, {x + s, y + s / 2}, {x, y + s}});
}

void DrawMarkerTriangleDown(int x, int y, int s, COLORREF cr, int, CHMITimeChartDC* pDC)
{
    SymbolPolygon(pDC, cr, {{x, y}, {x + s, y}, {x + s / 2, y + s}});
}

// A symbol's position here is its index, so reordering the entries changes what an index draws.
// The extern declaration in the header gives this const array external linkage.
const HMIChartMarkerFn g_HMIChartMarkers[kHMIChartMarkerCount] = {
    DrawMarkerSquare,       DrawMarkerCircle,      DrawMarkerCross,         DrawMarkerDiamond,
    DrawMarkerTriangleLeft, DrawMarkerTriangleUp,  DrawMarkerTriangleRight, DrawMarkerTriangleDown,
};
