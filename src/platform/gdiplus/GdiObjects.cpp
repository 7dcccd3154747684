/*
 * Creates and describes pens, brushes, fonts, bitmaps and regions, and hands out the stock
 * objects. Apart from regions, which hold a QRegion, a successful create fills a fresh record,
 * stores it in m_rec and calls MarkCreated; a failed one leaves the object as it was. The
 * GetObject methods share a protocol: 0 without a record, the needed size for a null buffer, 0 for
 * a buffer too small, otherwise a copy and its size. Bitmaps are kept as ARGB32 whatever their
 * source depth, with a flag marking monochrome ones. The free functions at the end treat object
 * addresses as handles and delete the C++ object when it is handle-owned.
 */
#include "platform/gdiplus/GdiObjects.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/FontMap.h"
#include "platform/gdiplus/Patterns.h"
#include "platform/gdiplus/SysColors.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <array>
#include <cmath>
#include <cstring>

// Empties the object but leaves the C++ instance, which can then be created again. Returns FALSE
// for an empty object and for stock objects, which must outlive their users.
BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject || m_bStock)
        return FALSE;
    ClearRecord();
    m_hObject = nullptr;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Pens

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // An object holds one GDI object at a time; DeleteObject or, for a bitmap, Detach has to come
    // before another create.
    if (m_hObject)
        return FALSE;
    auto rec = std::make_shared<GdiPenRecord>();
    // Cap, join and type bits are dropped here, so 0x10001 becomes a plain PS_DASH.
    int style = nPenStyle & PS_STYLE_MASK;
    // User and alternate styles exist just for extended pens; in this form they draw solid.
    if (style > PS_INSIDEFRAME)
        style = PS_SOLID;
    rec->log.lopnStyle = UINT(style);
    // A negative width is stored as 0.
    rec->log.lopnWidth.x = std::max(0, nWidth);
    rec->log.lopnColor = crColor & 0xFFFFFF;
    m_rec = rec;
    MarkCreated();
    return TRUE;
}

// Builds an extended pen. The checks run before anything is allocated, so a refused combination
// changes nothing.
BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle)
{
    if (m_hObject || !pLogBrush)
        return FALSE;
    const int type = nPenStyle & PS_TYPE_MASK;
    const int style = nPenStyle & PS_STYLE_MASK;
    // Win32's checks: a cosmetic pen is one pixel wide; user styles need 1..16 entries.
    if (type == PS_COSMETIC && nWidth != 1)
        return FALSE;
    if (style == PS_USERSTYLE && (nStyleCount < 1 || nStyleCount > 16 || !lpStyle))
        return FALSE;
    if (style != PS_USERSTYLE && nStyleCount != 0)
        return FALSE;
    if (style == PS_ALTERNATE && type != PS_COSMETIC)
        return FALSE;
    auto rec = std::make_shared<GdiPenRecord>();
    rec->extended = true;
    // Kept whole, unlike in the simple form, so that GetObject can report type, cap and join.
    rec->log.lopnStyle = UINT(nPenStyle);
    rec->log.lopnWidth.x = std::max(0, nWidth);
    rec->log.lopnColor = pLogBrush->lbColor & 0xFFFFFF;
    rec->brush = *pLogBrush;
    // The lengths are copied, so the caller's array need not outlive this call.
    if (style == PS_USERSTYLE)
        rec->styleEntries.assign(lpStyle, lpStyle + nStyleCount);
    m_rec = rec;
    MarkCreated();
    return TRUE;
}

// An extended pen needs a larger buffer than LOGPEN, so GetObject answers 0 and this returns
// FALSE.
BOOL CPen::GetLogPen(LOGPEN* p) const
{
    return GetObject(sizeof(LOGPEN), p) == int(sizeof(LOGPEN));
}

BOOL CPen::GetExtLogPen(EXTLOGPEN* p) const
{
    // Asks for the size first: it equals sizeof(EXTLOGPEN) for a pen with no style entry or one.
    const int need = GetObject(0, nullptr);
    if (!m_rec || !m_rec->extended || need != int(sizeof(EXTLOGPEN)))
        return FALSE;  // a pen with several style entries needs GetObject with a larger buffer
    return GetObject(need, p) == need;
}

