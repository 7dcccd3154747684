// The device context: GDI's pixel rules, selection and saved state, mapping, clipping, pens,
// brushes, text placement and the blits.
#include "Support.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/FontMap.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/SysColors.h"

#include <cstring>

using namespace gdiplus_test;

namespace {

struct Surface {
    explicit Surface(int w = 64, int h = 64) : img(WhiteImage(w, h)), dc(&img) {}
    QRgb at(int x, int y) const { return img.pixel(x, y); }
    QImage img;
    CDC dc;
};

}  // namespace

TEST(CDCPixelRules, FillsLeaveOutRightAndBottomEdges)
{
    Surface s;
    CBrush red(RGB(255, 0, 0));
    CRect r(10, 10, 20, 20);
    s.dc.FillRect(&r, &red);
    EXPECT_TRUE(IsRed(s.at(10, 10)));
    EXPECT_TRUE(IsRed(s.at(19, 19)));
    EXPECT_TRUE(IsWhite(s.at(20, 15)));
    EXPECT_TRUE(IsWhite(s.at(15, 20)));
    EXPECT_TRUE(IsWhite(s.at(9, 15)));

    // The null pen leaves Rectangle and Polygon fills to the same rule.
    s.dc.SelectStockObject(NULL_PEN);
    CBrush blue(RGB(0, 0, 255));
    s.dc.SelectObject(&blue);
    s.dc.Rectangle(30, 10, 40, 20);
    EXPECT_TRUE(IsBlue(s.at(30, 10)));
    EXPECT_TRUE(IsBlue(s.at(39, 19)));
    EXPECT_TRUE(IsWhite(s.at(40, 19)));
    EXPECT_TRUE(IsWhite(s.at(39, 20)));
    const POINT tri[] = {{10, 30}, {30, 30}, {10, 50}};
    s.dc.Polygon(tri, 3);
    EXPECT_TRUE(IsBlue(s.at(10, 30)));
    EXPECT_TRUE(IsWhite(s.at(30, 30)));
    EXPECT_TRUE(IsWhite(s.at(10, 50)));
    SavePng(s.img, "cdc_fill_rules");
}

TEST(CDCPixelRules, LineToLeavesOutItsEndPixel)
{
    Surface s;
    s.dc.MoveTo(5, 5);
    EXPECT_TRUE(s.dc.LineTo(15, 5));
    EXPECT_TRUE(Dark(s.at(5, 5)));
    EXPECT_TRUE(Dark(s.at(14, 5)));
    EXPECT_TRUE(IsWhite(s.at(15, 5)));
    EXPECT_EQ(s.dc.GetCurrentPosition(), CPoint(15, 5));
    // A second segment starts where the first stopped and draws the shared pixel once.
    s.dc.LineTo(15, 15);
    EXPECT_TRUE(Dark(s.at(15, 5)));
    EXPECT_TRUE(Dark(s.at(15, 14)));
    EXPECT_TRUE(IsWhite(s.at(15, 15)));
    // Vertical and diagonal lines the same.
    s.dc.MoveTo(30, 30);
    s.dc.LineTo(40, 40);
    EXPECT_TRUE(Dark(s.at(30, 30)));
    EXPECT_TRUE(Dark(s.at(39, 39)));
    EXPECT_TRUE(IsWhite(s.at(40, 40)));
}

TEST(CDCPixelRules, RectangleOutlineRunsInsideTheBox)
{
    Surface s;
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    s.dc.SelectObject(&pen);
    s.dc.SelectStockObject(NULL_BRUSH);
    s.dc.Rectangle(10, 10, 20, 20);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 10}, {19, 10}, {19, 19}, {10, 19}, {15, 10}, {10, 15}})
        EXPECT_TRUE(IsRed(s.at(x, y))) << x << "," << y;
    EXPECT_TRUE(IsWhite(s.at(20, 15)));
    EXPECT_TRUE(IsWhite(s.at(15, 20)));
    EXPECT_TRUE(IsWhite(s.at(15, 15)));  // null brush: the inside stays
    // Ellipse: its box holds it the same way.
    s.dc.Ellipse(30, 10, 50, 30);
    EXPECT_TRUE(IsRed(s.at(30, 20)) || IsRed(s.at(30, 19)));
    EXPECT_TRUE(IsRed(s.at(49, 20)) || IsRed(s.at(49, 19)));
    EXPECT_EQ(InkIn(s.img, 50, 0, 64, 64), 0);
}

