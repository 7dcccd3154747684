// The drawing window on a real window: it paints its model at the canvas's zoom (grabbed
// offscreen and sampled), its window timers tick the canvas's shape timers, and keys typed
// into it reach its key handlers, with Alt held the system-key one.
#include "korvane/drawwnd/QZPDrawWnd.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZPVisualProxy.h"
#include "korvane/QZRectShape.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The mask drops the alpha byte, which qRgb sets to 0xFF. Rgb() applies the same mask, so the two
// compare on colour alone.
QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }

class TickingShape : public CQZRectShape {
public:
    // Does not call the base class, so ticks holds exactly the timer ids that were passed on to
    // this shape, in order of arrival.
    void OnTimer(UINT nID) override { ticks.push_back(nID); }
    std::vector<UINT> ticks;
};

class KeyedWnd : public CQZPDrawWnd {
public:
    // Notes the key before handing it to the base class, so it is on record whatever the base does
    // with it. OnSysKeyDown keeps its own list, so a key that takes the wrong route shows up in
    // the wrong list.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        keys.push_back(nChar);
        CQZPDrawWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        sysKeys.push_back(nChar);
        CQZPDrawWnd::OnSysKeyDown(nChar, nRepCnt, nFlags);
    }
    std::vector<UINT> keys, sysKeys;
};

struct DrawWndFixture : ::testing::Test {
    void SetUp() override
    {
        model.SetPagePosition(QZPRect(0, 0, 300, 200));
        model.SetPageBkColor(RGB(200, 237, 204));
        // The fixture keeps a bare pointer for reading ticks and does not delete the shape, so box
        // must stay in the model while a test uses it.
        box = new TickingShape;
        box->Create(QZPRect(20, 20, 120, 80), "");
        box->SetBkColor(RGB(220, 0, 0));
        box->SetBrushType(QZP_FILL_SOLID);
        model.InsertShape(box);
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "drawing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 320, 220),
                                    nullptr, 0));
    }
    void TearDown() override
    {
        // The child goes before its parent. The timer test has already destroyed wnd itself, and
        // gtest also runs TearDown after a failed ASSERT in SetUp, so both calls can meet a window
        // that is not there.
        wnd.DestroyWindow();
        parent.DestroyWindow();
    }
    QImage Grab(const char* name)
    {
        QCoreApplication::processEvents();
        QImage img = wnd.GetWidget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        img.save(QStringLiteral(QM_TEST_OUTPUT_DIR "/%1.png").arg(name));
        return img;
    }

    // Members are destroyed in reverse order, so the window and its canvas go before the model
    // they point to.
    CQZDataModel model;
    TickingShape* box = nullptr;
    CWnd parent;
    KeyedWnd wnd;
};

TEST_F(DrawWndFixture, PaintsItsModelAtTheCanvasZoom)
{
    ASSERT_TRUE(wnd.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1));
    EXPECT_TRUE(wnd.GetStyle() & WS_CLIPCHILDREN) << "window-control shapes are children that paint themselves";
    QImage img = Grab("drawwnd_empty");
    EXPECT_EQ(Px(img, 70, 50), Rgb(255, 255, 255)) << "no model: a white client area";

    wnd.SetCurrentModel(&model);
    EXPECT_EQ(wnd.GetCurrentModel(), &model);
    EXPECT_EQ(wnd.GetCanvas().CanvasWnd(), &wnd);
    // The box's centre is (70, 50) in the model, so it shows at (35, 25) at zoom 50 and at (140,
    // 100) at zoom 200. Pixel (70, 50) is inside at 100 but outside at 50, where it stands for
    // model point (140, 100), right of the box's edge at 120. A zoom that had no effect would
    // therefore fail.
    const struct {
        int zoom;
        int insideX, insideY, outsideX, outsideY;
    } kCases[] = {{100, 70, 50, 200, 150}, {50, 35, 25, 70, 50}, {200, 140, 100, 280, 180}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.zoom);
        wnd.GetCanvas().SetZoomScale(c.zoom);
        img = Grab(("drawwnd_zoom" + std::to_string(c.zoom)).c_str());
        EXPECT_EQ(Px(img, c.insideX, c.insideY), Rgb(220, 0, 0));
        EXPECT_EQ(Px(img, c.outsideX, c.outsideY), Rgb(200, 237, 204));
    }
}

TEST_F(DrawWndFixture, WindowTimersTickTheShapeTimersAndKeysReachTheHandlers)
{
    wnd.SetCurrentModel(&model); // before the window exists
    ASSERT_TRUE(wnd.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1));
    EXPECT_EQ(wnd.GetCanvas().CanvasWnd(), &wnd);
    // Without a timer driver of its own the canvas counts on the window's timers
    wnd.GetCanvas().SetTimerDriver(nullptr);
    const int id = wnd.GetCanvas().RegisterTimerEvent(box, 100);
    // SendMessage returns after the message is handled, so the ticks can be checked at once
    // without waiting out the 100 ms.
    wnd.SendMessage(WM_TIMER, WPARAM(id), 0);
    wnd.SendMessage(WM_TIMER, WPARAM(id + 1), 0); // not a shape's: nothing ticks
    EXPECT_EQ(box->ticks, std::vector<UINT>{UINT(id)});

    QTest::keyClick(wnd.GetWidget(), Qt::Key_A);
    QTest::keyClick(wnd.GetWidget(), Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(wnd.keys, std::vector<UINT>{'A'}) << "Alt+B is no plain key";
    ASSERT_FALSE(wnd.sysKeys.empty());
    // Checks the last entry alone, because the press of Alt itself may be recorded ahead of B.
    EXPECT_EQ(wnd.sysKeys.back(), UINT('B'));

    wnd.DestroyWindow();
    EXPECT_EQ(wnd.GetCanvas().CanvasWnd(), nullptr) << "a destroyed window is no longer the canvas's";
}

} // namespace
