#pragma once
// The framework's device context on one QPainter. A CDC draws on a QImage (the per-paint
// ARGB32 surface of a window or a memory bitmap) or on another paint device such as a printer.
//
// It keeps GDI's state as plain records, since callers read it back: the selected pen, brush,
// font and bitmap (SelectObject returns the object that was selected before), text and
// background colours, background mode, text alignment, ROP2, polygon fill mode, arc direction,
// mapping mode with window and viewport origins and extents, the clip region and the current
// position. SaveDC and RestoreDC keep a stack of whole states.
//
// Every primitive maps its logical coordinates to device pixels first, as GDI does, and then
// draws without anti-aliasing by GDI's pixel rules: a fill covers the pixels whose centres lie
// inside the figure, so a rectangle (l, t, r, b) fills columns l .. r-1 and rows t .. b-1; the
// outline of Rectangle, Ellipse and the like runs on the inside of that box; LineTo leaves out
// its end pixel. One-pixel pens are cosmetic: they stay one pixel wide whatever the mapping.
#include "platform/base/CString.h"
#include "platform/gdiplus/GdiDefs.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/gdiplus/Geometry.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4;
constexpr int SP_ERROR = -1;

struct DOCINFO {
    int cbSize = sizeof(DOCINFO);
    LPCTSTR lpszDocName = nullptr;
    LPCTSTR lpszOutput = nullptr;
    LPCTSTR lpszDatatype = nullptr;
    DWORD fwType = 0;
};

class MeasuredFont;

class CDC {
public:
    // A device context without a surface; CreateCompatibleDC makes it a memory DC.
    CDC();
    // Draws on the image, which must outlive the device context (or its Detach).
    explicit CDC(QImage* target);
    // Draws on any paint device (a printer when printing is TRUE); blits that read the
    // destination then take it as white.
    CDC(QPaintDevice* device, BOOL printing);
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    static CDC* FromHandle(HDC h) { return h; }

    BOOL Attach(QImage* target);
    BOOL Attach(QPaintDevice* device, BOOL printing);
    void Detach();
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    BOOL IsPrinting() const { return m_bPrinting; }
    virtual int GetDeviceCaps(int nIndex) const;

    // Printing; a device context that is not a printer's answers SP_ERROR.
    virtual int StartDoc(const DOCINFO* lpDocInfo) { return SP_ERROR; }
    int StartDoc(LPCTSTR lpszDocName) { DOCINFO di; di.lpszDocName = lpszDocName; return StartDoc(&di); }
    virtual int StartPage() { return SP_ERROR; }
    virtual int EndPage() { return SP_ERROR; }
    virtual int EndDoc() { return SP_ERROR; }
    virtual int AbortDoc() { return SP_ERROR; }

    // Selection. Each returns the object selected before (nullptr when the object has not
    // been created, or a bitmap is already selected into another device context).
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    int SelectObject(CRgn* pRgn);  // the clip region's complexity, as SelectClipRgn
    CGdiObject* SelectObject(CGdiObject* pObject);
    CGdiObject* SelectStockObject(int nIndex);
    CPen* GetCurrentPen() const { return m_s.penObj; }
    CBrush* GetCurrentBrush() const { return m_s.brushObj; }
    CFont* GetCurrentFont() const { return m_s.fontObj; }

