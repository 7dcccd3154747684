// Dimension lines and the three-point shape: where their creations put the points and the label
// point, how a moved anchor carries the dimension line, their records, their hit areas and what
// they draw (a PNG to look at, a few pixels checked).
#include "TestSupport.h"

#include "korvane/QZDimLineShape.h"
#include "korvane/QZPAdvAnchorShape.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPHandle.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/gdiplus/CDC.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace kvtest;

namespace {
// The mask drops the alpha byte. qRgb sets alpha to 255, so expected colours need the same mask
// before they are compared.
QRgb Px(const QImage& img, int x, int y)
{
    return img.pixel(x, y) & 0xFFFFFF;
}
}

TEST(KorvaneDimLine, CreationsPlaceThePointsTheLabelAndTheDimensionLine)
{
    struct Case {
        const char* what;
        // Each maker returns a new shape that the caller must delete; the loop hands it to a
        // unique_ptr.
        std::function<CQZDimLineShape*()> make;
        // end0 and end1 are the ends of the dimension line opposite pt0 and pt1, in that order.
        QZPPoint pt0, pt1, label, end0, end1;
        int length;
        BOOL rotateProtect;
    } cases[] = {
        {"two points, right to left",
         [] {
             auto* s = new CQZDimLineShape;
             // The 999 has no effect on the measured length, which stays the distance of 100
             // between the points. The label lands 20 from the first point, at a right angle to
             // the direction of travel; going left, that is upward.
             s->Create(QZPPoint(100, 0), QZPPoint(0, 0), 999);
             return s;
         },
         {100, 0}, {0, 0}, {100, -20}, {100, -20}, {0, -20}, 100, FALSE},
        {"three points: the line runs through the text point",
         [] {
             auto* s = new CQZDimLineShape;
             s->CreateByThreePoints(QZPPoint(100, 0), QZPPoint(0, 0), QZPPoint(50, 40), "");
             return s;
         },
         {100, 0}, {0, 0}, {50, 40}, {100, 40}, {0, 40}, 100, TRUE},
        {"two points at a slant",
         [] {
             auto* s = new CQZDimLineShape;
             // The direction is (0.6, 0.8), so the perpendicular (-0.8, 0.6) times 20 gives the
             // label (-16, 12). The same shift takes the second point (30, 40) to (14, 52).
             s->CreateByTwoPoints(QZPPoint(0, 0), QZPPoint(30, 40), 0, "");
             return s;
         },
         {0, 0}, {30, 40}, {-16, 12}, {-16, 12}, {14, 52}, 50, FALSE},
        {"horizontal, two points: kept second first",
         [] {
             auto* s = new CQZPHorzDimLineShape;
             // The stored points are swapped, but the label still belongs to the first argument:
             // (10, 100) becomes point 1 and the label sits 20 below it at (10, 120).
             s->Create(QZPPoint(10, 100), QZPPoint(200, 100), 0);
             return s;
         },
         {200, 100}, {10, 100}, {10, 120}, {200, 120}, {10, 120}, 190, TRUE},
        {"horizontal, three points",
         [] {
             auto* s = new CQZPHorzDimLineShape;
             // Only the horizontal distance counts: 200 - 10 = 190, although the points also
             // differ by 30 in height. Both ends take their y from the text point.
             s->CreateByThreePoints(QZPPoint(10, 100), QZPPoint(200, 130), QZPPoint(60, 50), "");
             return s;
         },
         {200, 130}, {10, 100}, {60, 50}, {200, 50}, {10, 50}, 190, TRUE},
        {"vertical, three points",
         [] {
             auto* s = new CQZPVertDimLineShape;
             // Here the points keep their order, and both ends take their x from the text point.
             s->CreateByThreePoints(QZPPoint(100, 10), QZPPoint(100, 200), QZPPoint(40, 90), "");
             return s;
         },
         {100, 10}, {100, 200}, {40, 90}, {40, 10}, {40, 200}, 190, TRUE},
        {"vertical, two points",
         [] {
             auto* s = new CQZPVertDimLineShape;
             // The line stands 20 to the right of the point further right, 120 + 20 = 140, and
             // starts at the first point's y. The length is the height difference of 190; the 20
             // across is ignored.
             s->Create(QZPPoint(100, 10), QZPPoint(120, 200), 0);
             return s;
         },
         {100, 10}, {120, 200}, {140, 10}, {140, 10}, {140, 200}, 190, TRUE},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CQZDimLineShape> s(c.make());
        EXPECT_EQ(s->GetPointAt(0), c.pt0) << c.what;
        EXPECT_EQ(s->GetPointAt(1), c.pt1) << c.what;
        EXPECT_EQ(s->GetLabelPoint(), c.label) << c.what;
        // GetDimensionLine fills plain POINTs; wrapping them in QZPPoint lets them be compared
        // with the expected values.
        POINT e0, e1;
        s->GetDimensionLine(e0, e1);
        EXPECT_EQ(QZPPoint(e0), c.end0) << c.what;
        EXPECT_EQ(QZPPoint(e1), c.end1) << c.what;
        EXPECT_EQ(s->GetMeasuredLength(), c.length) << c.what;
        EXPECT_EQ(s->IsRotateProtect(), c.rotateProtect) << c.what;
        EXPECT_TRUE(s->GetShowLabelAtFirst()) << c.what;
    }
}