int CPen::GetObject(int nCount, LPVOID lpObject) const
{
    if (!m_rec)
        return 0;
    if (!m_rec->extended) {
        if (!lpObject)
            return sizeof(LOGPEN);
        if (nCount < int(sizeof(LOGPEN)))
            return 0;
        std::memcpy(lpObject, &m_rec->log, sizeof(LOGPEN));
        return sizeof(LOGPEN);
    }
    const size_t entries = m_rec->styleEntries.size();
    // Room for at least one entry is counted, since the struct declares one. No entries and one
    // entry both give sizeof(EXTLOGPEN); three give two DWORDs more.
    const int need = int(offsetof(EXTLOGPEN, elpStyleEntry) + std::max<size_t>(entries, 1) * sizeof(DWORD));
    if (!lpObject)
        return need;
    if (nCount < need)
        return 0;
    EXTLOGPEN head;
    head.elpPenStyle = m_rec->log.lopnStyle;
    head.elpWidth = DWORD(m_rec->log.lopnWidth.x);
    head.elpBrushStyle = m_rec->brush.lbStyle;
    head.elpColor = m_rec->brush.lbColor;
    head.elpHatch = m_rec->brush.lbHatch;
    head.elpNumEntries = DWORD(entries);
    auto* out = static_cast<unsigned char*>(lpObject);
    // Zeroing first makes elpStyleEntry[0] read as 0 for a pen without user styles, because the
    // header copy below stops short of that field.
    std::memset(out, 0, size_t(need));
    std::memcpy(out, &head, offsetof(EXTLOGPEN, elpStyleEntry));
    if (entries)
        std::memcpy(out + offsetof(EXTLOGPEN, elpStyleEntry), m_rec->styleEntries.data(), entries * sizeof(DWORD));
    return need;
}

// ---------------------------------------------------------------------------------------------
// Brushes

BOOL CBrush::CreateSolidBrush(COLORREF c)
{
    LOGBRUSH lb;
    lb.lbStyle = BS_SOLID;
    lb.lbColor = c;
    return CreateBrushIndirect(&lb);
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF c)
{
    // Tested while still signed: a negative index would turn into a huge value in lbHatch.
    if (nIndex < HS_HORIZONTAL || nIndex > HS_DIAGCROSS)
        return FALSE;
    LOGBRUSH lb;
    lb.lbStyle = BS_HATCHED;
    lb.lbColor = c;
    lb.lbHatch = ULONG_PTR(nIndex);
    return CreateBrushIndirect(&lb);
}

// The bitmap stays the caller's; the brush takes its own copy of the pixels.
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    if (m_hObject || !pBitmap || !pBitmap->Record())
        return FALSE;
    auto rec = std::make_shared<GdiBrushRecord>();
    rec->log.lbStyle = BS_PATTERN;
    // A deep copy, so later drawing into the bitmap or deleting it does not alter the brush.
    rec->pattern = std::make_shared<const QImage>(pBitmap->Record()->image.copy());
    // The image is ARGB32 in either case, so the flag has to carry the fact that the pattern was
    // monochrome.
    rec->monoPattern = pBitmap->IsMono();
    m_rec = rec;
    MarkCreated();
    return TRUE;
}

// Solid, hatched and system colour brushes end up here too, so the checks and colour masking are
// in one place.
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (m_hObject || !lb)
        return FALSE;
    if (lb->lbStyle != BS_SOLID && lb->lbStyle != BS_NULL && lb->lbStyle != BS_HATCHED)
        return FALSE;  // pattern brushes come from CreatePatternBrush
    // lbHatch is examined for hatched brushes alone; other styles may leave anything in it.
    if (lb->lbStyle == BS_HATCHED && lb->lbHatch > ULONG_PTR(HS_DIAGCROSS))
        return FALSE;
    auto rec = std::make_shared<GdiBrushRecord>();
    rec->log = *lb;
    rec->log.lbColor &= 0xFFFFFF;
    m_rec = rec;
    MarkCreated();
    return TRUE;
}

// The colour is read once, so an existing brush does not follow a later change of the system
// colour.
BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    return CreateSolidBrush(GetSysColor(nIndex));
}

BOOL CBrush::GetLogBrush(LOGBRUSH* p) const
{
    return GetObject(sizeof(LOGBRUSH), p) == int(sizeof(LOGBRUSH));
}

int CBrush::GetObject(int nCount, LPVOID lpObject) const
{
    if (!m_rec)
        return 0;
    if (!lpObject)
        return sizeof(LOGBRUSH);
    if (nCount < int(sizeof(LOGBRUSH)))
        return 0;
    std::memcpy(lpObject, &m_rec->log, sizeof(LOGBRUSH));
    return sizeof(LOGBRUSH);
}

