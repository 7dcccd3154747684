/*
 * Carries out GDI-style drawing on a single QPainter: callers select pens, brushes, fonts and
 * bitmaps, set mapping, clip and drawing mode, and then draw in logical coordinates. These
 * attributes live in m_s, which SaveDC copies onto m_saved and RestoreDC brings back. A typical
 * figure maps its points with Dev, DevI or DevRect, lets SetupPainter bring the painter in line
 * with m_s, and is then filled by FillDevice and outlined by StrokeDevice. The painter itself
 * works in device pixels without a transform, so scaling and flipping are done before it sees a
 * point. Settings already on the painter are reused, which is why m_clipKnown has to be cleared
 * whenever the clip on it may differ from m_appliedClip. Figures appear only while a surface is
 * attached or a memory DC has been created.
 */
#include "platform/gdiplus/CDC.h"

#include "platform/gdiplus/FontMap.h"
#include "platform/gdiplus/Patterns.h"
#include "platform/gdiplus/SysColors.h"

#include <QVarLengthArray>

#include <cmath>

namespace {

// COLORREF holds red in its lowest byte and QRgb holds blue there, so the channels are passed one
// by one: 0x0000FF is red here.
QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Win32's rounding of a mapped coordinate (half away from zero).
int RoundCoord(double v)
{
    // 2.5 becomes 3 and -2.5 becomes -3, so a figure mirrored about the origin keeps its size; a
    // bare cast would cut both towards zero.
    return int(std::lround(v));
}


}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and surfaces

CDC::CDC()
{
    m_hDC = m_hAttribDC = nullptr;
    InitDefaults();
}

CDC::CDC(QImage* target)
{
    InitDefaults();
    Attach(target);
}

CDC::CDC(QPaintDevice* device, BOOL printing)
{
    InitDefaults();
    Attach(device, printing);
}

CDC::~CDC()
{
    // Besides ending the painter, this clears the selectedInto marks. A bitmap left marked would
    // point at a destroyed DC, and no other DC could select it.
    DeleteDC();
}

// A selected object is held in two forms: the raw pointer, which the next SelectObject hands back,
// and the record, which drawing reads. Assigning a fresh State also drops the bitmap, clip and
// mapping, so DeleteDC has to clear the bitmap marks before it calls this.
void CDC::InitDefaults()
{
    State s;
    s.penObj = static_cast<CPen*>(GetStockObject(BLACK_PEN));
    s.pen = s.penObj->Record();
    s.brushObj = static_cast<CBrush*>(GetStockObject(WHITE_BRUSH));
    s.brush = s.brushObj->Record();
    s.fontObj = static_cast<CFont*>(GetStockObject(SYSTEM_FONT));
    s.font = s.fontObj->Record();
    m_s = s;
    m_saved.clear();
}

// Starts painting on the image, which the DC does not own. A painter that has just begun carries
// no clip of ours, hence the cleared m_clipKnown. With a null image the painter stays inactive,
// and the drawing methods test for that.
void CDC::BeginOn(QImage* image)
{
    m_pImage = image;
    m_pDevice = image;
    m_clipKnown = false;
    if (image && !image->isNull())
        m_painter.begin(image);
}

// The painter must end before its surface is swapped or freed, so Retarget, Detach and DeleteDC
// call this before they change the surface.
void CDC::EndPainter()
{
    m_clipKnown = false;
    if (m_painter.isActive())
        m_painter.end();
}

BOOL CDC::Attach(QImage* target)
{
    // Attaching starts from a clean DC: selections, attributes and saved states are lost, even
    // when the target turns out to be null and FALSE is returned.
    DeleteDC();
    if (!target)
        return FALSE;
    BeginOn(target);
    m_hDC = m_hAttribDC = this;
    return TRUE;
}

BOOL CDC::Attach(QPaintDevice* device, BOOL printing)
{
    DeleteDC();
    if (!device)
        return FALSE;
    m_pDevice = device;
    // An image passed as a plain paint device is still recognised. m_pImage is what enables raster
    // operations, GetPixel, InvertRect and DrawFocusRect, and it makes the resolution kScreenDpi.
    m_pImage = device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    m_bPrinting = printing;
    m_clipKnown = false;
    m_painter.begin(device);
    m_hDC = m_hAttribDC = this;
    return TRUE;
}

// Lets go of the surface but leaves m_s and m_saved as they are; DeleteDC is the call that resets
// them too.
void CDC::Detach()
{
    EndPainter();
    m_pImage = nullptr;
    m_pDevice = nullptr;
    m_hDC = m_hAttribDC = nullptr;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    DeleteDC();
    m_bMemory = true;
    // As in GDI, a new memory DC holds a 1 x 1 monochrome bitmap until a real one is selected. The
    // DC owns it, and the first SelectObject of a bitmap returns it, so callers can select it back
    // before they finish.
    m_defaultBitmapObj = std::make_unique<CBitmap>();
    m_defaultBitmapObj->CreateBitmap(1, 1, 1, 1, nullptr);
    m_defaultBitmap = m_defaultBitmapObj->Record();
    m_s.bitmap = m_defaultBitmap;
    m_s.bitmapObj = m_defaultBitmapObj.get();
    // Marked by hand because BeginOn, unlike Retarget, does not touch the record's owner.
    m_defaultBitmap->selectedInto = this;
    // One resolution, the vertical one, serves both axes of a memory DC; DeviceDpiX and DeviceDpiY
    // return the same member.
    if (pDC)
        m_nCompatibleDpi = pDC->DeviceDpiY();
    BeginOn(&m_defaultBitmap->image);
    m_hDC = m_hAttribDC = this;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    // The painter ends first, then the bitmap marks are cleared, and only then may the states go.
    // Saved states are searched as well, since a bitmap selected before a SaveDC keeps this DC's
    // mark while another is current.
    EndPainter();
    auto release = [this](const std::shared_ptr<GdiBitmapRecord>& b) {
        if (b && b->selectedInto == this)
            b->selectedInto = nullptr;
    };
    release(m_s.bitmap);
    for (auto& s : m_saved)
        release(s.bitmap);
    // Read before the handles are cleared, so the result tells whether there was a DC to delete; a
    // second call in a row returns FALSE.
    const bool had = m_hDC != nullptr;
    m_pImage = nullptr;
    m_pDevice = nullptr;
    m_bMemory = false;
    m_bPrinting = FALSE;
    m_defaultBitmap.reset();
    m_defaultBitmapObj.reset();
    InitDefaults();
    m_hDC = m_hAttribDC = nullptr;
    return had;
}

int CDC::DeviceDpiX() const
{
    if (m_bMemory)
        return m_nCompatibleDpi;
    // An image counts as a screen whatever resolution it carries itself. Only other devices, such
    // as printers, are asked for theirs.
    if (!m_pDevice || m_pImage)
        return kScreenDpi;
    return m_pDevice->logicalDpiX();
}

int CDC::DeviceDpiY() const
{
    if (m_bMemory)
        return m_nCompatibleDpi;
    if (!m_pDevice || m_pImage)
        return kScreenDpi;
    return m_pDevice->logicalDpiY();
}

