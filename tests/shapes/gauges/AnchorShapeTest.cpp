// The anchor polygon: its twelve points and anchor, the level moved and held by its anchor
// handle (and the tracking copy while dragged), the 29 frames of its animation on a fake clock,
// the picture sampled at pixels, and the record with its floating anchor (ints before 48).
#include "GaugeTestSupport.h"

#include "korvane/QZPHandle.h"
#include "korvane/QZShapeKinds.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/gauges/AnchorShape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using gaugetest::Screen;

namespace {

// Makes the shape through the registered kind's factory, as a lookup by type id would. The caller
// owns the result: the tests either wrap it in a unique_ptr or insert it into a model.
CAnchorShape* Made(const QZPRect& rc)
{
    auto* a = static_cast<CAnchorShape*>(QZFindShapeKind(CAnchorShape::kTypeId)->pfnMake());
    a->Create(rc, "");
    return a;
}

// Points 8 to 11 share the level's height, so point 8 stands for all four.
int LevelY(const CAnchorShape& a) { return a.GetPointAt(8).y; }

}  // namespace

TEST(AnchorShape, TwelvePointsAnAnchorAndOnePortInTheCentre)
{
    std::unique_ptr<CAnchorShape> a(Made(QZPRect(0, 0, 120, 160)));
    EXPECT_EQ(QZFindShapeKind(802)->nDefaultWidth, 120);
    EXPECT_EQ(QZFindShapeKind(802)->nDefaultHeight, 160);
    // P0 to P7 outline the neck (x 55 to 65) and the body (y 40 to 160). P8 to P11 lie on the
    // level, which starts halfway down the body at (40 + 160) / 2 = 100.
    const QZPPoint expected[12] = {{65, 0},   {55, 0},    {55, 40}, {0, 40},  {0, 160},  {120, 160},
                                   {120, 40}, {65, 40},   {55, 100}, {65, 100}, {0, 100}, {120, 100}};
    ASSERT_EQ(a->GetPointCount(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(a->GetPointAt(i), expected[i]) << "P" << i;
    EXPECT_EQ(a->GetLabelPoint(), QZPPoint(60, 100));
    ASSERT_EQ(a->GetPortsCount(), 1);
    EXPECT_EQ(a->GetPortAt(0)->GetPortCenter(), QZPPoint(60, 80));
    CQZPHandleList handles;
    a->GetPlusSpotLocation(handles);
    // Asserted rather than expected, because the next check reads through the found handle.
    ASSERT_NE(handles.FindKind(QZP_HANDLE_ANCHOR), nullptr);
    EXPECT_EQ(QZPPoint(handles.FindKind(QZP_HANDLE_ANCHOR)->GetPoint()), QZPPoint(60, 100));
}

TEST(AnchorShape, TheHandleMovesTheLevelWithinTheBodyAndTrackingLeavesTheShape)
{
    std::unique_ptr<CAnchorShape> a(Made(QZPRect(0, 0, 120, 160)));
    // (offset, level afterwards): held to the body's top 40 and bottom 160.
    const struct {
        // The offsets add up from the starting level 100: 100 - 20 = 80, then 80 - 500 is held at
        // 40, 40 + 35 = 75, 75 + 500 is held at 160, and 160 - 1 = 159.
        int dy, level;
    } moves[] = {{-20, 80}, {-500, 40}, {35, 75}, {500, 160}, {-1, 159}};
    for (const auto& m : moves) {
        // The sideways 7 must have no effect, and a move that is held at an edge still returns
        // true.
        EXPECT_TRUE(a->OffsetAnchorPoint(POINT{7, m.dy}));
        EXPECT_EQ(LevelY(*a), m.level) << m.dy;
        for (int i = 9; i < 12; ++i)
            EXPECT_EQ(a->GetPointAt(i).y, m.level);
        EXPECT_EQ(a->GetLabelPoint().y, m.level);
        EXPECT_EQ(a->GetLabelPoint().x, 60) << "only the height moves";
    }
    // Dragging the handle moves the tracking copies alone.
    a->TrackUpdatePoints();
    // TrackUpdatePoints has set the tracking points to the present level, so they go from 159 to
    // 100 while the shape's own points stay at 159.
    EXPECT_TRUE(a->TrackOffsetAnchorPoint(POINT{0, -59}));
    EXPECT_EQ(a->TrackGetPointAt(8).y, 100);
    EXPECT_EQ(a->GetAnchor().ptTrack.y, 100);
    EXPECT_EQ(LevelY(*a), 159);
}

TEST(AnchorShape, TwentyNineFramesRaiseTheLevelFourUnitsEachAndStartAgain)
{
    Screen s;
    s.image = QImage(140, 180, QImage::Format_ARGB32);
    CAnchorShape* a = Made(QZPRect(0, 0, 120, 160));
    s.model.InsertShape(a);
    EXPECT_EQ(a->GetFrameCount(), 29);
    a->PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
    // The timer is started by a paint, so without this one the clock would have nothing to
    // advance.
    s.Paint();
    ASSERT_GT(a->GetTimerId(), 0);
    // Thirty ticks pass the wrap once: frame 28 has the level at 157 - 112 = 45, tick 29 is frame
    // 0 at 157 again, and tick 30 is frame 1 at 153.
    for (int tick = 1; tick <= 30; ++tick) {
        s.clock->Advance(100);
        const int frame = tick % 29;
        EXPECT_EQ(a->GetAnimFrame(), frame);
        EXPECT_EQ(LevelY(*a), 157 - 4 * frame) << "tick " << tick;
    }
    // Frame 1 again: the level at 153.
    s.Paint();
    s.image.save(QString::fromStdString(gaugetest::OutputDir() + "/anchor_polygon.png"));
    // With the level at 153, y 157 lies under it. The two samples at y 100 lie above it, one on
    // the bar between x 55 and 65 and one beside the bar.
    EXPECT_EQ(gaugetest::Px(s.image, 30, 157), 0xFF0000u) << "red below the level";
    EXPECT_EQ(gaugetest::Px(s.image, 60, 100), 0x000000u) << "the bar down to the level";
    EXPECT_EQ(gaugetest::Px(s.image, 30, 100), gaugetest::Rgb(a->GetBkColor())) << "the body above it";
    // Detaching from the canvas gives the timer back, which the id of -1 shows.
    a->SetParentWnd(nullptr);
    EXPECT_EQ(a->GetTimerId(), -1);

    // A shape 28 high has 4 frames: they cycle but the level stays.
    std::unique_ptr<CAnchorShape> small(Made(QZPRect(0, 0, 60, 28)));
    EXPECT_EQ(small->GetFrameCount(), 4);
    const int level = LevelY(*small);
    for (int i = 1; i <= 5; ++i) {
        // Called directly, since this shape has neither canvas nor timer. Calls 4 and 5 give
        // frames 0 and 1.
        small->DoAnimate();
        EXPECT_EQ(small->GetAnimFrame(), i % 4);
        EXPECT_EQ(LevelY(*small), level);
    }
}

TEST(AnchorShape, RecordKeepsTheFloatingAnchorAndOlderFilesTheirIntegers)
{
    Screen s;
    CAnchorShape* a = Made(QZPRect(10, 10, 130, 170));
    s.model.InsertShape(a);
    // Moves the anchor from its default height 110 to 80, so a loader that merely worked it out
    // from the rectangle would fail the comparison below.
    a->OffsetAnchorPoint(POINT{0, -30});
    const std::vector<BYTE> bytes = gaugetest::SaveModel(s.model);
    CQZDataModel loaded;
    gaugetest::LoadModel(loaded, bytes);
    auto* back = dynamic_cast<CAnchorShape*>(loaded.GetShapeAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetLabelPoint(), a->GetLabelPoint());
    EXPECT_EQ(LevelY(*back), LevelY(*a));
    EXPECT_EQ(back->GetAnimFrame(), 0);
    // Saving the loaded model must give the same bytes, which also covers fields that have no
    // check of their own here.
    EXPECT_EQ(gaugetest::SaveModel(loaded), bytes);

    // The same shape as a version 47 file wrote it: two ints for the anchor.
    std::vector<BYTE> obj = gaugetest::SaveObject(a);
    const char name[] = "CAnchorShape";
    // The version is taken to be the first byte 48 after the class name; starting the search at
    // the name keeps an earlier 48 in the record from being changed instead.
    auto at = std::search(obj.begin(), obj.end(), name, name + sizeof(name) - 1);
    ASSERT_NE(at, obj.end());
    auto ver = std::find(at, obj.end(), BYTE(48));
    ASSERT_NE(ver, obj.end());
    *ver = 47;
    // The anchor closes the record, so cutting the last 16 bytes (two doubles) and appending 8
    // (two ints) turns it into the older layout.
    obj.resize(obj.size() - 16);
    // The height 77 differs from the shape's present 80, so a match proves that the integers were
    // read.
    const int xy[2] = {70, 77};
    const BYTE* raw = reinterpret_cast<const BYTE*>(xy);
    obj.insert(obj.end(), raw, raw + 8);
    std::unique_ptr<CAnchorShape> old(dynamic_cast<CAnchorShape*>(gaugetest::LoadObject(obj)));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetFileVersion(), 47);
    EXPECT_EQ(old->GetLabelPoint(), QZPPoint(70, 77));

    // The copy takes the anchor along but has no timer and begins at frame 0.
    std::unique_ptr<CAnchorShape> copy(static_cast<CAnchorShape*>(a->Copy()));
    EXPECT_EQ(copy->GetLabelPoint(), a->GetLabelPoint());
    EXPECT_EQ(copy->GetTimerId(), -1);
    EXPECT_EQ(copy->GetAnimFrame(), 0);
    CString svg;
    a->SVG_GenFill(svg, "", "");
    // Each tag opens with one '<', so counting them counts the tags written.
    EXPECT_EQ(std::count(svg.GetString(), svg.GetString() + svg.GetLength(), '<'), 3) << svg.GetString();
}
