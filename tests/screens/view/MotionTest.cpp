// Move-path and scale-reference motion: the linked shape follows the driving shape's value.
#include "ViewTestSupport.h"

using namespace view_test;

namespace {

// Builds a page with two driven pairs: a move path that carries "car" along its points, and a
// scale reference that stretches "bar". Each test opens that page, puts values into the two
// variables, and reads the linked shape's snap rectangle after a redraw. The order is fixed:
// variables first, then the data-changed notification, then a render, because the motion happens
// while drawing. A last test checks the view's static geometry and text helpers without a page.
QZPPoint Centre(CQZDrawShape* s) { return s->GetSnapRect().Center(); }

} // namespace

class Motion : public ViewFixture {
protected:
    // The page is built in a local model, saved and opened again from the file. The shapes the
    // view moves are therefore not the objects created here, and tests must fetch them by key
    // through FindRuntimeShape. Open gives a null view on failure, so callers assert on the result
    // first. Both driving shapes share minV and maxV; by default the bar is scaled vertically from
    // its bottom edge.
    CQuillmarkView* OpenMotionPage(std::vector<POINT> path, double minV, double maxV, int dir = 0, int anchor = 1)
    {
        CExtDataModel m;
        m.SetCanvasSize(CSize(400, 300));
        m.SetPagePosition(QZPRect(0, 0, 400, 300));
        auto* car = AddShape<CQZRectShape>(m, "car", QZPRect(0, 0, 20, 10));
        (void)car;
        auto* p = new CQZPMovePathShape;
        p->Create(QZPRect(0, 0, 10, 10), "path");
        p->SetKeyId1("path");
        p->AllocMemory(0);
        for (POINT pt : path)
            p->AddPoint(pt);
        // Create was given only a placeholder 10 by 10 rectangle, so the bounds are taken from the
        // points once all of them are in.
        p->UpdateRectFromPoints();
        p->SetLinkPathShape("car");
        p->SetMinValue(minV);
        p->SetMaxValue(maxV);
        Bind(p, "Pos");
        m.InsertShape(p);
        AddShape<CQZRectShape>(m, "bar", QZPRect(300, 50, 320, 150));
        auto* s = new CQZPScaleRefShape;
        s->Create(QZPRect(300, 50, 320, 150), "scale");
        s->SetKeyId1("scale");
        s->SetLinkPathShape("bar");
        s->SetMinValue(minV);
        s->SetMaxValue(maxV);
        s->PutPropIntValue(PID_SCALE_DIRECTION, dir);
        s->PutPropIntValue(PID_SCALE_ANCHOR, anchor);
        Bind(s, "Level");
        m.InsertShape(s);
        current = Open(Save(m, "motion.yjg"));
        return current;
    }
    // A new value reaches the canvas's motion hook when the shape is next drawn
    void Drive(double pos, double level)
    {
        // SetVar only writes the variable. The notification hands the value to the bound shapes
        // and the render applies the motion, so a check made before both steps would still see the
        // old position.
        SetVar(posVar, pos);
        SetVar(levelVar, level);
        app.NotifyObservers(QM_NOTIFY_DATA_CHANGED, nullptr);
        if (current)
            current->RenderPage();
    }
    void SetUp() override
    {
        ViewFixture::SetUp();
        posVar = AddVar(app, "Pos", 0);
        levelVar = AddVar(app, "Level", 0);
    }
    CParamObj* posVar = nullptr;
    CParamObj* levelVar = nullptr;
    // Set by OpenMotionPage and redrawn by Drive. It is not reset when a document closes, so a
    // test that closes one must open a new page before driving again.
    CQuillmarkView* current = nullptr;
};

