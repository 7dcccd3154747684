// Blits of the device context. A ternary raster operation is an 8-bit truth table over the
// pattern (brush), source and destination bits: bit (p*4 + s*2 + d) of the code's third byte is
// the result for that combination. It is evaluated on all 24 colour bits of each pixel at once.
// Between a monochrome and a colour surface GDI's conversions apply: monochrome to colour maps
// black to the destination's text colour and white to its background colour; colour to
// monochrome makes the source's background colour white and every other colour black.
#include "platform/gdiplus/CDC.h"

#include "platform/gdiplus/Patterns.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr QRgb kSkip = 0x00000000;  // a result pixel that leaves the destination as it is

bool UsesSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x330000) != 0; }
bool UsesDest(DWORD rop) { return (((rop >> 1) ^ rop) & 0x550000) != 0; }
bool UsesPattern(DWORD rop) { return (((rop >> 4) ^ rop) & 0x0F0000) != 0; }

DWORD Rop3(DWORD rop, DWORD p, DWORD s, DWORD d)
{
    const DWORD table = (rop >> 16) & 0xFF;
    DWORD r = 0;
    for (int k = 0; k < 8; ++k) {
        if (!(table & (1u << k)))
            continue;
        const DWORD mp = (k & 4) ? p : ~p, ms = (k & 2) ? s : ~s, md = (k & 1) ? d : ~d;
        r |= mp & ms & md;
    }
    return r & 0xFFFFFF;
}

DWORD RgbOf(COLORREF c) { return (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c); }
DWORD ToMono(DWORD rgb) { return qGray(QRgb(rgb)) >= 128 ? 0xFFFFFF : 0; }

}  // namespace

bool CDC::CopyOpaque(const QPoint& to, const QImage& from, const QRect& sr)
{
    // Straight into our own pixels, row by row, where the painter would only convert and copy:
    // a 32-bit surface, no transform, the painter's clip honoured. Every copied pixel becomes
    // opaque, as the painter's copy of the source taken as RGB32 makes it.
    const auto is32 = [](QImage::Format f) {
        return f == QImage::Format_ARGB32 || f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied;
    };
    if (!m_pImage || m_pImage == &from || !is32(m_pImage->format()) ||
        (from.format() != QImage::Format_ARGB32 && from.format() != QImage::Format_RGB32) ||
        m_painter.transform().type() != QTransform::TxNone)
        return false;
    QRegion area = QRegion(QRect(to, sr.size())).intersected(m_pImage->rect());
    if (m_painter.hasClipping())
        area = area.intersected(m_painter.clipRegion());
    const uchar* inBits = from.constBits();
    uchar* outBits = m_pImage->bits();
    const qsizetype inStride = from.bytesPerLine(), outStride = m_pImage->bytesPerLine();
    for (const QRect& r : area) {
        const int n = r.width();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const uchar* in = inBits + (y - to.y() + sr.top()) * inStride + (r.left() - to.x() + sr.left()) * 4;
            uchar* out = outBits + y * outStride + r.left() * 4;
            // Two pixels a step
            int x = 0;
            for (; x + 2 <= n; x += 2) {
                std::uint64_t v;
                std::memcpy(&v, in + x * 4, 8);
                v |= 0xFF000000FF000000ull;
                std::memcpy(out + x * 4, &v, 8);
            }
            if (x < n) {
                std::uint32_t v;
                std::memcpy(&v, in + x * 4, 4);
                v |= 0xFF000000u;
                std::memcpy(out + x * 4, &v, 4);
            }
        }
    }
    return true;
}

QImage CDC::SourcePixels(CDC* src, const QRect& srcRect, const QSize& size, bool smooth, bool* mono) const
{
    // srcRect may have negative extents: the image is then mirrored on that axis.
    const QImage* img = src ? src->m_pImage : nullptr;
    *mono = src && src->IsMonoSurface();
    QImage out(size, QImage::Format_ARGB32);
    out.fill(kSkip);
    if (!img || img->isNull() || size.isEmpty() || srcRect.width() == 0 || srcRect.height() == 0)
        return out;
    const QImage base = img->convertToFormat(QImage::Format_ARGB32);
    QImage scaled;
    QRect norm = srcRect.normalized();
    if (srcRect.width() < 0) norm = QRect(srcRect.left() + srcRect.width(), norm.top(), -srcRect.width(), norm.height());
    if (srcRect.height() < 0) norm = QRect(norm.left(), srcRect.top() + srcRect.height(), norm.width(), -srcRect.height());
    const bool flipX = srcRect.width() < 0, flipY = srcRect.height() < 0;
    if (smooth && norm.size() != size && QRect(QPoint(0, 0), base.size()).contains(norm))
        scaled = base.copy(norm).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).mirrored(flipX, flipY);
    for (int j = 0; j < size.height(); ++j) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(j));
        for (int i = 0; i < size.width(); ++i) {
            if (!scaled.isNull()) {
                row[i] = scaled.pixel(i, j);
                continue;
            }
            int u = int(std::floor((i + 0.5) * norm.width() / size.width()));
            int v = int(std::floor((j + 0.5) * norm.height() / size.height()));
            if (flipX) u = norm.width() - 1 - u;
            if (flipY) v = norm.height() - 1 - v;
            const int sx = norm.left() + u, sy = norm.top() + v;
            if (sx >= 0 && sy >= 0 && sx < base.width() && sy < base.height())
                row[i] = reinterpret_cast<const QRgb*>(base.constScanLine(sy))[sx];
        }
    }
    return out;
}

