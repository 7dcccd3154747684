// A plain window's own scroll bars (their room, their Win32 state, the messages they send when
// operated through the real Qt bars) and the pixels a window keeps between paints (partial
// repaints, drawing outside the paint, ScrollWindow, nothing drawn while hidden).
#include "WinTestSupport.h"
#include "platform/gdiplus/CDC.h"
#include "platform/win/CWnd.h"
#include "platform/win/PaintDC.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One scroll message as the handler received it: WM_VSCROLL or WM_HSCROLL, the SB_ code and the
// position.
struct ScrollMsg {
    UINT message, code, pos;
};

// A window that records its scroll messages and paints its invalidated area in a colour that
// changes with every paint.
class CProbeWnd : public CWnd {
public:
    // Records the message and does not move the bar; the test of the operated bars relies on the
    // position staying where it was.
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) override { msgs.push_back({WM_VSCROLL, nSBCode, nPos}); }
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) override { msgs.push_back({WM_HSCROLL, nSBCode, nPos}); }
    void OnPaint() override
    {
        // Must exist before the rest of the method, since it begins the paint and supplies both
        // the invalid rectangle and the clipping.
        CPaintDC dc(this);
        ++paints;
        lastPaint = CRect(dc.m_ps.rcPaint);
        CRect all;
        GetClientRect(&all);
        // Fills the whole client area on purpose: the paint's clipping confines the colour to the
        // invalidated part, which the surface test checks pixel by pixel.
        dc.FillSolidRect(&all, paintColor);
    }
    // Has the window keep its pixels between paints; the surface test calls it before the window
    // is first shown.
    void Keep() { RetainSurface(); }
    std::vector<ScrollMsg> msgs;
    int paints = 0;
    CRect lastPaint;
    COLORREF paintColor = RGB(200, 0, 0);
};

// Finds the real Qt bar by its object name; the result is null if the window has none in that
// direction.
QScrollBar* Bar(CWnd& w, bool vertical)
{
    return w.GetWidget()->findChild<QScrollBar*>(vertical ? "qm_vscroll" : "qm_hscroll");
}

// Reads one pixel in widget coordinates. For a window that keeps its pixels this does not count as
// a paint: the surface test still finds its counter unchanged after two such reads.
QRgb Pixel(CWnd& w, int x, int y)
{
    return w.GetWidget()->grab().toImage().pixel(x, y);
}

} // namespace

