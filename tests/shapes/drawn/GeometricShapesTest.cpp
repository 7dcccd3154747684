// The dimension lines (708, 709, 710), the three-point ellipse (102) and the two-point circle
// (104): the points, label points and offsets their creations give, the ellipse's port at the
// chord's middle through every move, its measured text and text boxes, the circle's square in
// fill, shadow, export and hit area, the handles they offer, pictures drawn offscreen and looked
// at, and their records through a real screen stream, saved again byte for byte.
#include "GaugeTestSupport.h"

#include "korvane/QZArea.h"
#include "korvane/QZPHandle.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/drawn/MyDimLineShape.h"
#include "shapes/drawn/MyThreePointEllipseShape.h"
#include "shapes/drawn/MyTwoPointCircleShape.h"

#include <gtest/gtest.h>

#include <memory>

using gaugetest::Px;
using gaugetest::Rgb;

namespace {

// Shapes are built from a few points, and what they derive from them is compared with values
// worked out by hand: label points, offsets, ports, squares and text boxes. Pt keeps the tables
// short and P turns it into the library's point. Where a result depends on drawing, the shape is
// put on a gaugetest::Screen, painted and sampled at pixels. The last test sends one shape of each
// class through a model stream and compares the bytes.
struct Pt {
    LONG x, y;
};

QZPPoint P(Pt p)
{
    return QZPPoint(p.x, p.y);
}

TEST(DimLines, CreationsPlaceThePointsAndTheLabel)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    enum Kind { Any, Horz, Vert };
    // With two points the label lands 20 away from the first point given; with three it lands on
    // the third. The horizontal kind keeps the point with the larger x first, so (10, 100) and
    // (200, 100) come back swapped, while its label still stands at x = 10. Only the any-angle
    // line made from two points is left free to rotate.
    const struct {
        Kind kind;
        bool three;
        Pt p1, p2, p3;
        Pt first, second;  // the points as kept
        Pt label;          // after the creation
        bool rotateProtect;
    } rows[] = {
        {Any, false, {100, 0}, {0, 0}, {}, {100, 0}, {0, 0}, {100, -20}, false},
        // (100, 20) first, then moved by (-50, 20) to run through the text point
        {Any, true, {100, 0}, {0, 0}, {50, 40}, {100, 0}, {0, 0}, {50, 40}, true},
        {Horz, false, {10, 100}, {200, 100}, {}, {200, 100}, {10, 100}, {10, 120}, true},
        {Horz, true, {10, 100}, {200, 100}, {60, 50}, {200, 100}, {10, 100}, {60, 50}, true},
        {Vert, true, {100, 10}, {100, 200}, {30, 90}, {100, 10}, {100, 200}, {30, 90}, true},
    };
    for (const auto& r : rows) {
        std::unique_ptr<CQZDimLineShape> s;
        UINT type = 0;
        if (r.kind == Any) {
            s = std::make_unique<CMyDimLineShape>();
            type = 708;
        } else if (r.kind == Horz) {
            s = std::make_unique<CMyHorzDimLineShape>();
            type = 709;
        } else {
            s = std::make_unique<CMyVertDimLineShape>();
            type = 710;
        }
        EXPECT_EQ(s->GetType(), type);
        if (r.three)
            s->CreateByThreePoints(P(r.p1), P(r.p2), P(r.p3), "ignored");
        else
            s->CreateByTwoPoints(P(r.p1), P(r.p2), 999, "ignored");
        const std::string row = std::to_string(type) + (r.three ? " three points" : " two points");
        EXPECT_EQ(s->GetPointAt(0), P(r.first)) << row;
        EXPECT_EQ(s->GetPointAt(1), P(r.second)) << row;
        EXPECT_EQ(s->GetLabelPoint(), P(r.label)) << row;
        EXPECT_EQ(s->GetObjectCaption(), "") << row << ": the caption given is not used";
        EXPECT_EQ(bool(s->IsRotateProtect()), r.rotateProtect) << row;
        EXPECT_TRUE(s->GetShowLabelAtFirst()) << row;
        // A marker value: it must still be there after the refused request, which shows that the
        // point is not written.
        POINT spot{-1, -1};
        // Protection is lifted first, so that the refusal cannot be put down to it.
        s->SetRotateProtect(FALSE);
        EXPECT_FALSE(s->GetRotateSpotLocation(spot)) << row << ": no rotation handle, protected or not";
        EXPECT_EQ(spot.x, -1);
    }
    // The first label point of the vertical kind, before the move to the text point
    CMyVertDimLineShape v;
    v.CreateByThreePoints(QZPPoint(100, 10), QZPPoint(100, 200), QZPPoint(80, 10), "");
    EXPECT_EQ(v.GetLabelPoint(), QZPPoint(80, 10));
    // The offsets of the any-angle kind: both 20 for two points
    CMyDimLineShape d;
    // The third argument is 0 here and 999 in the table, and the distance is 20 both times, so it
    // has no part in the offset.
    d.CreateByTwoPoints(QZPPoint(0, 0), QZPPoint(100, 0), 0, "");
    EXPECT_TRUE(d.IsOffsetSet());
    EXPECT_EQ(d.GetOffset1(), 20.0);
    EXPECT_EQ(d.GetOffset2(), 20.0);
}

