#pragma once
// The program's GDI+ visual proxy: the diagram library draws every shape, link and port through
// it. Outlines, fills, text and bitmaps are drawn anti-aliased with GDI+ and with the proxy's
// alpha; pens, brushes and fonts come from the one-slot caches of GdiPlusCache.h. A call goes
// back to the library's GDI drawing (the base class) when GDI+ drawing is off, for this proxy
// (Create) or for the whole library (gfxData.m_bGDIPlus), and for the library's own fill kinds
// (fill type 92 and above), over which the proxy then redraws only the outline.
//
// Coordinates reach GDI+ as the library passes them (the device context's mapping applies);
// the proxy adds no zoom of its own.
#include "korvane/QZPVisualProxy.h"
#include "platform/gdiplus/Gdiplus.h"

#include <vector>

class CQZPGDIPlusProxy : public CQZPVisualProxy {
    DECLARE_DYNCREATE(CQZPGDIPlusProxy)
public:
    CQZPGDIPlusProxy();
    ~CQZPGDIPlusProxy() override;
    void AssertValid() const override;
    void Dump(std::ostream& dc) const override;

    // ---- switches and state
    void PrepareTransX(const BYTE& alpha) override;
    BOOL IsGDIPlus() override;
    void Create(const int& bOn) override;
    void ReleaseC() override;
    BOOL GetGDIPlus() override;

    // ---- fills
    void FillCloseBezier(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack, UINT nFillType,
                         CBrush* pBrush) override;
    void FillPoly(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack, UINT nFillType,
                  CBrush* pBrush) override;
    BOOL FillPolyPolygon(CDC* pDC, POINT* pts, int* counts, int nPolys, CRect rcBound, COLORREF crFill,
                         COLORREF crBack, UINT nFillType, CBrush* pBrush) override;
    void FillBezier(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack, UINT nFillType,
                    CBrush* pBrush) override;
    void FillCanShape(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack, UINT nFillType,
                      CBrush* pBrush) override;
    void FillRect(CDC* pDC, QZPRect rc, COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush* pBrush) override;
    void FillRoundRect(CDC* pDC, QZPRect rc, QZPPoint corner, COLORREF crFill, COLORREF crBack, UINT nFillType,
                       CBrush* pBrush) override;
    void FillEllipse(CDC* pDC, QZPRect rc, COLORREF crFill, COLORREF crBack, UINT nFillType,
                     CBrush* pBrush) override;
    BOOL FillCircle(CDC* pDC, CRect rc, COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush* pBrush) override;
    void FillShadowCloseBezier(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack, UINT nFillType,
                               CPoint ptOffset, CBrush* pBrush) override;

    // ---- lines, arrows, curves and polygons
    void DoDrawPolygon(CDC* pDC, POINT* pts, int count) override;
    void DoDrawArrowPolygon(CDC* pDC, POINT* pts, int count, const COLORREF& crFill) override;
    BOOL ExtPolyDraw(CDC* pDC, CRect rcBound, UINT count, POINT* pts, BYTE* types, COLORREF crFill, COLORREF crBack,
                     UINT nFillType, CBrush* pBrush) override;
    BOOL ExtPolyDrawLine(CDC* pDC, POINT* pts, BYTE* types, int count, const int& bClose) override;
    BOOL DrawPolyPolygonBezier(CDC* pDC, CRect rcBound, UINT nPolys, int* counts, qzpPointExt** pts, BYTE** flags,
                               COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush* pBrush) override;
    BOOL FillNewPolyPolygon(CDC* pDC, CRect rcBound, WORD nPolys, QZPSimpleCompositePolygon& poly, COLORREF crFill,
                            COLORREF crBack, UINT nFillType, CBrush* pBrush) override;
    void S_FillPolygon(CDC* pDC, POINT* pts, int count, const COLORREF& cr, const int& bNoFill) override;
    void S_Ellipse(CDC* pDC, RECT* prc, const COLORREF& cr, const int& bNoFill) override;
    void S_Rect(CDC* pDC, RECT* prc, const COLORREF& cr, const int& bNoFill) override;
    void S_RoundRect(CDC* pDC, RECT* prc, CPoint corner, const COLORREF& cr, const int& bNoFill) override;
    void S_DrawCurve(CDC* pDC, POINT* pts, BYTE* types, int count, const int& nFlag) override;
    void S_DrawCloseCurve(CDC* pDC, POINT* pts, BYTE* types, int count, CRect rcBound, COLORREF crFill,
                          COLORREF crBack, UINT nFillType, CBrush* pBrush) override;
    void DoDrawExtCloseCurve(CDC* pDC, POINT* pts, int count, CRect rcGradient, COLORREF crFill, COLORREF crBack,
                             UINT nFillType, CBrush* pBrush) override;
    void DoDrawExtTrackCurve(CDC* pDC, POINT* pts, int count) override;
    void GenSplinePoints(POINT* ptsIn, int nIn, POINT*& ptsOut, int& nOut) override;
    void DoDrawLine(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo) override;
    void DoDrawBezierLine(CDC* pDC, POINT* pts, int count) override;
    void DoDrawArcLine(CDC* pDC, CRect rc, CPoint ptStart, CPoint ptEnd) override;
    void DoDrawPolyLine(CDC* pDC, POINT* pts, int count) override;
    void DoDrawArrowLine(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo) override;
    void DoDrawArrowAngleArcLine(CDC* pDC, const CPoint& ptFirst, const CPoint& ptCentre, const int& nRadius,
                                 const float& fStart, const float& fSweep, const COLORREF& crFill,
                                 const int& bFill) override;
    BOOL DrawNewPolyLineBezier(CDC* pDC, UINT count, qzpPointExt* pts, BYTE* flags) override;
    BOOL FillNewPolygonBezier(CDC* pDC, CRect rcBound, UINT count, qzpPointExt* pts, BYTE* flags, COLORREF crFill,
                              COLORREF crBack, UINT nFillType, CBrush* pBrush) override;