    // Attributes
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const { return m_s.textColor; }
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const { return m_s.bkColor; }
    int SetBkMode(int nBkMode);
    int GetBkMode() const { return m_s.bkMode; }
    UINT SetTextAlign(UINT nFlags);
    int SetROP2(int nDrawMode);
    int GetROP2() const { return m_s.rop2; }
    int SetPolyFillMode(int nPolyFillMode);
    int GetPolyFillMode() const { return m_s.polyFillMode; }
    int SetArcDirection(int nArcDirection);
    int SetStretchBltMode(int nStretchMode);
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT p) { return SetBrushOrg(p.x, p.y); }

    // Mapping
    int SetMapMode(int nMapMode);
    int GetMapMode() const { return m_s.mapMode; }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const { return m_s.viewportOrg; }
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetWindowExt() const { return m_s.windowExt; }
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CSize GetViewportExt() const { return m_s.viewportExt; }
    void LPtoDP(POINT* pts, int nCount = 1) const;
    void LPtoDP(RECT* r) const;
    void LPtoDP(SIZE* s) const;
    void DPtoLP(POINT* pts, int nCount = 1) const;
    void DPtoLP(RECT* r) const;
    void DPtoLP(SIZE* s) const;

    // State
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

    // Clipping (regions and boxes in logical units; a region passed to SelectClipRgn is in
    // device units, as in GDI)
    int IntersectClipRect(int l, int t, int r, int b);
    int IntersectClipRect(const RECT* r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b);
    int ExcludeClipRect(const RECT* r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    int SelectClipRgn(CRgn* pRgn, int nMode = RGN_COPY);
    int GetClipBox(RECT* lpRect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL PtVisible(POINT p) const { return PtVisible(p.x, p.y); }

    // Lines
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_s.current; }
    BOOL Polyline(const POINT* lpPoints, int nCount);
    BOOL PolyBezier(const POINT* lpPoints, int nCount);
    BOOL PolyDraw(const POINT* lpPoints, const BYTE* lpTypes, int nCount);
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Arc(const RECT* r, POINT ptStart, POINT ptEnd);

    // Filled figures: outlined with the pen, filled with the brush
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(const RECT* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(int l, int t, int r, int b);
    BOOL Ellipse(const RECT* r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h);
    BOOL RoundRect(const RECT* r, POINT corner) { return RoundRect(r->left, r->top, r->right, r->bottom, corner.x, corner.y); }
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Pie(const RECT* r, POINT ptStart, POINT ptEnd);
    BOOL Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Chord(const RECT* r, POINT ptStart, POINT ptEnd);
    BOOL Polygon(const POINT* lpPoints, int nCount);
    BOOL PolyPolygon(const POINT* lpPoints, const int* lpPolyCounts, int nCount);

    // Rectangles without the pen
    void FillRect(const RECT* lpRect, CBrush* pBrush);
    void FrameRect(const RECT* lpRect, CBrush* pBrush);
    void InvertRect(const RECT* lpRect);
    // As the framework's: through an opaque ExtTextOut, so the background colour stays set to clr.
    void FillSolidRect(const RECT* lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void Draw3dRect(const RECT* lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void DrawFocusRect(const RECT* lpRect);
    BOOL DrawEdge(RECT* lpRect, UINT nEdge, UINT nFlags);
    BOOL DrawFrameControl(RECT* lpRect, UINT nType, UINT nState);
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF SetPixel(POINT p, COLORREF crColor) { return SetPixel(p.x, p.y, crColor); }
    BOOL SetPixelV(int x, int y, COLORREF crColor) { SetPixel(x, y, crColor); return TRUE; }

    // Text
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str.GetString(), str.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT nOptions, const RECT* lpRect, LPCTSTR lpszString, UINT nCount, const int* lpDxWidths);
    BOOL ExtTextOut(int x, int y, UINT nOptions, const RECT* lpRect, const CString& str, const int* lpDxWidths)
    {
        return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), UINT(str.GetLength()), lpDxWidths);
    }
    int DrawText(LPCTSTR lpszString, int nCount, RECT* lpRect, UINT nFormat);
    int DrawText(const CString& str, RECT* lpRect, UINT nFormat) { return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat); }
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str.GetString(), str.GetLength()); }
    BOOL GetTextMetrics(TEXTMETRIC* lpMetrics) const;

    // Blits (coordinates logical; ROP3 codes evaluated bit by bit on each colour channel)
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop);
    BOOL TransparentBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                        int nSrcHeight, UINT clrTransparent);
    BOOL AlphaBlend(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, BLENDFUNCTION blend);

    // Our own: what the GDI+ layer and the window layer build on. Whoever is handed the painter
    // may change its clip, so the context sets its own again before it next draws.
    QPainter* Painter()
    {
        m_clipKnown = false;
        return m_painter.isActive() ? &m_painter : nullptr;
    }
    QImage* Image() const { return m_pImage; }
    QPaintDevice* Device() const { return m_pDevice; }
    QTransform LogicalToDevice() const;
    // The clip region in device pixels, or nothing when the whole surface is open.
    std::optional<QRegion> DeviceClip() const;
    int DeviceDpiX() const;
    int DeviceDpiY() const;
    std::shared_ptr<const LOGFONT> SelectedFontRecord() const { return m_s.font; }
    // Brings the painter back to device space with the clip; GDI+ calls this before drawing
    // (and may change the painter after it).
    void PrepareDevicePainter();
    // The part of the surface the device lets this context draw in (a paint's update region, in
    // device pixels), as Windows limits a paint's device context: every clip the caller selects,
    // and the empty one too, is intersected with it. Nothing: the whole surface.
    void SetSystemClip(std::optional<QRegion> region) { m_sysClip = std::move(region); }
    const std::optional<QRegion>& SystemClip() const { return m_sysClip; }
    // The colours, modes and current position (logical) a drawing leaves behind for what draws
    // after it
    struct Modes {
        COLORREF textColor, bkColor;
        int bkMode, polyFillMode, stretchMode;
        UINT textAlign;
        CPoint current;
    };
    Modes GetModes() const
    {
        return {m_s.textColor, m_s.bkColor, m_s.bkMode, m_s.polyFillMode, m_s.stretchMode, m_s.textAlign, m_s.current};
    }
    void SetModes(const Modes& m)
    {
        m_s.current = m.current;
        m_s.textColor = m.textColor;
        m_s.bkColor = m.bkColor;
        m_s.bkMode = m.bkMode;
        m_s.polyFillMode = m.polyFillMode;
        m_s.stretchMode = m.stretchMode;
        m_s.textAlign = m.textAlign;
    }