TEST(DimLines, ExportIsAPlainShapes)
{
    CMyHorzDimLineShape h;
    h.CreateByTwoPoints(QZPPoint(10, 100), QZPPoint(200, 100), 0, "");
    CString plain, own;
    h.SVG_GenFill(own, "", "");
    // The qualified name bypasses virtual dispatch and runs the base class's export on the same
    // object.
    h.CQZDrawShape::SVG_GenFill(plain, "", "");
    EXPECT_EQ(own, plain);
    // Two empty strings would also compare equal; this makes sure that something was written.
    EXPECT_NE(own.Find("<rect"), -1) << own.GetString();
}

TEST(ThreePointEllipse, AnchorPointLiesAcrossTheMiddle)
{
    CMyThreePointEllipseShape e;
    // The point starts at the middle of q and r and moves s along (-dy, dx) / length, taken from q
    // to r. For (100, 0) to (0, 0) the direction is (-1, 0), the normal (0, -1), and 20 along it
    // from (50, 0) gives (50, -20). Swapping the ends flips the side. In the fourth row -1 / 2
    // becomes 0, where flooring would give -1.
    const struct {
        Pt q, r;
        double s;
        Pt want;
    } rows[] = {
        {{100, 0}, {0, 0}, 20, {50, -20}},
        {{0, 0}, {100, 0}, 20, {50, 20}},
        {{0, 0}, {0, 100}, 10, {-10, 50}},
        {{-5, -5}, {4, 4}, 0, {0, 0}},  // the middle cut toward zero, not floored
        {{30, 40}, {30, 40}, 5, {30, 35}},  // no direction: straight up
    };
    // The last argument, 7, does not show in any expected point.
    for (const auto& r : rows)
        EXPECT_EQ(e.CalcAnchorPoint(P(r.q), P(r.r), r.s, 7), P(r.want))
            << r.q.x << "," << r.q.y << " " << r.r.x << "," << r.r.y << " s " << r.s;
}

// A three-point ellipse on a page with its start, end and third point.
CMyThreePointEllipseShape* PlaceEllipse(gaugetest::Screen& sc, Pt s, Pt e, Pt t)
{
    auto* el = new CMyThreePointEllipseShape;
    el->Create(QZPRect(0, 0, 40, 40), "");
    sc.model.InsertShape(el);
    el->SetPointAt(0, P(s));
    el->SetPointAt(1, P(e));
    el->SetLabelPoint(P(t));
    // Comes after all three points, so that the port is placed from the final chord and not from
    // the 40 x 40 rectangle of the creation.
    el->UpdatePosition();
    return el;
}

