#pragma once
// Writes a picture as a Windows bitmap file, by our own code. Layout (little-endian):
//
//   BITMAPFILEHEADER, 14 bytes: "BM"; file size (4); two reserved words, 0 (2 + 2); offset of
//                               the pixel rows from the file's start (4) = 14 + 40 + 4 x colours
//   BITMAPINFOHEADER, 40 bytes: size 40 (4); width (4); height (4, positive: rows bottom-up);
//                               planes 1 (2); bits per pixel (2); compression BI_RGB 0 (4);
//                               image size (4) = ((width x bits + 31) / 32) x 4 x height;
//                               x and y pixels per metre (4 + 4, 0); colours used (4, 2^bits
//                               below 24 bits, else 0); important colours (4, 0)
//   colour table:               4 bytes (blue, green, red, 0) per colour used (none here)
//   pixel rows:                 bottom row first, each padded to 4 bytes; 24 bits: blue,
//                               green, red; 32 bits: blue, green, red, 0
//
// The file is written in three writes (file header, info header with colour table, rows); the
// step that fails is reported, so the caller can name it.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <QImage>

#include <vector>

enum class BmpWriteStep { Done, Format, Memory, Pixels, Create, FileHeader, InfoHeader, Rows, Close };

// The three parts of the file of an image at 24 or 32 bits per pixel.
struct BmpParts {
    std::vector<BYTE> fileHeader;
    std::vector<BYTE> infoHeader;  // with the colour table
    std::vector<BYTE> rows;
};
// Format when the image is null or the bit count is not 24 or 32.
BmpWriteStep EncodeBmp(const QImage& image, int bits, BmpParts& out);
// Creates (or replaces) the file and writes it; the step that failed, or Done.
BmpWriteStep WriteBmpFile(const CString& path, const QImage& image, int bits);