    // ---- text, bitmaps, ports and tab order
    void DoDrawTabOrder(CDC* pDC, const CRect& rc, const COLORREF& cr, CString strText) override;
    void DoDrawCustomPort(CDC* pDC, const CPoint& ptCentre, const int& cx, const int& cy, COLORREF crLine,
                          COLORREF crFill, int nType, int nState) override;
    void DoDrawCustomTrackPort(CDC* pDC, const CPoint& ptCentre, const int& cx, const int& cy) override;
    void DoDrawPolyPolygon(CDC* pDC, POINT* pts, int* counts, int nPolys) override;
    void DoDrawTextOut(CDC* pDC, const CPoint& pt, const CString& strText, const int& nCount) override;
    void DoDrawBitmap(CDC* pDC, CQZBitmap* pBitmap, CRect rcDest, const int& xSrc, const int& ySrc, const int& cxSrc,
                      const int& cySrc, const int& bColorKey, const COLORREF& crKey, int nAngle10) override;
    void DrawTextA(CDC* pDC, const CString& strText, CRect rc, UINT nFormat) override;

    // ---- brushes from the library's colour stops (the caller deletes them; null with fewer
    // than two stops)
    virtual Gdiplus::Brush* GenLinearGradientBrush(Gdiplus::RectF rect);
    virtual Gdiplus::Brush* GenRadialGradientBrush(Gdiplus::RectF rect);

    // ---- helpers
    // Compositing source-over, high-quality smoothing, half-pixel offset, pixel page unit.
    static void PrepareGraphics(Gdiplus::Graphics& g);
    // Flagged polygons to PolyDraw point-and-type arrays (6 move, 2 line, 4 Bezier, +1 close);
    // the output arrays have room for every input point.
    static void BuildPolyDrawArrays(BOOL bClose, int nPolys, const int* counts, qzpPointExt* const* pts,
                                    BYTE* const* flags, POINT* ptsOut, BYTE* typesOut);
    // One path from point-and-type arrays, filled (bFill 1) and outlined.
    void FillPolyDrawPath(CDC* pDC, const BYTE* pAlpha, const POINT* pts, const BYTE* types, int count, int bFill,
                          COLORREF crFill, COLORREF crBack, UINT nFillType);
    // The path that FillPolyDrawPath fills (bCloseAtEnd TRUE, bKeepOpen FALSE); ExtPolyDrawLine
    // builds its outline the same way, keeping an unclosed last figure open (bKeepOpen TRUE).
    static void BuildPolyDrawPath(const POINT* pts, const BYTE* types, int count, BOOL bCloseAtEnd, BOOL bKeepOpen,
                                  Gdiplus::GraphicsPath& result);
    static double NormalizeTenthDegrees(double angle10);
    // The ellipse fill that nothing in the library calls: FillEllipse without the gradient
    // underlays, filling only when bFill is 1.
    void FillEllipseAlpha(CDC* pDC, const BYTE* pAlpha, const RECT& rc, int bFill, COLORREF crFill, COLORREF crBack,
                          UINT nFillType);

    BYTE GetProxyAlpha() const { return m_byAlpha; }

protected:
    BOOL UseGdiPlus() const;
    Gdiplus::Pen* CurrentPen(CDC* pDC, const BYTE* pAlpha) const;
    // The brush of a fill type: a gradient made for rcGradient (owned, *pOwned TRUE) or one
    // borrowed from the brush cache.
    Gdiplus::Brush* FillBrush(UINT nFillType, COLORREF crFill, COLORREF crBack, const CRect& rcGradient,
                              const BYTE* pAlpha, bool* pOwned) const;
    // Underlay, fill and outline of a figure with the fill type's brush.
    void StandardFill(CDC* pDC, const Gdiplus::GraphicsPath& path, UINT nFillType, COLORREF crFill, COLORREF crBack,
                      const CRect& rcGradient, const BYTE* pAlpha, bool bFillFirst = true);
    void OutlineOnly(CDC* pDC, const Gdiplus::GraphicsPath& path, const BYTE* pAlpha);
    void DrawTextGdiPlus(CDC* pDC, const CString& strText, const CRect* pRect, const CPoint& pt, UINT nFormat);

    BYTE m_byAlpha = 255;
    BOOL m_bGDIPlus = FALSE;
};

// Rounded-rectangle path: four quarter arcs of a box 2rx by 2ry (rx, ry halved corner size,
// cut to half the width and height).
void QZBuildRoundRectPath(Gdiplus::GraphicsPath& path, const RECT& rc, POINT corner);