int CDC::GetDeviceCaps(int nIndex) const
{
    const int w = m_pDevice ? m_pDevice->width() : 0;
    const int h = m_pDevice ? m_pDevice->height() : 0;
    switch (nIndex) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return m_bPrinting ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES: return w;
    case VERTRES: return h;
    // Pixels to millimetres by way of inches: 960 pixels at 96 dpi are 960 x 25.4 / 96 = 254 mm.
    case HORZSIZE: return int(std::lround(w * 25.4 / DeviceDpiX()));
    case VERTSIZE: return int(std::lround(h * 25.4 / DeviceDpiY()));
    case BITSPIXEL: return IsMonoSurface() ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return IsMonoSurface() ? 2 : -1;  // a monochrome bitmap is a two-colour device
    case ASPECTX: case ASPECTY: return 36;
    // The diagonal of the 36 x 36 aspect above: 36 x 1.414 = 50.9, rounded to 51.
    case ASPECTXY: return 51;
    case LOGPIXELSX: return DeviceDpiX();
    case LOGPIXELSY: return DeviceDpiY();
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP;
    // On a printer the physical page equals the drawable area and the offsets below are 0, so
    // callers that subtract margins subtract nothing.
    case PHYSICALWIDTH: return m_bPrinting ? w : 0;
    case PHYSICALHEIGHT: return m_bPrinting ? h : 0;
    case PHYSICALOFFSETX: case PHYSICALOFFSETY: return 0;
    case SHADEBLENDCAPS: return 0x3;  // constant and per-pixel alpha
    default: return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Selection

CPen* CDC::SelectObject(CPen* pPen)
{
    // A null pointer or an object without a record changes nothing and returns null. Otherwise the
    // previous object comes back for the caller to restore later; the DC keeps a raw pointer to
    // the new one and does not own it. The brush and font overloads follow the same rule.
    if (!pPen || !pPen->Record())
        return nullptr;
    CPen* old = m_s.penObj;
    m_s.pen = pPen->Record();
    m_s.penObj = pPen;
    return old;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    if (!pBrush || !pBrush->Record())
        return nullptr;
    CBrush* old = m_s.brushObj;
    m_s.brush = pBrush->Record();
    m_s.brushObj = pBrush;
    return old;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    if (!pFont || !pFont->Record())
        return nullptr;
    CFont* old = m_s.fontObj;
    m_s.font = pFont->Record();
    m_s.fontObj = pFont;
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    // Only a memory DC takes a bitmap, and a bitmap is drawn into by one DC at a time.
    if (!m_bMemory || !pBitmap || !pBitmap->Record())
        return nullptr;
    auto rec = pBitmap->Record();
    // Selecting a bitmap this DC already holds is allowed; Retarget then returns early if the
    // painter is running on it.
    if (rec->selectedInto && rec->selectedInto != this)
        return nullptr;
    CBitmap* old = m_s.bitmapObj;
    // Moves the painter and the marks but leaves bitmapObj alone, so that pointer is set
    // separately.
    Retarget(rec);
    m_s.bitmapObj = pBitmap;
    return old;
}

void CDC::Retarget(const std::shared_ptr<GdiBitmapRecord>& bitmap)
{
    if (bitmap == m_s.bitmap && m_painter.isActive())
        return;
    EndPainter();
    // A bitmap that a saved state still refers to keeps its mark. Without this, another DC could
    // select it in the meantime, and RestoreDC would paint on it from a second DC.
    bool stillUsed = false;
    for (auto& s : m_saved)
        stillUsed = stillUsed || s.bitmap == m_s.bitmap;
    if (m_s.bitmap && m_s.bitmap->selectedInto == this && !stillUsed)
        m_s.bitmap->selectedInto = nullptr;
    m_s.bitmap = bitmap;
    if (bitmap) {
        bitmap->selectedInto = this;
        BeginOn(&bitmap->image);
    }
}

int CDC::SelectObject(CRgn* pRgn)
{
    return SelectClipRgn(pRgn);
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    // dynamic_cast turns null into null, so a null object falls through to the end and returns
    // null. Regions are not tried here: their overload returns a region kind instead of an object.
    if (auto* p = dynamic_cast<CPen*>(pObject))
        return SelectObject(p);
    if (auto* b = dynamic_cast<CBrush*>(pObject))
        return SelectObject(b);
    if (auto* f = dynamic_cast<CFont*>(pObject))
        return SelectObject(f);
    if (auto* bm = dynamic_cast<CBitmap*>(pObject))
        return SelectObject(bm);
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return SelectObject(GetStockObject(nIndex));
}

// ---------------------------------------------------------------------------------------------
// Attributes

COLORREF CDC::SetTextColor(COLORREF c) { std::swap(m_s.textColor, c); return c; }
// The swap leaves the previous value in the parameter, which is then returned. SetTextColor,
// SetTextAlign and the mode setters below work the same way.
COLORREF CDC::SetBkColor(COLORREF c) { std::swap(m_s.bkColor, c); return c; }

int CDC::SetBkMode(int mode)
{
    // 0 is neither OPAQUE nor TRANSPARENT, so as a result it can only mean that the mode was
    // refused and nothing changed.
    if (mode != OPAQUE && mode != TRANSPARENT)
        return 0;
    std::swap(m_s.bkMode, mode);
    return mode;
}

UINT CDC::SetTextAlign(UINT flags) { std::swap(m_s.textAlign, flags); return flags; }

int CDC::SetROP2(int mode)
{
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    std::swap(m_s.rop2, mode);
    return mode;
}

int CDC::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    std::swap(m_s.polyFillMode, mode);
    return mode;
}

int CDC::SetArcDirection(int dir)
{
    if (dir != AD_COUNTERCLOCKWISE && dir != AD_CLOCKWISE)
        return 0;
    std::swap(m_s.arcDirection, dir);
    return dir;
}

int CDC::SetStretchBltMode(int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    std::swap(m_s.stretchMode, mode);
    return mode;
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    CPoint old = m_s.brushOrg;
    m_s.brushOrg = CPoint(x, y);
    return old;
}

// ---------------------------------------------------------------------------------------------
// Mapping

int CDC::SetMapMode(int mode)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int old = m_s.mapMode;
    // Has to be stored before the switch, because ApplyIsotropic returns at once unless the mode
    // is already MM_ISOTROPIC.
    m_s.mapMode = mode;
    const int dx = DeviceDpiX(), dy = DeviceDpiY();
    // A mapping is a pair of extents whose ratio is the scale. MM_LOMETRIC at 96 dpi gets window
    // (254, 254) and viewport (96, -96), so the logical point (254, 254) lies 96 pixels to the
    // right of the origin and 96 above it.
    auto fixed = [&](int unitsPerInch) {
        m_s.windowExt = CSize(unitsPerInch, unitsPerInch);
        m_s.viewportExt = CSize(dx, -dy);  // the metric modes count y upwards
    };
    switch (mode) {
    case MM_TEXT: m_s.windowExt = m_s.viewportExt = CSize(1, 1); break;
    case MM_LOMETRIC: fixed(254); break;
    case MM_HIMETRIC: fixed(2540); break;
    case MM_LOENGLISH: fixed(100); break;
    case MM_HIENGLISH: fixed(1000); break;
    case MM_TWIPS: fixed(1440); break;
    case MM_ISOTROPIC: ApplyIsotropic(); break;
    default: break;  // MM_ANISOTROPIC keeps the extents it had
    }
    return old;
}

void CDC::ApplyIsotropic()
{
    // Runs after each change of either extent in this mode; the zero test protects the divisions
    // below.
    if (m_s.mapMode != MM_ISOTROPIC || m_s.windowExt.cx == 0 || m_s.windowExt.cy == 0)
        return;
    // Equal units on both axes: the axis with the larger scale is brought down to the other.
    const double sx = std::fabs(double(m_s.viewportExt.cx) / m_s.windowExt.cx);
    const double sy = std::fabs(double(m_s.viewportExt.cy) / m_s.windowExt.cy);
    // Only the viewport extent is adjusted, and its sign is kept so that a flipped axis stays
    // flipped. Window (100, 100) with viewport (200, -100) has scales 2 and 1, so the viewport
    // becomes (100, -100).
    if (sx > sy)
        m_s.viewportExt.cx = int((m_s.viewportExt.cx < 0 ? -1 : 1) * std::lround(sy * std::abs(m_s.windowExt.cx)));
    else if (sy > sx)
        m_s.viewportExt.cy = int((m_s.viewportExt.cy < 0 ? -1 : 1) * std::lround(sx * std::abs(m_s.windowExt.cy)));
}

CPoint CDC::SetWindowOrg(int x, int y) { CPoint o = m_s.windowOrg; m_s.windowOrg = CPoint(x, y); return o; }
CPoint CDC::SetViewportOrg(int x, int y) { CPoint o = m_s.viewportOrg; m_s.viewportOrg = CPoint(x, y); return o; }

// Ignored outside the isotropic and anisotropic modes. Zero is refused because ScaleX and ScaleY
// divide by the window extent. The extents before the call are returned whether or not they
// changed.
CSize CDC::SetWindowExt(int cx, int cy)
{
    CSize old = m_s.windowExt;
    if ((m_s.mapMode == MM_ISOTROPIC || m_s.mapMode == MM_ANISOTROPIC) && cx != 0 && cy != 0) {
        m_s.windowExt = CSize(cx, cy);
        ApplyIsotropic();
    }
    return old;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    CSize old = m_s.viewportExt;
    // A zero here would make the scale 0, by which DPtoLP divides. In MM_ISOTROPIC the stored
    // extent may be smaller than the one asked for, so the window extent is best set first:
    // setting it later shrinks the viewport again, but does not grow it back.
    if ((m_s.mapMode == MM_ISOTROPIC || m_s.mapMode == MM_ANISOTROPIC) && cx != 0 && cy != 0) {
        m_s.viewportExt = CSize(cx, cy);
        ApplyIsotropic();
    }
    return old;
}

// Device pixels per logical unit, negative on a flipped axis; callers that need a length take the
// absolute value.
double CDC::ScaleX() const { return double(m_s.viewportExt.cx) / double(m_s.windowExt.cx); }
double CDC::ScaleY() const { return double(m_s.viewportExt.cy) / double(m_s.windowExt.cy); }