TEST(CDCPens, WidthsAndDashStyles)
{
    Surface s(200, 80);
    struct Case { int style; int width; };
    const Case cases[] = {{PS_SOLID, 1}, {PS_DASH, 1}, {PS_DOT, 1}, {PS_DASHDOT, 1}, {PS_DASHDOTDOT, 1}, {PS_SOLID, 5}, {PS_DASH, 5}};
    int y = 5;
    std::vector<int> inkCounts;
    for (const Case& c : cases) {
        CPen pen(c.style, c.width, RGB(0, 0, 0));
        CPen* old = s.dc.SelectObject(&pen);
        s.dc.SetBkMode(TRANSPARENT);
        s.dc.MoveTo(10, y);
        s.dc.LineTo(190, y);
        s.dc.SelectObject(old);
        inkCounts.push_back(InkIn(s.img, 0, y - 4, 200, y + 5));
        y += 10;
    }
    SavePng(s.img, "cdc_pens");
    EXPECT_EQ(inkCounts[0], 180);             // solid: every pixel but the end one
    for (int i = 1; i <= 4; ++i) {
        EXPECT_LT(inkCounts[size_t(i)], 170) << "style " << i;  // dashed styles leave gaps
        EXPECT_GT(inkCounts[size_t(i)], 40) << "style " << i;
    }
    EXPECT_LT(inkCounts[2], inkCounts[1]);    // dots hold less ink than dashes
    EXPECT_GE(inkCounts[5], 180 * 5);         // a 5-pixel pen is 5 rows thick
    EXPECT_GE(inkCounts[6], 180 * 5);         // and a wide plain pen is always solid
    // The 5-pixel line is centred on its row.
    EXPECT_TRUE(Dark(s.at(100, 55 - 2)));
    EXPECT_TRUE(Dark(s.at(100, 55 + 2)));
    EXPECT_TRUE(IsWhite(s.at(100, 55 + 3)));
}

TEST(CDCPens, OpaqueBackgroundFillsTheGaps)
{
    Surface s(100, 20);
    CPen pen(PS_DOT, 1, RGB(0, 0, 0));
    s.dc.SelectObject(&pen);
    s.dc.SetBkMode(OPAQUE);
    s.dc.SetBkColor(RGB(255, 0, 0));
    s.dc.MoveTo(0, 10);
    s.dc.LineTo(100, 10);
    int black = 0, red = 0;
    for (int x = 0; x < 99; ++x) {
        black += IsBlack(s.at(x, 10));
        red += IsRed(s.at(x, 10));
    }
    EXPECT_GT(black, 30);
    EXPECT_GT(red, 30);
    EXPECT_EQ(black + red, 99);
}

TEST(CDCBrushes, HatchTilesFromTheDeviceOrigin)
{
    // The same hatch drawn at two offsets lines up with itself: it belongs to the device grid.
    Surface s(64, 64);
    CBrush hatch(HS_CROSS, RGB(0, 0, 255));
    s.dc.SetBkMode(TRANSPARENT);
    CRect a(3, 3, 30, 30), b(35, 5, 60, 60);
    s.dc.FillRect(&a, &hatch);
    s.dc.FillRect(&b, &hatch);
    for (int y = 8; y < 28; ++y)
        for (int x = 8; x < 28; ++x) {
            const bool onGrid = (x % 8 == 0) || (y % 8 == 0);
            EXPECT_EQ(IsBlue(s.at(x, y)), onGrid) << x << "," << y;
            EXPECT_EQ(IsBlue(s.at(x + 32, y + 16)), onGrid) << x + 32 << "," << y + 16;
        }
    SavePng(s.img, "cdc_hatch");
    // With an opaque background the spaces take the background colour.
    Surface t(16, 16);
    t.dc.SetBkMode(OPAQUE);
    t.dc.SetBkColor(RGB(255, 0, 0));
    CRect all(0, 0, 16, 16);
    t.dc.FillRect(&all, &hatch);
    EXPECT_TRUE(IsBlue(t.at(8, 3)));
    EXPECT_TRUE(IsRed(t.at(3, 3)));
}

