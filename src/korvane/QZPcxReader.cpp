/*
 * Turns a PCX picture held in memory into a QImage in one pass. The header is checked first, field
 * by field, so that sizes derived from it can be relied on. Then the rows are unpacked into one
 * flat buffer, a palette is chosen, and each pixel is built from that buffer. Every rejection
 * leaves through one helper that returns a null image and, when the caller gave a string, the
 * reason.
 */
#include "korvane/QZPcxReader.h"

#include <vector>

namespace qzpcx {
namespace {

constexpr size_t kHeaderSize = 128;

unsigned U16(const uint8_t* p)
{
    return unsigned(p[0]) | (unsigned(p[1]) << 8);
}

QImage Fail(CString* pError, const char* why)
{
    if (pError)
        *pError = why;
    return QImage();
}

}  // namespace

QImage Decode(const uint8_t* pData, size_t nSize, CString* pError)
{
    if (!pData || nSize < kHeaderSize)
        return Fail(pError, "PCX: the file is shorter than its header");
    const uint8_t* h = pData;
    if (h[0] != 0x0A)
        return Fail(pError, "PCX: not a PCX file");
    const int encoding = h[2];
    const int bpp = h[3];
    const int planes = h[65];
    if (encoding > 1)
        return Fail(pError, "PCX: unknown encoding");
    const unsigned xmin = U16(h + 4), ymin = U16(h + 6), xmax = U16(h + 8), ymax = U16(h + 10);
    if (xmax < xmin || ymax < ymin)
        return Fail(pError, "PCX: the picture has no pixels");
    // Both ends are inclusive, hence the +1: xmin 0 and xmax 639 give 640. Sides reach at most
    // 65536, so the product below fits in 64 bits.
    const long long width = (long long)(xmax) - xmin + 1, height = (long long)(ymax) - ymin + 1;
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return Fail(pError, "PCX: the picture is too large");
    const bool paletted = (bpp == 1 && planes >= 1 && planes <= 4) || ((bpp == 2 || bpp == 4) && planes == 1) ||
                          (bpp == 8 && planes == 1);
    const bool truecolour = bpp == 8 && (planes == 3 || planes == 4);
    if (!paletted && !truecolour)
        return Fail(pError, "PCX: unsupported bit depth or number of planes");
    const size_t bytesPerLine = U16(h + 66);
    // Keeps the pixel loop inside its plane. A 10-pixel row at 1 bit needs 10 bits, so 2 bytes per
    // line pass and 1 byte fails.
    if (size_t(bpp) * size_t(width) > bytesPerLine * 8)
        return Fail(pError, "PCX: the line length is too short for the width");
    const size_t rowBytes = bytesPerLine * size_t(planes);
    const size_t total = rowBytes * size_t(height);
    // Each encoded byte yields at most 63 bytes: a file this small cannot hold the picture, so
    // nothing of that size is allocated for it
    const size_t body = nSize - kHeaderSize;
    if (total > body * (encoding == 1 ? 63 : 1))
        return Fail(pError, "PCX: the file ends before the picture");

    std::vector<uint8_t> raw(total);
    const uint8_t* p = pData + kHeaderSize;
    const uint8_t* end = pData + nSize;
    if (encoding == 0) {
        // With no encoding the check above compared total with the body itself, so this copy stays
        // within the data.
        std::copy(p, p + total, raw.begin());
        p += total;
    } else {
        size_t out = 0;
        while (out < total) {
            if (p >= end)
                return Fail(pError, "PCX: the file ends before the picture");
            uint8_t b = *p++;
            size_t count = 1;
            // C5 41 gives five bytes of 41. A single byte with both top bits set has to be written
            // as a run of one. A count of zero adds nothing but still consumes two bytes, so the
            // loop ends.
            if ((b & 0xC0) == 0xC0) {
                count = b & 0x3F;
                if (p >= end)
                    return Fail(pError, "PCX: the file ends inside a run");
                b = *p++;
            }
            // A run that goes past the last row is cut there instead of overrunning raw.
            const size_t n = std::min(count, total - out);
            std::fill_n(raw.begin() + long(out), n, b);
            out += n;
        }
    }

    QRgb palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = qRgb(i, i, i);
    if (bpp == 1 && planes == 1) {
        palette[0] = qRgb(0, 0, 0);
        palette[1] = qRgb(255, 255, 255);
    } else if (paletted && bpp != 8) {
        for (int i = 0; i < 16; ++i)
            palette[i] = qRgb(h[16 + 3 * i], h[17 + 3 * i], h[18 + 3 * i]);
    } else if (bpp == 8 && planes == 1 && nSize >= kHeaderSize + 769 && pData[nSize - 769] == 0x0C) {
        // Found from the end of the file, wherever the last row stopped.
        const uint8_t* pal = pData + nSize - 768;
        for (int i = 0; i < 256; ++i)
            palette[i] = qRgb(pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]);
    }

    const int w = int(width), ht = int(height);
    QImage img(w, ht, planes == 4 && bpp == 8 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull())
        return Fail(pError, "PCX: out of memory");
    for (int y = 0; y < ht; ++y) {
        const uint8_t* row = raw.data() + size_t(y) * rowBytes;
        QRgb* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (truecolour) {
                const uint8_t r = row[x], g = row[bytesPerLine + x], b = row[2 * bytesPerLine + x];
                const uint8_t a = planes == 4 ? row[3 * bytesPerLine + x] : 255;
                dst[x] = qRgba(r, g, b, a);
            } else if (bpp == 8) {
                dst[x] = palette[row[x]];
            } else if (bpp == 1) {
                // One bit of each plane, the first plane the lowest bit of the index
                int index = 0;
                // For x = 10 the bit is in byte 1 of each plane, shifted right by 5.
                for (int pl = 0; pl < planes; ++pl)
                    index |= ((row[pl * bytesPerLine + (x >> 3)] >> (7 - (x & 7))) & 1) << pl;
                dst[x] = palette[index];
            } else {
                const int perByte = 8 / bpp;
                // The leftmost pixel is in the high bits: with 2 bits and x = 5, byte 1 is shifted
                // by 4 and masked with 3.
                const int shift = 8 - bpp * (x % perByte + 1);
                dst[x] = palette[(row[x / perByte] >> shift) & ((1 << bpp) - 1)];
            }
        }
    }
    // Clears text left in the caller's string by an earlier failure.
    if (pError)
        pError->Empty();
    return img;
}

}  // namespace qzpcx
