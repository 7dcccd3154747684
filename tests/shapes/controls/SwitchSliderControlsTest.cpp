// The on/off switch (8009) flipped only inside its click area, with its bar's colour, and the
// horizontal slider (8012): release table, value texts, smallest size, drawing and record.
#include "GaugeTestSupport.h"

#include "korvane/QZShapeKinds.h"
#include "platform/win/Res.h"
#include "shapes/controls/MyHorzSliderShape.h"
#include "shapes/controls/MyNewSwitchShape.h"

#include <gtest/gtest.h>

#include <memory>

using gaugetest::Screen;

namespace {

// The composite resource loader is shared by the whole program, so the fixture sets it before the
// test body and clears it afterwards. Without the clearing it would stay set for whatever test
// runs next.
struct NewSwitch : ::testing::Test {
    NewSwitch() { QZSetCompositeResourceLoader(&res::CompositeTemplate); }
    ~NewSwitch() override { QZSetCompositeResourceLoader(nullptr); }
};

// Stands in for the slider's parent. Both overrides only record their argument and do not call the
// base class, so the sizes of the two lists are the numbers of events sent.
struct RecordingCanvas : CQZPCanvasCore {
    void DoEventDragSlider(CQZDrawShape*, const double& d) override { drags.push_back(d); }
    void DoButtonClickEvent(CQZDrawShape*, const int& n) override { clicks.push_back(n); }
    std::vector<double> drags;
    std::vector<int> clicks;
};

}  // namespace

TEST_F(NewSwitch, FlipsOnlyInsideItsClickAreaWithARedOrGreenBar)
{
    Screen screen;
    screen.image = QImage(120, 120, QImage::Format_ARGB32);
    auto* s = static_cast<CMyNewSwitchShape*>(QZFindShapeKind(8009)->pfnMake());
    s->Create(QZPRect(20, 20, 21, 21), "");
    screen.model.InsertShape(s);
    // Created from a rectangle of 1 x 1, the switch still measures 60 x 80. Only the corner (20,
    // 20) is taken from the rectangle passed in.
    EXPECT_EQ(s->GetSnapRect(), QZPRect(20, 20, 80, 100));
    ASSERT_NE(s->GetClickPart(), nullptr);
    ASSERT_NE(s->GetBarPart(), nullptr);
    EXPECT_TRUE(s->IsOn());
    EXPECT_EQ(s->GetBarPart()->GetBkColor(), RGB(255, 0, 0));
    // The click area is (30, 30)-(70, 70): (point, on afterwards, bar).
    const struct {
        // The rows build on each other, because one switch takes all the releases. (50, 50) turns
        // it off, and (70, 50) and (25, 90) miss, so it stays off. (30, 30) turns it on again and
        // (69, 69) off. The left and top edges belong to the area; x = 70 and y = 29 do not.
        int x, y;
        bool on;
        COLORREF bar;
    } clicks[] = {{50, 50, false, RGB(0, 255, 0)}, {70, 50, false, RGB(0, 255, 0)}, {25, 90, false, RGB(0, 255, 0)},
                  {30, 30, true, RGB(255, 0, 0)},  {69, 69, false, RGB(0, 255, 0)}, {50, 29, false, RGB(0, 255, 0)}};
    for (const auto& c : clicks) {
        s->OnLButtonUp(0, CPoint(c.x, c.y));
        EXPECT_EQ(bool(s->IsOn()), c.on) << c.x << "," << c.y;
        EXPECT_EQ(s->GetBarPart()->GetBkColor(), c.bar);
        EXPECT_NE(s->GetOnShape()->IsVisible(), s->GetOffShape()->IsVisible());
    }
    screen.Paint();
    screen.image.save(QString::fromStdString(gaugetest::OutputDir() + "/new_switch_off.png"));
    // The point lies below the click area, on the bar. Pure green reads 0x00FF00 both as a
    // COLORREF and as an image pixel, so no swap of red and blue is needed here.
    EXPECT_EQ(gaugetest::Px(screen.image, 50, 85), 0x00FF00u);
    // Values leave it as it is.
    s->SetCurrentValue(1.0);
    EXPECT_FALSE(s->IsOn());

    // Saved with its lamp off; the loaded one finds its own parts and turns on with a red bar.
    const std::vector<BYTE> bytes = gaugetest::SaveModel(screen.model);
    CQZDataModel loaded;
    gaugetest::LoadModel(loaded, bytes);
    auto* back = dynamic_cast<CMyNewSwitchShape*>(loaded.GetShapeAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->IsOn());
    back->OnLButtonUp(0, CPoint(50, 50));
    EXPECT_TRUE(back->IsOn());
    EXPECT_EQ(back->GetBarPart()->GetBkColor(), RGB(255, 0, 0));
    // The loaded switch must point at its own bar. With a pointer to the first switch's bar, a
    // flip would recolour the wrong shape.
    EXPECT_NE(back->GetBarPart(), s->GetBarPart());

    // Without its click area no release flips it.
    CQZDrawShape* area = back->GetClickPart();
    back->RemoveShape(area);
    back->OnLButtonUp(0, CPoint(50, 50));
    EXPECT_TRUE(back->IsOn());
}

