// The template switches (8008, 8010, 8015) and the vertical slider (8011): clicks swap the
// pictures, a loaded switch finds its parts anew; the slider's pointer mapping, its value and
// edit text, what it reports to the canvas, its smallest size and its record.
#include "GaugeTestSupport.h"

#include "korvane/QZShapeKinds.h"
#include "platform/win/Res.h"
#include "shapes/drawn/SliderShape.h"
#include "shapes/drawn/SwitchPictureShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using gaugetest::Screen;

namespace {

// Each test built on this fixture gets the template lookup installed before its body runs and
// cleared to null after it, so no later test inherits the loader. The slider tests use plain TEST
// because they build nothing from a template.
struct Templates : ::testing::Test {
    Templates() { QZSetCompositeResourceLoader(&res::CompositeTemplate); }
    ~Templates() override { QZSetCompositeResourceLoader(nullptr); }
};

// A canvas that records what shapes report to it.
struct RecordingCanvas : CQZPCanvasCore {
    // Only the reported number is kept, not the shape that sent it, so one canvas can serve just
    // one shape under test. The order of reports is preserved.
    void DoEventDragSlider(CQZDrawShape*, const double& d) override { drags.push_back(d); }
    void DoButtonClickEvent(CQZDrawShape*, const int& n) override { clicks.push_back(n); }
    std::vector<double> drags;
    std::vector<int> clicks;
};

// Makes the switch through the kind table, as a lookup by type number would. The cast is
// unchecked, so nType has to be a registered switch type. The caller owns the result until it is
// put into a model.
CSwitchPictureShape* MadeSwitch(UINT nType, const QZPRect& rc)
{
    auto* s = static_cast<CSwitchPictureShape*>(QZFindShapeKind(nType)->pfnMake());
    s->Create(rc, "");
    return s;
}

}  // namespace

using Switches = Templates;