// ---------------------------------------------------------------------------------------------
// Fonts

BOOL CFont::CreateFontIndirect(const LOGFONT* lf)
{
    if (m_hObject || !lf)
        return FALSE;
    auto rec = std::make_shared<LOGFONT>(*lf);
    // Forces a terminator: a face name filling all 32 bytes is cut to 31 characters.
    rec->lfFaceName[LF_FACESIZE - 1] = 0;
    m_rec = rec;
    MarkCreated();
    return TRUE;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    LOGFONT lf;
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic;
    lf.lfUnderline = bUnderline;
    lf.lfStrikeOut = cStrikeOut;
    lf.lfCharSet = nCharSet;
    lf.lfOutPrecision = nOutPrecision;
    lf.lfClipPrecision = nClipPrecision;
    lf.lfQuality = nQuality;
    lf.lfPitchAndFamily = nPitchAndFamily;
    // Copies at most 31 characters into a zeroed array, so the name stays terminated. A null name
    // leaves it empty.
    if (lpszFacename)
        std::strncpy(lf.lfFaceName, lpszFacename, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT lf;
    // The record's own default of 0 would ask for the ANSI charset.
    lf.lfCharSet = DEFAULT_CHARSET;
    // Still in tenths of a point, so 120 means 12 points; the next call converts it.
    lf.lfHeight = nPointSize;
    if (lpszFaceName)
        std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    if (!lpLogFont)
        return FALSE;
    // lfHeight holds tenths of a point; it becomes a cell height in the DC's logical units.
    LOGFONT lf = *lpLogFont;
    // Uses the device's vertical resolution, so the same point size gives more pixels on a printer
    // than on a screen.
    const int dpi = pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : kScreenDpi;
    // 720 is 72 points per inch times ten: a height of 90 (9 points) at 96 dpi gives 96 * 90 / 720
    // = 12 pixels.
    POINT pt{0, LONG(std::lround(dpi * lf.lfHeight / 720.0))};
    // The origin is converted as well and subtracted below, which cancels any window or viewport
    // offset and leaves the scale.
    POINT org{0, 0};
    if (pDC) {
        pDC->DPtoLP(&pt);
        pDC->DPtoLP(&org);
    }
    // abs removes the sign that a mapping mode with y pointing up would bring in. The minus then
    // asks for a character height, so 12 pixels become -12 in a DC that maps one to one.
    lf.lfHeight = -std::abs(pt.y - org.y);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* p) const
{
    return GetObject(sizeof(LOGFONT), p);
}

int CFont::GetObject(int nCount, LPVOID lpObject) const
{
    if (!m_rec)
        return 0;
    if (!lpObject)
        return sizeof(LOGFONT);
    if (nCount < int(sizeof(LOGFONT)))
        return 0;
    std::memcpy(lpObject, m_rec.get(), sizeof(LOGFONT));
    return sizeof(LOGFONT);
}

// ---------------------------------------------------------------------------------------------
// Bitmaps

BOOL CBitmap::CreateBitmap(int w, int h, UINT planes, UINT bits, const void* lpBits)
{
    // The size limit keeps the row arithmetic below within int.
    if (m_hObject || w <= 0 || h <= 0 || w > 32767 || h > 32767)
        return FALSE;
    auto rec = std::make_shared<GdiBitmapRecord>();
    // Planes and bits multiply into one depth; a product of 1 makes the bitmap monochrome.
    rec->mono = planes * bits == 1;
    rec->image = QImage(w, h, QImage::Format_ARGB32);
    if (rec->image.isNull())
        return FALSE;
    // Without lpBits the bitmap starts as opaque black, not transparent.
    rec->image.fill(0xFF000000);
    if (lpBits) {
        const int depth = int(planes * bits);
        // 10 pixels at 1 bit take 2 bytes; 5 pixels at 24 bits are 15 bytes, padded to 16. This
        // differs from the 4-byte rows of a DIB.
        const int stride = ((w * depth + 15) / 16) * 2;  // rows padded to 16 bits
        const auto* src = static_cast<const unsigned char*>(lpBits);
        // Source rows run from the top down, so there is no flip here.
        for (int y = 0; y < h; ++y) {
            const unsigned char* row = src + size_t(y) * size_t(stride);
            auto* out = reinterpret_cast<QRgb*>(rec->image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                // The leftmost pixel is the highest bit. The colour cases read blue, green, red,
                // and qRgb makes the result opaque, so a fourth source byte is ignored.
                if (depth == 1)
                    out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFF : 0xFF000000;
                else if (depth == 24)
                    out[x] = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
                else if (depth == 32)
                    out[x] = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
            }
        }
    }
    m_rec = rec;
    MarkCreated();
    return TRUE;
}

// A null pDC gives a 32-bit bitmap.
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int w, int h)
{
    // Compatible with a memory DC means with its selected bitmap, monochrome by default.
    const bool mono = pDC && pDC->GetDeviceCaps(BITSPIXEL) == 1;
    return CreateBitmap(w, h, 1, mono ? 1 : 32, nullptr);
}