TEST_F(Motion, HorizontalPathMovesTheLinkedShapeAlongX)
{
    // The path is 200 long for a range of 100, so each unit of value is 2 units of x: 1 gives 2
    // and 50 gives 100. A value of 150 would land at 300 but is held at the path's end, 200.
    CQuillmarkView* v = OpenMotionPage({{0, 100}, {200, 100}}, 0, 100);
    ASSERT_NE(v, nullptr);
    CQZDrawShape* car = v->GetModel()->FindRuntimeShape("car");
    struct Row {
        double value;
        LONG x, y;
    } rows[] = {{50, 100, 100}, {25, 50, 100}, {1, 2, 100}, {100, 200, 100}, {150, 200, 100}};
    for (const Row& r : rows) {
        Drive(r.value, 0);
        EXPECT_EQ(Centre(car).x, r.x) << r.value;
        EXPECT_EQ(Centre(car).y, r.y) << r.value;
        // The linked shape is moved, not resized.
        EXPECT_EQ(car->GetSnapRect().Width(), 20);
    }
}

TEST_F(Motion, VerticalAndBentPathsFollowTheirSegments)
{
    CQuillmarkView* v = OpenMotionPage({{50, 200}, {50, 100}, {150, 100}}, 20, 120);
    ASSERT_NE(v, nullptr);
    CQZDrawShape* car = v->GetModel()->FindRuntimeShape("car");
    // Range 100 over a length of 200: the value itself (not value - minimum) is the fraction
    Drive(25, 0);
    EXPECT_EQ(Centre(car).x, 50);
    EXPECT_EQ(Centre(car).y, 150);  // upwards, the segment's direction
    // 75 / 100 of 200 is 150 along the path: the first segment uses up 100, and the other 50 run
    // along the second from x 50 to x 100.
    Drive(75, 0);
    EXPECT_EQ(Centre(car).x, 100);
    EXPECT_EQ(Centre(car).y, 100);
}

TEST_F(Motion, ZeroRangeMovesNothing)
{
    // Minimum and maximum are equal, which would make the range a divisor of zero for both driving
    // shapes.
    CQuillmarkView* v = OpenMotionPage({{0, 100}, {200, 100}}, 10, 10);
    ASSERT_NE(v, nullptr);
    CQZDrawShape* car = v->GetModel()->FindRuntimeShape("car");
    // Taken after the page's first paint, so any later difference can only come from Drive.
    const QZPRect before = car->GetSnapRect();
    Drive(50, 50);
    EXPECT_EQ(car->GetSnapRect().left, before.left);
    EXPECT_EQ(car->GetSnapRect().top, before.top);
    EXPECT_EQ(v->GetModel()->FindRuntimeShape("bar")->GetSnapRect().Height(), 100);
}

TEST_F(Motion, ScaleReferenceStretchesFromItsAnchor)
{
    struct Row {
        int dir, anchor;
        double value;
        QZPRect expect;
    } rows[] = {
        {0, 1, 50, {300, 100, 320, 150}},   // standing on the bottom edge
        {0, 1, 2, {300, 146, 320, 150}},    // below 5 becomes 4
        {0, 0, 50, {300, 50, 320, 100}},    // hanging from the top edge
        {0, 2, 50, {300, 75, 320, 125}},    // centred
        {1, 0, 50, {300, 50, 310, 150}},    // horizontal from the left edge
        {3, 0, 50, {300, 50, 320, 150}},    // unknown direction: nothing moves
    };
    // The bar starts 20 wide and 100 high, so a value of 50 halves the scaled side while the
    // anchored edge keeps its coordinate: bottom 150, top 50 or left 300. Centred, 25 comes off
    // both ends.
    for (const Row& r : rows) {
        CQuillmarkView* v = OpenMotionPage({{0, 100}, {200, 100}}, 0, 100, r.dir, r.anchor);
        ASSERT_NE(v, nullptr);
        Drive(0, r.value);
        const QZPRect got = v->GetModel()->FindRuntimeShape("bar")->GetSnapRect();
        EXPECT_EQ(got.left, r.expect.left) << r.dir << "/" << r.anchor << " at " << r.value;
        EXPECT_EQ(got.top, r.expect.top) << r.dir << "/" << r.anchor << " at " << r.value;
        EXPECT_EQ(got.right, r.expect.right) << r.dir << "/" << r.anchor << " at " << r.value;
        EXPECT_EQ(got.bottom, r.expect.bottom) << r.dir << "/" << r.anchor << " at " << r.value;
        // Each round saves and opens the same file name, so the page is closed before the next
        // round opens its own.
        v->GetDocument()->OnCloseDocument();
    }
}

