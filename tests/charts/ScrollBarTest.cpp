// The trend's history scroll bar: its layout, and the real bar driven by QTest mouse events in
// its own tracking loop: an arrow held (auto-repeat on its timer), a track page, the thumb
// dragged out of its snap rectangle and back, and a bar whose page covers its range.
#include "TrendSupport.h"

#include "charts/HMIChartControls.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/MouseTracking.h"

#include <QTest>

#include <vector>

using namespace trend_test;

namespace {

// The parent hears the bar's codes
class Listener : public CWnd {
public:
    void OnHScroll(UINT code, UINT pos, CScrollBar*) override { heard.push_back({int(code), int(pos)}); }
    std::vector<std::pair<int, int>> heard;
    std::vector<int> Codes() const
    {
        std::vector<int> v;
        for (auto& h : heard)
            v.push_back(h.first);
        return v;
    }
};

struct Bar {
    Listener parent;
    CHMIScrollBar bar;
    Bar(int nMax = 100, UINT nPage = 30, int nPos = 30)
    {
        parent.CreateEx(0, nullptr, "bar", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 100), nullptr, 0);
        parent.ShowWindow(SW_SHOWNORMAL);
        bar.Create(WS_CHILD | WS_VISIBLE | SBS_BOTTOMALIGN, CRect(20, 40, 220, 57), &parent, 12002);
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMax = nMax;
        si.nPage = nPage;
        si.nPos = nPos;
        bar.SetScrollInfo(&si, TRUE);
    }
    ~Bar() { parent.DestroyWindow(); }
    QWidget* W() { return bar.GetWidget(); }
};

} // namespace

TEST(ChartScrollBar, LaysOutItsParts)
{
    struct {
        int len, arrow, nMax;
        UINT page;
        int pos, thumbLen, thumbStart;
    } cases[] = {
        {200, 17, 100, 30, 0, 49, 17},              // MulDiv(166, 30, 101)
        {200, 17, 100, 30, 71, 49, 17 + 117},       // at the end: free length 117
        {200, 17, 100, 0, 50, 17, 17 + MulDiv(50, 149, 100)},  // no page: an arrow's length
        {200, 17, 9, 10, 0, 166, 16},               // one page covers the range: divisor 0
        {20, 17, 100, 30, 0, 8, 10},                // short bar: arrows of half its length
    };
    CHMIScrollBar bar;
    for (const auto& c : cases) {
        bar.m_nCxHScroll = c.arrow;
        SCROLLINFO si;
        si.nMax = c.nMax;
        si.nPage = c.page;
        si.nPos = c.pos;
        CHMIScrollLayout L;
        bar.CalcLayout(RECT{0, 0, c.len, 17}, L, si);
        EXPECT_EQ(L.nThumbLen, c.thumbLen) << c.len << " " << c.page;
        EXPECT_EQ(L.nThumbStart, c.thumbStart) << c.len << " " << c.page << " " << c.pos;
        EXPECT_EQ(CHMIScrollBar::HitTest(L, 1, 5), c.len >= 34 ? HMISB_ARROW1 : HMISB_ARROW1);
        EXPECT_EQ(CHMIScrollBar::HitTest(L, c.len - 1, 5), HMISB_ARROW2);
        EXPECT_EQ(CHMIScrollBar::HitTest(L, c.len + 1, 5), HMISB_NONE);
        if (L.nTrackFree > 0) {
            EXPECT_EQ(CHMIScrollBar::PosFromThumb(L, L.nThumbStart), c.pos) << "the thumb maps back";
            EXPECT_EQ(CHMIScrollBar::PosFromThumb(L, L.nTrackStart + L.nTrackFree), c.nMax - std::max(int(c.page) - 1, 0));
        }
    }
}