// Bytes the pixel rows of a DIB take, or 0 for a size or bit count that cannot be read, which
// callers use as a refusal.
size_t CBitmap::DIBBitsSize(const BITMAPINFOHEADER& h)
{
    const int bpp = h.biBitCount;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 32767 || std::abs(h.biHeight) > 32767 ||
        (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
        return 0;
    // 10 pixels at 4 bits are 40 bits, so 8 bytes a row; a biHeight of -20 then gives 160 bytes.
    // The product is formed in size_t because the largest accepted size exceeds int.
    return size_t(((h.biWidth * bpp + 31) / 32) * 4) * size_t(std::abs(h.biHeight));
}

// For a DIB in a buffer of known length: confirms that header, palette and rows fit before the
// other overload reads them.
BOOL CBitmap::CreateFromDIB(const BITMAPINFO* info, size_t infoSize, const void* lpBits, size_t bitsSize)
{
    if (!info || infoSize < sizeof(BITMAPINFOHEADER))
        return FALSE;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const size_t need = DIBBitsSize(h);
    if (need == 0 || bitsSize < need)
        return FALSE;
    if (h.biBitCount <= 8) {
        const size_t colours = h.biClrUsed ? std::min<DWORD>(h.biClrUsed, 256) : (size_t(1) << h.biBitCount);
        // A 4-bit DIB with biClrUsed 0 needs 16 palette entries, 64 bytes after the header.
        if (infoSize < offsetof(BITMAPINFO, bmiColors) + colours * sizeof(RGBQUAD))
            return FALSE;
    }
    return CreateFromDIB(info, lpBits);
}

// Takes no buffer sizes, so the caller must guarantee that the palette and all rows implied by the
// header are readable.
BOOL CBitmap::CreateFromDIB(const BITMAPINFO* info, const void* lpBits)
{
    if (m_hObject || !info || !lpBits)
        return FALSE;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int bpp = h.biBitCount;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 32767 || std::abs(h.biHeight) > 32767 ||
        (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) ||
        (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && bpp == 32)))
        return FALSE;
    const int w = h.biWidth, height = std::abs(h.biHeight);
    const bool bottomUp = h.biHeight > 0;
    const size_t stride = size_t(((w * bpp + 31) / 32) * 4);
    const int colours = bpp <= 8 ? int(h.biClrUsed ? std::min<DWORD>(h.biClrUsed, 256) : (1u << bpp)) : 0;
    auto rec = std::make_shared<GdiBitmapRecord>();
    rec->image = QImage(w, height, QImage::Format_ARGB32);
    if (rec->image.isNull())
        return FALSE;
    const auto* bits = static_cast<const unsigned char*>(lpBits);
    for (int y = 0; y < height; ++y) {
        // In a bottom-up DIB of 4 rows, image row 0 comes from stored row 3.
        const unsigned char* row = bits + stride * size_t(bottomUp ? height - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(rec->image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Stays -1 for 24 and 32 bits, where the pixel is written directly and the palette
            // lookup below is skipped.
            int index = -1;
            switch (bpp) {
            // Bit 7 is the leftmost pixel, so pixel 10 is bit 5 of byte 1.
            case 1: index = (row[x / 8] >> (7 - x % 8)) & 1; break;
            // The high nibble holds the even, left-hand pixel.
            case 4: index = (row[x / 2] >> ((x % 2) ? 0 : 4)) & 0xF; break;
            case 8: index = row[x]; break;
            case 24: out[x] = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
            default: out[x] = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]); break;
            }
            if (index >= 0) {
                // Pixels may name entries past a short palette: with biClrUsed 10, index 12
                // becomes black and bmiColors is not read.
                const RGBQUAD q = index < colours ? info->bmiColors[index] : RGBQUAD{};
                out[x] = qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
            }
        }
    }
    m_rec = rec;
    MarkCreated();
    return TRUE;
}

