// The 8 x 8 patterns: every hatch style and every library pattern is its own, and the tiles
// and bitmaps made from them carry the bits as they stand.
#include "Support.h"

#include "platform/gdiplus/GdiObjects.h"
#include "platform/gdiplus/Patterns.h"

#include <set>

TEST(Patterns, EachStyleIsDistinct)
{
    std::set<Pattern8> hatches, library;
    for (int i = 0; i < kGdiplusHatchCount; ++i)
        hatches.insert(HatchPattern(i));
    for (int i = 0; i < kLibraryPatternCount; ++i)
        library.insert(LibraryPattern(i));
    EXPECT_EQ(int(hatches.size()), kGdiplusHatchCount);
    EXPECT_EQ(int(library.size()), kLibraryPatternCount);
    // The densities grow from the 5 to the 90 percent hatch.
    int last = -1;
    for (int style = 6; style <= 17; ++style) {
        int bits = 0;
        for (BYTE row : HatchPattern(style))
            bits += __builtin_popcount(row);
        EXPECT_GT(bits, last) << style;
        last = bits;
    }
    EXPECT_EQ(HatchPattern(-1), HatchPattern(0));
    EXPECT_EQ(LibraryPattern(kLibraryPatternCount), LibraryPattern(0));
}

TEST(Patterns, TilesAndBitmapsCarryTheBits)
{
    const Pattern8& p = HatchPattern(2);  // forward diagonal: the high bit walks right
    const QImage tile = PatternTile(p, 0xFF0000FF, 0xFFFFFFFF);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(tile.pixel(i, i), 0xFF0000FFu);
        EXPECT_EQ(tile.pixel((i + 1) % 8, i), 0xFFFFFFFFu);
    }
    const QImage lib = LibraryPatternImage(0);
    CBitmap bm;
    ASSERT_TRUE(bm.CreateFromImage(lib, true));
    EXPECT_TRUE(bm.IsMono());
    BITMAP info;
    ASSERT_EQ(bm.GetBitmap(&info), int(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(bm.Image()->pixel(0, 0), 0xFF000000u);  // fine checker starts with a set bit
    EXPECT_EQ(bm.Image()->pixel(1, 0), 0xFFFFFFFFu);
}