TEST(ChartScrollBar, HeldArrowRepeatsOnItsTimer)
{
    Bar b;
    const UINT dbl = GetDoubleClickTime();
    const CHMIScrollLayout& L = b.bar.GetLayout();
    std::vector<int> periods;
    win::OnNextModal([&](CWnd*) {
        EXPECT_TRUE(b.bar.IsTracking());
        periods.push_back(b.bar.GetTimerPeriod(CHMIScrollBar::kRepeatTimer));
        // Two ticks while the mouse stays on the arrow, one after it left
        b.bar.Dispatch(WM_TIMER, CHMIScrollBar::kRepeatTimer, 0);
        periods.push_back(b.bar.GetTimerPeriod(CHMIScrollBar::kRepeatTimer));
        b.bar.Dispatch(WM_TIMER, CHMIScrollBar::kRepeatTimer, 0);
        QTest::mouseMove(b.W(), QPoint(100, 8));
        b.bar.Dispatch(WM_TIMER, CHMIScrollBar::kRepeatTimer, 0);
        QTest::mouseRelease(b.W(), Qt::LeftButton, {}, QPoint(100, 8));
    });
    QTest::mousePress(b.W(), Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_FALSE(b.bar.IsTracking());
    EXPECT_EQ(periods, (std::vector<int>{int(dbl * 4 / 5), int(dbl / 10)}));
    EXPECT_EQ(b.parent.Codes(), (std::vector<int>{SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}));
    EXPECT_EQ(b.bar.GetTimerPeriod(CHMIScrollBar::kRepeatTimer), 0) << "the timer ends with the tracking";
    (void)L;
}

TEST(ChartScrollBar, TrackPagesAndTheThumbSnapsBack)
{
    Bar b;
    // A press on the track after the thumb pages on, once, then ends
    win::OnNextModal([&](CWnd*) { QTest::mouseRelease(b.W(), Qt::LeftButton, {}, QPoint(180, 8)); });
    QTest::mousePress(b.W(), Qt::LeftButton, {}, QPoint(180, 8));
    EXPECT_EQ(b.parent.Codes(), (std::vector<int>{SB_PAGEDOWN, SB_ENDSCROLL}));
    b.parent.heard.clear();

    // The thumb (16-pixel arrows here: thumb MulDiv(168, 30, 101) = 50, free 118, at pos 30
    // it starts at 16 + MulDiv(30, 118, 71) = 66)
    const CHMIScrollLayout& L = b.bar.GetLayout();
    ASSERT_EQ(L.nThumbLen, 50);
    ASSERT_EQ(L.nThumbStart, 66);
    int dragged = -1, snapped = -1, resumed = -1;
    win::OnNextModal([&](CWnd*) {
        EXPECT_TRUE(b.bar.IsDraggingThumb());
        QTest::mouseMove(b.W(), QPoint(100, 8));  // 10 pixels on
        SCROLLINFO si;
        b.bar.GetScrollInfo(&si, SIF_TRACKPOS);
        dragged = si.nTrackPos;
        QTest::mouseMove(b.W(), QPoint(100, 8 + 17 * 9));  // far below: out of the snap rectangle
        b.bar.GetScrollInfo(&si, SIF_TRACKPOS);
        snapped = si.nTrackPos;
        QTest::mouseMove(b.W(), QPoint(110, 8));  // back: the drag resumes
        b.bar.GetScrollInfo(&si, SIF_TRACKPOS);
        resumed = si.nTrackPos;
        QTest::mouseRelease(b.W(), Qt::LeftButton, {}, QPoint(110, 8));
    });
    QTest::mousePress(b.W(), Qt::LeftButton, {}, QPoint(90, 8));
    const int pos10 = 0 + MulDiv(71, 76 - 16, 118), pos20 = MulDiv(71, 86 - 16, 118);
    EXPECT_EQ(dragged, pos10);
    EXPECT_EQ(snapped, 30) << "outside the snap rectangle the thumb is back where it began";
    EXPECT_EQ(resumed, pos20);
    ASSERT_GE(b.parent.heard.size(), 5u);
    EXPECT_EQ(b.parent.heard.front(), (std::pair<int, int>{SB_THUMBTRACK, 30})) << "the drag starts with a track";
    EXPECT_EQ(b.parent.heard[b.parent.heard.size() - 2], (std::pair<int, int>{SB_THUMBPOSITION, pos20}));
    EXPECT_EQ(b.parent.heard.back().first, int(SB_ENDSCROLL));
}

TEST(ChartScrollBar, ARangeWithinOnePageHasNoThumbToDrag)
{
    Bar b(20, 30, 0);
    QTest::mousePress(b.W(), Qt::LeftButton, {}, QPoint(100, 8));
    EXPECT_FALSE(b.bar.IsTracking());
    EXPECT_TRUE(b.parent.heard.empty());
    QTest::mouseRelease(b.W(), Qt::LeftButton, {}, QPoint(100, 8));
    const QImage img = Grab(b.bar);
    img.save(OutputPng("scrollbar_nothumb"));
    Bar live;
    const QImage img2 = Grab(live.bar);
    img2.save(OutputPng("scrollbar"));
    // The raised thumb's face (button face grey) in the middle of its span, the track elsewhere
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(img2.pixel(66 + 25, 8) & 0xFFFFFF, qRgb(GetRValue(face), GetGValue(face), GetBValue(face)) & 0xFFFFFFu);
    // The thumb's raised edge: its white inner highlight, none where there is no thumb
    auto highlights = [](const QImage& im) {
        int n = 0;
        for (int x = 17; x < 183; ++x)
            n += (im.pixel(x, 1) & 0xFFFFFF) == 0xFFFFFFu;
        return n;
    };
    EXPECT_GT(highlights(img2), 40);
    EXPECT_EQ(highlights(img), 0) << "no thumb";
}

TEST(ChartScrollBar, HoverAsksForTheLeave)
{
    Bar b;
    // (moves without a button, as the pointer passes over the bar)
    b.bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 8));
    EXPECT_EQ(b.bar.GetHoverPart(), HMISB_ARROW1);
    b.bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(90, 8));
    EXPECT_EQ(b.bar.GetHoverPart(), HMISB_THUMB);
}

TEST(ChartScrollBar, MouseLeaveComesOncePerRequest)
{
    struct Counter : CWnd {
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            leaves += m == WM_MOUSELEAVE;
            return CWnd::WindowProc(m, w, l);
        }
        int leaves = 0;
    } wnd;
    wnd.CreateEx(0, nullptr, "leave", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0);
    QmNotifyMouseLeft(wnd.m_hWnd);
    EXPECT_EQ(wnd.leaves, 0) << "not asked for";
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = wnd.m_hWnd;
    ASSERT_TRUE(TrackMouseEvent(&tme));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(wnd.GetWidget(), &leave);
    QCoreApplication::sendEvent(wnd.GetWidget(), &leave);
    EXPECT_EQ(wnd.leaves, 1);
    wnd.DestroyWindow();
}
