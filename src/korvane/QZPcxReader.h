#pragma once
// Our own reader of ZSoft PCX pictures (Qt 6 has none on Debian 12).
//
// Layout (little-endian):
//   0   manufacturer 0x0A          1   version (0, 2, 3, 4, 5)
//   2   encoding, 1 = run-length   3   bits per pixel of one plane (1, 2, 4 or 8)
//   4   xmin, ymin, xmax, ymax: 16-bit each; the picture is (xmax-xmin+1) x (ymax-ymin+1)
//   12  horizontal and vertical resolution, 16-bit each
//   16  48 bytes: a 16-colour palette of RGB triples
//   64  reserved                   65  number of colour planes (1 to 4)
//   66  bytes per line of one plane, 16-bit (even, at least enough for the width)
//   68  palette interpretation, screen size; filler up to byte 128
//   128 the pixel rows: each row holds the planes one after the other, bytesPerLine each. With
//       encoding 1 a byte whose top two bits are set is a count (its low six bits) of the byte
//       that follows; any other byte stands for itself. Runs may cross row ends.
//   For 8 bits and one plane, a 256-colour palette may close the file: the byte 0x0C followed
//   by 768 bytes of RGB triples.
// Supported forms: 1 bit with 1 plane (black and white), 1 bit with 2 to 4 planes and 2 or 4
// bits with 1 plane (the header palette), 8 bits with 1 plane (the closing palette, grey
// without one), 8 bits with 3 planes (RGB) or 4 planes (RGBA).
#include "platform/base/CString.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace qzpcx {

// Largest side and pixel count accepted, as for every other picture the library reads.
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

// The picture, or a null image with the reason in *pError (when given).
QImage Decode(const uint8_t* pData, size_t nSize, CString* pError = nullptr);

}  // namespace qzpcx