// The same mapping as Dev, written as a matrix with the origins folded into the translation. The
// two must change together.
QTransform CDC::LogicalToDevice() const
{
    const double sx = ScaleX(), sy = ScaleY();
    return QTransform(sx, 0, 0, sy, m_s.viewportOrg.x - m_s.windowOrg.x * sx, m_s.viewportOrg.y - m_s.windowOrg.y * sy);
}

// Shift to the window origin, scale, shift to the viewport origin: with window origin 10, scale 2
// and viewport origin 5, x = 12 gives (12 - 10) x 2 + 5 = 9. The result stays unrounded, which
// curve control points and arc rays rely on.
QPointF CDC::Dev(double x, double y) const
{
    return QPointF((x - m_s.windowOrg.x) * ScaleX() + m_s.viewportOrg.x, (y - m_s.windowOrg.y) * ScaleY() + m_s.viewportOrg.y);
}

QPoint CDC::DevI(int x, int y) const
{
    // Without a scale the mapping is an exact shift; the charts map tens of thousands of points
    // a frame.
    if (m_s.viewportExt.cx == m_s.windowExt.cx && m_s.viewportExt.cy == m_s.windowExt.cy)
        return QPoint(x - m_s.windowOrg.x + m_s.viewportOrg.x, y - m_s.windowOrg.y + m_s.viewportOrg.y);
    const QPointF p = Dev(x, y);
    return QPoint(RoundCoord(p.x()), RoundCoord(p.y()));
}

QRect CDC::DevRect(int l, int t, int r, int b) const
{
    // GDI leaves out the right and bottom edge, while QRect's corners are inclusive, hence the - 1
    // below: (0, 0, 10, 5) unscaled covers columns 0 to 9 and rows 0 to 4. Minimum and maximum put
    // the corners in order when the mapping is flipped or the caller swapped them.
    const QPoint a = DevI(l, t), c = DevI(r, b);
    return QRect(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
                 QPoint(std::max(a.x(), c.x()) - 1, std::max(a.y(), c.y()) - 1));
}

void CDC::LPtoDP(POINT* pts, int n) const
{
    for (int i = 0; i < n; ++i) {
        const QPoint p = DevI(pts[i].x, pts[i].y);
        pts[i].x = p.x();
        pts[i].y = p.y();
    }
}

// Treats the RECT as two points, (left, top) and (right, bottom). They are mapped separately, so a
// flipped mapping can leave top greater than bottom.
void CDC::LPtoDP(RECT* r) const { LPtoDP(reinterpret_cast<POINT*>(r), 2); }

// A size has no position, so the origins play no part; on a flipped axis the result changes sign.
void CDC::LPtoDP(SIZE* s) const
{
    s->cx = RoundCoord(s->cx * ScaleX());
    s->cy = RoundCoord(s->cy * ScaleY());
}

// The inverse of Dev, with rounding. Going there and back need not return the same value once
// there is a scale: at 0.5, x = 3 maps to 1.5, rounds to 2 and comes back as 4.
void CDC::DPtoLP(POINT* pts, int n) const
{
    for (int i = 0; i < n; ++i) {
        pts[i].x = RoundCoord((pts[i].x - m_s.viewportOrg.x) / ScaleX() + m_s.windowOrg.x);
        pts[i].y = RoundCoord((pts[i].y - m_s.viewportOrg.y) / ScaleY() + m_s.windowOrg.y);
    }
}

void CDC::DPtoLP(RECT* r) const { DPtoLP(reinterpret_cast<POINT*>(r), 2); }

void CDC::DPtoLP(SIZE* s) const
{
    s->cx = RoundCoord(s->cx / ScaleX());
    s->cy = RoundCoord(s->cy / ScaleY());
}

// ---------------------------------------------------------------------------------------------
// Saved states