TEST(ThreePointEllipse, ThePortFollowsTheChordMiddle)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gaugetest::Screen sc;
    CMyThreePointEllipseShape fresh;
    fresh.Create(QZPRect(0, 0, 40, 40), "");
    // An ASSERT, because the port is dereferenced next.
    ASSERT_EQ(fresh.GetPortsCount(), 1);
    // The middle of the rectangle's bottom edge: a new ellipse has its chord along the bottom.
    EXPECT_EQ(fresh.GetPortAtIndex(0)->GetLinkPoint(), QZPPoint(20, 40));
    // An index past the end gives null rather than the last port.
    EXPECT_EQ(fresh.GetPortAtIndex(1), nullptr);

    // The chord's middle is (15.5, 20); the half is cut, so the port stands at x = 15.
    auto* el = PlaceEllipse(sc, {10, 10}, {21, 30}, {40, 10});
    EXPECT_EQ(el->GetPortAtIndex(0)->GetLinkPoint(), QZPPoint(15, 20));
    // The moves run one after another on the same ellipse without a reset, so an error left by one
    // is carried into the next.
    const struct {
        const char* what;
        void (*fn)(CMyThreePointEllipseShape*);
    } moves[] = {
        {"offset", [](CMyThreePointEllipseShape* s) { s->OffsetAllPoints(QZPPoint(7, -3)); }},
        {"scale", [](CMyThreePointEllipseShape* s) { s->ScaleShape(2.0, 1.5, 0.0, 0.0); }},
        {"rotate", [](CMyThreePointEllipseShape* s) { s->RotateByAngle(900, 50, 50); }},
        {"anchor", [](CMyThreePointEllipseShape* s) { s->OffsetAnchorPoint(QZPPoint(0, 25)); }},
        {"geometry", [](CMyThreePointEllipseShape* s) {
             // Sets the end point alone, so the chord changes its length and direction while the
             // start stays.
             s->SetPointAt(1, QZPPoint(121, 130));
             s->UpdatePosition();
         }},
    };
    for (const auto& m : moves) {
        m.fn(el);
        ASSERT_EQ(el->GetPortsCount(), 1) << m.what;
        const QZPPoint mid = el->GetChordMidpoint();
        const QZPPoint got = el->GetPortAtIndex(0)->GetLinkPoint();
        // The port and the middle may be rounded at different stages, so one unit of difference in
        // x and y together is allowed.
        EXPECT_LE(std::abs(got.x - mid.x) + std::abs(got.y - mid.y), 1) << m.what;
    }
    // A copy has a port of its own at the same place
    std::unique_ptr<CQZDrawShape> copy(el->Copy());
    auto* c = static_cast<CMyThreePointEllipseShape*>(copy.get());
    ASSERT_EQ(c->GetPortsCount(), 1);
    // A shared port would be dragged along when either ellipse moves.
    EXPECT_NE(c->GetPortAtIndex(0), el->GetPortAtIndex(0));
    EXPECT_EQ(c->GetType(), 102u);
    // The third point is the one extra handle
    CQZPHandleList handles;
    el->GetPlusSpotLocation(handles);
    ASSERT_EQ(handles.GetCount(), 1);
    EXPECT_EQ(handles.GetAt(0)->GetKind(), 14);
    // The third point is stored as the label point, so the handle must stand there.
    EXPECT_EQ(handles.GetAt(0)->GetPoint(), el->GetLabelPoint());
}