TEST(WindowScrollBars, TheirRoomStateAndVisibility)
{
    CProbeWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, CRect(0, 0, 200, 120),
                           nullptr, 0));
    w.ShowWindow(SW_SHOW);
    CRect rc;
    w.GetClientRect(&rc);
    // The size of the whole widget, bars included; the client area is this less 16 pixels for each
    // bar shown.
    const int cx = w.GetWidget()->width(), cy = w.GetWidget()->height();
    EXPECT_EQ(rc.Width(), cx - 16);
    EXPECT_EQ(rc.Height(), cy - 16);
    ASSERT_NE(Bar(w, true), nullptr);
    EXPECT_TRUE(Bar(w, true)->isVisible());
    // Each bar stops 16 pixels short of the shared corner, so the two never overlap.
    EXPECT_EQ(Bar(w, true)->geometry(), QRect(cx - 16, 0, 16, cy - 16));
    EXPECT_EQ(Bar(w, false)->geometry(), QRect(0, cy - 16, cx - 16, 16));

    // The cases run in order on one bar, and fields outside the mask keep their earlier values.
    // The last position is max - page + 1, so 1000 with a page of 100 pulls 5000 back to 901. A
    // range of 0 to 9 holds 10 values, so a page of 50 is cut to 10 and leaves nothing to scroll.
    const struct {
        const char* what;
        UINT mask;
        int min, max;
        UINT page;
        int pos;
        bool shown, enabled;
        int posAfter;
        UINT pageAfter;
    } cases[] = {
        {"range and page", SIF_RANGE | SIF_PAGE | SIF_POS, 0, 1000, 100, 50, true, true, 50, 100},
        {"a position beyond the last page is pulled back", SIF_POS, 0, 0, 0, 5000, true, true, 901, 100},
        {"a negative position goes to the start", SIF_POS, 0, 0, 0, -3, true, true, 0, 100},
        {"a page over the whole range hides the bar", SIF_RANGE | SIF_PAGE, 0, 99, 100, 0, false, true, 0, 100},
        {"... or disables it with SIF_DISABLENOSCROLL", SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 99, 100, 0,
         true, false, 0, 100},
        {"a range with room shows it again", SIF_RANGE | SIF_PAGE, 0, 18012, 80, 0, true, true, 0, 80},
        {"a page larger than the range is cut to it", SIF_RANGE | SIF_PAGE, 0, 9, 50, 0, false, true, 0, 10},
    };
    w.ShowScrollBar(SB_VERT, TRUE);
    for (const auto& c : cases) {
        SCROLLINFO si;
        si.fMask = c.mask;
        si.nMin = c.min;
        si.nMax = c.max;
        si.nPage = c.page;
        si.nPos = c.pos;
        EXPECT_TRUE(w.SetScrollInfo(SB_VERT, &si, TRUE)) << c.what;
        // The window style follows the bar, so a hidden bar also loses its WS_VSCROLL bit.
        EXPECT_EQ(bool(w.GetStyle() & WS_VSCROLL), c.shown) << c.what;
        EXPECT_EQ(Bar(w, true)->isVisible(), c.shown) << c.what;
        EXPECT_EQ(Bar(w, true)->isEnabled(), c.enabled) << c.what;
        SCROLLINFO out;
        ASSERT_TRUE(w.GetScrollInfo(SB_VERT, &out));
        EXPECT_EQ(out.nPos, c.posAfter) << c.what;
        EXPECT_EQ(out.nPage, c.pageAfter) << c.what;
        w.GetClientRect(&rc);
        // A hidden bar gives its 16 pixels back to the client area.
        EXPECT_EQ(rc.Width(), c.shown ? cx - 16 : cx) << c.what;
    }
    // SetScrollPos returns the position it replaces: first 0, later the 7 set here. No page was
    // set for this bar, so 600 is limited to the top of the range, 500.
    EXPECT_EQ(w.SetScrollPos(SB_HORZ, 7), 0);
    w.SetScrollRange(SB_HORZ, 0, 500);
    EXPECT_EQ(w.SetScrollPos(SB_HORZ, 600), 7);
    EXPECT_EQ(w.GetScrollPos(SB_HORZ), 500);
    // Both bars away: the client area is the whole window
    w.EnableScrollBarCtrl(SB_BOTH, FALSE);
    w.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, cx, cy));
    EXPECT_FALSE(w.GetStyle() & (WS_VSCROLL | WS_HSCROLL));
    EXPECT_EQ(GetSystemMetrics(SM_CXHSCROLL), 16);
    UINT lines = 0;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 3u);
    w.DestroyWindow();
}

TEST(WindowScrollBars, OperatedBarsAskTheWindowAndKeepTheirPositionUntilItMoves)
{
    CProbeWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VSCROLL, CRect(0, 0, 200, 200), nullptr, 0));
    w.ShowWindow(SW_SHOW);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    si.nMax = 1000;
    si.nPage = 100;
    si.nPos = 10;
    w.SetScrollInfo(SB_VERT, &si);
    QScrollBar* bar = Bar(w, true);
    // The height of the bar is needed next, so a missing bar must stop the test.
    ASSERT_NE(bar, nullptr);
    // The arrow at the bottom: a line down, then the end of the scrolling
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, bar->height() - 4));
    // A lower bound, because a held arrow may repeat its line message before the end is sent.
    ASSERT_GE(w.msgs.size(), 2u);
    EXPECT_EQ(w.msgs[0].message, WM_VSCROLL);
    EXPECT_EQ(w.msgs[0].code, SB_LINEDOWN);
    EXPECT_EQ(w.msgs.back().code, SB_ENDSCROLL);
    EXPECT_EQ(w.GetScrollPos(SB_VERT), 10) << "the window did not move it";
    EXPECT_EQ(bar->value(), 10);
    // The thumb dragged: its track position, then where it was let go
    w.msgs.clear();
    bar->setSliderDown(true);
    bar->setSliderPosition(400);
    SCROLLINFO track;
    // During a drag the two positions differ: nTrackPos follows the thumb, while nPos stays at
    // what the window last set.
    w.GetScrollInfo(SB_VERT, &track, SIF_TRACKPOS | SIF_POS);
    EXPECT_EQ(track.nTrackPos, 400);
    EXPECT_EQ(track.nPos, 10);
    bar->setSliderDown(false);
    // One move and one release give exactly these three; a window that wants to scroll has to set
    // the position itself when it handles them.
    ASSERT_EQ(w.msgs.size(), 3u);
    EXPECT_EQ(w.msgs[0].code, SB_THUMBTRACK);
    EXPECT_EQ(w.msgs[0].pos, 400u);
    EXPECT_EQ(w.msgs[1].code, SB_THUMBPOSITION);
    EXPECT_EQ(w.msgs[1].pos, 400u);
    EXPECT_EQ(w.msgs[2].code, SB_ENDSCROLL);
    EXPECT_EQ(bar->value(), 10) << "back where the window keeps it";
    w.DestroyWindow();
}