TEST(KorvaneDimLine, TheThreePointFormFirstPlacesTheLabelThenMovesItsAnchor)
{
    // The first step of the three-point creation puts the label 20 on the other side.
    CQZDimLineShape s;
    // The offset is signed along the perpendicular to the measured direction. From (100, 0) to (0,
    // 0) that perpendicular points up, so a label 20 below the line gives -20.
    s.CreateByThreePoints(QZPPoint(100, 0), QZPPoint(0, 0), QZPPoint(100, 20), "");
    EXPECT_EQ(s.GetLabelPoint(), QZPPoint(100, 20));
    EXPECT_DOUBLE_EQ(s.GetOffset1(), -20.0);
    // Only the part of the move across the measured line changes the offset: 20 further down takes
    // -20 to -40, while the 50 sideways just slides the label along the line.
    s.OffsetAnchorPoint(QZPPoint(-50, 20));
    EXPECT_EQ(s.GetLabelPoint(), QZPPoint(50, 40));
    EXPECT_DOUBLE_EQ(s.GetOffset1(), -40.0);
    // Both offsets stay equal, which keeps the dimension line parallel to the measured one.
    EXPECT_DOUBLE_EQ(s.GetOffset2(), -40.0);
    // Tracking moves only the tracking copy.
    EXPECT_TRUE(s.TrackOffsetAnchorPoint(QZPPoint(5, 5)));
    // The tracking point is the real label point plus the step, (50, 40) + (5, 5).
    EXPECT_EQ(s.GetAnchor().ptTrack, QZPPoint(55, 45));
    EXPECT_EQ(s.GetLabelPoint(), QZPPoint(50, 40));
    // A moved shape takes its label point and dimension line along.
    s.MoveShape(10, 10);
    POINT e0, e1;
    s.GetDimensionLine(e0, e1);
    // The ends were (100, 40) and (0, 40) before the move, so everything shifts by the same (10,
    // 10).
    EXPECT_EQ(s.GetLabelPoint(), QZPPoint(60, 50));
    EXPECT_EQ(QZPPoint(e0), QZPPoint(110, 50));
    EXPECT_EQ(QZPPoint(e1), QZPPoint(10, 50));
}

TEST(KorvaneAdvAnchor, TheAnchorPointLiesAcrossTheMiddleOfTwoPoints)
{
    CQZPAdvAnchorShape s;
    // The result is the midpoint plus dist along the perpendicular, so swapping the two points
    // puts it on the other side. Coincident points have no direction, and then the distance goes
    // straight up: 5 - 7 = -2.
    const struct {
        POINT q, r;
        double dist;
        QZPPoint expect;
    } cases[] = {{{100, 0}, {0, 0}, 20, {50, -20}},
                 {{0, 0}, {100, 0}, 20, {50, 20}},
                 {{0, 0}, {0, 100}, 10, {-10, 50}},
                 {{3, 3}, {0, 0}, 0, {1, 1}},  // the middle is cut toward zero
                 {{5, 5}, {5, 5}, 7, {5, -2}}};
    for (const auto& c : cases)
        EXPECT_EQ(s.CalcAnchorPoint(c.q, c.r, c.dist, 0), c.expect) << c.q.x << "," << c.q.y;
}