// Keeps the image's alpha for a colour bitmap; a mono one is reduced to opaque black and white.
BOOL CBitmap::CreateFromImage(const QImage& image, bool mono)
{
    if (m_hObject || image.isNull())
        return FALSE;
    auto rec = std::make_shared<GdiBitmapRecord>();
    rec->image = image.convertToFormat(QImage::Format_ARGB32);
    rec->mono = mono;
    if (mono)
        for (int y = 0; y < rec->image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(rec->image.scanLine(y));
            for (int x = 0; x < rec->image.width(); ++x)
                row[x] = qGray(row[x]) >= 128 ? 0xFFFFFFFF : 0xFF000000;
        }
    m_rec = rec;
    MarkCreated();
    return TRUE;
}

// Takes over a bitmap record. A handle-owned h is deleted here, so the caller must not use that
// handle again; any other h stays valid and shares the record with this object.
BOOL CBitmap::Attach(HBITMAP h)
{
    if (m_hObject || !h || !h->m_rec || h == this)
        return FALSE;
    m_rec = h->m_rec;
    MarkCreated();
    if (h->IsHandleOwned()) {
        // The source is emptied before the delete, while m_rec above already keeps the record
        // alive.
        h->m_rec.reset();
        h->m_hObject = nullptr;
        delete h;
    }
    return TRUE;
}

// Moves the record into a new handle-owned bitmap that the caller must pass to DeleteObject or
// Attach. This object is left empty and can be created again.
HBITMAP CBitmap::Detach()
{
    if (!m_rec)
        return nullptr;
    auto* out = new CBitmap();
    out->m_rec = m_rec;
    out->MarkCreated();
    out->MakeHandleOwned();
    m_rec.reset();
    m_hObject = nullptr;
    return out;
}

int CBitmap::GetBitmap(BITMAP* p) const
{
    return GetObject(sizeof(BITMAP), p);
}

int CBitmap::GetObject(int nCount, LPVOID lpObject) const
{
    if (!m_rec)
        return 0;
    if (!lpObject)
        return sizeof(BITMAP);
    if (nCount < int(sizeof(BITMAP)))
        return 0;
    BITMAP bm;
    bm.bmWidth = m_rec->image.width();
    bm.bmHeight = m_rec->image.height();
    bm.bmBitsPixel = m_rec->mono ? 1 : 32;
    // Describes the nominal format, not the ARGB32 storage: a mono bitmap 10 pixels wide reports 2
    // bytes a row.
    bm.bmWidthBytes = m_rec->mono ? ((bm.bmWidth + 15) / 16) * 2 : bm.bmWidth * 4;
    std::memcpy(lpObject, &bm, sizeof(BITMAP));
    return sizeof(BITMAP);
}

// ---------------------------------------------------------------------------------------------
// Regions (device pixels; right and bottom edges outside, as GDI's)

