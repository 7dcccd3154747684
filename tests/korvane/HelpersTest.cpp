// The library's helpers: rounding, text comparison, splitting, case-blind replacement,
// rectangles, the two-segment gradient, and the resolution of names from screen files into the media and plug-in folders.
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPPolygon.h"
#include "platform/gdiplus/CDC.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <climits>

TEST(KorvaneHelpers, RoundValueRoundsHalvesAwayFromZeroAndSaturates)
{
    // -2.5 tells this rounding from floor(x + 0.5), which would give -2. 2147483647.4 lies above
    // INT_MAX but still rounds to it.
    const struct {
        double in;
        int out;
    } cases[] = {{2.5, 3},    {-2.5, -3},   {2.4999, 2}, {0.5, 1},          {-0.5, -1},
                 {1e12, INT_MAX}, {-1e12, INT_MIN}, {NAN, 0},    {2147483647.4, INT_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(CQZDrawHelper::RoundValue(c.in), c.out) << c.in;
}

TEST(KorvaneHelpers, StringsCompareWithoutCaseAndSplitAtEverySeparator)
{
    EXPECT_TRUE(CQZDrawHelper::IsTwoStringEq("Main.YJG", "main.yjg"));
    EXPECT_FALSE(CQZDrawHelper::IsTwoStringEq("main", "main "));
    // Each separator adds a part, even an empty one, so a trailing separator gives an empty last
    // part. Text without any separator gives no parts at all, not the text itself; callers must
    // handle that case themselves.
    const struct {
        const char* text;
        const char* sep;
        std::vector<const char*> parts;
    } cases[] = {
        {"a&b", "&", {"a", "b"}},
        {"a&&b", "&", {"a", "", "b"}},
        {"single", "&", {}},
        {"&", "&", {"", ""}},
        {"x,1#y,2#", "#", {"x,1", "y,2", ""}},
        {"ab<>cd<>", "<>", {"ab", "cd", ""}},
    };
    for (const auto& c : cases) {
        CStringArray arr;
        const int n = QZStringToStringArray(c.text, c.sep, arr);
        // An ASSERT, so that a wrong count ends the test before the loop indexes past the end of
        // arr.
        ASSERT_EQ(size_t(n), c.parts.size()) << c.text;
        for (size_t i = 0; i < c.parts.size(); ++i)
            EXPECT_EQ(arr[i], c.parts[i]) << c.text << " part " << i;
    }
}

TEST(KorvaneHelpers, ReplaceNoCaseReplacesEveryOccurrence)
{
    // The search resumes behind the replaced text: in "aaa" the first two letters become "b" and
    // the single one left no longer matches. An empty search text replaces nothing and returns 0.
    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* out;
        int count;
    } cases[] = {
        {"Tag1 and TAG1 and tag1", "tag1", "X", "X and X and X", 3},
        {"aaa", "aa", "b", "ba", 1},
        {"abc", "", "x", "abc", 0},
        {"abc", "ABC", "", "", 1},
    };
    for (const auto& c : cases) {
        QZPString s(c.text);
        EXPECT_EQ(s.ReplaceNoCase(c.from, c.to), c.count) << c.text;
        EXPECT_EQ(CString(s), c.out) << c.text;
    }
}

TEST(KorvaneHelpers, RectanglesResizeAboutAnOriginAndUnite)
{
    QZPRect r(10, 20, 30, 40);
    // Each edge moves to origin + (edge - origin) * factor: here the x edges 10 and 30 become 15
    // and 45, the y edges 20 and 40 become 10 and 20.
    r.ResizeRect(QZPPoint(0, 0), QZPFraction(3, 2), QZPFraction(1, 2), TRUE);
    EXPECT_EQ(r, QZPRect(15, 10, 45, 20));
    QZPRect c(10, 10, 30, 30);
    c.ResizeRect(c.Center(), QZPFraction(2), QZPFraction(2), TRUE);
    EXPECT_EQ(c, QZPRect(0, 0, 40, 40));
    QZPRect flip(10, 10, 30, 30);
    // A negative factor mirrors the rectangle. The edges 10 and 30 become -10 and -30 and are put
    // back in order, so left stays below right.
    flip.ResizeRect(QZPPoint(0, 0), QZPFraction(-1), QZPFraction(1), TRUE);
    EXPECT_EQ(flip, QZPRect(-30, 10, -10, 30));
    EXPECT_EQ(CQZDrawHelper::GetMaxRectExt(QZPRect(0, 0, 10, 10), QZPRect(5, -5, 20, 3)), QZPRect(0, -5, 20, 10));
    // An empty rectangle adds nothing to the union; otherwise its corner at (0, 0) would stretch
    // the result.
    EXPECT_EQ(CQZDrawHelper::GetMaxRectExt(QZPRect(), QZPRect(5, 5, 6, 6)), QZPRect(5, 5, 6, 6));
    EXPECT_TRUE(QZPRect(0, 0, 10, 10).IsIntersection(QZPRect(9, 9, 20, 20)));
    EXPECT_FALSE(QZPRect(0, 0, 10, 10).IsIntersection(QZPRect(10, 0, 20, 10)));
}

TEST(KorvaneHelpers, PictureNamesStayInsideTheMediaFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString media = dir.filePath("MediaFiles");
    QDir().mkpath(media + "/pumps");
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // mixed case of the name lets the "pump.png" row prove that the lookup ignores case.
    QFile(media + "/Pump.PNG").open(QIODevice::WriteOnly);
    QFile(media + "/pumps/big.png").open(QIODevice::WriteOnly);
    // This file really exists, so the two rows that climb out to it cannot pass merely because
    // nothing was found.
    QFile(dir.filePath("secret.txt")).open(QIODevice::WriteOnly);
    // gfxData is shared by the whole program. Only EXPECT checks follow, which do not leave the
    // test, so the restore at the end is reached.
    const QZ_GLOBAL saved = gfxData;
    gfxData.m_strMediaPath = CString(media.toStdString());

    // Backslashes count as separators. A full path from another machine is matched by its part
    // below the media folder or, failing that, by its bare file name, as with
    // "D:\\elsewhere\\pump.png".
    const struct {
        const char* name;
        const char* expect;  // below the media folder; null: refused
    } cases[] = {
        {"pump.png", "Pump.PNG"},
        {"pumps\\big.png", "pumps/big.png"},
        {"C:\\Project\\MediaFiles\\pumps\\big.png", "pumps/big.png"},
        {"D:\\elsewhere\\pump.png", "Pump.PNG"},
        {"..\\secret.txt", nullptr},
        {"pumps/../../secret.txt", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const CString got = gfxData.ResolveMediaFile(c.name);
        if (!c.expect)
            EXPECT_TRUE(got.IsEmpty()) << c.name << " -> " << got.GetString();
        else
            EXPECT_EQ(got, CString((media + "/" + c.expect).toStdString())) << c.name;
    }
    gfxData = saved;
}

TEST(KorvaneHelpers, PluginNamesAreReducedToABareFileInTheExtendFolder)
{
    const QZ_GLOBAL saved = gfxData;
    gfxData.m_strPluginPath = "/opt/player/ExtendLib";
    // A rooted path loses its folders and keeps only the file name, with .so as its extension. A
    // name that climbs with ".." is not reduced like that but gives an empty result.
    const struct {
        const char* name;
        const char* expect;
    } cases[] = {
        {"Gauge.dll", "/opt/player/ExtendLib/Gauge.so"},
        {"C:\\Windows\\System32\\evil.DLL", "/opt/player/ExtendLib/evil.so"},
        {"/usr/lib/libx.so", "/opt/player/ExtendLib/libx.so"},
        {"..\\x.dll", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gfxData.ResolvePluginLibrary(c.name), c.expect) << c.name;
    gfxData = saved;
}

TEST(KorvaneHelpers, PathTypesBecomeFlaggedPolygonsAndFlattenThroughTheirEnds)
{
    // Start, a cubic segment (two control points and its end), a line, closed.
    const POINT pts[] = {{0, 0}, {10, 20}, {20, 20}, {30, 0}, {30, -10}};
    const BYTE types[] = {0, 3, 3, 3, 1 | 0x80};
    QZPSimplePolygon poly;
    poly.ParsePath(pts, types, 5, 1);
    ASSERT_EQ(poly.GetPointCount(), 5);
    const BYTE* f = poly.DoGetFlagAry();
    ASSERT_NE(f, nullptr);
    // Only the two control points carry the Bezier flag; the end of the curve is marked as a line
    // point. The closing bit turns the last point's line flag into the close flag.
    const BYTE expected[] = {QZP_PT_MOVE, QZP_PT_BEZIER, QZP_PT_BEZIER, QZP_PT_LINE, QZP_PT_CLOSE};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f[i], expected[i]) << i;
    QZPPolygon flat;
    QZPCreatePolygon(nullptr, poly, flat, 4);
    // The start, four points along the curve (the last its end), then the line's end.
    ASSERT_EQ(flat.GetPointCount(), 6);
    EXPECT_EQ(flat.GetPoints()[0].x, 0);
    EXPECT_EQ(flat.GetPoints()[4].x, 30);
    EXPECT_EQ(flat.GetPoints()[4].y, 0);
    EXPECT_EQ(flat.GetPoints()[5].y, -10);
    // The bounds include the control points: the curve itself rises only to y = 15, yet the
    // rectangle reaches 20.
    EXPECT_EQ(poly.GetBoundRect(), QZPRect(0, -10, 30, 20));
}

TEST(KorvaneHelpers, PluginLoadingRefusesNamesOutsideTheFolderAndReportsMissingFiles)
{
    QTemporaryDir dir;
    const QZ_GLOBAL saved = gfxData;
    gfxData.m_strPluginPath = CString(dir.path().toStdString());
    CString err;
    EXPECT_EQ(QZLoadPluginLibrary("..\\evil.dll", &err), nullptr);
    EXPECT_NE(err.Find("refused"), -1) << err.GetString();
    // Emptied so that the next check cannot pass on the message left by the refused name.
    // "Missing.dll" is an acceptable name and fails because the temporary folder holds no such
    // file.
    err.Empty();
    EXPECT_EQ(QZLoadPluginLibrary("Missing.dll", &err), nullptr);
    EXPECT_FALSE(err.IsEmpty());
    gfxData = saved;
}

TEST(KorvaneHelpers, TwoSegmentGradientRunsEachPartFromItsStartToItsEnd)
{
    QImage img(4, 20, QImage::Format_ARGB32);
    img.fill(Qt::black);
    {
        CDC dc(&img);
        // At 50 percent, rows 0 to 9 form the first part and rows 10 to 19 the second. Each part
        // reaches its end colour exactly on its own last row.
        CQZDrawHelper::FillTwoSegmentGradient(&dc, CRect(0, 0, 4, 20), 0xFFFFFF, 0xFAF8F7, 0xFAF8F7, 0xF4F2F1, TRUE, 50);
    }
    auto at = [&](int y) {
        const QRgb p = img.pixel(1, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    };
    const struct {
        int y;
        COLORREF expected;
    } cases[] = {{0, 0xFFFFFF}, {9, 0xFAF8F7}, {10, 0xFAF8F7}, {19, 0xF4F2F1}};
    for (const auto& c : cases)
        EXPECT_EQ(at(c.y), c.expected) << c.y;
    // A COLORREF keeps red in its lowest byte, so red falls from 0xFF at row 0 to 0xF7 at row 9,
    // and row 5 must lie strictly between.
    EXPECT_LT(GetRValue(at(5)), 0xFF);
    EXPECT_GT(GetRValue(at(5)), 0xF7);
    // Left to right, and nothing outside the rectangle
    QImage wide(20, 2, QImage::Format_ARGB32);
    wide.fill(Qt::black);
    {
        CDC dc(&wide);
        // 30 percent of the 10 columns is 3, so columns 2 to 4 form the first part and 5 to 11 the
        // second. Column 12 is the right edge and stays unpainted.
        CQZDrawHelper::FillTwoSegmentGradient(&dc, CRect(2, 0, 12, 2), RGB(0, 0, 0), RGB(90, 0, 0), RGB(0, 0, 200),
                                              RGB(0, 0, 0), FALSE, 30);
    }
    EXPECT_EQ(wide.pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(wide.pixel(4, 0), qRgb(90, 0, 0)) << "the third column ends the first part";
    EXPECT_EQ(wide.pixel(5, 0), qRgb(0, 0, 200));
    EXPECT_EQ(wide.pixel(11, 1), qRgb(0, 0, 0));
    EXPECT_EQ(wide.pixel(12, 0), qRgb(0, 0, 0));
}