TEST(KorvaneAdvAnchor, ThePolygonGoesThroughTheThirdPointAndIsTheHitArea)
{
    CQZPAdvAnchorShape s;
    // The chord runs along the bottom edge of the rectangle, and the third point is the middle of
    // the top edge.
    s.Create(QZPRect(0, 0, 200, 100), "");
    EXPECT_EQ(s.GetPortsCount(), 0);
    EXPECT_EQ(s.GetStartPoint(), QZPPoint(0, 100));
    EXPECT_EQ(s.GetEndPoint(), QZPPoint(200, 100));
    EXPECT_EQ(s.GetThirdPoint(), QZPPoint(100, 0));
    QZPSimplePolygon poly;
    s.GetThreePointPolygon(poly);
    // Two Bezier pieces share the third point: start, two control points, third point, two control
    // points, end. That is why the third point is at index 3.
    ASSERT_EQ(poly.GetPointCount(), 7);
    EXPECT_EQ(poly.GetPoints()[3].x, 100);
    EXPECT_EQ(poly.GetPoints()[3].y, 0);
    const BYTE* f = poly.DoGetFlagAry();
    // The flags are read through this pointer below, so a null must end the test here.
    ASSERT_NE(f, nullptr);
    const BYTE expected[7] = {QZP_PT_LINE, QZP_PT_BEZIER, QZP_PT_BEZIER, QZP_PT_LINE, QZP_PT_BEZIER, QZP_PT_BEZIER,
                              QZP_PT_LINE};
    EXPECT_EQ(0, std::memcmp(f, expected, 7));
    // The half ellipse: inside near the top, outside in the rectangle's top corners.
    struct {
        // The curve is centred on (100, 100) and reaches 100 each way. (15, 20) is 85 across and
        // 80 up, about 117 away, so it misses although it is inside the rectangle. (100, 110) is
        // below the chord.
        POINT pt;
        bool hit;
    } hits[] = {{{100, 5}, true}, {{100, 95}, true}, {{15, 20}, false}, {{185, 20}, false}, {{100, 110}, false}};
    for (const auto& h : hits)
        EXPECT_EQ(bool(s.HitTest(h.pt, 0)), h.hit) << h.pt.x << "," << h.pt.y;
    EXPECT_EQ(s.GetDrawRect(), QZPRect(0, 0, 200, 100));

    // Pulling the anchor down past the chord turns the bulge over.
    EXPECT_TRUE(s.OffsetAnchorPoint(QZPPoint(0, 200)));
    // The chord stays at y = 100 while the third point goes from 0 to 200, so the old inside
    // becomes outside and the draw rectangle now starts at the chord.
    EXPECT_EQ(s.GetThirdPoint(), QZPPoint(100, 200));
    EXPECT_FALSE(s.HitTest(QZPPoint(100, 5), 0));
    EXPECT_TRUE(s.HitTest(QZPPoint(100, 190), 0));
    EXPECT_EQ(s.GetDrawRect(), QZPRect(0, 100, 200, 200));

    // Three points on one line cover nothing but the line.
    CQZPAdvAnchorShape flat;
    // With a height of 0, the chord and the third point all lie at y = 0 and the polygon has no
    // area. A hit on the line must still be found.
    flat.Create(QZPRect(0, 0, 100, 0), "");
    EXPECT_TRUE(flat.HitTest(QZPPoint(50, 0), 1));
    EXPECT_FALSE(flat.HitTest(QZPPoint(50, 10), 1));

    CQZPHandleList handles;
    s.GetPlusSpotLocation(handles);
    // The count is checked first, since GetAt(0) is used right after. The shape is still the
    // turned-over one, so its anchor handle is at (100, 200).
    ASSERT_EQ(handles.GetCount(), 1);
    EXPECT_EQ(handles.GetAt(0)->GetKind(), QZP_HANDLE_ANCHOR);
    EXPECT_EQ(handles.GetAt(0)->GetPoint(), QZPPoint(100, 200));
}

