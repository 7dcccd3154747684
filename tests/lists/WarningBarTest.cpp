// The warning bar: where a dragged bar docks (a table over cursor, edge and flags), the edge
// rules of SetEdge with the bar registered, and the application's warnings shown on it, also
// when they come from another thread.
#include "ListsTestSupport.h"

#include "app/Quillmark.h"
#include "lists/HMIWarningBarDlg.h"
#include "platform/win/AppBar.h"
#include "platform/win/Cursor.h"
#include "platform/win/Res.h"

#include <QCoreApplication>
#include <QCursor>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

using namespace lists_test;

namespace {

class TestBar : public CHMIAppBarDlg {
public:
    TestBar() : CHMIAppBarDlg(IDD_WARNING_BAR, nullptr) {}
    void Put(int edge) { m_nEdge = edge; }
    std::vector<int> changes;
    void OnEdgeChanged(int nEdge) override { changes.push_back(nEdge); }
};

} // namespace

TEST(WarningBar, EdgeForCursor)
{
    const CSize screen(1000, 800);
    const CRect bottom(0, 764, 1000, 800), floating(300, 300, 700, 336);
    const struct {
        int edge;
        CPoint cursor;
        CRect window;
        DWORD flags;
        int expected;
    } cases[] = {
        {HMI_EDGE_FLOAT, {30, 300}, floating, 63, 0},
        {HMI_EDGE_FLOAT, {20, 30}, floating, 63, 0},    // nearer the left
        {HMI_EDGE_FLOAT, {30, 20}, floating, 63, 1},    // nearer the top
        {HMI_EDGE_FLOAT, {25, 25}, floating, 63, 0},    // as near: the left wins
        {HMI_EDGE_FLOAT, {40, 300}, floating, 63, HMI_EDGE_FLOAT},  // 40 is not closer than 40
        {HMI_EDGE_FLOAT, {975, 790}, floating, 63, 3},
        {HMI_EDGE_FLOAT, {970, 400}, floating, 63, 2},
        {HMI_EDGE_FLOAT, {30, 300}, floating, 63 & ~1u, HMI_EDGE_FLOAT},  // left not allowed
        {3, {500, 757}, bottom, 63, 3},                  // within the slack: stays docked
        {3, {500, 700}, bottom, 63, HMI_EDGE_FLOAT},     // out of it: floats
        {3, {500, 700}, bottom, 63 & ~0x10u, 3},         // floating not allowed: keeps its edge
        {3, {980, 700}, bottom, 63, 2},
        {3, {10, 100}, bottom, 63, 0},
    };
    TestBar bar;
    for (const auto& c : cases) {
        bar.Put(c.edge);
        bar.SetFlags(c.flags);
        EXPECT_EQ(bar.EdgeForPoint(c.cursor, c.window, screen), c.expected)
            << c.edge << " at " << c.cursor.x << "," << c.cursor.y << " flags " << c.flags;
    }
}

TEST(WarningBar, DocksAtTheBottomAndShowsTheWarnings)
{
    CQuillmarkApp app;
    auto bar = std::make_unique<CHMIWarningBarDlg>();
    ASSERT_TRUE(bar->CreateBar());
    EXPECT_TRUE(IsAppBarRegistered(bar->m_hWnd));
    EXPECT_EQ(bar->GetEdge(), 3);
    EXPECT_TRUE(bar->IsAlwaysOnTop());
    CRect rc;
    bar->GetWindowRect(&rc);
    EXPECT_EQ(rc.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(rc.Height(), 36) << "the bottom edge's own size";
    EXPECT_EQ(rc.Width(), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_NEAR(bar->GetWidget()->windowOpacity(), 222.0 / 255.0, 0.01);

    // Edge rules: the same edge does nothing; floating only when allowed
    bar->SetEdge(3);
    bar->GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), 36);
    bar->SetFlags(63 & ~0x10u);
    bar->SetEdge(HMI_EDGE_FLOAT);
    EXPECT_EQ(bar->GetEdge(), 3);
    bar->SetFlags(63);
    bar->SetEdge(1);
    bar->GetWindowRect(&rc);
    EXPECT_EQ(bar->GetEdge(), 1);
    EXPECT_EQ(rc.top, 0);
    EXPECT_EQ(rc.Height(), 40) << "the top edge's size";
    bar->SetEdge(3);

    // The application's warning, from its own thread and from another
    app.m_pWarningBar = bar.get();
    app.ShowWarning("Boiler1 high", 0x000000, 0x0000FF);
    CString text;
    bar->GetEdit().GetWindowText(text);
    EXPECT_EQ(text, "Boiler1 high");
    EXPECT_EQ(bar->GetEdit().GetBackColor(), COLORREF(0x000000));
    EXPECT_EQ(bar->GetEdit().GetTextColor(), COLORREF(0x0000FF));
    std::thread([&app] { app.ShowWarning("Boiler2 high high", 0x0E42FF, 0x00FFFF); }).join();
    QCoreApplication::processEvents();
    bar->GetEdit().GetWindowText(text);
    EXPECT_EQ(text, "Boiler2 high high");
    EXPECT_EQ(bar->GetEdit().GetTextColor(), COLORREF(0x00FFFF));
    SavePng(Grab(*bar), "warning-bar");

    const HWND h = bar->m_hWnd;
    bar->DestroyWindow();
    EXPECT_FALSE(IsAppBarRegistered(h)) << "a destroyed bar leaves the shell";
    bar.reset();
    EXPECT_EQ(app.m_pWarningBar, nullptr);
}

