// Hit tests and bound rectangles of turned shapes, composites and links, against tables.
#include "TestSupport.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZRectShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {
// One row of a hit table. angle10 is in tenths of a degree, positive being clockwise on the
// screen. The link test shares the type but does not use the angle.
struct HitCase {
    const char* what;
    int angle10;
    POINT pt;
    bool hit;
};

// A 100 x 40 rectangle centred on (100, 100): (50, 80) - (150, 120).
const HitCase kRectHits[] = {
    {"centre", 0, {100, 100}, true},
    {"inside near the right edge", 0, {149, 100}, true},
    {"beyond the right edge", 0, {156, 100}, false},
    {"above, unturned", 0, {100, 70}, false},
    {"a point the turned long side reaches", 900, {100, 60}, true},
    {"the former right end, turned away", 900, {145, 100}, false},
    {"on the diagonal at 45 degrees", 450, {130, 130}, true},
    {"unturned corner left empty at 45 degrees", 450, {148, 82}, false},
    {"full turn", 3600, {145, 100}, true},
};
}

// A point hits if, turned back about the centre, it lies within 50 by 20 of it. At 45 degrees
// (130, 130) is 42.4 along the long axis and hits, while (148, 82) is 21.2 along but 46.7 across
// and misses.
TEST(KorvaneGeometry, RectangleHitTestsFollowTheRotation)
{
    for (const HitCase& c : kRectHits) {
        CQZRectShape s;
        s.Create(QZPRect(50, 80, 150, 120), "");
        s.RotateShape(c.angle10);
        EXPECT_EQ(bool(s.HitTest(c.pt, 0)), c.hit) << c.what;
    }
}

TEST(KorvaneGeometry, EllipseHitTestsUseTheEllipseNotItsRectangle)
{
    // The corner point (52, 82) is 48 and 18 from the centre: (48/50)² + (18/20)² is about 1.73,
    // above 1 and so outside, though the rectangle contains it.
    const HitCase cases[] = {
        {"centre", 0, {100, 100}, true},
        {"rectangle corner outside the ellipse", 0, {52, 82}, false},
        {"end of the long axis", 0, {149, 100}, true},
        {"end of the long axis after a quarter turn", 900, {100, 52}, true},
        {"former end of the long axis after a quarter turn", 900, {148, 100}, false},
    };
    for (const HitCase& c : cases) {
        CQZEllipseShape2 s;
        s.Create(QZPRect(50, 80, 150, 120), "");
        s.RotateShape(c.angle10);
        EXPECT_EQ(bool(s.HitTest(c.pt, 0)), c.hit) << c.what;
    }
}

TEST(KorvaneGeometry, BoundRectanglesOfTurnedShapes)
{
    // Line widths 0 and 1 both add a margin of one pixel, width 4 adds two. At 45 degrees the left
    // extreme is 50.503; it goes outward to 50 and the margin then gives 49 or 48.
    struct Case {
        int angle10;
        int lineWidth;
        QZPRect expected;
    } cases[] = {
        {0, 1, {49, 79, 151, 121}},
        {900, 1, {79, 49, 121, 151}},
        {1800, 1, {49, 79, 151, 121}},
        // 45 degrees: half-diagonals of (50 + 20) / sqrt(2) = 49.497 around the centre
        {450, 1, {49, 49, 151, 151}},
        {450, 4, {48, 48, 152, 152}},
        {-900, 0, {79, 49, 121, 151}},
    };
    for (const auto& c : cases) {
        CQZRectShape s;
        s.Create(QZPRect(50, 80, 150, 120), "");
        s.SetLineWidth(c.lineWidth);
        s.RotateShape(c.angle10);
        EXPECT_EQ(s.GetBoundRect(), c.expected) << c.angle10 << " width " << c.lineWidth;
    }
}