TEST(KorvaneAdvAnchor, TextPointsPortsAndTurns)
{
    CQZPAdvAnchorShape s;
    s.Create(QZPRect(0, 0, 200, 100), "");
    // Each pair lies 7 to either side of its centre along the perpendicular of the chord, the even
    // index on the positive side: 100 + 7, then 100 - 7.
    s.GenerateTextPoints(7);
    // Across the chord (which runs left to right): 0 and 1 about its middle, 2 and 3 about the
    // third point.
    EXPECT_EQ(s.GetTextPoint(0), QZPPoint(100, 107));
    EXPECT_EQ(s.GetTextPoint(1), QZPPoint(100, 93));
    EXPECT_EQ(s.GetTextPoint(2), QZPPoint(100, 7));
    EXPECT_EQ(s.GetTextPoint(3), QZPPoint(100, -7));
    // An index past the four text points gives a default point.
    EXPECT_EQ(s.GetTextPoint(4), QZPPoint());
    EXPECT_EQ(s.GenerateDimText(200), YJDraw()->GenerateDimText(200));

    // The shape starts with no ports, and a created one becomes reachable by index at once.
    EXPECT_EQ(s.GetPortAtIndex(0), nullptr);
    CQZPortShape* port = s.CreateDefaultPort(0.5, 0.5);
    EXPECT_EQ(s.GetPortAtIndex(0), port);
    EXPECT_EQ(s.GetPortAtIndex(1), nullptr);
    EXPECT_EQ(s.GetPortAtIndex(-1), nullptr);

    // A quarter turn about the start point.
    s.RotateByAngle(900, 0, 100);
    EXPECT_EQ(s.GetStartPoint(), QZPPoint(0, 100));
    EXPECT_EQ(s.GetEndPoint(), QZPPoint(0, 300));
    EXPECT_EQ(s.GetThirdPoint(), QZPPoint(100, 200));
    EXPECT_EQ(s.GetDrawRect(), QZPRect(0, 100, 100, 300));
}

TEST(KorvaneDimLine, DimensionLinesAndTheThreePointShapeKeepTheirStateThroughTheScreenFile)
{
    CQZDataModel model;
    auto* dim = new CQZDimLineShape;
    dim->CreateByThreePoints(QZPPoint(100, 0), QZPPoint(0, 0), QZPPoint(50, 40), "");
    dim->SetObjectName("DIM");
    dim->SetEndArrowType(1);
    // The test never releases the inserted shapes, and adv is read again after the reload, so they
    // have to stay alive as long as the model does.
    model.InsertShape(dim);
    auto* horz = new CQZPHorzDimLineShape;
    horz->Create(QZPPoint(10, 100), QZPPoint(200, 100), 0);
    horz->SetObjectName("HORZ");
    model.InsertShape(horz);
    auto* vert = new CQZPVertDimLineShape;
    vert->CreateByThreePoints(QZPPoint(100, 10), QZPPoint(100, 200), QZPPoint(40, 90), "");
    vert->SetObjectName("VERT");
    model.InsertShape(vert);
    auto* adv = new CQZPAdvAnchorShape;
    adv->Create(QZPRect(300, 300, 400, 350), "");
    // Create puts the third point at (350, 300). This step moves it to (350, 270), so the record
    // has to carry a position that the rectangle alone would not give back.
    adv->OffsetAnchorPoint(QZPPoint(0, -30));
    adv->SetFixedCaption(TRUE);
    adv->SetObjectName("ADV");
    model.InsertShape(adv);

    const std::vector<BYTE> first = SaveModel(model);
    CQZDataModel loaded;
    LoadModel(loaded, first);
    // Each shape is cast to its own class, because the horizontal and vertical ones are also
    // CQZDimLineShapes and would pass a cast to the base.
    auto* d = dynamic_cast<CQZDimLineShape*>(loaded.FindCompWithName("DIM"));
    auto* h = dynamic_cast<CQZPHorzDimLineShape*>(loaded.FindCompWithName("HORZ"));
    auto* v = dynamic_cast<CQZPVertDimLineShape*>(loaded.FindCompWithName("VERT"));
    auto* a = dynamic_cast<CQZPAdvAnchorShape*>(loaded.FindCompWithName("ADV"));
    ASSERT_TRUE(d && h && v && a);
    EXPECT_EQ(d->GetLabelPoint(), QZPPoint(50, 40));
    EXPECT_DOUBLE_EQ(d->GetOffset2(), -40.0);
    EXPECT_TRUE(d->IsOffsetSet());
    EXPECT_EQ(d->GetEndArrowType(), 1);
    EXPECT_EQ(h->GetLabelPoint(), QZPPoint(10, 120));
    // The swapped order made by the horizontal creation must come back as stored, not be swapped
    // again.
    EXPECT_EQ(h->GetPointAt(0), QZPPoint(200, 100));
    EXPECT_EQ(v->GetLabelPoint(), QZPPoint(40, 90));
    EXPECT_EQ(a->GetThirdPoint(), QZPPoint(350, 270));
    EXPECT_TRUE(a->IsFixedCaption());
    EXPECT_EQ(a->GetHitArea(), adv->GetHitArea());
    // y = 280 is above the original rectangle, which starts at 300. It is hit only if the loaded
    // area follows the moved third point.
    EXPECT_EQ(loaded.HitTest(QZPPoint(350, 280)), a);
    // Saving the loaded model again also catches state that the getters above do not look at.
    const std::vector<BYTE> second = SaveModel(loaded);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size()));
}