// The bar's two buttons: their bitmaps on white, their own cursor, and the report button's
// command; an auto-hidden bar slides in when the cursor leaves it and out when it comes to the
// screen's edge, without taking the hidden thickness as its size
TEST(WarningBar, ButtonsAndAutoHideSlide)
{
    CQuillmarkApp app;
    auto bar = std::make_unique<CHMIWarningBarDlg>();
    ASSERT_TRUE(bar->CreateBar());
    int reports = 0;
    bar->m_onReport = [&reports] { ++reports; };
    QCoreApplication::processEvents();

    struct Case {
        CQZImageButton* button;
        UINT bitmap;
    } buttons[] = {{&bar->GetCloseButton(), 22905}, {&bar->GetReportButton(), 22906}};
    for (const Case& c : buttons) {
        SCOPED_TRACE(c.bitmap);
        ASSERT_NE(c.button->GetBitmap().Image(), nullptr);
        EXPECT_EQ(c.button->GetBitmap().Image()->size(), res::Bitmap(c.bitmap).size());
        EXPECT_EQ(c.button->GetBkColor(), COLORREF(0xFFFFFF));
        EXPECT_TRUE(c.button->IsCoolLook());
        ASSERT_NE(c.button->GetBtnCursor(), nullptr);
        EXPECT_EQ(c.button->GetBtnCursor(), LoadCursor(nullptr, MAKEINTRESOURCE(28354)));
        c.button->SendMessage(WM_SETCURSOR, WPARAM(c.button->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), c.button->GetBtnCursor()) << "its own cursor over it";
        SetCursor(nullptr);
    }
    const QImage shot = Grab(*bar);
    SavePng(shot, "warning-bar-buttons");
    CRect close;
    bar->GetCloseButton().GetWindowRect(&close);
    bar->ScreenToClient(&close);
    const CPoint mid = close.CenterPoint();
    EXPECT_EQ(shot.pixel(mid.x, mid.y) & 0xFFFFFF, 0xA00000u) << "the cross of bitmap 22905";
    EXPECT_EQ(shot.pixel(close.left + 2, close.top + 2) & 0xFFFFFF, 0xFFFFFFu) << "on white";
    QTest::mouseClick(bar->GetReportButton().GetWidget(), Qt::LeftButton);
    EXPECT_EQ(reports, 1);

    // Slides: another window is the active one, as when the operator works on a screen
    CWnd other;
    other.CreateEx(0, nullptr, "screen", WS_OVERLAPPEDWINDOW, CRect(100, 100, 400, 300), nullptr, 0);
    other.ShowWindow(SW_SHOWNORMAL);
    other.SetActiveWindow();
    QCoreApplication::processEvents();
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    CRect rc;
    bar->GetWindowRect(&rc);
    const int full = rc.Height();
    const struct {
        QPoint cursor;
        int height;
    } steps[] = {{QPoint(300, 200), 1}, {QPoint(300, screenH - 1), full}, {QPoint(300, screenH - 60), 1},
                 {QPoint(300, screenH - 2), full}};
    for (const auto& s : steps) {
        QCursor::setPos(s.cursor);
        bar->SendMessage(WM_TIMER, 1, 0);
        bar->GetWindowRect(&rc);
        EXPECT_EQ(rc.Height(), s.height) << "cursor at " << s.cursor.y();
        EXPECT_EQ(rc.bottom, screenH) << "on its edge";
    }
    QCursor::setPos(300, 200);
    bar->SendMessage(WM_TIMER, 1, 0);
    bar->SetAutoHide(FALSE);
    bar->GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), full) << "unhidden it grows to the thickness it had, not the hidden one";
    other.DestroyWindow();
    bar->DestroyWindow();
}