TEST(KorvaneGeometry, CompositesHitTheirChildrenAndBoundTheirUnion)
{
    // The children are handed to the composite and the test keeps no pointer to them. Whoever
    // calls make ends the composite with Release.
    auto make = [] {
        auto* comp = new CQZCompositeShape;
        comp->Create(QZPRect(0, 0, 200, 100), "");
        auto* left = new CQZRectShape;
        left->Create(QZPRect(0, 0, 50, 50), "");
        comp->AddShape(left);
        auto* right = new CQZEllipseShape2;
        right->Create(QZPRect(150, 50, 200, 100), "");
        comp->AddShape(right);
        return comp;
    };
    // A half turn about the centre (100, 50) maps (x, y) to (200 - x, 100 - y). So (5, 5)
    // corresponds to (195, 95), which is in the corner of the ellipse's rectangle but outside the
    // ellipse.
    const HitCase cases[] = {
        {"inside the left child", 0, {25, 25}, true},
        {"between the children", 0, {100, 50}, false},
        {"inside the ellipse child", 0, {175, 75}, true},
        {"corner of the ellipse child's rectangle", 0, {152, 52}, false},
        {"left child after a half turn", 1800, {175, 75}, true},
        {"ellipse child after a half turn", 1800, {25, 25}, true},
        {"where the left child was, after a half turn", 1800, {5, 5}, false},
    };
    for (const HitCase& c : cases) {
        CQZCompositeShape* comp = make();
        comp->RotateShape(c.angle10);
        EXPECT_EQ(bool(comp->HitTest(c.pt, 0)), c.hit) << c.what;
        comp->Release();
    }
    CQZCompositeShape* comp = make();
    EXPECT_EQ(comp->GetBoundRect(), QZPRect(-1, -1, 201, 101));
    comp->MoveShape(10, 20);
    EXPECT_EQ(comp->GetBoundRect(), QZPRect(9, 19, 211, 121));
    EXPECT_EQ(comp->GetShapeAt(0)->GetDrawRect(), QZPRect(10, 20, 60, 70));
    // Children scale with the composite, measured from its top left corner. The ellipse starts 150
    // right of and 50 below that corner, so at half size it begins at 10 + 75 = 85 and 20 + 25 =
    // 45.
    comp->PositionShape(QZPRect(10, 20, 110, 70));  // half the size
    EXPECT_EQ(comp->GetShapeAt(1)->GetDrawRect(), QZPRect(85, 45, 110, 70));
    comp->Release();
}