// Runs the same checks on all three types, which differ in template size and in the keys of their
// two pictures.
TEST_F(Switches, NewSwitchesShowTheirOnPictureAndClicksSwapThePictures)
{
    const struct {
        UINT type;
        int cx, cy;
        const char* onKey;
        const char* offKey;
    } cases[] = {{8008, 40, 40, "Key_On", "Key_Off"}, {8010, 40, 60, "S_ON", "S_OFF"}, {8015, 34, 42, "S_ON", "S_OFF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The kind table says 40 even for 8015, whose template makes it 34 wide, so this default
        // is not the size a new switch ends up with.
        EXPECT_EQ(QZFindShapeKind(c.type)->nDefaultWidth, 40);
        std::unique_ptr<CSwitchPictureShape> s(MadeSwitch(c.type, QZPRect(100, 50, 300, 300)));
        EXPECT_EQ(s->GetType(), c.type);
        // Only the top left corner of the rectangle passed in counts: 200 by 250 was asked for,
        // yet 8015 comes out as (100, 50, 134, 92).
        EXPECT_EQ(s->GetSnapRect(), QZPRect(100, 50, 100 + c.cx, 50 + c.cy));
        EXPECT_EQ(s->GetObjectCaption(), CString());
        ASSERT_EQ(s->GetOnShape(), s->FindShapeWithKey1(c.onKey));
        ASSERT_EQ(s->GetOffShape(), s->FindShapeWithKey1(c.offKey));
        EXPECT_TRUE(s->GetOnShape()->IsVisible());
        EXPECT_FALSE(s->GetOffShape()->IsVisible());
        // A new switch is on, so click 1 turns it off, click 2 on and click 3 off. The odd count
        // leaves it off for the value check below.
        for (int click = 1; click <= 3; ++click) {
            s->OnLButtonUp(0, CPoint(110, 60));
            EXPECT_EQ(s->IsOn(), click % 2 == 0) << click;
            EXPECT_NE(s->GetOnShape()->IsVisible(), s->GetOffShape()->IsVisible());
        }
        // Values do not move it.
        for (double v : {0.0, 1.0})
            s->SetCurrentValue(v);
        // The last value set was 1.0, which would have turned the switch on if values drove it.
        EXPECT_FALSE(s->IsOn());
    }
}

TEST_F(Switches, ALoadedSwitchFindsItsPartsAnewAndOneWithoutAPictureIgnoresClicks)
{
    Screen s;
    CSwitchPictureShape* sw = MadeSwitch(8010, QZPRect(10, 10, 11, 11));
    s.model.InsertShape(sw);
    // Switching off before saving makes the state differ from that of a new switch, so a load that
    // merely rebuilt the default would be noticed. The point lies inside the template's 40 by 60,
    // not inside the tiny rectangle given.
    sw->OnLButtonUp(0, CPoint(15, 15));
    ASSERT_FALSE(sw->IsOn());
    const std::vector<BYTE> bytes = gaugetest::SaveModel(s.model);
    CQZDataModel loaded;
    gaugetest::LoadModel(loaded, bytes);
    auto* back = dynamic_cast<CMySwitchShape2*>(loaded.GetShapeAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->IsOn()) << "loaded with the off picture shown";
    back->OnLButtonUp(0, CPoint(15, 15));
    EXPECT_TRUE(back->IsOn());
    EXPECT_EQ(back->GetOnShape(), back->FindShapeWithKey1("S_ON"));
    // The loaded switch must point at its own parts; a pointer shared with the first switch would
    // swap pictures in the wrong model.
    EXPECT_NE(back->GetOnShape(), sw->GetOnShape());
    back->OnLButtonUp(0, CPoint(15, 15));
    // Two clicks bring the loaded switch back to off, so its record must again match the first one
    // byte for byte.
    EXPECT_EQ(gaugetest::SaveModel(loaded), bytes);

    // The off picture taken away: clicks change nothing and nothing breaks.
    std::unique_ptr<CSwitchPictureShape> broken(MadeSwitch(8008, QZPRect(0, 0, 1, 1)));
    CQZDrawShape* off = broken->GetOffShape();
    broken->RemoveShape(off);
    // Two clicks, because a state that merely toggled would read off after the first and on again
    // after the second.
    for (int i = 0; i < 2; ++i) {
        broken->OnLButtonUp(0, CPoint(5, 5));
        EXPECT_TRUE(broken->IsOn());
    }
    std::unique_ptr<CQZDrawShape> copy(broken->Copy());
    // The copy is made after the removal, so it must report no off picture rather than a pointer
    // into the original.
    EXPECT_EQ(static_cast<CSwitchPictureShape*>(copy.get())->GetOffShape(), nullptr);
}

// ---------------------------------------------------------------- vertical slider

TEST(VertSlider, ReleasePositionsCoverTheWholeRange)
{
    RecordingCanvas canvas;
    CMyVertSliderShape s;
    s.Create(QZPRect(0, 0, 40, 116), "");
    s.SetParentWnd(&canvas);
    // (minimum, maximum, release y, position): the track runs from 8 to 108.
    const struct {
        double lo, hi;
        int y, pos;
    } cases[] = {
        {0, 100, 8, 0},     {0, 100, 58, 50},  {0, 100, 200, 100}, {0, 100, 3, 0},   {0, 100, 108, 100},
        {20, 120, 58, 70},  {20, 120, 8, 20},  {20, 120, 500, 120}, {50, 50, 70, 50}, {0, 10, 33, 2},
        {-10, 10, 58, 0},   {100, 0, 58, 50},
    };
    // The position is the minimum plus the travelled share of the range, with y first held to the
    // track. For 20..120 at 58 the share is 50/100, giving 70; for 0..10 at 33 it is 25/100, and
    // 2.5 comes out as 2. The reversed range 100..0 gives 50 at the middle.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " at " << c.y);
        s.SetMinValue(c.lo);
        s.SetMaxValue(c.hi);
        canvas.drags.clear();
        canvas.clicks.clear();
        // No press comes first: a release alone sets the position and sends one drag value, then
        // one click numbered -1.
        s.OnLButtonUp(0, CPoint(20, c.y));
        EXPECT_EQ(s.GetPosition(), c.pos);
        ASSERT_EQ(canvas.drags.size(), 1u);
        EXPECT_EQ(canvas.drags[0], c.pos);
        EXPECT_EQ(canvas.clicks, std::vector<int>{-1});
    }
    // A track of no length gives the minimum.
    s.SetMinValue(5);
    s.SetMaxValue(15);
    // A height of 16 less 8 at each end leaves a track of 0 pixels, so there is no share to
    // compute from y.
    s.PositionShape(QZPRect(0, 0, 40, 16));
    s.OnLButtonUp(0, CPoint(20, 12));
    EXPECT_EQ(s.GetPosition(), 5);
    s.SetParentWnd(nullptr);
}

TEST(VertSlider, ValuesAndEditTextsMoveTheThumbWithoutWritingBack)
{
    RecordingCanvas canvas;
    CMyVertSliderShape s;
    s.Create(QZPRect(0, 0, 40, 116), "");
    s.SetParentWnd(&canvas);
    CString text;
    s.GetCurrentEditText(text);
    EXPECT_EQ(text, CString("0")) << "an empty text is position 0";
    const struct {
        double value;
        const char* text;
        int pos;
    } values[] = {{37.9, "37", 37}, {-5, "4294967291", -5}, {std::nan(""), "0", 0}, {1e30, "0", 0}, {100, "100", 100}};
    // Fractions are cut off, so 37.9 becomes 37. Negative values are written as unsigned 32-bit
    // text, -5 as 4294967291, yet the position reads back as -5. NaN and 1e30 fit no int and give
    // 0.
    for (const auto& v : values) {
        s.SetCurrentValue(v.value);
        EXPECT_EQ(s.GetValueText(), CString(v.text)) << v.value;
        EXPECT_EQ(s.GetPosition(), v.pos);
        s.GetCurrentEditText(text);
        EXPECT_EQ(text, CString(v.text));
    }
    // Only a leading whole number counts, so "12.7" gives 12, and text without one gives 0.
    for (const auto& [in, pos] : {std::pair{"12.7", 12}, {"", 0}, {"abc", 0}, {"-3", -3}}) {
        s.SetCurrentEditText(in);
        EXPECT_EQ(s.GetPosition(), pos) << in;
    }
    EXPECT_TRUE(canvas.drags.empty()) << "nothing that came from outside goes back as an operator write";
    EXPECT_TRUE(canvas.clicks.empty());
    s.SetParentWnd(nullptr);
}