TEST(ThreePointEllipse, DrawsTheFilledCurveAndTheMeasuredLength)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gaugetest::Screen sc;
    // A chord of 150 along y = 200 bulging up to y = 80
    auto* el = PlaceEllipse(sc, {60, 200}, {210, 200}, {135, 80});
    el->SetBkColor(RGB(0, 160, 0));
    el->SetBrushType(1);
    // The caption is written during the draw, so the paint has to come before the check on it.
    sc.Paint();
    sc.image.save(QString::fromStdString(gaugetest::OutputDir() + "/three_point_ellipse.png"));
    EXPECT_EQ(el->GetObjectCaption(), "150") << "the caption takes the measured text at the draw";
    // The half ellipse is centred on (135, 200) with half axes 75 and 120. This pixel is 35 and 50
    // off the centre: 0.22 + 0.17 is below 1, so it is inside.
    EXPECT_EQ(Px(sc.image, 100, 150), Rgb(RGB(0, 160, 0))) << "inside the curve";
    EXPECT_EQ(Px(sc.image, 135, 70), Rgb(RGB(255, 255, 255))) << "beyond the third point";
    EXPECT_EQ(Px(sc.image, 135, 210), Rgb(RGB(255, 255, 255))) << "below the chord";
    // Within the bounding box but off the curve: 73 / 75 and 80 / 120 squared add up to about
    // 1.39, above 1.
    EXPECT_EQ(Px(sc.image, 62, 120), Rgb(RGB(255, 255, 255))) << "outside the half ellipse's corner";

    // With the fixed caption the caption stands
    el->SetFixedCaption(TRUE);
    el->SetObjectCaption("Tank A");
    // This draw would put 150 back if the fixed caption were not honoured.
    sc.Paint();
    EXPECT_EQ(el->GetObjectCaption(), "Tank A");

    // The boxes: upright (as wide as the text is high), drawn on text points 0 and 1, the
    // label on 2 and 3
    el->SetFixedCaption(FALSE);
    CDC dc(&sc.image);
    const QZPRect drawn = el->CalcTextBox(&dc, FALSE);
    // Starts at a value other than the expected 0, so the check shows that the call sets it.
    int align = 5;
    const QZPRect label = el->CalcLabelPosition(&dc, align);
    EXPECT_EQ(align, 0);
    EXPECT_GT(drawn.Height(), drawn.Width());
    EXPECT_EQ(drawn.Width(), label.Width());
    EXPECT_EQ(drawn.Height(), label.Height());
    // The drawn text is centred on the chord, from x = 60 to 210 at y = 200, and the label box on
    // the third point at y = 80.
    EXPECT_EQ(drawn.Center().x, 135);
    EXPECT_NEAR(drawn.Center().y, 200, 1);
    EXPECT_NEAR(label.Center().y, 80, 1);

    // A chord from (0, 0) to (300, 400) measures 500
    CMyThreePointEllipseShape far;
    far.Create(QZPRect(0, 0, 10, 10), "");
    far.SetPointAt(0, QZPPoint(0, 0));
    far.SetPointAt(1, QZPPoint(300, 400));
    // Called for its effect on the caption: measuring alone updates it, with no paint and no page.
    far.CalcTextBox(&dc, FALSE);
    EXPECT_EQ(far.GetObjectCaption(), "500");
}

TEST(TwoPointCircle, TheSquareServesFillShadowExportAndHitArea)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gaugetest::Screen sc;
    auto* c = new CMyTwoPointCircleShape;
    // The first corner is the centre and the second a point on the rim: 30 across and 40 down give
    // a radius of 50, hence a square from 50 to 150, well beyond the rectangle passed in.
    c->Create(QZPRect(100, 100, 130, 140), "");
    sc.model.InsertShape(c);
    EXPECT_EQ(c->GetType(), 104u);
    EXPECT_EQ(c->GetBrushType(), 0u);
    EXPECT_EQ(c->GetPointAt(0), QZPPoint(100, 100));
    EXPECT_EQ(c->GetCircleSquare(), QZPRect(50, 50, 150, 150)) << "radius 50";
    EXPECT_EQ(c->GetDrawRect(), QZPRect(50, 50, 150, 150)) << "the hit area's bound";
    // 40 from the centre, so it hits although the new circle has brush 0. The corner point below
    // is about 64 away, outside the radius of 50.
    EXPECT_TRUE(c->HitTest(QZPPoint(100, 60), 0));
    EXPECT_FALSE(c->HitTest(QZPPoint(55, 55), 0)) << "a corner of the square is off the circle";

    CString svg;
    c->SVG_GenFill(svg, "", "");
    EXPECT_NE(svg.Find("<ellipse"), -1) << svg.GetString();
    EXPECT_NE(svg.Find("cx=\"100\""), -1) << svg.GetString();

    // Brush 0 draws the outline alone; a solid brush fills it, and the shadow is the same
    // circle moved by the library's shadow offset
    sc.Paint();
    EXPECT_EQ(Px(sc.image, 100, 100), Rgb(RGB(255, 255, 255)));
    // The leftmost point of the rim, 50 to the left of the centre.
    EXPECT_EQ(Px(sc.image, 50, 100), Rgb(c->GetLineColor()));
    c->SetBrushType(1);
    c->SetBkColor(RGB(200, 40, 40));
    c->SetShadow(TRUE);
    sc.Paint();
    sc.image.save(QString::fromStdString(gaugetest::OutputDir() + "/two_point_circle.png"));
    EXPECT_EQ(Px(sc.image, 100, 100), Rgb(RGB(200, 40, 40)));
    // About 51 from the centre, just outside the circle itself, so only the shadow can colour it.
    // Four pixels lower the page is white again, which keeps the shadow's shift small.
    EXPECT_EQ(Px(sc.image, 101, 151), Rgb(RGB(128, 128, 128))) << "the shadow below the rim";
    EXPECT_EQ(Px(sc.image, 101, 155), Rgb(RGB(255, 255, 255)));

    // Centre and rim equal: an empty square, nothing filled
    auto* dot = new CMyTwoPointCircleShape;
    // Both points are the same, so the radius is 0.
    dot->Create(QZPRect(250, 50, 250, 50), "");
    sc.model.InsertShape(dot);
    EXPECT_TRUE(dot->GetCircleSquare().IsRectEmpty());
}