BOOL CDC::Blit(const QRect& dstIn, CDC* src, const QRect& srcRect, DWORD rop, int mode, UINT key, const BLENDFUNCTION* blend)
{
    if (!m_painter.isActive())
        return FALSE;
    // Negative destination extents mirror too; fold them into the source.
    QRect dst = dstIn;
    QRect sr = srcRect;
    if (dst.width() < 0) { dst = QRect(dst.left() + dst.width(), dst.top(), -dst.width(), dst.height()); sr = QRect(sr.left() + sr.width(), sr.top(), -sr.width(), sr.height()); }
    if (dst.height() < 0) { dst = QRect(dst.left(), dst.top() + dst.height(), dst.width(), -dst.height()); sr = QRect(sr.left(), sr.top() + sr.height(), sr.width(), -sr.height()); }
    if (dst.isEmpty())
        return TRUE;

    const bool needSrc = mode != 0 || UsesSource(rop);
    // The copy of one colour surface onto another at the same size, the double-buffered
    // paint's last step, goes straight through the painter.
    if (mode == 0 && rop == SRCCOPY && src && src->m_pImage && !src->IsMonoSurface() && !IsMonoSurface() &&
        sr.size() == dst.size() && QRect(QPoint(0, 0), src->m_pImage->size()).contains(sr)) {
        SetupPainter(false);
        if (CopyOpaque(dst.topLeft(), *src->m_pImage, sr))
            return TRUE;
        m_painter.setCompositionMode(QPainter::CompositionMode_Source);
        m_painter.drawImage(dst.topLeft(), src->m_pImage->copy(sr).convertToFormat(QImage::Format_RGB32));
        return TRUE;
    }
    bool srcMono = false;
    QImage S;
    if (needSrc) {
        if (!src || !src->m_pImage)
            return FALSE;
        S = SourcePixels(src, sr, dst.size(), m_s.stretchMode == HALFTONE || mode == 2, &srcMono);
    }
    SetupPainter(false);

    if (mode == 2) {
        // AlphaBlend: our surfaces keep straight alpha, so the per-pixel alpha is used as it is.
        if (!blend || blend->BlendOp != AC_SRC_OVER)
            return FALSE;
        if (!(blend->AlphaFormat & AC_SRC_ALPHA))
            for (int j = 0; j < S.height(); ++j) {
                auto* row = reinterpret_cast<QRgb*>(S.scanLine(j));
                for (int i = 0; i < S.width(); ++i)
                    if (row[i] != kSkip || src->IsMonoSurface())
                        row[i] |= 0xFF000000;
            }
        m_painter.setOpacity(blend->SourceConstantAlpha / 255.0);
        m_painter.drawImage(dst.topLeft(), S);
        m_painter.setOpacity(1.0);
        return TRUE;
    }

    const bool dstMono = IsMonoSurface();
    const DWORD srcBk = src ? RgbOf(src->m_s.bkColor) : 0xFFFFFF;
    const DWORD dstText = RgbOf(m_s.textColor), dstBk = RgbOf(m_s.bkColor);
    const DWORD keyRgb = RgbOf(key);

    // The pattern: the selected brush, tiled from the brush origin.
    QImage patternTile;
    DWORD patternSolid = 0;
    bool patternNone = false;
    if (UsesPattern(rop)) {
        const GdiBrushRecord* b = m_s.brush.get();
        if (!b || b->log.lbStyle == BS_NULL) {
            patternNone = true;
        } else if (b->log.lbStyle == BS_SOLID) {
            patternSolid = RgbOf(b->log.lbColor);
        } else {
            QColor dummy;
            const QBrush qb = DeviceBrush(*b, &dummy);
            patternTile = qb.textureImage().convertToFormat(QImage::Format_ARGB32);
        }
    }
    const bool needDst = UsesDest(rop) || mode == 1;
    const QImage* dimg = m_pImage;
    const bool dstArgb = dimg && (dimg->format() == QImage::Format_ARGB32 || dimg->format() == QImage::Format_RGB32);

    QImage R(dst.size(), QImage::Format_ARGB32);
    for (int j = 0; j < dst.height(); ++j) {
        auto* out = reinterpret_cast<QRgb*>(R.scanLine(j));
        const int dy = dst.top() + j;
        for (int i = 0; i < dst.width(); ++i) {
            const int dx = dst.left() + i;
            DWORD s = 0;
            if (needSrc) {
                const QRgb sp = reinterpret_cast<const QRgb*>(S.constScanLine(j))[i];
                if (sp == kSkip && !srcMono) {
                    out[i] = kSkip;
                    continue;
                }
                s = sp & 0xFFFFFF;
                if (mode == 1 && s == keyRgb) {
                    out[i] = kSkip;
                    continue;
                }
                if (srcMono && !dstMono)
                    s = (s == 0xFFFFFF) ? dstBk : dstText;
                else if (!srcMono && dstMono)
                    s = (s == srcBk) ? 0xFFFFFF : 0;
            }
            DWORD d = 0xFFFFFF;
            if (needDst && dimg && dx >= 0 && dy >= 0 && dx < dimg->width() && dy < dimg->height())
                d = (dstArgb ? reinterpret_cast<const QRgb*>(dimg->constScanLine(dy))[dx] : dimg->pixel(dx, dy)) & 0xFFFFFF;
            DWORD p = patternSolid;
            if (!patternTile.isNull()) {
                const int tx = ((dx - m_s.brushOrg.x) % patternTile.width() + patternTile.width()) % patternTile.width();
                const int ty = ((dy - m_s.brushOrg.y) % patternTile.height() + patternTile.height()) % patternTile.height();
                const QRgb t = patternTile.pixel(tx, ty);
                p = qAlpha(t) ? (t & 0xFFFFFF) : d;
            }
            if (patternNone && UsesPattern(rop)) {
                out[i] = kSkip;
                continue;
            }
            if (dstMono)
                p = ToMono(p);
            DWORD r = mode == 1 ? s : Rop3(rop, p, s, d);
            if (dstMono)
                r = ToMono(r);
            out[i] = 0xFF000000 | r;
        }
    }
    m_painter.drawImage(dst.topLeft(), R);
    return TRUE;
}

