/*
 * Implements Win32-style bitmap and handle functions on top of the CBitmap, CDC and CPen family of
 * framework classes. A DIB coming in is decoded into a CBitmap, and a bitmap going out is encoded
 * row by row from its QImage. Drawing selects a bitmap into a temporary memory DC and blits from
 * there to the target. The creation functions build an object on the heap, mark it handle-owned
 * and return its address, so the caller must end its life with DeleteObject or, for a bitmap,
 * CBitmap::Attach.
 */
#include "platform/gdiplus/GdiBitmaps.h"

#include "platform/gdiplus/SysColors.h"

#include <cstring>
#include <memory>

// With CBM_INIT, bits and info present, size and pixels come from info; otherwise header gives the
// size and the bitmap starts opaque black. A negative biHeight is accepted in both cases.
HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info, UINT)
{
    if (!header || header->biWidth <= 0 || header->biHeight == 0)
        return nullptr;
    auto* bm = new CBitmap();
    bool ok;
    if ((init & CBM_INIT) && bits && info)
        ok = bm->CreateFromDIB(info, bits);
    else
        ok = bm->CreateBitmap(header->biWidth, std::abs(header->biHeight), 1, 32, nullptr);
    if (!ok) {
        delete bm;
        return nullptr;
    }
    // Without this mark DeleteObject would empty the bitmap but leave the heap object itself
    // allocated.
    bm->MakeHandleOwned();
    return *bm;
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                  const void* bits, const BITMAPINFO* info, UINT, DWORD rop)
{
    if (!hdc || !bits || !info)
        return 0;
    CBitmap dib;
    if (!dib.CreateFromDIB(info, bits))
        return 0;
    // With 100 rows, ySrc 10 and hSrc 20, a bottom-up DIB gives top = 100 - 30 = 70, because the
    // decoded image is stored top row first. A top-down DIB uses ySrc unchanged.
    const int h = std::abs(info->bmiHeader.biHeight);
    // A bottom-up DIB's source origin is its lower-left corner.
    const int top = info->bmiHeader.biHeight > 0 ? h - (ySrc + hSrc) : ySrc;
    // Declared after dib so that it is destroyed first, while the bitmap it has selected still
    // exists.
    CDC mem;
    mem.CreateCompatibleDC(hdc);
    mem.SelectObject(&dib);
    if (!hdc->StretchBlt(xDest, yDest, wDest, hDest, &mem, xSrc, top, wSrc, hSrc, rop))
        return 0;
    return std::abs(hSrc);
}

int GetDIBits(HDC, HBITMAP hbm, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT)
{
    if (!hbm || !hbm->Image() || !info)
        return 0;
    const QImage& img = *hbm->Image();
    BITMAPINFOHEADER& hd = info->bmiHeader;
    // A header query: either sign, a zero bit count or a null buffer, is enough. With a zero bit
    // count a monochrome bitmap answers 1 bit and others 32.
    if (hd.biBitCount == 0 || !bits) {
        const bool mono = hbm->IsMono();
        const WORD bpp = hd.biBitCount ? hd.biBitCount : WORD(mono ? 1 : 32);
        // Resetting the header drops the caller's biHeight sign, so the answer describes a
        // bottom-up DIB.
        hd = BITMAPINFOHEADER();
        hd.biWidth = img.width();
        hd.biHeight = img.height();
        hd.biBitCount = bpp;
        // Rows round up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 =
        // 4 units, 16 bytes a row.
        hd.biSizeImage = DWORD(((img.width() * bpp + 31) / 32) * 4 * img.height());
        if (bpp == 1) {
            info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
            info->bmiColors[1] = RGBQUAD{255, 255, 255, 0};
        }
        return img.height();
    }
    const int bpp = hd.biBitCount;
    // Nothing is scaled here, so the header must match the bitmap's size exactly; the sign of
    // biHeight just picks the row order.
    if ((bpp != 1 && bpp != 24 && bpp != 32) || hd.biWidth != img.width() || std::abs(hd.biHeight) != img.height())
        return 0;
    const bool bottomUp = hd.biHeight > 0;
    const size_t stride = size_t(((img.width() * bpp + 31) / 32) * 4);
    const UINT h = UINT(img.height());
    if (start >= h)
        return 0;
    lines = std::min(lines, h - start);
    if (bpp == 1) {
        info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
        info->bmiColors[1] = RGBQUAD{255, 255, 255, 0};
    }
    auto* out = static_cast<unsigned char*>(bits);
    for (UINT k = 0; k < lines; ++k) {
        // Scan line numbers count in the DIB's own order.
        const UINT dibRow = start + k;
        const int y = bottomUp ? int(h - 1 - dibRow) : int(dibRow);
        // Rows are packed from the start of the buffer whatever start is, so the buffer needs room
        // for lines rows, not the whole image.
        unsigned char* row = out + stride * k;
        // Clears the padding bytes, and gives the 1-bit case zeroed bytes to OR its pixels into.
        std::memset(row, 0, stride);
        const auto* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = src[x];
            if (bpp == 1) {
                // Light pixels become index 1, the white palette entry set above. Pixel 10 sets
                // 0x80 >> 2 = 0x20 in byte 1.
                if (qGray(c) >= 128)
                    row[x / 8] |= BYTE(0x80 >> (x % 8));
            } else if (bpp == 24) {
                row[x * 3] = BYTE(qBlue(c));
                row[x * 3 + 1] = BYTE(qGreen(c));
                row[x * 3 + 2] = BYTE(qRed(c));
            } else {
                row[x * 4] = BYTE(qBlue(c));
                row[x * 4 + 1] = BYTE(qGreen(c));
                row[x * 4 + 2] = BYTE(qRed(c));
                row[x * 4 + 3] = BYTE(qAlpha(c));
            }
        }
    }
    return int(lines);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    return hdc ? hdc->SelectObject(h) : nullptr;
}