int CDC::SaveDC()
{
    // The copy holds the bitmap's record as well, which keeps the image alive while the state is
    // saved. The number returned is the depth of the stack, counted from 1, as RestoreDC takes it.
    m_saved.push_back(m_s);
    return int(m_saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    // A negative number counts back from the latest save, as in GDI.
    const int n = int(m_saved.size());
    // With three states saved, -1 and 3 both mean index 2. Zero gives index -1 and is refused.
    const int index = nSavedDC < 0 ? n + nSavedDC : nSavedDC - 1;
    if (index < 0 || index >= n)
        return FALSE;
    State s = m_saved[size_t(index)];
    // The restored state and those saved after it leave the stack. This comes before Retarget,
    // which would otherwise count the discarded states as users of the current bitmap and leave it
    // marked.
    m_saved.resize(size_t(index));
    if (s.bitmap != m_s.bitmap)
        Retarget(s.bitmap);
    m_s = s;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Clipping

namespace {
int RegionKind(const QRegion& r)
{
    // Tested first because an empty region has no rectangles and would otherwise be reported as
    // complex.
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

int CDC::IntersectClipRect(int l, int t, int r, int b)
{
    // Clip regions are stored in device pixels, so a later change of mapping does not move them.
    // The first clip is also cut to the surface, which keeps the region kind and the clip box
    // within it.
    const QRegion box(DevRect(l, t, r, b));
    if (m_s.hasClip)
        m_s.clip = m_s.clip.intersected(box);
    else
        m_s.clip = box.intersected(QRect(0, 0, m_pDevice ? m_pDevice->width() : 0, m_pDevice ? m_pDevice->height() : 0));
    m_s.hasClip = true;
    return RegionKind(m_s.clip);
}

int CDC::ExcludeClipRect(int l, int t, int r, int b)
{
    const QRegion all(0, 0, m_pDevice ? m_pDevice->width() : 0, m_pDevice ? m_pDevice->height() : 0);
    m_s.clip = (m_s.hasClip ? m_s.clip : all).subtracted(QRegion(DevRect(l, t, r, b)));
    // Stays true even if nothing is left of the region: an empty clip hides all drawing, whereas
    // no clip at all shows everything.
    m_s.hasClip = true;
    return RegionKind(m_s.clip);
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    // No region means no clip, but only as a plain copy; the combining modes need a region to work
    // with.
    if (!pRgn) {
        if (nMode != RGN_COPY)
            return ERROR;
        m_s.hasClip = false;
        m_s.clip = QRegion();
        return SIMPLEREGION;
    }
    const QRegion all(0, 0, m_pDevice ? m_pDevice->width() : 0, m_pDevice ? m_pDevice->height() : 0);
    const QRegion cur = m_s.hasClip ? m_s.clip : all;
    // Taken as device pixels and not mapped, unlike the rectangles of IntersectClipRect and
    // ExcludeClipRect.
    const QRegion& r = pRgn->Region();
    switch (nMode) {
    case RGN_COPY: m_s.clip = r; break;
    case RGN_AND: m_s.clip = cur.intersected(r); break;
    case RGN_OR: m_s.clip = cur.united(r); break;
    case RGN_XOR: m_s.clip = cur.xored(r); break;
    case RGN_DIFF: m_s.clip = cur.subtracted(r); break;
    // Returns before hasClip is touched, so an unknown mode leaves the clip as it was.
    default: return ERROR;
    }
    m_s.hasClip = true;
    return RegionKind(m_s.clip);
}

std::optional<QRegion> CDC::EffectiveClip() const
{
    // m_sysClip limits drawing on top of whatever the caller selects, and the clip calls above
    // cannot widen it. An empty optional means unclipped, which is different from an empty region,
    // where nothing shows.
    if (m_sysClip)
        return m_s.hasClip ? m_s.clip.intersected(*m_sysClip) : *m_sysClip;
    if (!m_s.hasClip)
        return std::nullopt;
    return m_s.clip;
}

std::optional<QRegion> CDC::DeviceClip() const
{
    return EffectiveClip();
}

int CDC::GetClipBox(RECT* lpRect) const
{
    const std::optional<QRegion> clip = EffectiveClip();
    QRect box = clip ? clip->boundingRect()
                     : QRect(0, 0, m_pDevice ? m_pDevice->width() : 0, m_pDevice ? m_pDevice->height() : 0);
    // Adding 1 turns QRect's inclusive right and bottom into GDI's exclusive ones before the
    // mapping back. The rectangle is then normalised, since a flipped mapping swaps its edges.
    POINT pts[2] = {{box.left(), box.top()}, {box.right() + 1, box.bottom() + 1}};
    DPtoLP(pts, 2);
    CRect r(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
    r.NormalizeRect();
    if (lpRect)
        *lpRect = r;
    return clip ? RegionKind(*clip) : SIMPLEREGION;
}

BOOL CDC::PtVisible(int x, int y) const
{
    const QPoint p = DevI(x, y);
    if (const std::optional<QRegion> clip = EffectiveClip())
        return clip->contains(p);
    return m_pDevice && QRect(0, 0, m_pDevice->width(), m_pDevice->height()).contains(p);
}

// ---------------------------------------------------------------------------------------------
// Pens, brushes and the painter

void CDC::PrepareDevicePainter()
{
    // Resets the painter without looking at what it already has, for callers that go on to drive
    // it themselves. SetupPainter uses EnsureDevicePainter, which changes only what differs.
    if (!m_painter.isActive())
        return;
    m_painter.resetTransform();
    m_painter.setOpacity(1.0);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (const std::optional<QRegion> clip = EffectiveClip())
        m_painter.setClipRegion(*clip);
    else
        m_painter.setClipping(false);
    m_clipKnown = false;  // the caller goes on to set its own
}

void CDC::EnsureDevicePainter()
{
    // Each of these setters makes the paint engine take in its whole state again (the pen and
    // brush among it) at the next figure, and most figures in a row share all of them.
    if (!m_painter.transform().isIdentity() || m_painter.viewTransformEnabled())
        m_painter.resetTransform();
    if (m_painter.opacity() != 1.0)
        m_painter.setOpacity(1.0);
    std::optional<QRegion> clip = EffectiveClip();
    // m_appliedClip means something only while m_clipKnown is true. The comparison also tells no
    // clip from an empty one, as an empty optional differs from an optional holding an empty
    // region.
    if (!m_clipKnown || clip != m_appliedClip) {
        if (clip)
            m_painter.setClipRegion(*clip);
        else
            m_painter.setClipping(false);
        m_appliedClip = std::move(clip);
        m_clipKnown = true;
    }
}

// Keeps the last plain pen, since figures in a row tend to share one. The reference is to a member
// that the next call with other values overwrites, so use it before asking for another pen.
const QPen& CDC::SolidPen(const QColor& colour, int width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    if (!m_solidPenMade || m_solidPen.color() != colour || m_solidPen.width() != width ||
        m_solidPen.capStyle() != cap || m_solidPen.joinStyle() != join) {
        m_solidPen = QPen(colour, width);
        m_solidPen.setCapStyle(cap);
        m_solidPen.setJoinStyle(join);
        m_solidPenMade = true;
    }
    return m_solidPen;
}

// Called before anything is painted, so a mode or brush origin left by the previous figure does
// not leak into this one. With ropApplies false the colours are simply painted over; InvertRect
// and DrawFocusRect then set a composition mode of their own, which has to come after this call.
void CDC::SetupPainter(bool ropApplies)
{
    if (!m_painter.isActive())
        return;
    EnsureDevicePainter();
    // Smoothing is switched off because GDI figures have hard edges, and a blended edge pixel
    // would not cancel out when a figure is drawn twice in an XOR mode.
    constexpr QPainter::RenderHints kSmooth = QPainter::Antialiasing | QPainter::SmoothPixmapTransform;
    if (m_painter.renderHints() & kSmooth)
        m_painter.setRenderHints(kSmooth, false);
    if (m_painter.brushOrigin() != QPoint(m_s.brushOrg.x, m_s.brushOrg.y))
        m_painter.setBrushOrigin(m_s.brushOrg.x, m_s.brushOrg.y);  // brush origins are device pixels
    using CM = QPainter::CompositionMode;
    CM mode = QPainter::CompositionMode_SourceOver;
    if (!ropApplies) {
        if (m_painter.compositionMode() != mode)
            m_painter.setCompositionMode(mode);
        return;
    }
    // These modes combine the colour with the pixels underneath, so the painter has to do the
    // work. With R2_XORPEN a white pen turns 0x12 into 0xED, and drawing again turns it back into
    // 0x12.
    switch (m_s.rop2) {
    case R2_NOTMERGEPEN: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case R2_MASKNOTPEN: mode = QPainter::RasterOp_NotSourceAndDestination; break;
    case R2_MASKPENNOT: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case R2_NOT: mode = QPainter::RasterOp_NotDestination; break;
    case R2_XORPEN: mode = QPainter::RasterOp_SourceXorDestination; break;
    case R2_NOTMASKPEN: mode = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case R2_MASKPEN: mode = QPainter::RasterOp_SourceAndDestination; break;
    case R2_NOTXORPEN: mode = QPainter::RasterOp_NotSourceXorDestination; break;
    case R2_MERGENOTPEN: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    case R2_MERGEPENNOT: mode = QPainter::RasterOp_SourceOrNotDestination; break;
    case R2_MERGEPEN: mode = QPainter::RasterOp_SourceOrDestination; break;
    default: break;  // the copy modes change the colour instead (RopColor)
    }
    // On a printer or another device without an image, the figure is painted in its own colour
    // instead.
    if (!m_pImage)  // raster operations exist on raster surfaces only
        mode = QPainter::CompositionMode_SourceOver;
    if (m_painter.compositionMode() != mode)
        m_painter.setCompositionMode(mode);
}

// Covers the modes whose result does not depend on the surface, by changing the colour before it
// is painted. The mask keeps the unused top byte clear when inverting: 0x0000FF becomes 0xFFFF00.
QColor CDC::RopColor(COLORREF c) const
{
    switch (m_s.rop2) {
    case R2_BLACK: return QColor(0, 0, 0);
    case R2_WHITE: return QColor(255, 255, 255);
    case R2_NOTCOPYPEN: return ToQColor(~c & 0xFFFFFF);
    default: return ToQColor(c);
    }
}

// R2_NOP is caught here because neither SetupPainter nor RopColor has a case for it; without the
// test the pen would draw as in copy mode. FillDevice makes the same test for the brush.
bool CDC::PenDraws() const
{
    return m_s.pen && (m_s.pen->log.lopnStyle & PS_STYLE_MASK) != PS_NULL && m_s.rop2 != R2_NOP;
}

// Pen width in pixels, at least 1. Width 0 and extended cosmetic pens ignore the mapping; others
// follow the horizontal scale alone, so width 3 at scale 0.1 gives 0.3, rounds to 0 and is raised
// to 1.
int CDC::DevicePenWidth() const
{
    if (!m_s.pen)
        return 1;
    const GdiPenRecord& p = *m_s.pen;
    if (p.extended && (p.log.lopnStyle & PS_TYPE_MASK) == PS_COSMETIC)
        return 1;
    const int w = p.log.lopnWidth.x;
    if (w <= 0)
        return 1;
    return std::max(1, RoundCoord(w * std::fabs(ScaleX())));
}

// Returns a pen only when the outline is a solid line one pixel wide, and null when StrokeDevice
// has to do the work. It asks SolidPen for the same pen StrokeDevice would use there, so both
// routes draw alike. The pointer is into SolidPen's cache.
const QPen* CDC::PlainCosmeticPen()
{
    if (!PenDraws() || !m_painter.isActive() || DevicePenWidth() > 1)
        return nullptr;
    const int style = int(m_s.pen->log.lopnStyle & PS_STYLE_MASK);
    if (style != PS_SOLID && style != PS_INSIDEFRAME)
        return nullptr;
    return &SolidPen(RopColor(m_s.pen->log.lopnColor), 0, Qt::FlatCap, Qt::MiterJoin);
}

void CDC::StrokeDevice(const QPainterPath& path)
{
    if (!PenDraws() || !m_painter.isActive())
        return;
    const GdiPenRecord& rec = *m_s.pen;
    const int style = int(rec.log.lopnStyle & PS_STYLE_MASK);
    const int width = DevicePenWidth();
    const QColor colour = RopColor(rec.log.lopnColor);
    QVector<qreal> dashes;
    // Qt counts dash lengths in pen widths, so a geometric pen's entries are divided by its
    // logical width: 8 and 4 on a pen 4 wide become 2 and 1. Cosmetic pens pass 1, as their
    // entries are pixels already.
    auto user = [&](double unit) {
        for (DWORD e : rec.styleEntries)
            dashes << std::max(0.0, double(e) / unit);
        // Qt needs dash and gap in pairs, so an odd list repeats its last entry: 5, 2, 1 becomes
        // 5, 2, 1, 1.
        if (dashes.size() % 2)
            dashes << dashes.back();
    };
    if (width <= 1) {
        // Cosmetic: the styles' lengths in pixels, the gaps in the background colour when opaque.
        switch (style) {
        case PS_DASH: dashes = {18, 6}; break;
        case PS_DOT: dashes = {3, 3}; break;
        case PS_DASHDOT: dashes = {9, 6, 3, 6}; break;
        case PS_DASHDOTDOT: dashes = {9, 3, 3, 3, 3, 3}; break;
        case PS_ALTERNATE: dashes = {1, 1}; break;
        case PS_USERSTYLE: user(1.0); break;
        default: break;
        }
        if (dashes.isEmpty()) {
            m_painter.strokePath(path, SolidPen(colour, 0, Qt::FlatCap, Qt::MiterJoin));
            return;
        }
        // Made afresh instead of taken from SolidPen, whose comparison does not look at dashes: a
        // pattern set on the cached pen would turn up on later solid lines.
        QPen pen(colour, 0);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        // The background colour goes down first as a solid line and the dashes are painted over
        // it, so it shows in the gaps only. In TRANSPARENT mode the gaps keep what was on the
        // surface.
        if (m_s.bkMode == OPAQUE) {
            QPen gap(RopColor(m_s.bkColor), 0);
            gap.setCapStyle(Qt::FlatCap);
            m_painter.strokePath(path, gap);
        }
        pen.setDashPattern(dashes);
        m_painter.strokePath(path, pen);
        return;
    }
    // Geometric: centred on the pixel centres; a plain pen wider than one pixel is always solid.
    Qt::PenCapStyle cap = Qt::RoundCap;
    switch (rec.log.lopnStyle & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: cap = Qt::SquareCap; break;
    case PS_ENDCAP_FLAT: cap = Qt::FlatCap; break;
    default: break;
    }
    Qt::PenJoinStyle join = Qt::RoundJoin;
    switch (rec.log.lopnStyle & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: join = Qt::BevelJoin; break;
    case PS_JOIN_MITER: join = Qt::MiterJoin; break;
    default: break;
    }
    // These lengths are in pen widths, so a PS_DASH pen 4 pixels wide draws 12 pixels and skips 4.
    if (rec.extended) {
        switch (style) {
        case PS_DASH: dashes = {3, 1}; break;
        case PS_DOT: dashes = {1, 1}; break;
        case PS_DASHDOT: dashes = {3, 1, 1, 1}; break;
        case PS_DASHDOTDOT: dashes = {3, 1, 1, 1, 1, 1}; break;
        case PS_USERSTYLE: user(std::max(1, rec.log.lopnWidth.x)); break;
        default: break;
        }
    }
    const bool hatched = rec.extended && rec.brush.lbStyle == BS_HATCHED;
    if (dashes.isEmpty() && !hatched) {
        // A whole coordinate is the corner of a pixel, and the half moves the line to its centre.
        // A pen 3 wide at y = 10 then spans 10.5 - 1.5 to 10.5 + 1.5, which is exactly rows 9, 10
        // and 11.
        m_painter.strokePath(path.translated(0.5, 0.5), SolidPen(colour, width, cap, join));
        return;
    }
    QPen pen(colour, width);
    pen.setCapStyle(cap);
    pen.setJoinStyle(join);
    if (!dashes.isEmpty())
        pen.setDashPattern(dashes);
    QColor brushColour;
    if (hatched) {
        // DeviceBrush takes a brush record, so the pen's own brush is wrapped in a temporary one.
        // The hatch thereby follows the background mode and drawing mode as a brush would.
        GdiBrushRecord b;
        b.log = rec.brush;
        pen.setBrush(DeviceBrush(b, &brushColour));
    }
    m_painter.strokePath(path.translated(0.5, 0.5), pen);
}

// Builds the Qt brush from the record and the DC's current colours, background mode and drawing
// mode, so the result holds for this moment only. An empty brush means there is nothing to paint.
// The solid output is written only for BS_SOLID and may be null.
QBrush CDC::DeviceBrush(const GdiBrushRecord& b, QColor* solid) const
{
    switch (b.log.lbStyle) {
    case BS_SOLID: {
        const QColor c = RopColor(b.log.lbColor);
        if (solid)
            *solid = c;
        return QBrush(c);
    }
    case BS_HATCHED: {
        const QRgb fore = RopColor(b.log.lbColor).rgba();
        // In TRANSPARENT mode the space between the hatch lines gets alpha 0, so the surface shows
        // through.
        const QRgb back = m_s.bkMode == OPAQUE ? RopColor(m_s.bkColor).rgba() : qRgba(0, 0, 0, 0);
        // The remainder brings the index into the range 0 to 5 of GDI's six hatch styles; 7 is
        // taken as 1.
        return QBrush(PatternTile(HatchPattern(int(b.log.lbHatch) % 6), fore, back));
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
        if (!b.pattern)
            return QBrush();
        if (b.monoPattern) {
            // A monochrome pattern paints its clear bits in the text colour, its set bits in the
            // background colour.
            QImage tile = b.pattern->copy();
            // The colours are read at drawing time and the tile is a copy, so the same brush can
            // appear in other colours on its next use while its record stays unchanged.
            const QRgb text = RopColor(m_s.textColor).rgba(), bk = RopColor(m_s.bkColor).rgba();
            for (int y = 0; y < tile.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
                for (int x = 0; x < tile.width(); ++x)
                    row[x] = (qGray(row[x]) >= 128) ? bk : text;
            }
            return QBrush(tile);
        }
        // A coloured pattern is used as it is: the text and background colours and RopColor do not
        // affect it.
        return QBrush(*b.pattern);
    default:
        return QBrush();
    }
}

void CDC::FillDevice(const QPainterPath& path)
{
    // Expects SetupPainter to have run already, as PaintFigure sees to; only the brush is decided
    // here.
    if (!m_s.brush || m_s.brush->log.lbStyle == BS_NULL || m_s.rop2 == R2_NOP || !m_painter.isActive())
        return;
    const QBrush brush = DeviceBrush(*m_s.brush, nullptr);
    if (brush.style() == Qt::NoBrush)
        return;
    m_painter.fillPath(path, brush);
}

void CDC::PaintFigure(const QPainterPath& fill, const QPainterPath& stroke)
{
    if (!m_painter.isActive())
        return;
    // The fill goes first so that the outline lies on top of its edge. The two paths are separate
    // because the outline of a box or curve runs along pixels inside the area that is filled.
    SetupPainter(true);
    FillDevice(fill);
    StrokeDevice(stroke);
}

// ---------------------------------------------------------------------------------------------
// Lines

CPoint CDC::MoveTo(int x, int y)
{
    // The current position is kept in logical units, so a change of mapping moves the point it
    // denotes on the surface. SaveDC and RestoreDC carry it along with the other attributes.
    CPoint old = m_s.current;
    m_s.current = CPoint(x, y);
    return old;
}

BOOL CDC::LineTo(int x, int y)
{
    // The path has to take the old position before it is overwritten. The position advances even
    // without a surface, when the call returns FALSE.
    QPainterPath path(DevI(m_s.current.x, m_s.current.y));
    path.lineTo(DevI(x, y));
    m_s.current = CPoint(x, y);
    if (!m_painter.isActive())
        return FALSE;
    SetupPainter(true);
    StrokeDevice(path);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* pts, int n)
{
    // Neither uses nor moves the current position, unlike LineTo; a single point is refused.
    if (!pts || n < 2)
        return FALSE;
    if (const QPen* pen = PlainCosmeticPen()) {
        // A trend's long line goes to the painter's own polyline without a path: the same
        // cosmetic stroke, a third of the work.
        QVarLengthArray<QPoint, 512> dev(n);
        for (int i = 0; i < n; ++i)
            dev[i] = DevI(pts[i].x, pts[i].y);
        SetupPainter(true);
        // Set after SetupPainter and used at once. The pen lies in SolidPen's cache, and nothing
        // since PlainCosmeticPen has asked for another one.
        m_painter.setPen(*pen);
        m_painter.drawPolyline(dev.data(), n);
        return TRUE;
    }
    QPainterPath path(DevI(pts[0].x, pts[0].y));
    for (int i = 1; i < n; ++i)
        path.lineTo(DevI(pts[i].x, pts[i].y));
    SetupPainter(true);
    StrokeDevice(path);
    return TRUE;
}

BOOL CDC::PolyBezier(const POINT* pts, int n)
{
    // A start point and three more for each curve: 4, 7, 10 and so on. Other counts draw nothing.
    if (!pts || n < 4 || (n - 1) % 3 != 0)
        return FALSE;
    QPainterPath path(DevI(pts[0].x, pts[0].y));
    // End points are rounded to pixels so that neighbouring curves and lines meet exactly; control
    // points keep their fractions, which would otherwise bend the curve slightly.
    for (int i = 1; i + 2 < n; i += 3)
        path.cubicTo(Dev(pts[i].x, pts[i].y), Dev(pts[i + 1].x, pts[i + 1].y), DevI(pts[i + 2].x, pts[i + 2].y));
    SetupPainter(true);
    StrokeDevice(path);
    return TRUE;
}

BOOL CDC::PolyDraw(const POINT* pts, const BYTE* types, int n)
{
    // Types are checked in a pass of their own, so a bad list draws nothing and leaves the current
    // position where it was.
    if (!pts || !types || n < 0)
        return FALSE;
    // Checked first: a Bezier takes three points, and no point type is unknown.
    for (int i = 0; i < n; ++i) {
        // The close flag can be combined with a line or curve type, so it is masked off before the
        // types are compared.
        const BYTE t = types[i] & ~PT_CLOSEFIGURE;
        if (t == PT_BEZIERTO) {
            if (i + 2 >= n || (types[i + 1] & ~PT_CLOSEFIGURE) != PT_BEZIERTO || (types[i + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
                return FALSE;
            i += 2;
        } else if (t != PT_MOVETO && t != PT_LINETO) {
            return FALSE;
        }
    }
    QPainterPath path(DevI(m_s.current.x, m_s.current.y));
    CPoint figureStart = m_s.current;
    for (int i = 0; i < n; ++i) {
        const BYTE t = types[i] & ~PT_CLOSEFIGURE;
        bool close = types[i] & PT_CLOSEFIGURE;
        if (t == PT_MOVETO) {
            path.moveTo(DevI(pts[i].x, pts[i].y));
            figureStart = pts[i];
            // A move has no line to close, so the flag is ignored on it.
            close = false;
            m_s.current = pts[i];
        } else if (t == PT_LINETO) {
            path.lineTo(DevI(pts[i].x, pts[i].y));
            m_s.current = pts[i];
        } else {
            path.cubicTo(Dev(pts[i].x, pts[i].y), Dev(pts[i + 1].x, pts[i + 1].y), DevI(pts[i + 2].x, pts[i + 2].y));
            // A curve uses three entries. i now stands on its end point, whose flag alone decides
            // whether the figure closes; flags on the two control points are ignored.
            i += 2;
            m_s.current = pts[i];
            close = types[i] & PT_CLOSEFIGURE;
        }
        if (close) {
            // Closing draws the line back to the last move, or to the position before the call if
            // there was none, and drawing goes on from there.
            path.closeSubpath();
            m_s.current = figureStart;
        }
    }
    SetupPainter(true);
    StrokeDevice(path);
    return TRUE;
}

// Angles for Arc, Pie and Chord: the rays from the centre of the box through the two points,
// taken in the arc direction (counter-clockwise on the screen by default). Qt's arcs take the
// ellipse's parametric angle, so each ray's angle is converted to it.
QPainterPath CDC::ArcPath(const QRectF& box, const QPointF& centre, QPointF p1, QPointF p2, int kind) const
{
    const double rx = box.width() / 2, ry = box.height() / 2;
    // Device y grows downwards while Qt's angles run counter-clockwise, so the y difference is
    // negated.
    auto polar = [&](const QPointF& p) { return std::atan2(-(p.y() - centre.y()), p.x() - centre.x()); };
    // On an ellipse the parametric angle differs from the ray's. With rx 100 and ry 50 a ray at 45
    // degrees gives atan2(100, 50) = 63.4 degrees, the point (44.7, 44.7), which does lie on that
    // ray.
    auto parametric = [&](double a) { return std::atan2(rx * std::sin(a), ry * std::cos(a)) * 180.0 / M_PI; };
    bool ccw = m_s.arcDirection == AD_COUNTERCLOCKWISE;
    if (ScaleX() * ScaleY() < 0)
        ccw = !ccw;  // a flipped mapping turns the logical direction round on the screen
    const double t1 = parametric(polar(p1));
    const double t2 = parametric(polar(p2));
    double sweep = ccw ? t2 - t1 : t1 - t2;
    // Brings the sweep into the range above 0 up to 360. Counter-clockwise from 170 to -170 is
    // -340, which becomes 20. Equal rays give 0 and so a full turn, and the small tolerance keeps
    // a rounding error from turning that into an invisible arc.
    while (sweep <= 1e-9)
        sweep += 360.0;
    while (sweep > 360.0)
        sweep -= 360.0;
    // Qt takes a negative sweep as clockwise.
    if (!ccw)
        sweep = -sweep;
    QPainterPath path;
    // Kind 1 is a pie: starting at the centre makes arcTo add the first straight side, and closing
    // adds the second. Kind 2 closes the arc with a chord, and kind 0 leaves it open.
    if (kind == 1) {
        path.moveTo(box.center());
        path.arcTo(box, t1, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, t1);
        path.arcTo(box, t1, sweep);
        if (kind == 2)
            path.closeSubpath();
    }
    return path;
}

// The box that a curved outline runs on. Qt's aliased cosmetic curves cover one pixel more
// than their box on the right and bottom, so a one-pixel outline uses a box half a pixel
// smaller to land on the last column and row inside the figure's box, as GDI's does.
QRectF CDC::CurveStrokeBox(const QRect& d, int penWidth, double inset)
{
    if (penWidth <= 1)
        return QRectF(d.left(), d.top(), d.width() - 0.5, d.height() - 0.5);
    // One less than the box in each direction, because StrokeDevice shifts wide pens by half a
    // pixel: a box 10 wide gives a line from 0 to 9, between the centres of its first and last
    // columns. The inset then comes off both sides.
    return QRectF(d.left() + inset, d.top() + inset, d.width() - 1 - 2 * inset, d.height() - 1 - 2 * inset);
}

BOOL CDC::ArcFigure(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int kind)
{
    if (!m_painter.isActive())
        return FALSE;
    const QRect r = DevRect(x1, y1, x2, y2);
    const QRectF fillBox(r.left(), r.top(), r.width(), r.height());
    const QRectF strokeBox = CurveStrokeBox(r, DevicePenWidth(), 0.0);
    const QPointF c = fillBox.center();
    const QPointF p3 = Dev(x3, y3), p4 = Dev(x4, y4);
    const QPointF sc = strokeBox.center();
    // The outline's box can have a slightly different centre from the figure's. Moving both points
    // along with it keeps the rays at the same angles, so the ends of outline and fill agree.
    const QPainterPath stroke = ArcPath(strokeBox, sc, p3 - c + sc, p4 - c + sc, kind);
    // An open arc encloses nothing, so the brush is not used.
    if (kind == 0) {
        SetupPainter(true);
        StrokeDevice(stroke);
        return TRUE;
    }
    QPainterPath fill = ArcPath(fillBox, c, p3, p4, kind);
    PaintFigure(fill, stroke);
    return TRUE;
}

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) { return ArcFigure(x1, y1, x2, y2, x3, y3, x4, y4, 0); }
BOOL CDC::Arc(const RECT* r, POINT a, POINT b) { return Arc(r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y); }
BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) { return ArcFigure(x1, y1, x2, y2, x3, y3, x4, y4, 1); }
BOOL CDC::Pie(const RECT* r, POINT a, POINT b) { return Pie(r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y); }
BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) { return ArcFigure(x1, y1, x2, y2, x3, y3, x4, y4, 2); }
BOOL CDC::Chord(const RECT* r, POINT a, POINT b) { return Chord(r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y); }

// ---------------------------------------------------------------------------------------------
// Filled figures

namespace {
// An inside-frame pen keeps its whole width within the box.
double InsideInset(const GdiPenRecord* pen, int width)
{
    if (!pen || (pen->log.lopnStyle & PS_STYLE_MASK) != PS_INSIDEFRAME || width <= 1)
        return 0.0;
    // Moves the middle of the line inwards by half of what lies beside the edge pixel: a pen 5
    // wide is moved by 2 and so covers the 5 pixels from the edge on.
    return (width - 1) / 2.0;
}
}  // namespace

BOOL CDC::Rectangle(int l, int t, int r, int b)
{
    if (!m_painter.isActive())
        return FALSE;
    const QRect d = DevRect(l, t, r, b);
    QPainterPath fill;
    fill.addRect(QRectF(d.left(), d.top(), d.width(), d.height()));
    const double in = InsideInset(m_s.pen.get(), DevicePenWidth());
    QPainterPath stroke;
    // right() and bottom() are the last column and row inside the box, so the outline of (0, 0,
    // 10, 10) runs from pixel 0 to pixel 9 while the fill spans the full 10.
    stroke.addPolygon(QPolygonF({QPointF(d.left() + in, d.top() + in), QPointF(d.right() - in, d.top() + in),
                                 QPointF(d.right() - in, d.bottom() - in), QPointF(d.left() + in, d.bottom() - in)}));
    stroke.closeSubpath();
    PaintFigure(fill, stroke);
    return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b)
{
    if (!m_painter.isActive())
        return FALSE;
    const QRect d = DevRect(l, t, r, b);
    QPainterPath fill;
    fill.addEllipse(QRectF(d.left(), d.top(), d.width(), d.height()));
    const double in = InsideInset(m_s.pen.get(), DevicePenWidth());
    QPainterPath stroke;
    stroke.addEllipse(CurveStrokeBox(d, DevicePenWidth(), in));
    PaintFigure(fill, stroke);
    return TRUE;
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int w, int h)
{
    if (!m_painter.isActive())
        return FALSE;
    const QRect d = DevRect(l, t, r, b);
    // w and h are the whole width and height of the corner ellipse, hence the halving below. They
    // are limited to the box: a corner 30 wide on a box of 20 becomes 20, a radius of 10.
    const double cw = std::min<double>(std::fabs(w * ScaleX()), d.width());
    const double ch = std::min<double>(std::fabs(h * ScaleY()), d.height());
    QPainterPath fill;
    fill.addRoundedRect(QRectF(d.left(), d.top(), d.width(), d.height()), cw / 2, ch / 2);
    const double in = InsideInset(m_s.pen.get(), DevicePenWidth());
    QPainterPath stroke;
    stroke.addRoundedRect(CurveStrokeBox(d, DevicePenWidth(), in), cw / 2, ch / 2);
    PaintFigure(fill, stroke);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* pts, int n)
{
    if (!pts || n < 2 || !m_painter.isActive())
        return FALSE;
    QPolygon poly;
    for (int i = 0; i < n; ++i)
        poly << DevI(pts[i].x, pts[i].y);
    QPainterPath path;
    path.addPolygon(poly);
    // Draws the last side even when the caller did not repeat the first point.
    path.closeSubpath();
    // Decides what counts as inside where the outline crosses itself: a five-pointed star keeps an
    // empty middle with ALTERNATE and is filled right through with WINDING.
    path.setFillRule(m_s.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    PaintFigure(path, path);
    return TRUE;
}

BOOL CDC::PolyPolygon(const POINT* pts, const int* counts, int n)
{
    if (!pts || !counts || n < 1 || !m_painter.isActive())
        return FALSE;
    // The polygons share one path so that the fill rule sees them together: with ALTERNATE, a
    // square inside another leaves a hole. k runs on through pts, which holds the points of one
    // polygon after another.
    QPainterPath path;
    int k = 0;
    for (int j = 0; j < n; ++j) {
        // Painting comes after the loop, so a bad count anywhere means that nothing is drawn.
        if (counts[j] < 2)
            return FALSE;
        QPolygon poly;
        for (int i = 0; i < counts[j]; ++i, ++k)
            poly << DevI(pts[k].x, pts[k].y);
        path.addPolygon(poly);
        path.closeSubpath();
    }
    path.setFillRule(m_s.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    PaintFigure(path, path);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Rectangles without the pen

void CDC::FillRect(const RECT* lpRect, CBrush* pBrush)
{
    if (!lpRect || !pBrush || !pBrush->Record() || !m_painter.isActive())
        return;
    const GdiBrushRecord& b = *pBrush->Record();
    if (b.log.lbStyle == BS_NULL)
        return;
    SetupPainter(false);
    // RopColor reads the mode from m_s, so it is swapped just while the brush is built. With this,
    // R2_NOP does not suppress the fill either.
    const int saveRop = m_s.rop2;
    m_s.rop2 = R2_COPYPEN;  // FillRect copies the brush whatever the drawing mode
    const QBrush brush = DeviceBrush(b, nullptr);
    m_s.rop2 = saveRop;
    m_painter.fillRect(DevRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom), brush);
}

void CDC::FrameRect(const RECT* lpRect, CBrush* pBrush)
{
    if (!lpRect)
        return;
    const CRect r(*lpRect);
    if (r.IsRectEmpty())
        return;
    // Four strips one logical unit thick, lying inside the rectangle. They overlap at the corners,
    // which does no harm as FillRect overwrites; it also checks the brush for null.
    const CRect sides[4] = {{r.left, r.top, r.right, r.top + 1},
                            {r.left, r.bottom - 1, r.right, r.bottom},
                            {r.left, r.top, r.left + 1, r.bottom},
                            {r.right - 1, r.top, r.right, r.bottom}};
    for (const CRect& s : sides)
        FillRect(&s, pBrush);
}

void CDC::InvertRect(const RECT* lpRect)
{
    if (!lpRect || !m_painter.isActive() || !m_pImage)
        return;
    SetupPainter(false);
    // Has to follow SetupPainter, which puts the mode back to plain painting. The operation
    // ignores the colour given below, and a second call restores the pixels.
    m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    m_painter.fillRect(DevRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom), Qt::black);
}

void CDC::FillSolidRect(const RECT* lpRect, COLORREF clr)
{
    // The fill is the opaque background of an empty text. The background colour stays changed
    // afterwards, so DrawEdge and DrawFrameControl save it and put it back.
    SetBkColor(clr);
    ExtTextOut(0, 0, ETO_OPAQUE, lpRect, "", 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    CRect r(x, y, x + cx, y + cy);
    // Lets width and height be negative, meaning to the left of x or above y, which Draw3dRect
    // makes use of.
    r.NormalizeRect();
    FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(const RECT* r, COLORREF tl, COLORREF br)
{
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, tl, br);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF tl, COLORREF br)
{
    // The top and left strips stop one short, leaving the top right and bottom left corners to the
    // second colour.
    FillSolidRect(x, y, cx - 1, 1, tl);
    FillSolidRect(x, y, 1, cy - 1, tl);
    // A width of -1 from the far edge is the last column inside: x = 10 and cx = 20 gives 30 back
    // to 29, so column 29.
    FillSolidRect(x + cx, y, -1, cy, br);
    FillSolidRect(x, y + cy, cx, -1, br);
}

void CDC::DrawFocusRect(const RECT* lpRect)
{
    if (!lpRect || !m_painter.isActive() || !m_pImage)
        return;
    const QRect d = DevRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    if (d.isEmpty())
        return;
    // A dotted frame that inverts every other pixel, so that drawing it twice removes it.
    QVector<QPoint> dots;
    // A pixel belongs to the pattern when x + y is even, counted on the surface and not from the
    // corner, so the same rectangle picks the same pixels again.
    for (int x = d.left(); x <= d.right(); ++x) {
        if ((x + d.top()) % 2 == 0) dots << QPoint(x, d.top());
        // A pixel listed twice would be inverted twice and vanish. Hence the test for a frame one
        // row high, the matching one for a single column below, and the vertical loop that leaves
        // out the corners.
        if (d.bottom() != d.top() && (x + d.bottom()) % 2 == 0) dots << QPoint(x, d.bottom());
    }
    for (int y = d.top() + 1; y < d.bottom(); ++y) {
        if ((d.left() + y) % 2 == 0) dots << QPoint(d.left(), y);
        if (d.right() != d.left() && (d.right() + y) % 2 == 0) dots << QPoint(d.right(), y);
    }
    SetupPainter(false);
    // White has all colour bits set, so XOR with it inverts the pixel.
    m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    m_painter.setPen(QPen(QColor(255, 255, 255), 0));
    m_painter.drawPoints(dots.constData(), int(dots.size()));
}

BOOL CDC::DrawEdge(RECT* lpRect, UINT nEdge, UINT nFlags)
{
    if (!lpRect)
        return FALSE;
    CRect r(*lpRect);
    const bool flat = nFlags & BF_FLAT, mono = nFlags & BF_MONO;
    struct Ring { COLORREF tl, br; };
    // Picks the two colours of one ring, or nothing when nEdge asks for neither form. Mono takes
    // precedence over flat, and raised over sunken if both bits are set.
    auto ring = [&](UINT raised, UINT sunken, bool outer) -> std::optional<Ring> {
        if (!(nEdge & (raised | sunken)))
            return std::nullopt;
        if (mono)
            return outer ? Ring{GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME)}
                         : Ring{GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW)};
        if (flat)
            return outer ? Ring{GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DSHADOW)}
                         : Ring{GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_3DFACE)};
        const bool up = nEdge & raised;
        if (outer)
            return up ? Ring{GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW)}
                      : Ring{GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT)};
        return up ? Ring{GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW)}
                  : Ring{GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)};
    };
    const COLORREF savedBk = m_s.bkColor;
    // The outer ring must come first: each ring drawn shrinks r, and the inner one is drawn in
    // what is left.
    for (const auto& rg : {ring(BDR_RAISEDOUTER, BDR_SUNKENOUTER, true), ring(BDR_RAISEDINNER, BDR_SUNKENINNER, false)}) {
        if (!rg || r.IsRectEmpty())
            continue;
        // Bottom and right own the corners they share with the top and left.
        if (nFlags & BF_TOP) FillSolidRect(r.left, r.top, r.Width(), 1, rg->tl);
        if (nFlags & BF_LEFT) FillSolidRect(r.left, r.top, 1, r.Height(), rg->tl);
        if (nFlags & BF_BOTTOM) FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, rg->br);
        if (nFlags & BF_RIGHT) FillSolidRect(r.right - 1, r.top, 1, r.Height(), rg->br);
        // Only sides that were drawn are taken off, so a missing side leaves the inner ring and
        // the middle reaching to the edge there.
        r.DeflateRect((nFlags & BF_LEFT) ? 1 : 0, (nFlags & BF_TOP) ? 1 : 0, (nFlags & BF_RIGHT) ? 1 : 0,
                      (nFlags & BF_BOTTOM) ? 1 : 0);
    }
    if ((nFlags & BF_MIDDLE) && !r.IsRectEmpty())
        FillSolidRect(&r, GetSysColor((mono || flat) ? COLOR_WINDOW : COLOR_3DFACE));
    m_s.bkColor = savedBk;
    // Hands back the area within the edge: a 20 x 20 rectangle with both rings on four sides comes
    // back as 16 x 16.
    if (nFlags & BF_ADJUST)
        *lpRect = r;
    return TRUE;
}

