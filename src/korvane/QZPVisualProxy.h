#pragma once
// The visual proxy: every drawing primitive of the diagram library goes through one object of
// this class, so that an application can replace the library's plain GDI drawing (this base
// class) with its own (the application's GDI+ proxy derives from it and overrides what it draws
// itself; whatever it does not draw it hands back to these base operations).
//
// Geometry arrives in the canvas's logical coordinates. A fill is described by two colours, a
// fill type and a GDI brush that only the base's GDI drawing uses:
//   0 no fill, 1 solid first colour, 2 solid second colour, 3..41 hatch (GDI+ hatch style
//   type-3), 42..61 gradient, 62..91 pattern bitmap, 92 and above the library's own fills.
// The outline is the pen selected into the device context; text uses its selected font and
// text colour.
//
// The application registers its proxy class with QZInit; YJDraw() returns the registered
// object (a plain CQZPVisualProxy until then).
#include "korvane/QZPGeometry.h"
#include "korvane/QZPPolygon.h"
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"
#include "platform/gdiplus/Geometry.h"

#include <vector>

class CDC;
class CBrush;
class CQZBitmap;
struct QZP_CUST_PROP;

using QZPCustPropArray = std::vector<QZP_CUST_PROP>;
using QZPPortScaleArray = std::vector<QZP_PortScale>;

enum QZ_GUI_TYPE { QZ_GUI_GDI = 0, QZ_GUI_GDIPLUS = 1 };

// The library's fill-type numbers (see above).
enum : UINT {
    QZP_FILL_NONE = 0,
    QZP_FILL_SOLID = 1,
    QZP_FILL_SOLID_BACK = 2,
    QZP_FILL_HATCH_FIRST = 3,
    QZP_FILL_HATCH_LAST = 41,
    QZP_FILL_GRADIENT_FIRST = 42,
    QZP_FILL_GRADIENT_LAST = 61,
    QZP_FILL_PATTERN_FIRST = 62,
    QZP_FILL_PATTERN_LAST = 91,
    QZP_FILL_LIBRARY_FIRST = 92,
};

// A framework object with a run-time class, so that the application hands its proxy class to
// QZInit by its class record and the library creates it (IMPLEMENT_DYNCREATE in the subclass).
class CQZPVisualProxy : public CObject {
    DECLARE_DYNCREATE(CQZPVisualProxy)
public:
    CQZPVisualProxy();
    ~CQZPVisualProxy() override;

    // ---- switches and state
    virtual void PrepareTransX(const BYTE& alpha);
    virtual BOOL IsGDIPlus();
    virtual void Create(const int& bOn);
    virtual void ReleaseC();
    virtual BOOL GetGDIPlus();
    // Sets the alpha used for the next drawing calls (255 opaque).
    virtual void PrepareTransparent(const BYTE& alpha);

    // ---- fills (crFill, crBack, fill type, GDI brush as described above)
    virtual void FillCloseBezier(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack,
                                 UINT nFillType, CBrush* pBrush);
    virtual void FillBezier(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack, UINT nFillType,
                            CBrush* pBrush);
    virtual void FillPoly(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack, UINT nFillType,
                          CBrush* pBrush);
    virtual BOOL FillPolyPolygon(CDC* pDC, POINT* pts, int* counts, int nPolys, CRect rcBound, COLORREF crFill,
                                 COLORREF crBack, UINT nFillType, CBrush* pBrush);
    virtual void FillCanShape(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack, UINT nFillType,
                              CBrush* pBrush);
    virtual void FillRect(CDC* pDC, QZPRect rc, COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush* pBrush);
    virtual void FillRoundRect(CDC* pDC, QZPRect rc, QZPPoint corner, COLORREF crFill, COLORREF crBack,
                               UINT nFillType, CBrush* pBrush);
    virtual void FillEllipse(CDC* pDC, QZPRect rc, COLORREF crFill, COLORREF crBack, UINT nFillType,
                             CBrush* pBrush);
    virtual BOOL FillCircle(CDC* pDC, CRect rc, COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush* pBrush);
    virtual void FillShadowCloseBezier(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack,
                                       UINT nFillType, CPoint ptOffset, CBrush* pBrush);
    virtual BOOL FillNewPolyPolygon(CDC* pDC, CRect rcBound, WORD nPolys, QZPSimpleCompositePolygon& poly,
                                    COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush* pBrush);
    virtual BOOL FillNewPolygonBezier(CDC* pDC, CRect rcBound, UINT count, qzpPointExt* pts, BYTE* flags,
                                      COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush* pBrush);