int GetDeviceCaps(HDC hdc, int index)
{
    return hdc ? hdc->GetDeviceCaps(index) : 0;
}

namespace {
// On failure the unique_ptr parameter destroys the object on return. Callers compute ok in a
// statement of its own, since argument evaluation order is not fixed and the pointer could already
// be moved from.
template <class T>
T* Owned(std::unique_ptr<T> obj, bool ok)
{
    if (!ok)
        return nullptr;
    obj->MakeHandleOwned();
    return obj.release();
}
}  // namespace

HPEN CreatePen(int style, int width, COLORREF color)
{
    auto p = std::make_unique<CPen>();
    const bool ok = p->CreatePen(style, width, color);
    return Owned(std::move(p), ok);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles)
{
    auto p = std::make_unique<CPen>();
    // Goes to the LOGBRUSH overload, whose checks on width, style and count decide whether a null
    // handle comes back.
    const bool ok = p->CreatePen(int(style), int(width), brush, int(styleCount), styles);
    return Owned(std::move(p), ok);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto b = std::make_unique<CBrush>();
    const bool ok = b->CreateSolidBrush(color);
    return Owned(std::move(b), ok);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    auto b = std::make_unique<CBrush>();
    const bool ok = b->CreateHatchBrush(hatch, color);
    return Owned(std::move(b), ok);
}

HFONT CreateFontIndirect(const LOGFONT* lf)
{
    auto f = std::make_unique<CFont>();
    const bool ok = f->CreateFontIndirect(lf);
    return Owned(std::move(f), ok);
}

// data carries the address of a CBitmap. The plain case is a blit; the disabled and mono cases
// reduce the bitmap to a silhouette and paint that in flat colours.
BOOL DrawState(HDC hdc, HBRUSH brush, void*, LPARAM data, WPARAM, int x, int y, int cx, int cy, UINT flags)
{
    auto* bm = reinterpret_cast<CBitmap*>(data);
    if (!hdc || !bm || !bm->Image() || (flags & 0xF) != DST_BITMAP)
        return FALSE;
    const QImage& img = *bm->Image();
    if (cx == 0) cx = img.width();
    if (cy == 0) cy = img.height();
    CDC mem;
    mem.CreateCompatibleDC(hdc);
    // A straight copy from the bitmap's top left corner; cx and cy crop here, they do not scale.
    if (!(flags & (DSS_DISABLED | DSS_MONO))) {
        mem.SelectObject(bm);
        return hdc->BitBlt(x, y, cx, cy, &mem, 0, 0, SRCCOPY);
    }
    // The dark pixels of the bitmap as a shape, painted in one or two colours.
    QImage shape(cx, cy, QImage::Format_ARGB32);
    // Grey below 128 counts as dark and becomes opaque. Positions beyond the bitmap stay
    // transparent when cx or cy exceeds its size.
    for (int j = 0; j < cy; ++j)
        for (int i = 0; i < cx; ++i)
            shape.setPixel(i, j, (i < img.width() && j < img.height() && qGray(img.pixel(i, j)) < 128) ? 0xFF000000 : 0x00000000);
    auto paint = [&](int dx, int dy, COLORREF c) {
        // QImage copies on write, so shape stays intact for a second call with another offset and
        // colour.
        QImage tinted = shape;
        const QRgb rgb = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        for (int j = 0; j < cy; ++j)
            for (int i = 0; i < cx; ++i)
                if (qAlpha(tinted.pixel(i, j)))
                    tinted.setPixel(i, j, rgb);
        CBitmap t;
        t.CreateFromImage(tinted);
        // Transparent where the shape is empty: key on a colour the tint cannot be.
        const COLORREF key = c == RGB(255, 0, 255) ? RGB(0, 255, 0) : RGB(255, 0, 255);
        QImage keyed = tinted;
        for (int j = 0; j < cy; ++j)
            for (int i = 0; i < cx; ++i)
                if (!qAlpha(shape.pixel(i, j)))
                    keyed.setPixel(i, j, qRgb(GetRValue(key), GetGValue(key), GetBValue(key)));
        CBitmap kb;
        kb.CreateFromImage(keyed);
        CDC src;
        src.CreateCompatibleDC(hdc);
        src.SelectObject(&kb);
        hdc->TransparentBlt(x + dx, y + dy, cx, cy, &src, 0, 0, cx, cy, key);
    };
    // The highlight goes down first, one pixel right and down, so the shadow pass covers it and
    // leaves just a light rim. DSS_DISABLED wins when both flags are set.
    if (flags & DSS_DISABLED) {
        paint(1, 1, GetSysColor(COLOR_3DHILIGHT));
        paint(0, 0, GetSysColor(COLOR_3DSHADOW));
    } else {
        LOGBRUSH lb;
        // A null brush, or one with no record, falls back to the DC's text colour. A hatched brush
        // contributes its plain colour.
        const COLORREF c = (brush && brush->GetLogBrush(&lb)) ? lb.lbColor : hdc->GetTextColor();
        paint(0, 0, c);
    }
    return TRUE;
}