TEST(WindowSurface, PaintsOnlyWhatWasInvalidatedAndKeepsTheRest)
{
    CProbeWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "kept", WS_OVERLAPPEDWINDOW, CRect(0, 0, 260, 220), nullptr, 0));
    w.Keep();
    w.ShowWindow(SW_SHOW);
    ASSERT_TRUE(WaitFor([&] { return w.paints > 0; }));
    EXPECT_EQ(Pixel(w, 100, 100), qRgb(200, 0, 0));
    CRect client;
    w.GetClientRect(&client);
    EXPECT_EQ(w.lastPaint, client) << "the first paint is whole";

    // Only the invalidated part is repainted: the new colour lands there alone
    w.paintColor = RGB(0, 150, 0);
    // Counts from here, since the number of paints needed to show the window is not fixed.
    const int before = w.paints;
    CRect part(10, 10, 40, 30);
    w.InvalidateRect(&part);
    // Paints at once if anything is invalid, so the results can be checked without waiting for
    // events.
    w.UpdateWindow();
    EXPECT_EQ(w.paints, before + 1);
    EXPECT_EQ(w.lastPaint, part);
    EXPECT_EQ(Pixel(w, 20, 20), qRgb(0, 150, 0));
    EXPECT_EQ(Pixel(w, 100, 100), qRgb(200, 0, 0));
    w.UpdateWindow();
    EXPECT_EQ(w.paints, before + 1) << "nothing left to paint";

    // Drawing outside the paint stays on the kept pixels
    CDC* dc = w.GetDC();
    ASSERT_NE(dc, nullptr);
    // Covers x 100 to 119 and y 80 to 99, clear of the repainted part and inside the clip used for
    // scrolling below.
    dc->FillSolidRect(100, 80, 20, 20, RGB(0, 0, 255));
    w.ReleaseDC(dc);
    EXPECT_EQ(Pixel(w, 110, 90), qRgb(0, 0, 255));

    // Scrolling moves them within the clip and has the uncovered strip repainted
    w.paintColor = RGB(255, 255, 0);
    CRect clip(0, 50, client.right, client.bottom);
    // Moves the client area 20 pixels down but changes nothing above y = 50. The blue square goes
    // from y 80-99 to 100-119, so the pixel read at 105 came from 85, and the strip from 50 to 69
    // is left to repaint.
    w.ScrollWindow(0, 20, nullptr, &clip);
    w.UpdateWindow();
    EXPECT_EQ(w.lastPaint, CRect(0, 50, client.right, 70));
    EXPECT_EQ(Pixel(w, 110, 105), qRgb(0, 0, 255)) << "moved 20 down";
    EXPECT_EQ(Pixel(w, 110, 55), qRgb(255, 255, 0)) << "uncovered";
    EXPECT_EQ(Pixel(w, 20, 20), qRgb(0, 150, 0)) << "outside the clip";

    // A hidden window draws nothing, and paints itself whole once shown again
    w.ShowWindow(SW_HIDE);
    EXPECT_EQ(w.GetDC(), nullptr);
    // Scrolling while hidden has no pixels to move and must simply be tolerated.
    w.ScrollWindow(5, 5);
    w.paintColor = RGB(0, 0, 0);
    w.ShowWindow(SW_SHOW);
    // lastPaint still holds the scrolled strip, so its matching the client area shows that a new,
    // whole paint took place.
    ASSERT_TRUE(WaitFor([&] { return w.lastPaint == client && Pixel(w, 20, 20) == qRgb(0, 0, 0); }));
    w.DestroyWindow();
}