namespace {
// QRect's corner constructor includes its last pixel, hence the - 1: 10 to 20 covers pixels 10 to
// 19. Corners may come in either order, and equal coordinates give an empty rectangle.
QRect RgnRect(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

QRegion PathRegion(const QPainterPath& path, const QRect& bounds)
{
    // Pixels whose centres lie inside the figure, as the aliased fills draw them.
    QImage mask(bounds.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    // The region is read from alpha, so the pixels the path does not touch must start transparent.
    mask.fill(0);
    QPainter p(&mask);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Moves the figure to the mask's origin; the region is moved back by the same amount at the
    // end.
    p.translate(-bounds.topLeft());
    p.drawPath(path);
    // Painting has to be finished before the mask image is read.
    p.end();
    QRegion r(QBitmap::fromImage(mask.createAlphaMask()));
    return r.translated(bounds.topLeft());
}
}  // namespace

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    if (m_hObject)
        return FALSE;
    SetRegion(QRegion(RgnRect(x1, y1, x2, y2)));
    return TRUE;
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    if (m_hObject)
        return FALSE;
    const QRect box = RgnRect(x1, y1, x2, y2);
    QPainterPath path;
    // Uses the box's width and height, since its right and bottom are inclusive pixel positions.
    path.addEllipse(QRectF(box.left(), box.top(), box.width(), box.height()));
    SetRegion(PathRegion(path, box));
    return TRUE;
}

// Also serves as CombineRgn's result, so ERROR stands for a region not yet created and NULLREGION
// for one that covers nothing.
int CRgn::Complexity() const
{
    if (!m_hObject)
        return ERROR;
    if (m_region.isEmpty())
        return NULLREGION;
    return m_region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    if (!a || !a->m_hObject || (mode != RGN_COPY && (!b || !b->m_hObject)))
        return ERROR;
    // The result is built apart from m_region, so a or b may be this very object. An unknown mode
    // leaves the region unchanged.
    QRegion r;
    switch (mode) {
    case RGN_AND: r = a->m_region.intersected(b->m_region); break;
    case RGN_OR: r = a->m_region.united(b->m_region); break;
    case RGN_XOR: r = a->m_region.xored(b->m_region); break;
    case RGN_DIFF: r = a->m_region.subtracted(b->m_region); break;
    case RGN_COPY: r = a->m_region; break;
    default: return ERROR;
    }
    SetRegion(r);
    return Complexity();
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return m_region.contains(QPoint(x, y));
}

// ---------------------------------------------------------------------------------------------
// Stock objects and the handle functions

HGDIOBJ GetStockObject(int nIndex)
{
    // Filled on first request and kept until the program ends; the array owns the objects and
    // callers merely borrow them.
    static std::array<std::unique_ptr<CGdiObject>, DEFAULT_GUI_FONT + 1> stock;
    if (nIndex < 0 || nIndex > DEFAULT_GUI_FONT)
        return nullptr;
    auto& slot = stock[size_t(nIndex)];
    // Repeated calls return the same address, so stock handles can be compared.
    if (slot)
        return slot.get();
    auto brush = [](COLORREF c, bool null) {
        auto b = std::make_unique<CBrush>();
        LOGBRUSH lb;
        lb.lbStyle = null ? BS_NULL : BS_SOLID;
        lb.lbColor = c;
        b->CreateBrushIndirect(&lb);
        return b;
    };
    auto pen = [](int style, COLORREF c) {
        auto p = std::make_unique<CPen>();
        p->CreatePen(style, 0, c);
        return p;
    };
    auto font = [](LONG height, LONG weight, const char* face) {
        auto f = std::make_unique<CFont>();
        LOGFONT lf;
        lf.lfHeight = height;
        lf.lfWeight = weight;
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        f->CreateFontIndirect(&lf);
        return f;
    };
    switch (nIndex) {
    case WHITE_BRUSH: slot = brush(RGB(255, 255, 255), false); break;
    case LTGRAY_BRUSH: slot = brush(RGB(192, 192, 192), false); break;
    case GRAY_BRUSH: slot = brush(RGB(128, 128, 128), false); break;
    case DKGRAY_BRUSH: slot = brush(RGB(64, 64, 64), false); break;
    case BLACK_BRUSH: slot = brush(RGB(0, 0, 0), false); break;
    case NULL_BRUSH: slot = brush(0, true); break;
    case WHITE_PEN: slot = pen(PS_SOLID, RGB(255, 255, 255)); break;
    case BLACK_PEN: slot = pen(PS_SOLID, RGB(0, 0, 0)); break;
    case NULL_PEN: slot = pen(PS_NULL, 0); break;
    // Several indices share a description here, but each has a slot and an object of its own.
    case OEM_FIXED_FONT: case ANSI_FIXED_FONT: case SYSTEM_FIXED_FONT: slot = font(-13, FW_NORMAL, "Courier New"); break;
    case ANSI_VAR_FONT: case DEFAULT_GUI_FONT: slot = font(-11, FW_NORMAL, "MS Sans Serif"); break;
    // A positive height asks for a 16-unit cell, whereas the negative ones above give character
    // heights.
    case SYSTEM_FONT: case DEVICE_DEFAULT_FONT: slot = font(16, FW_BOLD, "System"); break;
    // Unassigned numbers inside the range, such as 9 and 15, leave their slot empty.
    default: return nullptr;
    }
    // Comes after the create; from here on DeleteObject refuses the object.
    slot->MakeStock();
    return slot.get();
}

int GetObject(HGDIOBJ h, int nCount, LPVOID lpObject)
{
    return h ? h->GetObject(nCount, lpObject) : 0;
}

// Empties the object and, for a handle-owned one, frees the instance as well, so the pointer is
// dead after TRUE. An object that belongs to a C++ owner is emptied but not deleted.
BOOL DeleteObject(HGDIOBJ h)
{
    if (!h)
        return FALSE;
    const BOOL ok = h->DeleteObject();
    if (ok && h->IsHandleOwned())
        delete h;
    return ok;
}