private:
    struct State {
        std::shared_ptr<const GdiPenRecord> pen;
        CPen* penObj = nullptr;
        std::shared_ptr<const GdiBrushRecord> brush;
        CBrush* brushObj = nullptr;
        std::shared_ptr<const LOGFONT> font;
        CFont* fontObj = nullptr;
        std::shared_ptr<GdiBitmapRecord> bitmap;
        CBitmap* bitmapObj = nullptr;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        UINT textAlign = TA_LEFT | TA_TOP;
        int rop2 = R2_COPYPEN;
        int polyFillMode = ALTERNATE;
        int arcDirection = AD_COUNTERCLOCKWISE;
        int stretchMode = BLACKONWHITE;
        CPoint brushOrg;
        int mapMode = MM_TEXT;
        CPoint windowOrg, viewportOrg;
        CSize windowExt{1, 1}, viewportExt{1, 1};
        bool hasClip = false;
        QRegion clip;  // device pixels
        CPoint current;
    };

    void InitDefaults();
    void BeginOn(QImage* image);
    void EndPainter();
    void Retarget(const std::shared_ptr<GdiBitmapRecord>& bitmap);

    // Device-space helpers
    QPointF Dev(double x, double y) const;
    QPoint DevI(int x, int y) const;
    QRect DevRect(int l, int t, int r, int b) const;  // normalised, right and bottom exclusive
    // Of an origin and extent, not normalised: a negative extent or a flipped axis mirrors a blit.
    QRect DevSpan(int x, int y, int w, int h) const;
    double ScaleX() const;
    double ScaleY() const;
    void SetupPainter(bool ropApplies);
    // The device space, opacity and clip of PrepareDevicePainter, each set only where the
    // painter differs from it
    void EnsureDevicePainter();
    // A solid pen of these, the one made last when it matches (so the paint engine, which knows
    // it, need not take it in again)
    const QPen& SolidPen(const QColor& colour, int width, Qt::PenCapStyle cap, Qt::PenJoinStyle join);
    bool PenDraws() const;
    int DevicePenWidth() const;
    void StrokeDevice(const QPainterPath& path);
    // The pen a line is stroked with when it is one device pixel wide and solid; null otherwise
    const QPen* PlainCosmeticPen();
    void FillDevice(const QPainterPath& path);
    QBrush DeviceBrush(const GdiBrushRecord& b, QColor* solid) const;
    void PaintFigure(const QPainterPath& fill, const QPainterPath& stroke);
    QPainterPath ArcPath(const QRectF& box, const QPointF& centre, QPointF p1, QPointF p2, int kind) const;
    static QRectF CurveStrokeBox(const QRect& d, int penWidth, double inset);
    BOOL ArcFigure(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int kind);
    QColor RopColor(COLORREF c) const;
    QFont DeviceFont(const LOGFONT** lfOut = nullptr) const;
    // The cached metrics, widths and glyphs of a font, or null when it must be measured on the
    // device itself
    MeasuredFont* CachedFont(const QFont& font) const;
    void DrawDeviceText(const QPointF& ref, const QString& text, const QFont& font, UINT align, int escapement,
                        bool opaque, const QRect* clip, const int* dx);
    void ApplyIsotropic();
    BOOL Blit(const QRect& dst, CDC* src, const QRect& srcRect, DWORD rop, int mode, UINT key, const BLENDFUNCTION* blend);
    // The SRCCOPY of a same-sized colour source straight into this surface's pixels; false
    // where the painter must do it
    bool CopyOpaque(const QPoint& to, const QImage& from, const QRect& sr);
    QImage SourcePixels(CDC* src, const QRect& srcRect, const QSize& size, bool smooth, bool* mono) const;
    bool IsMonoSurface() const { return m_s.bitmap && m_s.bitmap->mono; }
    // The caller's clip within the system clip; nothing when the whole surface is open.
    std::optional<QRegion> EffectiveClip() const;

    State m_s;
    std::vector<State> m_saved;
    QPainter m_painter;
    QImage* m_pImage = nullptr;
    QPaintDevice* m_pDevice = nullptr;
    BOOL m_bPrinting = FALSE;
    bool m_bMemory = false;
    int m_nCompatibleDpi = 96;
    std::shared_ptr<GdiBitmapRecord> m_defaultBitmap;  // a memory DC's own 1 x 1 monochrome bitmap
    std::unique_ptr<CBitmap> m_defaultBitmapObj;
    std::optional<QRegion> m_sysClip;
    // The clip last set on the painter by EnsureDevicePainter, while nothing else can have
    // changed it since (the painter not begun again, not handed out, no text clipped)
    bool m_clipKnown = false;
    std::optional<QRegion> m_appliedClip;
    QPen m_solidPen;
    bool m_solidPenMade = false;
    struct LastFont {
        LOGFONT record;
        double scale;
        bool printing;
        QFont font;
    };
    mutable std::optional<LastFont> m_lastFont;  // DeviceFont's
};