TEST(KorvaneGeometry, LinksFollowTheirPortsAndHitAlongTheirPath)
{
    CQZDataModel model;
    auto* a = new CQZRectShape;
    a->Create(QZPRect(0, 0, 40, 40), "");
    model.InsertShape(a);
    auto* b = new CQZRectShape;
    b->Create(QZPRect(200, 100, 240, 140), "");
    model.InsertShape(b);
    auto* link = new CQZLinkShape;
    // This rectangle is only a placeholder; ConnectPorts replaces the end points with the
    // positions of the two ports.
    link->Create(QZPRect(0, 0, 1, 1), "");
    model.InsertShape(link);
    link->ConnectPorts(a->GetPortAt(1), b->GetPortAt(3));  // right middle of a, left middle of b

    EXPECT_EQ(link->GetPointAt(0), QZPPoint(40, 20));
    EXPECT_EQ(link->GetPointAt(1), QZPPoint(200, 120));
    // (121, 68) is about 2.2 pixels from the line and still counts as a hit at tolerance 2. (215,
    // 130) is only half a pixel from the line's extension, so it misses only because the test
    // stops at the segment's end.
    const HitCase cases[] = {
        {"start", 0, {40, 20}, true},
        {"middle of the segment", 0, {120, 70}, true},
        {"two pixels off the middle", 0, {121, 68}, true},
        {"far off the segment", 0, {120, 20}, false},
        {"past the end", 0, {215, 130}, false},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(bool(link->HitTest(c.pt, 2)), c.hit) << c.what;
    // The margin is 1 at the left and top but 2 at the right and bottom, because a rectangle's far
    // edges lie one past its last pixel.
    EXPECT_EQ(link->GetBoundRect(), QZPRect(39, 19, 202, 122));

    // Moving a shape moves the end of the link with its port; turning it too.
    b->MoveShape(0, 50);
    EXPECT_EQ(link->GetPointAt(1), QZPPoint(200, 170));
    b->RotateShape(900);  // the left middle turns to the top middle
    EXPECT_EQ(link->GetPointAt(1), QZPPoint(220, 150));
    // (130, 85) is the midpoint of the link's new course from (40, 20) to (220, 150), so the hit
    // test must use the moved end.
    EXPECT_EQ(model.HitTest(QZPPoint(130, 85), 3), link);
}

TEST(KorvaneGeometry, ModelHitTestFindsTheTopmostVisibleShape)
{
    // Shapes inserted later lie on top. (90, 90) is in both shapes, while (55, 55) is 63.6 from
    // the centre of a circle of radius 50. Once hidden, the upper shape counts neither for hits
    // nor for the bounds.
    CQZDataModel model;
    auto* under = new CQZRectShape;
    under->Create(QZPRect(0, 0, 100, 100), "");
    model.InsertShape(under);
    auto* over = new CQZEllipseShape2;
    over->Create(QZPRect(50, 50, 150, 150), "");
    model.InsertShape(over);
    EXPECT_EQ(model.HitTest(QZPPoint(90, 90)), over);
    EXPECT_EQ(model.HitTest(QZPPoint(55, 55)), under);  // outside the ellipse, inside the rectangle
    over->SetVisible(FALSE);
    EXPECT_EQ(model.HitTest(QZPPoint(90, 90)), under);
    EXPECT_EQ(model.HitTest(QZPPoint(300, 300)), nullptr);
    EXPECT_EQ(model.GetAllVisibleObjBoundRect(), QZPRect(-1, -1, 101, 101));
}

TEST(KorvaneGeometry, LinesTurnTheirPoints)
{
    CQZLineShape line;
    // A rectangle without height gives a horizontal line from (0, 0) to (100, 0). It turns about
    // its middle (50, 0), so the left end goes to the top.
    line.Create(QZPRect(0, 0, 100, 0), "");
    line.RotateShape(900);
    EXPECT_EQ(line.GetPointAt(0), QZPPoint(50, -50));
    EXPECT_EQ(line.GetPointAt(1), QZPPoint(50, 50));
    EXPECT_TRUE(line.HitTest(QZPPoint(51, 0), 1));
    EXPECT_FALSE(line.HitTest(QZPPoint(60, 0), 1));
}

// Edges come from files and scripts: sizes past the int range saturate instead of wrapping
// round to the other sign (which turned a huge rectangle empty and an inside-out one solid).
TEST(KorvaneGeometry, SizesOfHostileRectanglesSaturate)
{
    constexpr LONG kMin = std::numeric_limits<LONG>::min(), kMax = std::numeric_limits<LONG>::max();
    struct Case {
        const char* what;
        QZPRect rc;
        LONG width, height;
        bool empty;
    };
    // From -2000000000 to 2000000000 is 4000000000, which wrapped to 32 bits would be -294967296
    // and make the rectangle count as empty. The last row reaches the largest width exactly,
    // without being cut.
    const Case cases[] = {
        {"ordinary", {10, 20, 110, 60}, 100, 40, false},
        {"the whole int range", {kMin, kMin, kMax, kMax}, kMax, kMax, false},
        {"inside out over the whole range", {kMax, kMax, kMin, kMin}, kMin, kMin, true},
        {"from far left to just past zero", {-2000000000, 0, 2000000000, 1}, kMax, 1, false},
        {"exactly the largest width", {-1, 0, kMax - 1, 5}, kMax, 5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rc.Width(), c.width) << c.what;
        EXPECT_EQ(c.rc.Height(), c.height) << c.what;
        EXPECT_EQ(bool(c.rc.IsRectEmpty()), c.empty) << c.what;
        // The centre stays between the edges
        const QZPPoint mid = c.rc.Center();
        // In the inside-out row left is greater than right, so the limits are chosen by min and
        // max instead of by field.
        EXPECT_GE(LONGLONG(mid.x), std::min<LONGLONG>(c.rc.left, c.rc.right)) << c.what;
        EXPECT_LE(LONGLONG(mid.x), std::max<LONGLONG>(c.rc.left, c.rc.right)) << c.what;
    }
}