    // ---- one-colour fills; bNoFill non-zero outlines only
    virtual void S_FillPolygon(CDC* pDC, POINT* pts, int count, const COLORREF& cr, const int& bNoFill);
    virtual void S_Ellipse(CDC* pDC, RECT* prc, const COLORREF& cr, const int& bNoFill);
    virtual void S_Rect(CDC* pDC, RECT* prc, const COLORREF& cr, const int& bNoFill);
    virtual void S_RoundRect(CDC* pDC, RECT* prc, CPoint corner, const COLORREF& cr, const int& bNoFill);

    // ---- lines, arrows, curves and polygons (outlined with the selected pen)
    virtual void DoDrawLine(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo);
    virtual void DoDrawArrowLine(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo);
    virtual void DoDrawPolyLine(CDC* pDC, POINT* pts, int count);
    virtual void DoDrawBezierLine(CDC* pDC, POINT* pts, int count);
    virtual void DoDrawArcLine(CDC* pDC, CRect rc, CPoint ptStart, CPoint ptEnd);
    virtual void DoDrawArrowAngleArcLine(CDC* pDC, const CPoint& ptFirst, const CPoint& ptCentre, const int& nRadius,
                                         const float& fStart, const float& fSweep, const COLORREF& crFill,
                                         const int& bFill);
    virtual void DoDrawPolygon(CDC* pDC, POINT* pts, int count);
    virtual void DoDrawPolyPolygon(CDC* pDC, POINT* pts, int* counts, int nPolys);
    virtual void DoDrawArrowPolygon(CDC* pDC, POINT* pts, int count, const COLORREF& crFill);
    virtual BOOL DrawNewPolyLineBezier(CDC* pDC, UINT count, qzpPointExt* pts, BYTE* flags);
    virtual BOOL DrawPolyPolygonBezier(CDC* pDC, CRect rcBound, UINT nPolys, int* counts, qzpPointExt** pts,
                                       BYTE** flags, COLORREF crFill, COLORREF crBack, UINT nFillType,
                                       CBrush* pBrush);
    // types: GDI PolyDraw point types (6 move, 2 line, 4 Bezier, +1 close)
    virtual BOOL ExtPolyDraw(CDC* pDC, CRect rcBound, UINT count, POINT* pts, BYTE* types, COLORREF crFill,
                             COLORREF crBack, UINT nFillType, CBrush* pBrush);
    virtual BOOL ExtPolyDrawLine(CDC* pDC, POINT* pts, BYTE* types, int count, const int& bClose);
    // types: GDI+ path point types (0 start, 1 line, 3 Bezier, 0x80 close)
    virtual void S_DrawCurve(CDC* pDC, POINT* pts, BYTE* types, int count, const int& nFlag);
    virtual void S_DrawCloseCurve(CDC* pDC, POINT* pts, BYTE* types, int count, CRect rcBound, COLORREF crFill,
                                  COLORREF crBack, UINT nFillType, CBrush* pBrush);
    virtual void DoDrawExtTrackCurve(CDC* pDC, POINT* pts, int count);
    virtual void DoDrawExtCloseCurve(CDC* pDC, POINT* pts, int count, CRect rcGradient, COLORREF crFill,
                                     COLORREF crBack, UINT nFillType, CBrush* pBrush);
    // Turns a closed spline (tension 0.5) into a polygon; the caller frees ptsOut with delete[].
    virtual void GenSplinePoints(POINT* ptsIn, int nIn, POINT*& ptsOut, int& nOut);
    virtual void DrawNewPolygonBezier(CDC* pDC, UINT count, qzpPointExt* pts, BYTE* flags);
    virtual BOOL FillNewPolyLineBezier(CDC* pDC, CRect rcBound, UINT count, qzpPointExt* pts, BYTE* flags,
                                       COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush* pBrush);