BOOL CDC::DrawFrameControl(RECT* lpRect, UINT nType, UINT nState)
{
    if (!lpRect || !m_painter.isActive())
        return FALSE;
    CRect r(*lpRect);
    const bool pushed = nState & DFCS_PUSHED, inactive = nState & DFCS_INACTIVE, flat = nState & DFCS_FLAT;
    const COLORREF glyph = GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    const COLORREF savedBk = m_s.bkColor;
    // Draws the button surface on a copy of the rectangle and returns the area inside its edge,
    // where the glyph goes.
    auto face = [&](bool sunken) {
        CRect f(r);
        DrawEdge(&f, sunken ? (flat ? BDR_SUNKENOUTER : EDGE_SUNKEN) : EDGE_RAISED,
                 BF_RECT | BF_MIDDLE | BF_ADJUST | (flat ? BF_FLAT : 0));
        return f;
    };
    auto triangle = [&](const CRect& box, int dir) {
        // dir: 0 up, 1 down, 2 left, 3 right
        const QPoint dc = DevI(box.CenterPoint().x, box.CenterPoint().y);
        // Half the triangle's base is a quarter of the shorter side, but at least 2 so that it
        // stays visible: 3 for a box of 12.
        const int s = std::max(2, std::min(box.Width(), box.Height()) / 4);
        // A pushed control moves its arrow one pixel right and down, as if it went in with the
        // button.
        const int o = pushed ? 1 : 0;
        QPolygon p;
        const int cx = dc.x() + o, cy = dc.y() + o;
        switch (dir) {
        case 0: p << QPoint(cx - s, cy + s / 2) << QPoint(cx + s + 1, cy + s / 2) << QPoint(cx, cy - s / 2 - 1); break;
        case 1: p << QPoint(cx - s, cy - s / 2) << QPoint(cx + s + 1, cy - s / 2) << QPoint(cx, cy + s / 2 + 1); break;
        case 2: p << QPoint(cx + s / 2, cy - s) << QPoint(cx + s / 2, cy + s + 1) << QPoint(cx - s / 2 - 1, cy); break;
        default: p << QPoint(cx - s / 2, cy - s) << QPoint(cx - s / 2, cy + s + 1) << QPoint(cx + s / 2 + 1, cy); break;
        }
        SetupPainter(false);
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(ToQColor(glyph));
        m_painter.drawPolygon(p);
    };
    auto stroke = [&](const QVector<QLine>& lines, int width) {
        // Passing false keeps glyphs in their own colour whatever drawing mode is selected.
        SetupPainter(false);
        QPen pen(ToQColor(glyph), width);
        pen.setCapStyle(Qt::SquareCap);
        m_painter.setPen(pen);
        m_painter.drawLines(lines);
    };
    switch (nType) {
    case DFC_SCROLL: {
        const CRect f = face(pushed);
        const UINT kind = nState & 0xF;
        // The scroll states up, down, left and right are numbered 0 to 3, the same as dir; a combo
        // box button gets the down arrow.
        triangle(f, kind == DFCS_SCROLLCOMBOBOX ? 1 : int(kind & 3));
        break;
    }
    case DFC_BUTTON: {
        if (nState & DFCS_BUTTONPUSH) {
            face(pushed);
            break;
        }
        // Check boxes and radio buttons are at most 13 units wide and centred: a side of 13
        // reaches from 6 before the centre to 7 after it.
        const int side = std::min(13, std::min(r.Width(), r.Height()));
        const CPoint c = r.CenterPoint();
        CRect box(c.x - side / 2, c.y - side / 2, c.x - side / 2 + side, c.y - side / 2 + side);
        const COLORREF inside = GetSysColor((pushed || inactive) ? COLOR_3DFACE : COLOR_WINDOW);
        if (nState & DFCS_BUTTONRADIO) {
            const QRect d = DevRect(box.left, box.top, box.right, box.bottom);
            SetupPainter(false);
            m_painter.setPen(QPen(ToQColor(GetSysColor(COLOR_3DSHADOW)), 0));
            m_painter.setBrush(ToQColor(inside));
            // Qt's one-pixel outline reaches a pixel beyond its box, so the box is made one
            // smaller to stay inside d.
            m_painter.drawEllipse(QRectF(d.left(), d.top(), d.width() - 1, d.height() - 1));
            if (nState & DFCS_CHECKED) {
                m_painter.setPen(Qt::NoPen);
                m_painter.setBrush(ToQColor(glyph));
                m_painter.drawEllipse(QRectF(d.center().x() - 2, d.center().y() - 2, 5, 5));
            }
        } else {
            CRect in(box);
            DrawEdge(&in, EDGE_SUNKEN, BF_RECT | BF_ADJUST | (flat ? BF_FLAT : 0));
            FillSolidRect(&in, inside);
            if (nState & DFCS_CHECKED) {
                const QRect d = DevRect(in.left, in.top, in.right, in.bottom);
                // The tick goes from the left middle down to a point a third of the way across,
                // then up to the top right.
                const QPoint a(d.left() + 1, d.center().y()), b(d.left() + d.width() / 3 + 1, d.bottom() - 1),
                    e(d.right() - 1, d.top() + 1);
                stroke({QLine(a, b), QLine(b, e)}, 2);
            }
        }
        break;
    }
    case DFC_CAPTION: {
        const CRect f = face(pushed);
        const QRect d = DevRect(f.left + 2, f.top + 2, f.right - 2, f.bottom - 2);
        switch (nState & 0xF) {
        case DFCS_CAPTIONCLOSE: stroke({QLine(d.topLeft(), d.bottomRight()), QLine(d.topRight(), d.bottomLeft())}, 2); break;
        case DFCS_CAPTIONMIN: stroke({QLine(d.left(), d.bottom(), d.right(), d.bottom())}, 2); break;
        default: {
            SetupPainter(false);
            m_painter.setPen(QPen(ToQColor(glyph), 0));
            m_painter.setBrush(Qt::NoBrush);
            // The outline drawRect draws is one pixel larger than its rectangle, hence the
            // adjustment. Caption buttons other than close and minimise get this plain frame.
            m_painter.drawRect(d.adjusted(0, 0, -1, -1));
            break;
        }
        }
        break;
    }
    case DFC_MENU: {
        switch (nState & 0xF) {
        case DFCS_MENUARROW: triangle(r, 3); break;
        case DFCS_MENUBULLET: {
            const QRect d = DevRect(r.left, r.top, r.right, r.bottom);
            SetupPainter(false);
            m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(ToQColor(glyph));
            m_painter.drawEllipse(QRectF(d.center().x() - 2, d.center().y() - 2, 5, 5));
            break;
        }
        default: {
            const QRect d = DevRect(r.left + 3, r.top + 3, r.right - 3, r.bottom - 3);
            const QPoint a(d.left(), d.center().y()), b(d.left() + d.width() / 3, d.bottom()), e(d.right(), d.top());
            stroke({QLine(a, b), QLine(b, e)}, 2);
            break;
        }
        }
        break;
    }
    default:
        // Nothing has been drawn at this point and the background colour is unchanged, so it needs
        // no restoring.
        return FALSE;
    }
    m_s.bkColor = savedBk;
    return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    // Pixels can be read back only from an image; other devices, a printer for instance, give
    // CLR_INVALID, as does a point outside the image or the selected clip.
    if (!m_pImage)
        return CLR_INVALID;
    const QPoint p = DevI(x, y);
    if (!m_pImage->rect().contains(p) || (m_s.hasClip && !m_s.clip.contains(p)))
        return CLR_INVALID;
    const QRgb c = m_pImage->pixel(p);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF c)
{
    if (!m_painter.isActive())
        return CLR_INVALID;
    SetupPainter(false);
    const QPoint p = DevI(x, y);
    // A monochrome surface takes black or white by brightness: pure red has a grey value of 87,
    // below 128, and turns black.
    m_painter.fillRect(QRect(p, QSize(1, 1)), IsMonoSurface() ? (qGray(GetRValue(c), GetGValue(c), GetBValue(c)) >= 128 ? Qt::white : Qt::black) : ToQColor(c));
    // Returns the colour asked for, not the one stored, so on a monochrome surface the two can
    // differ.
    return c & 0xFFFFFF;
}
