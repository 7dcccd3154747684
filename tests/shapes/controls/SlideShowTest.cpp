// The slide-show image box: slide order over the picture lines, pictures that do not load passed
// over, fit-to-window scaling, the value and script intervals, the second value.
#include "ControlsTestSupport.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/controls/HMIAnimateImageBoxShape.h"

#include <gtest/gtest.h>

using namespace ctltest;

namespace {
QImage Solid(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// The media folder holds red.png, green.jpg, blue.png (40 x 20) and broken.png (not a picture).
struct Pictures : MediaFolder {
    Pictures()
    {
        Write("red.png", Encoded(Solid(40, 20, Qt::red), "PNG"));
        Write("green.jpg", Encoded(Solid(40, 20, Qt::green), "JPEG"));
        Write("blue.png", Encoded(Solid(40, 20, Qt::blue), "PNG"));
        Write("broken.png", {1, 2, 3, 4, 5});
    }
};

QRgb Shown(CHMISlideShowCtrl* show)
{
    const QImage& p = show->GetPicture();
    return p.isNull() ? 0 : (p.pixel(p.width() / 2, p.height() / 2) & 0xFFFFFF);
}
}  // namespace

TEST(HMIAnimateImageBoxShape, SlidesInOrderPassingOverBadPictures)
{
    Pictures media;
    Screen s;
    auto* shape = s.Add<CHMIAnimateImageBoxShape>(QZPRect(20, 20, 220, 120));
    CHMISlideShowCtrl* show = shape->GetSlideShow();
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->IsWindowEnabled());
    const struct {
        const char* lines;
        std::vector<QRgb> ticks;  // the picture after Start, then after each tick
    } cases[] = {
        {"red.png\r\n\r\nblue.png", {0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF}},
        {"broken.png\r\nred.png\r\nmissing.png\r\nblue.png", {0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF}},
        {"red.png\r\n../red.png\r\nblue.png", {0xFF0000, 0x0000FF, 0xFF0000}},
        {"broken.png", {0xFF0000, 0xFF0000, 0xFF0000}},  // nothing loads: the last picture stays
    };
    for (const auto& c : cases) {
        shape->PutPropStringValue(P_ID_TEXT_LINES, c.lines);
        shape->SetCurrentValue(0);
        shape->SetCurrentValue(5);
        ASSERT_TRUE(show->IsRunning()) << c.lines;
        EXPECT_EQ(show->GetTimerPeriod(CHMISlideShowCtrl::kTimerID), 3000) << "a bound value runs at 3000 ms";
        std::vector<QRgb> seen{Shown(show)};
        for (size_t i = 1; i < c.ticks.size(); ++i) {
            show->Dispatch(WM_TIMER, CHMISlideShowCtrl::kTimerID, 0);
            seen.push_back(Shown(show));
        }
        EXPECT_EQ(seen, c.ticks) << c.lines;
    }
    // The same value again leaves the show where it is; 0 stops it.
    shape->PutPropStringValue(P_ID_TEXT_LINES, "red.png\r\ngreen.jpg\r\nblue.png");
    EXPECT_FALSE(show->IsRunning()) << "new lines stop the show";
    EXPECT_EQ(Shown(show), 0xFF0000u) << "and show their first picture";
    shape->SetCurrentValue(1);
    show->Dispatch(WM_TIMER, CHMISlideShowCtrl::kTimerID, 0);
    shape->SetCurrentValue(1);
    EXPECT_EQ(show->GetShownIndex(), 1);
    shape->SetCurrentValue(0);
    EXPECT_FALSE(show->IsRunning());
    EXPECT_EQ(show->GetTimerPeriod(CHMISlideShowCtrl::kTimerID), 0);

    // A script play takes the interval property, through the window layer's clamp.
    const struct {
        int interval, period;
    } intervals[] = {{-1, 2000}, {500, 500}, {1, 10}, {-5, 2147483647}};
    for (const auto& c : intervals) {
        if (c.interval != -1)
            shape->PutPropIntValue(P_ID_SLIDE_INTERVAL, c.interval);
        shape->StartAnimation();
        EXPECT_EQ(show->GetTimerPeriod(CHMISlideShowCtrl::kTimerID), c.period) << c.interval;
        shape->StopAnimation();
    }
    s.model.SetDesignMode(TRUE);
}

TEST(HMIAnimateImageBoxShape, FitToWindowAndLook)
{
    const struct {
        QSize picture, client;
        QRect at;
    } cases[] = {
        {{40, 20}, {200, 100}, {80, 40, 40, 20}},     // smaller: own size, centred
        {{400, 100}, {200, 100}, {0, 25, 200, 50}},   // wider: shrunk to the width
        {{100, 400}, {200, 100}, {87, 0, 25, 100}},   // taller: shrunk to the height
        {{400, 400}, {200, 100}, {50, 0, 100, 100}},  // both: the smaller scale
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHMISlideShowCtrl::FitRect(c.picture, c.client), c.at) << c.picture.width() << "x" << c.picture.height();

    Pictures media;
    media.Write("wide.png", Encoded(Solid(400, 100, Qt::blue), "PNG"));
    Screen s;
    auto* shape = s.Add<CHMIAnimateImageBoxShape>(QZPRect(20, 20, 220, 120));
    shape->SetBkColor(RGB(255, 255, 0));
    QImage page(300, 200, QImage::Format_ARGB32);
    {
        CDC dc(&page);
        shape->OnDraw3d(&dc);  // hands the back colour to the window
    }
    shape->PutPropStringValue(P_ID_TEXT_LINES, "wide.png");
    const QImage img = shape->GetSlideShow()->GetWidget()->grab().toImage();
    s.Save(s.Grab(), "slide_show.png");
    EXPECT_EQ(img.pixel(100, 10) & 0xFFFFFF, 0xFFFF00u) << "back colour above the picture";
    EXPECT_EQ(img.pixel(100, 50) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(img.pixel(100, 90) & 0xFFFFFF, 0xFFFF00u);
}

TEST(HMIAnimateImageBoxShape, SecondValueAndCopies)
{
    CHMIAnimateImageBoxShape shape;
    shape.SetMinValue(0);
    const struct {
        double max, value, stored;
    } cases[] = {{5, 7.9, 5}, {10, 7.9, 7}, {10, -3, 0}};
    for (const auto& c : cases) {
        shape.SetMaxValue(c.max);
        shape.SetSecondValue(c.value);
        EXPECT_EQ(shape.GetSecondValue(), c.stored) << c.value;
    }
    shape.m_strPictureFile = "red.png";
    std::unique_ptr<CHMIAnimateImageBoxShape> copy(static_cast<CHMIAnimateImageBoxShape*>(shape.Copy()));
    EXPECT_EQ(copy->m_strPictureFile, CString("red.png"));
    EXPECT_EQ(copy->GetSecondValue(), 0.0);
}
