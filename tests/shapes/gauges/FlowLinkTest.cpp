// The flow link: its red dot along the link's segments on a fake clock, what the drawing does
// at the end of a segment, long and empty segments, the animation property and design mode,
// the picture, the SVG dot and the record (the library link's alone).
#include "GaugeTestSupport.h"

#include "korvane/QZShapeKinds.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/gauges/AnimatedLinkShape.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using gaugetest::Screen;

namespace {

CAnimatedLinkShape* AddLink(Screen& s, std::vector<POINT> pts, BOOL bAnimate = TRUE)
{
    auto* l = new CAnimatedLinkShape;
    l->Create(pts.data(), int(pts.size()));
    l->PutPropBoolValue(P_ID_ANIMATE_ON, bAnimate);
    s.model.InsertShape(l);
    return l;
}

QZPRect Dot(int x, int y) { return QZPRect(x, y, x + 7, y + 7); }

}  // namespace

TEST(FlowLink, TheDotRunsThreeUnitsATickAndRestsAtTheEndOfItsSegment)
{
    Screen s;
    CAnimatedLinkShape* l = AddLink(s, {{0, 0}, {30, 40}});
    EXPECT_EQ(QZFindShapeKind(8005)->nDefaultWidth, 160);
    s.Paint();
    ASSERT_GT(l->GetTimerId(), 0);
    s.clock->Advance(10 * 50);
    EXPECT_FLOAT_EQ(l->GetOffset(), 30.0f);
    EXPECT_EQ(l->GetFlowDotRect(), Dot(15, 21));  // (18, 24) less 3
    s.clock->Advance(7 * 50);
    EXPECT_FLOAT_EQ(l->GetOffset(), 51.0f);
    EXPECT_EQ(l->GetFlowDotRect(), Dot(27, 37)) << "past the end: the dot rests at it";
    EXPECT_EQ(l->GetSegment(), 1);
    EXPECT_EQ(l->GetFlowDotRect(), Dot(-3, -3)) << "and starts again on the first segment";
    EXPECT_EQ(l->GetSegment(), 0);
    EXPECT_EQ(s.canvas.GetTimerCount(), 1);
}

TEST(FlowLink, SegmentsLongEmptyAndSeveral)
{
    const struct {
        const char* name;
        std::vector<POINT> pts;
        int ticks;
        std::vector<QZPRect> draws;  // successive dot squares
        std::vector<int> segments;   // the segment after each of those drawings
    } cases[] = {
        // The squares of 50,000 overflow 32 bits; the dot still moves along.
        {"long", {{0, 0}, {50000, 0}}, 2, {Dot(3, -3), Dot(3, -3)}, {0, 0}},
        // A segment of no length is passed at once.
        {"empty", {{10, 10}, {10, 10}, {40, 10}}, 0, {Dot(7, 7), Dot(7, 7)}, {1, 1}},
        // Three points: past the second segment the index is 2, and the next drawing wraps it
        // (two ticks between the second drawing and the third).
        {"bent", {{0, 0}, {6, 0}, {6, 6}}, 3, {Dot(3, -3), Dot(3, -3), Dot(3, 3), Dot(-3, -3)}, {1, 1, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        CAnimatedLinkShape* l = AddLink(s, c.pts, FALSE);
        for (int i = 0; i < c.ticks; ++i)
            l->DoAnimate();
        for (size_t i = 0; i < c.draws.size(); ++i) {
            EXPECT_EQ(l->GetFlowDotRect(), c.draws[i]) << "drawing " << i;
            EXPECT_EQ(l->GetSegment(), c.segments[i]) << "drawing " << i;
            if (std::string(c.name) == "bent" && i == 1)
                for (int t = 0; t < 2; ++t)
                    l->DoAnimate();
        }
    }
}

TEST(FlowLink, WithoutItsPropertyOrInDesignModeTheDotStaysAtTheStart)
{
    for (bool design : {false, true}) {
        SCOPED_TRACE(design ? "design mode" : "property off");
        Screen s;
        s.image = QImage(60, 60, QImage::Format_ARGB32);
        s.model.SetDesignMode(design);
        CAnimatedLinkShape* l = AddLink(s, {{10, 10}, {40, 50}}, design ? TRUE : FALSE);
        s.Paint();
        s.clock->Advance(1000);
        s.Paint();
        EXPECT_EQ(l->GetTimerId(), -1);
        EXPECT_FLOAT_EQ(l->GetOffset(), 0.0f);
        EXPECT_EQ(gaugetest::Px(s.image, 10, 10), 0xFF0000u) << "the red dot at the link's start";
    }
}

TEST(FlowLink, PictureSvgRecordAndCopy)
{
    Screen s;
    s.image = QImage(80, 80, QImage::Format_ARGB32);
    CAnimatedLinkShape* l = AddLink(s, {{10, 10}, {70, 10}, {70, 70}});
    s.Paint();
    s.clock->Advance(10 * 50);
    s.Paint();
    s.image.save(QString::fromStdString(gaugetest::OutputDir() + "/flow_link.png"));
    // Ten ticks have drawn it 30 along the first segment.
    EXPECT_EQ(gaugetest::Px(s.image, 40, 10), 0xFF0000u);
    EXPECT_NE(gaugetest::Px(s.image, 10, 10), 0xFF0000u);
    CString svg;
    l->SVG_GenFill(svg, "", "");
    EXPECT_NE(std::string(svg).find("<polyline"), std::string::npos) << svg.GetString();
    EXPECT_NE(std::string(svg).find("<ellipse"), std::string::npos) << svg.GetString();

    const std::vector<BYTE> bytes = gaugetest::SaveModel(s.model);
    CQZDataModel loaded;
    gaugetest::LoadModel(loaded, bytes);
    auto* back = dynamic_cast<CAnimatedLinkShape*>(loaded.GetShapeAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSegment(), 0);
    EXPECT_FLOAT_EQ(back->GetOffset(), 0.0f);
    EXPECT_EQ(gaugetest::SaveModel(loaded), bytes);
    std::unique_ptr<CAnimatedLinkShape> copy(static_cast<CAnimatedLinkShape*>(l->Copy()));
    EXPECT_EQ(copy->GetTimerId(), -1);
    EXPECT_FLOAT_EQ(copy->GetOffset(), 0.0f);
    EXPECT_EQ(copy->GetPointCount(), 3);
    l->SetParentWnd(nullptr);
    EXPECT_EQ(l->GetTimerId(), -1);
}
