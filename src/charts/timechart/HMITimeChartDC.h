#pragma once
// The time chart's drawing context. Every element of the chart draws through it: it carries
// the resolution ratio between the screen and the target device (for printing), whether the
// target has a limited colour range (palette devices, monochrome printers: fills become
// black or white there), scaling wrappers of the drawing calls, three scoped selectors for
// pens, brushes and fonts, a text extent that measures multi-line text, and the eight marker
// symbols.
//
// It draws on the device context the chart was handed: a device context of ours owns the one
// painter of its surface, so this one forwards to it instead of attaching a second painter.
#include "platform/gdiplus/CDC.h"

class CHMITimeChartDC {
public:
    explicit CHMITimeChartDC(CDC* pDC) : m_pDC(pDC) {}
    virtual ~CHMITimeChartDC() = default;
    CHMITimeChartDC(const CHMITimeChartDC&) = delete;
    CHMITimeChartDC& operator=(const CHMITimeChartDC&) = delete;

    CDC* GetDC() const { return m_pDC; }
    HDC GetSafeHdc() const { return m_pDC; }

    // Measures LOGPIXELSX/Y of the screen and of the target and sets each ratio to the larger
    // divided by the smaller; the target has limited colours when its NUMCOLORS is 0 .. 255.
    void ComputeRatios(HDC hTarget);
    // The ratio of two resolutions as ComputeRatios takes it: never below 1.
    static float ResolutionRatio(int a, int b);

    void ScaleRect(CRect& rc);
    void ScalePoint(CPoint& pt);
    void ScaleXY(int& x, int& y);

    // The scaling wrappers: the coordinates are scaled when the scaling flag is set.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(const RECT* r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(const RECT* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL Polygon(const POINT* pts, int nCount);
    void FillRect(const RECT* rc, CBrush* pBrush);
    void FillSolidRect(const RECT* rc, COLORREF cr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF cr);
    void DrawFocusRect(const RECT* rc);
    int DrawText(const CString& str, RECT* rc, UINT nFormat);

    // Straight to the device context.
    CPen* SelectObject(CPen* p) { return m_pDC->SelectObject(p); }
    CBrush* SelectObject(CBrush* p) { return m_pDC->SelectObject(p); }
    CFont* SelectObject(CFont* p) { return m_pDC->SelectObject(p); }
    CGdiObject* SelectObject(CGdiObject* p) { return m_pDC->SelectObject(p); }
    CGdiObject* SelectStockObject(int n) { return m_pDC->SelectStockObject(n); }
    COLORREF SetBkColor(COLORREF cr) { return m_pDC->SetBkColor(cr); }
    COLORREF GetBkColor() const { return m_pDC->GetBkColor(); }
    COLORREF SetTextColor(COLORREF cr) { return m_pDC->SetTextColor(cr); }
    COLORREF GetTextColor() const { return m_pDC->GetTextColor(); }
    int SetBkMode(int n) { return m_pDC->SetBkMode(n); }
    int GetBkMode() const { return m_pDC->GetBkMode(); }
    int SetROP2(int n) { return m_pDC->SetROP2(n); }
    int GetROP2() const { return m_pDC->GetROP2(); }
    int SaveDC() { return m_pDC->SaveDC(); }
    BOOL RestoreDC(int n) { return m_pDC->RestoreDC(n); }
    int GetDeviceCaps(int n) const { return m_pDC->GetDeviceCaps(n); }
    CSize GetTextExtent(const CString& s) const { return m_pDC->GetTextExtent(s); }
    BOOL TextOut(int x, int y, const CString& s) { return m_pDC->TextOut(x, y, s); }

    bool m_bRatiosComputed = false;
    bool m_bLimitedColors = false;
    bool m_bScaling = false;
    bool m_bSpare = false;
    float m_fRatioX = 1.0f;
    float m_fRatioY = 1.0f;

private:
    void EnsureRatios();

    CDC* m_pDC;
};

// Selects a new pen for the guard's life; with the scaling flag a solid pen is widened by the
// x ratio.
class CHMIChartPenGuard {
public:
    CHMIChartPenGuard(COLORREF cr, int nWidth, CHMITimeChartDC* pDC, int nStyle = PS_SOLID);
    virtual ~CHMIChartPenGuard();
    CHMIChartPenGuard(const CHMIChartPenGuard&) = delete;
    CHMIChartPenGuard& operator=(const CHMIChartPenGuard&) = delete;

private:
    CPen m_pen;
    CPen* m_pOld = nullptr;
    CHMITimeChartDC* m_pDC;
};

// Selects a solid brush, or a hatched one of an HS_ style, for the guard's life.
class CHMIChartBrushGuard {
public:
    CHMIChartBrushGuard(COLORREF cr, CHMITimeChartDC* pDC);
    CHMIChartBrushGuard(COLORREF cr, int nHatch, CHMITimeChartDC* pDC);
    virtual ~CHMIChartBrushGuard();
    CHMIChartBrushGuard(const CHMIChartBrushGuard&) = delete;
    CHMIChartBrushGuard& operator=(const CHMIChartBrushGuard&) = delete;

private:
    CBrush m_brush;
    CBrush* m_pOld = nullptr;
    CHMITimeChartDC* m_pDC;
};

// Selects the font for the guard's life; with the scaling flag and bScale, a copy of it
// sized by the ratios.
class CHMIChartFontGuard {
public:
    CHMIChartFontGuard(const CFont* pFont, CHMITimeChartDC* pDC, BOOL bScale);
    virtual ~CHMIChartFontGuard();
    CHMIChartFontGuard(const CHMIChartFontGuard&) = delete;
    CHMIChartFontGuard& operator=(const CHMIChartFontGuard&) = delete;

private:
    CFont m_font;
    CFont* m_pOld = nullptr;
    CHMITimeChartDC* m_pDC;
};

// The size of a text; a text with a line feed is measured line by line through DrawText.
CSize GetChartTextExtent(CHMITimeChartDC* pDC, CString str);

// The marker symbols, each drawn into the square (x, y) .. (x + size, y + size). The fifth
// argument has no effect.
using HMIChartMarkerFn = void (*)(int x, int y, int size, COLORREF crFill, int nReserved, CHMITimeChartDC* pDC);
void DrawMarkerSquare(int x, int y, int size, COLORREF crFill, int nReserved, CHMITimeChartDC* pDC);
void DrawMarkerCircle(int x, int y, int size, COLORREF crFill, int nReserved, CHMITimeChartDC* pDC);
void DrawMarkerCross(int x, int y, int size, COLORREF crFill, int nReserved, CHMITimeChartDC* pDC);
void DrawMarkerDiamond(int x, int y, int size, COLORREF crFill, int nReserved, CHMITimeChartDC* pDC);
void DrawMarkerTriangleLeft(int x, int y, int size, COLORREF crFill, int nReserved, CHMITimeChartDC* pDC);
void DrawMarkerTriangleUp(int x, int y, int size, COLORREF crFill, int nReserved, CHMITimeChartDC* pDC);
void DrawMarkerTriangleRight(int x, int y, int size, COLORREF crFill, int nReserved, CHMITimeChartDC* pDC);
void DrawMarkerTriangleDown(int x, int y, int size, COLORREF crFill, int nReserved, CHMITimeChartDC* pDC);
// The eight in their index order (square, circle, cross, diamond, left, up, right, down).
constexpr int kHMIChartMarkerCount = 8;
extern const HMIChartMarkerFn g_HMIChartMarkers[kHMIChartMarkerCount];