TEST(TwoPointCircle, RotationCentreHandleOnlyOnceUnprotected)
{
    CMyTwoPointCircleShape c;
    c.Create(QZPRect(100, 100, 130, 140), "");
    CQZPHandleList list;
    c.GetRotateCenterSpotLocation(list);
    EXPECT_EQ(list.GetCount(), 0) << "a new circle is rotation protected";
    c.SetRotateProtect(FALSE);
    // The same list is passed again, so a count of 1 also shows that the protected request added
    // nothing.
    c.GetRotateCenterSpotLocation(list);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->GetKind(), 20);
    EXPECT_EQ(list.GetAt(0)->GetPoint(), QZPPoint(100, 100)) << "set to the centre at the first request";
    // Read after the request, since that is what puts the rotation centre on the circle's centre.
    EXPECT_EQ(c.GetRotateCenter().ptTrack, QZPPoint(100, 100));
}

TEST(GeometricShapes, ScreenRoundTripIsByteIdentical)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    CQZDataModel m;
    auto* d = new CMyDimLineShape;
    d->CreateByThreePoints(QZPPoint(20, 20), QZPPoint(200, 60), QZPPoint(100, 10), "");
    auto* h = new CMyHorzDimLineShape;
    h->CreateByTwoPoints(QZPPoint(10, 100), QZPPoint(200, 100), 0, "");
    auto* v = new CMyVertDimLineShape;
    v->CreateByThreePoints(QZPPoint(250, 10), QZPPoint(250, 200), QZPPoint(230, 50), "");
    auto* e = new CMyThreePointEllipseShape;
    e->Create(QZPRect(20, 150, 120, 200), "");
    // Set so that the flag has a value of its own to be found again after loading.
    e->SetFixedCaption(TRUE);
    auto* c = new CMyTwoPointCircleShape;
    c->Create(QZPRect(200, 150, 220, 170), "");
    // The pointers have five different types, so the list's element type must be spelled out; a
    // plain braced list would not deduce one. The order here is the order of the class names and
    // indices below.
    for (CQZDrawShape* s : std::initializer_list<CQZDrawShape*>{d, h, v, e, c})
        m.InsertShape(s);
    const auto bytes = gaugetest::SaveModel(m);
    CQZDataModel back;
    gaugetest::LoadModel(back, bytes);
    ASSERT_EQ(back.GetShapes().size(), 5u);
    const char* classes[] = {"CMyDimLineShape", "CMyHorzDimLineShape", "CMyVertDimLineShape",
                             "CMyThreePointEllipseShape", "CMyTwoPointCircleShape"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_STREQ(back.GetShapes()[i]->GetRuntimeClass()->m_lpszClassName, classes[i]);
        // Comparing shape by shape names the class that differs, which the comparison of the whole
        // stream at the end cannot do.
        EXPECT_EQ(gaugetest::SaveObject(back.GetShapes()[i]), gaugetest::SaveObject(m.GetShapes()[i])) << classes[i];
    }
    auto* d2 = static_cast<CMyDimLineShape*>(back.GetShapes()[0]);
    EXPECT_EQ(d2->GetLabelPoint(), QZPPoint(100, 10));
    EXPECT_EQ(d2->GetOffset1(), d->GetOffset1());
    auto* e2 = static_cast<CMyThreePointEllipseShape*>(back.GetShapes()[3]);
    EXPECT_TRUE(e2->IsFixedCaption());
    ASSERT_EQ(e2->GetPortsCount(), 1);
    // The loaded ellipse must have its port in place without a further UpdatePosition.
    EXPECT_EQ(e2->GetPortAtIndex(0)->GetLinkPoint(), e->GetPortAtIndex(0)->GetLinkPoint());
    EXPECT_EQ(gaugetest::SaveModel(back), bytes);
}

}  // namespace