TEST(HorzSlider, ReleasesValuesAndTexts)
{
    RecordingCanvas canvas;
    CMyHorzSliderShape s;
    s.Create(QZPRect(0, 0, 160, 40), "");
    s.SetParentWnd(&canvas);
    EXPECT_EQ(QZFindShapeKind(8012)->nDefaultWidth, 160);
    EXPECT_EQ(QZFindShapeKind(8012)->nDefaultHeight, 40);
    // A span of 144: (minimum, maximum, release x, position).
    const struct {
        // The track runs from x = 8 to x = 152. Over 10..110, x = 80 gives 10 + (80 - 8) * 100 /
        // 144 = 60. A release left of the track (x = 4) gives the minimum, one past it (x = 400)
        // the maximum, and the empty range 7..7 gives 7.
        double lo, hi;
        int x, pos;
    } cases[] = {{0, 100, 80, 50},   {0, 100, 4, 0},     {10, 110, 4, 10}, {10, 110, 152, 110},
                 {0, 100, 400, 100}, {10, 110, 80, 60},  {7, 7, 80, 7}};
    for (const auto& c : cases) {
        s.SetMinValue(c.lo);
        s.SetMaxValue(c.hi);
        s.OnLButtonUp(0, CPoint(c.x, 20));
        EXPECT_EQ(s.GetPosition(), c.pos) << c.lo << ".." << c.hi << " at " << c.x;
    }
    // One click and one drag come from each release, also from those beyond the ends of the track.
    EXPECT_EQ(canvas.clicks.size(), std::size(cases));
    EXPECT_EQ(canvas.drags.size(), std::size(cases));
    canvas.drags.clear();
    CString text;
    // The text is the value without its fraction, shown as an unsigned 32-bit number: 42.9 becomes
    // 42, and -1 becomes 2^32 - 1.
    for (const auto& [v, t] : {std::pair{42.9, "42"}, {-1.0, "4294967295"}, {0.0, "0"}}) {
        s.SetCurrentValue(v);
        s.GetCurrentEditText(text);
        EXPECT_EQ(text, CString(t)) << v;
    }
    // The list was emptied before the loop, so this proves that setting a value from the program
    // sends no drag event.
    EXPECT_TRUE(canvas.drags.empty());
    s.SetParentWnd(nullptr);
}

TEST(HorzSlider, DrawsAtLeastSixtyByTwentyFourAndKeepsItsTextInTheRecord)
{
    Screen screen;
    screen.image = QImage(220, 80, QImage::Format_ARGB32);
    auto* small = new CMyHorzSliderShape;
    small->Create(QZPRect(10, 10, 40, 20), "");
    screen.model.InsertShape(small);
    auto* s = new CMyHorzSliderShape;
    s->Create(QZPRect(10, 40, 170, 70), "");
    s->SetCurrentValue(75);
    screen.model.InsertShape(s);
    screen.Paint();
    // The 30 x 10 rectangle grows to 60 x 24 from its top left corner: 10 + 60 = 70 and 10 + 24 =
    // 34.
    EXPECT_EQ(small->GetDrawRect(), QZPRect(10, 10, 70, 34));
    // The thumb of 75 is centred 8 + 144 * 75 / 100 in.
    EXPECT_EQ(s->GetThumbRect().Center().x, 10 + 8 + 108);
    screen.image.save(QString::fromStdString(gaugetest::OutputDir() + "/horz_slider.png"));
    const std::vector<BYTE> bytes = gaugetest::SaveModel(screen.model);
    CQZDataModel loaded;
    gaugetest::LoadModel(loaded, bytes);
    auto* back = dynamic_cast<CMyHorzSliderShape*>(loaded.GetShapeAt(1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPosition(), 75);
    // Saving the loaded model again must give the same bytes, which also covers fields that have
    // no check of their own here.
    EXPECT_EQ(gaugetest::SaveModel(loaded), bytes);
    CString svg;
    s->SVG_GenFill(svg, "", "");
    EXPECT_NE(std::string(svg).find("<rect"), std::string::npos);
}
