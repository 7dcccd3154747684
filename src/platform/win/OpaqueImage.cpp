#include "platform/win/OpaqueImage.h"

#include <QPainter>

#include <cstdint>
#include <cstring>

namespace {

bool IsArgb32(const QImage& img)
{
    return img.format() == QImage::Format_ARGB32 || img.format() == QImage::Format_ARGB32_Premultiplied;
}

// The alpha bytes of a row all full: eight pixels at a time in two of the compiler's 16-byte
// vectors (one register each wherever there is a vector unit)
bool RowIsOpaque(const uchar* row, int n)
{
    using Pixels = std::uint32_t __attribute__((vector_size(16)));
    Pixels a = {~0u, ~0u, ~0u, ~0u}, b = a;
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        Pixels u, v;
        std::memcpy(&u, row + 4 * x, sizeof u);
        std::memcpy(&v, row + 4 * x + 16, sizeof v);
        a &= u;
        b &= v;
    }
    a &= b;
    std::uint32_t all = a[0] & a[1] & a[2] & a[3];
    for (; x < n; ++x) {
        std::uint32_t v;
        std::memcpy(&v, row + 4 * x, sizeof v);
        all &= v;
    }
    return all >= 0xFF000000u;
}

}  // namespace

bool IsOpaqueImage(const QImage& img, const QRect& area)
{
    if (!img.hasAlphaChannel())
        return true;
    if (!IsArgb32(img))
        return false;
    const QRect r = area.isNull() ? img.rect() : area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        if (!RowIsOpaque(img.constScanLine(y) + 4 * r.left(), r.width()))
            return false;
    return true;
}

void DrawOpaqueImage(QPainter& p, const QPoint& at, const QImage& img, const QRect& source)
{
    const QRect from = source.isNull() ? img.rect() : source;
    // Both 32-bit forms keep alpha in the top byte, so the same bits read as Format_RGB32 are the
    // same colours; a premultiplied pixel of full alpha is its plain colour
    if (!IsArgb32(img) || !IsOpaqueImage(img, from)) {
        p.drawImage(at, img, from);
        return;
    }
    const QImage opaque(img.constBits(), img.width(), img.height(), img.bytesPerLine(), QImage::Format_RGB32);
    if (from == img.rect())
        p.drawImage(at, opaque);
    else
        p.drawImage(at, opaque, from);
}