QRect CDC::DevSpan(int x, int y, int w, int h) const
{
    const QPoint a = DevI(x, y), b = DevI(x + w, y + h);
    return QRect(a.x(), a.y(), b.x() - a.x(), b.y() - a.y());
}

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* pSrcDC, int xs, int ys, DWORD rop)
{
    return StretchBlt(x, y, w, h, pSrcDC, xs, ys, w, h, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* pSrcDC, int xs, int ys, int ws, int hs, DWORD rop)
{
    // Without a source DC the source rectangle goes on as given.
    const QRect src = pSrcDC ? pSrcDC->DevSpan(xs, ys, ws, hs) : QRect(xs, ys, ws, hs);
    return Blit(DevSpan(x, y, w, h), pSrcDC, src, rop, 0, 0, nullptr);
}

BOOL CDC::TransparentBlt(int x, int y, int w, int h, CDC* pSrcDC, int xs, int ys, int ws, int hs, UINT clr)
{
    if (!pSrcDC || w < 0 || h < 0 || ws < 0 || hs < 0)
        return FALSE;
    return Blit(DevSpan(x, y, w, h), pSrcDC, pSrcDC->DevSpan(xs, ys, ws, hs), SRCCOPY, 1, clr, nullptr);
}

BOOL CDC::AlphaBlend(int x, int y, int w, int h, CDC* pSrcDC, int xs, int ys, int ws, int hs, BLENDFUNCTION blend)
{
    if (!pSrcDC || w < 0 || h < 0 || ws < 0 || hs < 0)
        return FALSE;
    return Blit(DevSpan(x, y, w, h), pSrcDC, pSrcDC->DevSpan(xs, ys, ws, hs), SRCCOPY, 2, 0, &blend);
}

BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop)
{
    if (UsesSource(rop))
        return FALSE;
    return Blit(DevSpan(x, y, w, h), nullptr, QRect(), rop, 0, 0, nullptr);
}