TEST(VertSlider, DragsStartOnTheThumbAndReportEveryMove)
{
    Screen screen;
    screen.image = QImage(120, 200, QImage::Format_ARGB32);
    RecordingCanvas canvas;
    auto* s = new CMyVertSliderShape;
    s->Create(QZPRect(10, 10, 50, 126), "");
    screen.model.InsertShape(s);
    s->SetCurrentValue(25);
    // Before the first drawing there is no thumb to press.
    s->SetParentWnd(&canvas);
    // y 43 is where the thumb of 25 will be drawn, so the press fails only because no thumb
    // rectangle exists yet.
    s->OnLButtonDown(0, CPoint(20, 43));
    EXPECT_FALSE(s->IsDragging());
    // The screen's canvas is the parent for painting and the recording one for mouse input, hence
    // the swaps throughout this test.
    s->SetParentWnd(&screen.canvas);
    screen.Paint();
    s->SetParentWnd(&canvas);
    // The thumb of 25 is centred 8 + 25 below the top.
    EXPECT_EQ(s->GetThumbRect(), QZPRect(13, 36, 35, 50));
    s->OnLButtonDown(0, CPoint(20, 43));
    ASSERT_TRUE(s->IsDragging());
    // The slider's top is 10 and the track starts 8 below it, so y 68 gives 50 and y 88 gives 70.
    s->OnMouseMove(0, CPoint(20, 68));
    s->OnMouseMove(0, CPoint(20, 88));
    EXPECT_EQ(canvas.drags, (std::vector<double>{50, 70}));
    EXPECT_TRUE(canvas.clicks.empty()) << "nothing but the release is a click";
    s->OnLButtonUp(0, CPoint(20, 98));
    EXPECT_FALSE(s->IsDragging());
    EXPECT_EQ(s->GetPosition(), 80);
    EXPECT_EQ(canvas.clicks, std::vector<int>{-1});
    // Moves after the release do nothing; a cancelled drag ends quietly.
    s->OnMouseMove(0, CPoint(20, 20));
    // Two moves and the release make three; the move to y 20 added nothing.
    EXPECT_EQ(canvas.drags.size(), 3u);
    s->SetParentWnd(&screen.canvas);
    screen.Paint();
    screen.image.save(QString::fromStdString(gaugetest::OutputDir() + "/vert_slider.png"));
    // Thumb face at 80, black track above it.
    const QZPRect thumb = s->GetThumbRect();
    EXPECT_EQ(thumb.Center().y, 10 + 8 + 80);
    EXPECT_EQ(gaugetest::Px(screen.image, 22, 40), 0u);
    s->SetParentWnd(&canvas);
    // The press point is taken from the thumb's present rectangle, since the drag has moved it
    // from 25 to 80.
    s->OnLButtonDown(0, CPoint(thumb.left + 3, thumb.top + 3));
    ASSERT_TRUE(s->IsDragging());
    s->OnCancelMode();
    EXPECT_FALSE(s->IsDragging());
    // The recording canvas is destroyed before the screen whose model holds the slider, so the
    // slider must not be left pointing at it.
    s->SetParentWnd(&screen.canvas);
}

TEST(VertSlider, GrowsToItsSmallestSizeAndKeepsItsTextInTheRecord)
{
    Screen screen;
    auto* s = new CMyVertSliderShape;
    s->Create(QZPRect(5, 5, 15, 15), "");
    screen.model.InsertShape(s);
    EXPECT_EQ(QZFindShapeKind(8011)->nDefaultWidth, 40);
    EXPECT_EQ(QZFindShapeKind(8011)->nDefaultHeight, 160);
    screen.Paint();
    // The 10 by 10 slider has grown to 24 by 60 with its top left corner in place.
    EXPECT_EQ(s->GetDrawRect(), QZPRect(5, 5, 29, 65));
    s->SetCurrentValue(-5);
    const std::vector<BYTE> bytes = gaugetest::SaveModel(screen.model);
    CQZDataModel loaded;
    gaugetest::LoadModel(loaded, bytes);
    auto* back = dynamic_cast<CMyVertSliderShape*>(loaded.GetShapeAt(0));
    ASSERT_NE(back, nullptr);
    // The record carries the unsigned text, and the position read from it must still come back as
    // -5.
    EXPECT_EQ(back->GetValueText(), CString("4294967291"));
    EXPECT_EQ(back->GetPosition(), -5);
    EXPECT_EQ(gaugetest::SaveModel(loaded), bytes);
    std::unique_ptr<CMyVertSliderShape> copy(static_cast<CMyVertSliderShape*>(s->Copy()));
    EXPECT_EQ(copy->GetValueText(), s->GetValueText());
    // A copy takes the text but not the thumb rectangle, which comes from drawing.
    EXPECT_TRUE(copy->GetThumbRect().IsRectEmpty());
}
