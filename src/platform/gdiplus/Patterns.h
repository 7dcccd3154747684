#pragma once
// The 8 x 8 two-colour patterns of the hatch brushes and of the diagram library's pattern
// fills. Each is eight rows of one byte, the high bit the leftmost pixel, a set bit the
// foreground. All of them tile from the device origin.
#include "platform/base/Types.h"

#include <QImage>

#include <array>

using Pattern8 = std::array<BYTE, 8>;

constexpr int kGdiplusHatchCount = 53;  // HatchStyleHorizontal (0) .. HatchStyleSolidDiamond (52)
constexpr int kLibraryPatternCount = 30;  // fill types 62 .. 91

// The hatch styles in GDI+'s order; the six GDI hatches (HS_HORIZONTAL .. HS_DIAGCROSS) are the
// first six. Out of range styles give the first.
const Pattern8& HatchPattern(int style);
// The library's pattern fills, index 0 for fill type 62; out of range gives the first.
const Pattern8& LibraryPattern(int index);

// The library's pattern fill as the monochrome bitmap image it is kept in: set bits black,
// clear bits white (CBitmap::CreateFromImage with mono makes the GDI bitmap of it).
QImage LibraryPatternImage(int index);

// The pattern as an 8 x 8 ARGB32 tile; set bits take fore, clear bits back (ARGB values).
QImage PatternTile(const Pattern8& p, QRgb fore, QRgb back);