    // ---- text, bitmaps, ports, tab order
    virtual void DoDrawTextOut(CDC* pDC, const CPoint& pt, const CString& strText, const int& nCount);
    // DrawText flags: 1 centre, 2 right, 4 vertical centre, 8 bottom, 32 single line.
    virtual void DrawTextA(CDC* pDC, const CString& strText, CRect rc, UINT nFormat);
    virtual void DoDrawBitmap(CDC* pDC, CQZBitmap* pBitmap, CRect rcDest, const int& xSrc, const int& ySrc,
                              const int& cxSrc, const int& cySrc, const int& bColorKey, const COLORREF& crKey,
                              int nAngle10);
    virtual void DoDrawTabOrder(CDC* pDC, const CRect& rc, const COLORREF& cr, CString strText);
    virtual void DoDrawCustomPort(CDC* pDC, const CPoint& ptCentre, const int& cx, const int& cy, COLORREF crLine,
                                  COLORREF crFill, int nType, int nState);
    virtual void DoDrawCustomTrackPort(CDC* pDC, const CPoint& ptCentre, const int& cx, const int& cy);
    virtual void DoDrawTrackCustom(CDC* pDC, const CRect& rc);
    // The dragging outline of a figure: a closed polygon through the points.
    virtual void DoDrawTrackCustom(CDC* pDC, const POINT* pts, int count);

    // ---- plain GDI helpers that drawing code and derived proxies call
    virtual void GDIText(CDC* pDC, const CString& strText, CRect rc, UINT nFormat);
    virtual void GDIEllipse(CDC* pDC, const CRect& rc);
    virtual void GDIRectangle(CDC* pDC, const CRect& rc);
    // A polyline with the selected pen, by GDI's rules.
    virtual void GDIPolyline(CDC* pDC, const POINT* pts, int count);

    // ---- designer and toolbox services
    virtual CString GenerateDimText(int nValue);
    virtual void GenerateDefaultPorts(QZPPortScaleArray* pPorts, const int& nType);
    virtual BOOL GetBitmap(const CString& strName, CQZBitmap& bitmap, int n1, int n2, DWORD dw);
    virtual void DoGenAddiToolTips(CString& strText, const UINT& nType);
    virtual void DoDrawAddiWithType(CDC* pDC, const CRect& rc, const UINT& nType);
    // Fills the records of the custom properties that the library gives every shape.
    virtual void DoInitDefaultProp(QZPCustPropArray& props);

    // ---- shared state
    QZPGradient& GetGradient() { return m_gradient; }
    BYTE GetAlpha() const { return m_byProxyAlpha; }
    // Copies a rectangle of pSrc onto pDest with a constant alpha (255 opaque).
    static void DrawAlpha(CDC* pDest, int x, int y, int cx, int cy, CDC* pSrc, int xSrc, int ySrc, int cxSrc,
                          int cySrc, BYTE byAlpha);
    // The library's memory device context that bitmaps are selected into for blending.
    static CDC* pDCGlyphs;

    static CQZPVisualProxy* GetInstance();

protected:
    QZPGradient m_gradient;
    BYTE m_byProxyAlpha = 255;
};

// Registers the application's proxy class (created through its run-time class) and the GUI
// type. Called once at start-up; a class that cannot be created, or that does not derive from
// CQZPVisualProxy, leaves the base proxy.
void QZInit(CRuntimeClass* pProxyClass, QZ_GUI_TYPE nType);
// Installs an already created proxy (takes ownership); used by tests and by QZInit.
void QZSetVisualProxy(CQZPVisualProxy* pProxy);
// The registered proxy; never null.
CQZPVisualProxy* YJDraw();