TEST(KorvaneDimLine, DimensionLinesAndTheThreePointShapeDraw)
{
    CQZDataModel model;
    // The page has the size of the image and starts at its origin, so the pixel checks below can
    // use shape coordinates directly.
    model.SetPagePosition(QZPRect(0, 0, 320, 240));
    model.SetPageBkColor(RGB(255, 255, 255));
    auto* dim = new CQZDimLineShape;
    dim->CreateByThreePoints(QZPPoint(220, 30), QZPPoint(40, 30), QZPPoint(130, 70), "");
    dim->SetLineColor(RGB(0, 0, 200));
    dim->SetStartArrowType(1);
    dim->SetEndArrowType(1);
    model.InsertShape(dim);
    auto* vert = new CQZPVertDimLineShape;
    vert->CreateByThreePoints(QZPPoint(280, 100), QZPPoint(280, 220), QZPPoint(300, 160), "");
    vert->SetLineColor(RGB(0, 150, 0));
    model.InsertShape(vert);
    auto* adv = new CQZPAdvAnchorShape;
    adv->Create(QZPRect(40, 120, 200, 220), "");
    adv->SetBkColor(RGB(240, 160, 0));
    model.InsertShape(adv);
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&model);
    QImage img(320, 240, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        // The inner scope ends the drawing on the image before it is saved and read.
        CDC dc(&img);
        canvas.Draw(&dc);
    }
    // The picture is written before the pixel checks, so it is there to look at even when one of
    // them fails.
    ASSERT_TRUE(img.save(QString::fromStdString(OutputDir() + "/dimension_lines.png")));
    // The dimension line runs at the height of the text point, the extension lines down from
    // the measured points.
    EXPECT_EQ(Px(img, 80, 70), qRgb(0, 0, 200) & 0xFFFFFF);
    // (220, 50) lies on the extension line from the measured point at y = 30 to the dimension line
    // at y = 70. (80, 50) is between the two extension lines and must stay white.
    EXPECT_EQ(Px(img, 220, 50), qRgb(0, 0, 200) & 0xFFFFFF);
    EXPECT_EQ(Px(img, 80, 50), qRgb(255, 255, 255) & 0xFFFFFF);
    // The vertical one at the text point's x.
    EXPECT_EQ(Px(img, 300, 130), qRgb(0, 150, 0) & 0xFFFFFF);
    // The half ellipse is filled at its top, not in the rectangle's top corners.
    EXPECT_EQ(Px(img, 120, 140), qRgb(240, 160, 0) & 0xFFFFFF);
    // The half ellipse is centred on (120, 220) with half axes 80 and 100. For (48, 126), 0.9
    // squared plus 0.94 squared is about 1.69, above 1 and so outside.
    EXPECT_EQ(Px(img, 48, 126), qRgb(255, 255, 255) & 0xFFFFFF);
    // The measured text sits at the label point: something dark in the box around it.
    bool text = false;
    // The dimension line itself crosses this box at y = 70, so its blue is excluded along with the
    // white. One pixel of another colour is enough and ends both loops.
    for (int y = 60; y < 80 && !text; ++y)
        for (int x = 110; x < 150 && !text; ++x)
            text = Px(img, x, y) != (qRgb(255, 255, 255) & 0xFFFFFF) && Px(img, x, y) != (qRgb(0, 0, 200) & 0xFFFFFF);
    EXPECT_TRUE(text);
}