TEST(CDCState, SelectObjectReturnsThePreviousObjectAndSaveDCRestoresAll)
{
    Surface s;
    CPen* stockPen = s.dc.GetCurrentPen();
    ASSERT_NE(stockPen, nullptr);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0)), blue(PS_SOLID, 1, RGB(0, 0, 255));
    EXPECT_EQ(s.dc.SelectObject(&red), stockPen);
    EXPECT_EQ(s.dc.SelectObject(&blue), &red);
    CPen never;  // not created: refused, nothing changes
    EXPECT_EQ(s.dc.SelectObject(&never), nullptr);
    EXPECT_EQ(s.dc.GetCurrentPen(), &blue);

    const int saved = s.dc.SaveDC();
    s.dc.SelectObject(&red);
    s.dc.SetTextColor(RGB(1, 2, 3));
    s.dc.SetBkMode(TRANSPARENT);
    s.dc.SetROP2(R2_XORPEN);
    s.dc.SetMapMode(MM_ANISOTROPIC);
    s.dc.SetViewportOrg(5, 5);
    s.dc.IntersectClipRect(0, 0, 10, 10);
    EXPECT_TRUE(s.dc.RestoreDC(saved));
    EXPECT_EQ(s.dc.GetCurrentPen(), &blue);
    EXPECT_EQ(s.dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(s.dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(s.dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(s.dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(s.dc.GetViewportOrg(), CPoint(0, 0));
    EXPECT_TRUE(s.dc.PtVisible(40, 40));
    EXPECT_FALSE(s.dc.RestoreDC(saved));  // already taken off the stack
}

TEST(CDCState, DeletedPenStaysDrawableWhileSelected)
{
    // The selected record outlives the object: drawing never reads freed state.
    Surface s;
    {
        CPen red(PS_SOLID, 1, RGB(255, 0, 0));
        s.dc.SelectObject(&red);
        red.DeleteObject();
    }
    s.dc.MoveTo(0, 0);
    s.dc.LineTo(10, 0);
    EXPECT_TRUE(IsRed(s.at(5, 0)));
}

TEST(CDCMapping, ViewportAndWindowOriginsAndExtents)
{
    Surface s(100, 100);
    s.dc.SetMapMode(MM_ANISOTROPIC);
    s.dc.SetWindowOrg(10, 10);
    s.dc.SetWindowExt(100, 100);
    s.dc.SetViewportExt(200, 200);
    s.dc.SetViewportOrg(5, 0);
    POINT p{20, 30};
    s.dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 25);
    EXPECT_EQ(p.y, 40);
    s.dc.DPtoLP(&p);
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 30);
    // Drawing follows the mapping: logical (10,10)-(20,20) is device (5,0)-(25,20).
    CBrush red(RGB(255, 0, 0));
    CRect r(10, 10, 20, 20);
    s.dc.FillRect(&r, &red);
    EXPECT_TRUE(IsRed(s.at(5, 0)));
    EXPECT_TRUE(IsRed(s.at(24, 19)));
    EXPECT_TRUE(IsWhite(s.at(25, 19)));
    // A one-pixel pen stays one pixel wide under the zoom.
    s.dc.MoveTo(10, 40);
    s.dc.LineTo(40, 40);
    EXPECT_TRUE(Dark(s.at(30, 60)));
    EXPECT_TRUE(IsWhite(s.at(30, 61)));
    EXPECT_TRUE(IsWhite(s.at(30, 59)));
    // The metric modes count y upwards.
    s.dc.SetMapMode(MM_LOMETRIC);
    EXPECT_LT(s.dc.GetViewportExt().cy, 0);
    // In MM_TEXT the extents cannot be changed.
    s.dc.SetMapMode(MM_TEXT);
    s.dc.SetWindowExt(5, 5);
    EXPECT_EQ(s.dc.GetWindowExt(), CSize(1, 1));
}

TEST(CDCClipping, IntersectAndExcludeClipRect)
{
    Surface s;
    s.dc.IntersectClipRect(10, 10, 30, 30);
    s.dc.ExcludeClipRect(15, 15, 20, 20);
    CBrush red(RGB(255, 0, 0));
    CRect all(0, 0, 64, 64);
    s.dc.FillRect(&all, &red);
    EXPECT_TRUE(IsWhite(s.at(9, 9)));
    EXPECT_TRUE(IsRed(s.at(10, 10)));
    EXPECT_TRUE(IsRed(s.at(29, 29)));
    EXPECT_TRUE(IsWhite(s.at(30, 29)));
    EXPECT_TRUE(IsWhite(s.at(17, 17)));
    CRect box;
    EXPECT_EQ(s.dc.GetClipBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(10, 10, 30, 30));
    EXPECT_EQ(s.dc.SelectClipRgn(nullptr), SIMPLEREGION);
    EXPECT_TRUE(s.dc.PtVisible(50, 50));
}

TEST(CDCRop2, XorTwiceRestores)
{
    Surface s;
    CBrush red(RGB(255, 0, 0));
    CRect r(0, 0, 32, 32);
    s.dc.FillRect(&r, &red);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    s.dc.SelectObject(&pen);
    s.dc.SetROP2(R2_XORPEN);
    for (int pass = 0; pass < 2; ++pass) {
        s.dc.MoveTo(0, 10);
        s.dc.LineTo(64, 10);
        if (pass == 0) {
            EXPECT_EQ(s.at(5, 10) & 0xFFFFFF, 0x00FFFFu);  // red xor white is cyan
            EXPECT_EQ(s.at(40, 10) & 0xFFFFFF, 0x000000u);
        }
    }
    EXPECT_TRUE(IsRed(s.at(5, 10)));
    EXPECT_TRUE(IsWhite(s.at(40, 10)));
    // The focus rectangle inverts, so drawing it twice leaves no trace.
    CRect f(40, 40, 60, 60);
    s.dc.DrawFocusRect(&f);
    EXPECT_GT(InkIn(s.img, 40, 40, 60, 60), 10);
    s.dc.DrawFocusRect(&f);
    EXPECT_EQ(InkIn(s.img, 40, 40, 60, 60), 0);
}

TEST(CDCRects, FillSolidRectKeepsTheBackgroundColourAndDraw3dRectEdges)
{
    Surface s;
    s.dc.FillSolidRect(0, 0, 5, 5, RGB(0, 255, 0));
    EXPECT_EQ(s.dc.GetBkColor(), RGB(0, 255, 0));
    s.dc.Draw3dRect(10, 10, 10, 10, RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_TRUE(IsRed(s.at(10, 10)));
    EXPECT_TRUE(IsRed(s.at(18, 10)));
    EXPECT_TRUE(IsBlue(s.at(19, 10)));  // the right edge owns the top-right corner
    EXPECT_TRUE(IsRed(s.at(10, 18)));
    EXPECT_TRUE(IsBlue(s.at(10, 19)));
    EXPECT_TRUE(IsBlue(s.at(19, 19)));
    EXPECT_TRUE(IsWhite(s.at(15, 15)));
    EXPECT_TRUE(IsWhite(s.at(20, 15)));
    CRect e(30, 30, 50, 50);
    EXPECT_TRUE(s.dc.DrawEdge(&e, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
    EXPECT_EQ(e, CRect(32, 32, 48, 48));
    EXPECT_EQ(s.at(30, 40) & 0xFFFFFF, QRgb(0x808080));  // sunken outer top-left: the shadow colour
}

TEST(CDCArcs, ArcRunsCounterClockwiseFromStartToEnd)
{
    // From the right-hand point to the top point: the upper right quarter only.
    Surface s(100, 100);
    s.dc.Arc(0, 0, 100, 100, 100, 50, 50, 0);
    EXPECT_GT(InkIn(s.img, 55, 0, 100, 45), 20);
    EXPECT_EQ(InkIn(s.img, 0, 55, 100, 100), 0);
    EXPECT_EQ(InkIn(s.img, 0, 0, 45, 45), 0);
    // The other way round: three quarters through the left and the bottom.
    Surface t(100, 100);
    t.dc.Arc(0, 0, 100, 100, 50, 0, 100, 50);
    EXPECT_EQ(InkIn(t.img, 55, 5, 100, 45), 0);
    EXPECT_GT(InkIn(t.img, 0, 55, 100, 100), 40);
    SavePng(s.img, "cdc_arc_quarter");
    // A pie fills its wedge.
    Surface u(100, 100);
    CBrush red(RGB(255, 0, 0));
    u.dc.SelectObject(&red);
    u.dc.Pie(0, 0, 100, 100, 100, 50, 50, 0);
    EXPECT_TRUE(IsRed(u.at(70, 30)));
    EXPECT_TRUE(IsWhite(u.at(30, 70)));
}

TEST(CDCText, TextOutLandsOnTheSideOfItsAnchorThatTheAlignmentSays)
{
    struct Case { UINT align; bool leftOfAnchor; bool rightOfAnchor; bool above; bool below; };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, false, true, false, true},
        {TA_RIGHT | TA_TOP, true, false, false, true},
        {TA_CENTER | TA_TOP, true, true, false, true},
        {TA_LEFT | TA_BOTTOM, false, true, true, false},
        {TA_LEFT | TA_BASELINE, false, true, true, false},
    };
    for (const Case& c : cases) {
        Surface s(200, 100);
        CFont font;
        LOGFONT lf;
        lf.lfHeight = -16;
        std::strcpy(lf.lfFaceName, "Arial");
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        s.dc.SelectObject(&font);
        s.dc.SetBkMode(TRANSPARENT);
        s.dc.SetTextAlign(c.align);
        s.dc.TextOut(100, 50, CString("HHHH"));
        EXPECT_EQ(InkIn(s.img, 0, 0, 99, 100) > 0, c.leftOfAnchor) << c.align;
        EXPECT_EQ(InkIn(s.img, 101, 0, 200, 100) > 0, c.rightOfAnchor) << c.align;
        EXPECT_EQ(InkIn(s.img, 0, 0, 200, 49) > 0, c.above) << c.align;
        EXPECT_EQ(InkIn(s.img, 0, 51, 200, 100) > 0, c.below) << c.align;
        if (c.align == (TA_CENTER | TA_TOP))
            SavePng(s.img, "cdc_text_center");
    }
}

TEST(CDCText, OpaqueBackgroundAndExtent)
{
    Surface s(200, 60);
    CFont font;
    ASSERT_TRUE(font.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New"));
    s.dc.SelectObject(&font);
    s.dc.SetBkColor(RGB(255, 0, 0));
    const CSize ext = s.dc.GetTextExtent(CString("MMMM"));
    EXPECT_EQ(ext.cx % 4, 0);  // a fixed-pitch face: four equal cells
    EXPECT_GT(ext.cy, 20);     // the cell holds the internal leading too
    s.dc.TextOut(10, 10, CString("MMMM"));
    EXPECT_TRUE(IsRed(s.at(10, 10)));
    EXPECT_TRUE(IsRed(s.at(10 + ext.cx - 1, 10 + ext.cy - 1)));
    EXPECT_TRUE(IsWhite(s.at(10 + ext.cx + 1, 10)));
    TEXTMETRIC tm;
    ASSERT_TRUE(s.dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, ext.cy);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
}

TEST(CDCText, DrawTextAlignsInItsRectangle)
{
    struct Case { UINT fmt; int inkLeft, inkRight; };  // ink in the left and right thirds
    const Case cases[] = {{DT_LEFT | DT_SINGLELINE | DT_VCENTER, 1, 0}, {DT_RIGHT | DT_SINGLELINE, 0, 1}, {DT_CENTER | DT_SINGLELINE, 0, 0}};
    for (const Case& c : cases) {
        Surface s(300, 60);
        s.dc.SetBkMode(TRANSPARENT);
        CRect r(0, 0, 300, 60);
        s.dc.DrawText(CString("Text"), &r, c.fmt);
        EXPECT_EQ(InkIn(s.img, 0, 0, 100, 60) > 0, c.inkLeft == 1) << c.fmt;
        EXPECT_EQ(InkIn(s.img, 200, 0, 300, 60) > 0, c.inkRight == 1) << c.fmt;
        if (c.fmt & DT_VCENTER) {
            EXPECT_EQ(InkIn(s.img, 0, 0, 300, 15), 0);
            EXPECT_EQ(InkIn(s.img, 0, 45, 300, 60), 0);
        }
    }
    // DT_CALCRECT measures and draws nothing; word breaks add lines.
    Surface s(300, 200);
    CRect r(0, 0, 60, 0);
    const int h1 = s.dc.DrawText(CString("one"), &r, DT_CALCRECT);
    CRect r2(0, 0, 60, 0);
    const int h3 = s.dc.DrawText(CString("one two three four"), &r2, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GT(h1, 0);
    EXPECT_GE(h3, 3 * h1);
    EXPECT_EQ(InkIn(s.img, 0, 0, 300, 200), 0);
    // A prefix ampersand is not shown; a doubled one is.
    CRect a(0, 0, 300, 40), b(0, 0, 300, 40);
    EXPECT_LT(s.dc.GetTextExtent(CString("&File")).cx, s.dc.GetTextExtent(CString("&&File")).cx + 1);
    s.dc.DrawText(CString("A&&B"), &a, DT_CALCRECT);
    s.dc.DrawText(CString("AB"), &b, DT_CALCRECT);
    EXPECT_GT(a.Width(), b.Width());
}

TEST(CDCFonts, FaceNameTable)
{
    struct Case { const char* windows; const char* ours; };
    const Case cases[] = {{"Arial", "Liberation Sans"}, {"MS Sans Serif", "Liberation Sans"}, {"arial", "Liberation Sans"},
                          {"Courier New", "Liberation Mono"}, {"Tahoma", "DejaVu Sans"}, {"Times New Roman", "DejaVu Sans"},
                          {"", "Liberation Sans"}};
    for (const Case& c : cases)
        EXPECT_EQ(MapFaceName(c.windows).toStdString(), c.ours) << c.windows;
    LOGFONT lf;
    lf.lfHeight = -13;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Arial");
    const QFont f = FontFromLogFont(lf);
    EXPECT_EQ(f.pixelSize(), 13);
    EXPECT_EQ(f.weight(), QFont::Bold);
    // A positive height is the cell: the em is smaller.
    lf.lfHeight = 13;
    EXPECT_LT(FontFromLogFont(lf).pixelSize(), 13);
}

TEST(CDCSysColors, ClassicTable)
{
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(10, 36, 106));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(64, 64, 64));
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(99), 0u);
    HBRUSH b = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(DeleteObject(b));  // system colour brushes are not deleted
    LOGBRUSH lb;
    ASSERT_TRUE(b->GetLogBrush(&lb));
    EXPECT_EQ(lb.lbColor, RGB(212, 208, 200));
}

TEST(CDCObjects, PlainAndExtendedPenRecords)
{
    CPen plain(PS_DOT, 1, RGB(1, 2, 3));
    LOGPEN lp;
    ASSERT_TRUE(plain.GetLogPen(&lp));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(GetObject(plain.GetSafeHandle(), 0, nullptr), int(sizeof(LOGPEN)));

    LOGBRUSH lb;
    lb.lbColor = RGB(9, 8, 7);
    const DWORD style[] = {4, 8};
    CPen ext(PS_GEOMETRIC | PS_USERSTYLE, 2, &lb, 2, style);
    EXPECT_FALSE(ext.GetLogPen(&lp));  // an extended pen has no LOGPEN
    const int size = GetObject(ext.GetSafeHandle(), 0, nullptr);
    ASSERT_GT(size, int(sizeof(EXTLOGPEN)));
    std::vector<unsigned char> buf(static_cast<size_t>(size));
    ASSERT_EQ(GetObject(ext.GetSafeHandle(), size, buf.data()), size);
    EXTLOGPEN* elp = reinterpret_cast<EXTLOGPEN*>(buf.data());
    EXPECT_EQ(elp->elpWidth, 2u);
    EXPECT_EQ(elp->elpColor, RGB(9, 8, 7));
    ASSERT_EQ(elp->elpNumEntries, 2u);
    EXPECT_EQ(elp->elpStyleEntry[0], 4u);
    EXPECT_EQ(elp->elpStyleEntry[1], 8u);
    EXPECT_EQ(GetObject(ext.GetSafeHandle(), size - 1, buf.data()), 0);  // too small a buffer

    // Win32's refusals
    CPen bad;
    EXPECT_FALSE(bad.CreatePen(PS_COSMETIC | PS_SOLID, 3, &lb));
    EXPECT_FALSE(bad.CreatePen(PS_GEOMETRIC | PS_USERSTYLE, 2, &lb, 0, nullptr));
    CBrush hatch;
    EXPECT_FALSE(hatch.CreateHatchBrush(6, 0));
}

TEST(CDCBlits, MaskTrickMakesTransparentPixelsShowThrough)
{
    // The two-pass mask of the picture shapes: a monochrome mask from the colour key, then
    // the picture and the mask combined into the destination.
    QImage pic = WhiteImage(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pic.setPixel(x, y, (x < 4) ? qRgb(255, 0, 255) : qRgb(0, 0, 255));  // left half is the key
    CBitmap picture;
    ASSERT_TRUE(picture.CreateFromImage(pic));
    Surface screen(8, 8);
    CDC picDC, maskDC;
    ASSERT_TRUE(picDC.CreateCompatibleDC(&screen.dc));
    ASSERT_TRUE(maskDC.CreateCompatibleDC(&screen.dc));
    CBitmap mask;
    ASSERT_TRUE(mask.CreateBitmap(8, 8, 1, 1, nullptr));
    picDC.SelectObject(&picture);
    CBitmap* oldMask = maskDC.SelectObject(&mask);
    ASSERT_NE(oldMask, nullptr);
    picDC.SetBkColor(RGB(255, 0, 255));
    ASSERT_TRUE(maskDC.BitBlt(0, 0, 8, 8, &picDC, 0, 0, SRCCOPY));
    EXPECT_EQ(mask.Image()->pixel(1, 1), 0xFFFFFFFFu);  // key colour: white in the mask
    EXPECT_EQ(mask.Image()->pixel(6, 1), 0xFF000000u);

    CBrush green(RGB(0, 255, 0));
    CRect all(0, 0, 8, 8);
    screen.dc.FillRect(&all, &green);
    // Destination AND mask keeps the background under the key; picture (key made black) OR in.
    screen.dc.SetBkColor(RGB(255, 255, 255));
    screen.dc.SetTextColor(RGB(0, 0, 0));
    screen.dc.BitBlt(0, 0, 8, 8, &maskDC, 0, 0, SRCAND);
    CBitmap masked;
    ASSERT_TRUE(masked.CreateCompatibleBitmap(&screen.dc, 8, 8));
    CDC maskedDC;
    maskedDC.CreateCompatibleDC(&screen.dc);
    maskedDC.SelectObject(&masked);
    maskedDC.BitBlt(0, 0, 8, 8, &maskDC, 0, 0, NOTSRCCOPY);  // key pixels black, the rest white
    maskedDC.BitBlt(0, 0, 8, 8, &picDC, 0, 0, SRCAND);
    EXPECT_TRUE(IsBlack(masked.Image()->pixel(1, 1)));
    EXPECT_TRUE(IsBlue(masked.Image()->pixel(6, 1)));
    screen.dc.BitBlt(0, 0, 8, 8, &maskedDC, 0, 0, SRCPAINT);
    EXPECT_TRUE(IsGreen(screen.at(1, 1)));
    EXPECT_TRUE(IsBlue(screen.at(6, 6)));
    maskDC.SelectObject(oldMask);
    // A bitmap is drawn into by one memory DC at a time.
    CDC other;
    other.CreateCompatibleDC(&screen.dc);
    EXPECT_EQ(other.SelectObject(&picture), nullptr);
}

TEST(CDCBlits, StretchTransparentAndAlpha)
{
    QImage pic(2, 2, QImage::Format_ARGB32);
    pic.setPixel(0, 0, qRgb(255, 0, 0));
    pic.setPixel(1, 0, qRgb(0, 0, 255));
    pic.setPixel(0, 1, qRgb(0, 255, 0));
    pic.setPixel(1, 1, qRgb(255, 0, 255));
    CBitmap bm;
    bm.CreateFromImage(pic);
    Surface s(20, 20);
    CDC mem;
    mem.CreateCompatibleDC(&s.dc);
    mem.SelectObject(&bm);
    ASSERT_TRUE(s.dc.StretchBlt(0, 0, 10, 10, &mem, 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(IsRed(s.at(2, 2)));
    EXPECT_TRUE(IsBlue(s.at(7, 2)));
    EXPECT_TRUE(IsGreen(s.at(2, 7)));
    // Mirrored by a negative width
    ASSERT_TRUE(s.dc.StretchBlt(19, 10, -10, 10, &mem, 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(IsRed(s.at(17, 12)));
    EXPECT_TRUE(IsBlue(s.at(12, 12)));
    // The key colour is left out.
    Surface t(4, 4);
    ASSERT_TRUE(t.dc.TransparentBlt(0, 0, 2, 2, &mem, 0, 0, 2, 2, RGB(255, 0, 255)));
    EXPECT_TRUE(IsRed(t.at(0, 0)));
    EXPECT_TRUE(IsWhite(t.at(1, 1)));
    // A constant alpha of about half mixes the colours.
    Surface u(4, 4);
    BLENDFUNCTION bf;
    bf.SourceConstantAlpha = 128;
    ASSERT_TRUE(u.dc.AlphaBlend(0, 0, 2, 2, &mem, 0, 0, 2, 2, bf));
    const QRgb mixed = u.at(0, 0);
    EXPECT_NEAR(qRed(mixed), 255, 2);
    EXPECT_NEAR(qGreen(mixed), 127, 3);
    EXPECT_NEAR(qBlue(mixed), 127, 3);
    // PatBlt with DSTINVERT
    u.dc.PatBlt(2, 2, 2, 2, DSTINVERT);
    EXPECT_TRUE(IsBlack(u.at(3, 3)));
}

TEST(CDCText, EscapementTurnsTextCounterClockwise)
{
    Surface s(120, 120);
    CFont font;
    ASSERT_TRUE(font.CreateFont(-16, 0, 900, 900, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    s.dc.SelectObject(&font);
    s.dc.SetBkMode(TRANSPARENT);
    s.dc.TextOut(60, 100, CString("HHHHH"));
    SavePng(s.img, "cdc_text_escapement");
    // A quarter turn counter-clockwise: the text rises from the anchor, and the cell that
    // hangs below a top-aligned line now lies to the right of it.
    EXPECT_GT(InkIn(s.img, 60, 30, 80, 100), 40);
    EXPECT_EQ(InkIn(s.img, 0, 0, 59, 120), 0);
    EXPECT_EQ(InkIn(s.img, 0, 101, 120, 120), 0);
    EXPECT_EQ(InkIn(s.img, 0, 0, 120, 20), 0);
}

TEST(CDCBlits, PlainCopyIsOpaqueAndClipped)
{
    QImage pic(10, 10, QImage::Format_ARGB32);
    pic.fill(qRgba(255, 0, 0, 0));  // red with no alpha: GDI copies colour bits only
    CBitmap bm;
    bm.CreateFromImage(pic);
    Surface s(20, 20);
    CDC mem;
    mem.CreateCompatibleDC(&s.dc);
    mem.SelectObject(&bm);
    s.dc.IntersectClipRect(0, 0, 15, 15);
    ASSERT_TRUE(s.dc.BitBlt(5, 5, 10, 10, &mem, 0, 0, SRCCOPY));
    EXPECT_EQ(s.at(5, 5), 0xFFFF0000u);
    EXPECT_EQ(s.at(14, 14), 0xFFFF0000u);
    EXPECT_TRUE(IsWhite(s.at(15, 14)));  // clipped
    EXPECT_TRUE(IsWhite(s.at(4, 5)));
    // Copying a memory DC onto itself shifted (scrolling) reads before it writes.
    CBrush blue(RGB(0, 0, 255));
    CRect left(0, 0, 5, 10);
    mem.FillRect(&left, &blue);
    ASSERT_TRUE(mem.BitBlt(3, 0, 7, 10, &mem, 0, 0, SRCCOPY));
    EXPECT_TRUE(IsBlue(QRgb(bm.Image()->pixel(7, 0))));
    EXPECT_TRUE(IsRed(QRgb(bm.Image()->pixel(8, 0))));
}

TEST(CDCText, TextBytesAreInTheProjectCodePage)
{
    EXPECT_EQ(AnsiToQString("\x80" "abc", 2), QString::fromUtf8("\xE2\x82\xAC" "a"));  // windows-1252's euro sign
    EXPECT_EQ(AnsiToQString("a\0b", 3), QStringLiteral("a"));                           // counted text ends at a zero
    EXPECT_EQ(AnsiToQString(nullptr), QString());
}

TEST(CDCState, ADeviceContextWithoutSurfaceDrawsNothingAndKeepsItsState)
{
    CDC dc;  // no surface yet
    EXPECT_FALSE(dc.LineTo(10, 10));
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(10, 10));
    EXPECT_FALSE(dc.Rectangle(0, 0, 5, 5));
    EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
    EXPECT_EQ(dc.DrawText(CString("x"), CRect(0, 0, 10, 10), DT_SINGLELINE), dc.DrawText(CString("y"), CRect(0, 0, 10, 10), DT_SINGLELINE));
    Gdiplus::Graphics g(dc.GetSafeHdc());
    EXPECT_EQ(g.GetLastStatus(), Gdiplus::InvalidParameter);
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0));
    EXPECT_EQ(g.DrawLine(&pen, 0, 0, 5, 5), Gdiplus::Ok);  // nothing to draw on: a no-op
}