TEST_F(Motion, AValueFarPastTheMaximumStretchesFarButStaysARectangle)
{
    // Each anchor and direction, driven ten orders past the maximum and to the other side:
    // the anchored edge stays, the shape stays a proper rectangle, and the page still draws
    for (int anchor = 0; anchor <= 2; ++anchor)
        for (double value : {1e12, 244947778.0 * 62, -1e12}) {
            CQuillmarkView* v = OpenMotionPage({{0, 100}, {200, 100}}, 0, 100, 2, anchor);
            ASSERT_NE(v, nullptr);
            // The bar is 100 high for a range of 100, so plain scaling would ask for a height
            // equal to the value, far beyond a 32-bit integer. An unchecked conversion could turn
            // the edges around.
            Drive(0, value);
            const QZPRect got = v->GetModel()->FindRuntimeShape("bar")->GetSnapRect();
            EXPECT_LT(got.left, got.right) << anchor << " at " << value;
            EXPECT_LT(got.top, got.bottom) << anchor << " at " << value;
            if (anchor == 0)
                EXPECT_EQ(got.top, 50) << value;
            if (anchor == 1)
                EXPECT_EQ(got.bottom, 150) << value;
            if (value > 0)
                EXPECT_GT(got.Height(), 1000000) << anchor;
            v->GetDocument()->OnCloseDocument();
        }
}

TEST_F(Motion, UserWhoMayNotOperateTheShapeSeesItStill)
{
    CQuillmarkView* v = OpenMotionPage({{0, 100}, {200, 100}}, 0, 100);
    ASSERT_NE(v, nullptr);
    CQZDrawShape* path = v->GetModel()->FindRuntimeShape("path");
    CQZDrawShape* car = v->GetModel()->FindRuntimeShape("car");
    // The restriction sits on the driving path, not on the car. The user holds area 1 only, so
    // area 7 is out of reach.
    path->PutPropStringValue(PID_ACCESS_AREAS, "7");
    auto* user = new CUserObj;
    user->m_strName = "op";
    user->m_arrAreas = {1};
    app.m_pWorkSpace->AddUser(user);
    app.SetCurrentUser(user);
    const QZPRect before = car->GetSnapRect();
    SetVar(posVar, 50);
    app.NotifyObservers(QM_NOTIFY_DATA_CHANGED, nullptr);
    // Without this render the car would stay put for anyone, and the check below would prove
    // nothing.
    v->RenderPage();
    EXPECT_EQ(car->GetSnapRect().left, before.left);
}

TEST(MotionHelpers, PolylineSegmentAndRectAroundPoint)
{
    std::vector<POINT> pts{{0, 0}, {30, 40}, {30, 100}};
    POINT a{}, b{};
    double r = 0;
    // The segments are 50 and 60 long. A distance of 70 passes the first and ends 20 into the
    // second, so a is that segment's start and r the remainder. 500 exceeds the total of 110 and
    // finds no segment.
    ASSERT_TRUE(CQuillmarkView::FindPolylineSegment(pts, a, b, r, 70));
    EXPECT_EQ(a.x, 30);
    EXPECT_EQ(a.y, 40);
    EXPECT_DOUBLE_EQ(r, 20.0);
    EXPECT_FALSE(CQuillmarkView::FindPolylineSegment(pts, a, b, r, 500));
    RECT rc;
    CQuillmarkView::RectAroundPoint(10, 10, rc, 5, 7);
    EXPECT_EQ(rc.left, 7);   // 7.5 truncated
    EXPECT_EQ(rc.top, 6);    // 6.5 truncated
    EXPECT_EQ(rc.right, 12);
    EXPECT_EQ(rc.bottom, 13);
    // Only the leading number counts; text without one gives 0.
    EXPECT_DOUBLE_EQ(CQuillmarkView::TextToNumber("12.5abc"), 12.5);
    EXPECT_DOUBLE_EQ(CQuillmarkView::TextToNumber("abc"), 0.0);
}
