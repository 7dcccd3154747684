// The hyperlink shape: its two-segment gradient row by row, its state menu, its record in a
// screen stream (state type text kept, hot state not), and its pressed look.
#include "TestSupport.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZHyLinkShape.h"
#include "platform/gdiplus/CDC.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {
// QRgb and COLORREF hold red and blue in opposite places, so the pixel is rebuilt with RGB before
// it is compared.
COLORREF At(const QImage& img, int x, int y)
{
    const QRgb c = img.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}
}

TEST(KorvaneHyLink, TwoSegmentGradientRunsEachSegmentFromEndToEnd)
{
    const COLORREF a = RGB(0, 0, 0), b = RGB(90, 0, 0), c = RGB(0, 200, 0), d = RGB(0, 0, 250);
    // firstLength is 20 * percent / 100. At 0 percent the first row already shows the second
    // segment, and 150 is treated like 100.
    struct Case {
        BOOL vertical;
        int percent;
        int firstLength;  // rows (or columns) of the first segment out of 20
    } cases[] = {{TRUE, 50, 10}, {FALSE, 50, 10}, {TRUE, 25, 5}, {TRUE, 0, 0}, {FALSE, 100, 20}, {TRUE, 150, 20}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.vertical << " " << k.percent);
        QImage img(40, 40, QImage::Format_ARGB32);
        img.fill(Qt::white);
        {
            CDC dc(&img);
            // An unusual background colour, so that a fill which changes it and does not put it
            // back is noticed.
            dc.SetBkColor(RGB(1, 2, 3));
            CQZDrawHelper::FillTwoSegmentGradient(&dc, QZPRect(10, 10, 30, 30), a, b, c, d, k.vertical, k.percent);
            EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
        }
        auto along = [&](int i) { return k.vertical ? At(img, 15, 10 + i) : At(img, 10 + i, 15); };
        // Reads the same rows or columns at 29, the last pixel inside the rectangle, to show that
        // each one has a single colour over its full breadth.
        auto across = [&](int i) { return k.vertical ? At(img, 29, 10 + i) : At(img, 10 + i, 29); };
        const int n = k.firstLength;
        // A segment of length 0 has no ends to check; n - 1 would even point outside the
        // rectangle.
        if (n > 0) {
            EXPECT_EQ(along(0), a);
            EXPECT_EQ(along(n - 1), b);
        }
        if (n < 20) {
            EXPECT_EQ(along(n), c);
            EXPECT_EQ(along(19), d);
        }
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(across(i), along(i));
        // Nothing outside the rectangle.
        EXPECT_EQ(At(img, 9, 15), RGB(255, 255, 255));
        EXPECT_EQ(At(img, 30, 15), RGB(255, 255, 255));
        EXPECT_EQ(At(img, 15, 30), RGB(255, 255, 255));
    }
}

TEST(KorvaneHyLink, StateMenuEntriesComeFromTheStateString)
{
    // A single state without "@" still gives one entry, although QZStringToStringArray returns no
    // parts for text without a separator. An empty string gives no entries, while an empty state
    // between two separators keeps its place.
    struct Case {
        const char* states;
        std::vector<CString> items;
    } cases[] = {{"", {}}, {"One", {"One"}}, {"A@B@C", {"A", "B", "C"}}, {"A@@C", {"A", "", "C"}}};
    for (const Case& c : cases) {
        CQZHyLinkShape s;
        s.SetStateString(c.states);
        CStringArray items;
        EXPECT_EQ(s.GetStateMenuItems(items), int(c.items.size())) << c.states;
        EXPECT_EQ(items, c.items) << c.states;
        for (UINT i = 0; i < c.items.size(); ++i) {
            EXPECT_TRUE(s.PickStateMenuItem(i));
            EXPECT_EQ(s.GetStateTypeText(), c.items[i]);
        }
        s.SetStateTypeText("kept");
        // The index one past the last entry is refused and leaves the text alone. With no states
        // that is already index 0.
        EXPECT_FALSE(s.PickStateMenuItem(UINT(c.items.size())));
        EXPECT_EQ(s.GetStateTypeText(), "kept");
    }
}

TEST(KorvaneHyLink, RecordKeepsTheStateTypeTextButNotTheHotState)
{
    CQZDataModel model;
    auto* s = new CQZHyLinkShape;
    s->Create(QZPRect(10, 10, 110, 40), "Next page");
    s->SetStateString("Small@Large");
    s->PickStateMenuItem(1);
    s->SetHot(TRUE);
    model.AddChildAtTail(s);
    const std::vector<BYTE> bytes = kvtest::SaveModel(model);

    CQZDataModel loaded;
    kvtest::LoadModel(loaded, bytes);
    ASSERT_EQ(loaded.GetCompsCount(), 1);
    auto* t = dynamic_cast<CQZHyLinkShape*>(loaded.GetShapeAt(0));
    ASSERT_NE(t, nullptr);
    // The cast would also accept a derived class, so the class name is compared as well.
    EXPECT_STREQ(t->GetRuntimeClass()->m_lpszClassName, "CQZHyLinkShape");
    EXPECT_EQ(t->GetObjectCaption(), "Next page");
    EXPECT_EQ(t->GetStateTypeText(), "Large");
    EXPECT_FALSE(t->IsHot());
    // The saved shape was hot and the loaded one is not, so equal bytes also show that the hot
    // state is not in the record.
    EXPECT_EQ(kvtest::SaveModel(loaded), bytes);
}

TEST(KorvaneHyLink, PressedLinkDrawsSunkenOnePixelLowerRight)
{
    const QZ_GLOBAL saved = gfxData;
    gfxData.m_bWithPort = FALSE;
    CQZHyLinkShape s;
    s.Create(QZPRect(10, 10, 110, 40), "");
    // Each call paints on a new white image, so the pressed picture cannot inherit pixels from the
    // one at rest. The saved PNG is for viewing only; no check depends on it.
    auto draw = [&](const char* name) {
        QImage img(130, 60, QImage::Format_ARGB32);
        img.fill(Qt::white);
        {
            CDC dc(&img);
            s.OnDraw(&dc);
        }
        img.save(QString::fromStdString(kvtest::OutputDir() + "/" + name + ".png"));
        return img;
    };
    const QImage rest = draw("hylink_rest");
    EXPECT_EQ(At(rest, 11, 20), RGB(255, 255, 255));
    // Pressing inside the shape moves its frame from column 10 to column 11, which is why column
    // 10 is still expected to be white below.
    s.OnLButtonDown(0, CPoint(50, 20));
    const QImage pressed = draw("hylink_pressed");
    // The frame of the draw rectangle moved by (1, 1): grey top and left, white bottom and right.
    EXPECT_EQ(At(pressed, 11, 20), RGB(128, 128, 128));
    EXPECT_EQ(At(pressed, 50, 11), RGB(128, 128, 128));
    EXPECT_EQ(At(pressed, 10, 20), RGB(255, 255, 255));
    s.OnLButtonUp(0, CPoint(50, 20));
    EXPECT_FALSE(s.IsHot());
    gfxData = saved;
}
