// Hit areas, handles and the three forms of points and anchors: the area on its own, and a
// shape that builds its area from its points plus a label box beside it, as the bar shapes do.
#include "TestSupport.h"

#include "korvane/QZArea.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZPHandle.h"
#include "korvane/QZRectShape.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kvtest;

// A bar with a 20 x 10 label box centred on its label point. Its area override does not call
// the base, as the shapes built on the library do not.
class CBarWithLabel : public CQZRectShape {
    DECLARE_SERIAL(CBarWithLabel)
public:
    CBarWithLabel() { SetPolyObject(TRUE); }
    CBarWithLabel(const CBarWithLabel& src) : CQZRectShape() { *this = src; }
    CBarWithLabel& operator=(const CBarWithLabel& src)
    {
        CQZRectShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CBarWithLabel(*this); }

    BOOL Create(const QZPRect& rc, CString strCaption) override
    {
        AllocMemory(4);
        SetPointAt(0, rc.TopLeft());
        SetPointAt(1, rc.TopRight());
        SetPointAt(2, rc.BottomRight());
        SetPointAt(3, rc.BottomLeft());
        SetLabelPoint(QZPPoint(rc.left, rc.top - 20));
        CQZRectShape::Create(rc, strCaption);
        RemoveAllPorts();
        CreateDefaultPort(0.5, 0.5);
        return TRUE;
    }
    void Serialize(CArchive& ar) override
    {
        CQZRectShape::Serialize(ar);
        if (ar.IsStoring()) {
            ar << GetAnchor().dpt.x << GetAnchor().dpt.y;
        } else {
            ar >> GetAnchor().dpt.x >> GetAnchor().dpt.y;
            ValidatePoints();
        }
    }
    void GeometryUpdated(CQZArea* pArea) override
    {
        ++m_nAreaBuilds;
        if (!pArea || GetPointCount() == 0)
            return;
        pArea->BuildArea(GetPoints(), GetPointCount());
        m_rcPosition = pArea->GetBoundingRect();
        CQZArea label;
        const QZPRect box = QZPRect::CreateFromCenter(GetLabelPoint(), 20, 10);
        label.BuildArea(box);
        pArea->CombineArea(label);
        // Room for a shadow of the label that the area does not take.
        QZPRect bound = CQZDrawHelper::GetMaxRectExt(m_rcPosition, box);
        bound.right += 30;
        CalcExtendBoundRect(bound);
    }
    void GetPlusSpotLocation(CQZPHandleList& list) override
    {
        list.AddHandle(new CQZPHandle(QZP_HANDLE_ANCHOR, GetLabelPoint()), 0);
    }

    int m_nAreaBuilds = 0;
};
IMPLEMENT_SERIAL(CBarWithLabel, CQZRectShape, 0)

TEST(KorvaneArea, OutlinesHitInsideClosedOnesAndNearEveryOne)
{
    const POINT tri[3] = {{0, 0}, {40, 0}, {0, 40}};
    const POINT hook[3] = {{100, 0}, {140, 0}, {140, 40}};
    struct Case {
        const char* what;
        POINT pt;
        int tol;
        bool hit;
    } cases[] = {
        {"inside the triangle", {10, 10}, 0, true},
        {"on the triangle's slanted edge", {20, 20}, 0, true},
        {"beyond the slanted edge", {25, 25}, 0, false},
        {"beyond the slanted edge, within the tolerance", {22, 22}, 3, true},
        {"inside the bend of the open hook", {120, 10}, 0, false},
        {"on the open hook's segment", {140, 20}, 0, true},
        {"near the hook's end", {143, 42}, 3, false},
        {"near the hook's end, tolerance enough", {142, 42}, 3, true},
        {"the gap the open hook leaves closed", {120, 20}, 1, false},
    };
    CQZArea area;
    area.BuildArea(tri, 3, CQZArea::QZ_AREA_CLOSED);
    CQZArea open;
    open.BuildArea(hook, 3, CQZArea::QZ_AREA_OPEN);
    area.CombineArea(open);
    ASSERT_EQ(area.GetOutlineCount(), 2);
    for (const Case& c : cases)
        EXPECT_EQ(bool(area.PtInArea(c.pt, c.tol)), c.hit) << c.what;
    EXPECT_EQ(area.GetBoundingRect(), QZPRect(0, 0, 140, 40));
}

TEST(KorvaneArea, BuildingReplacesCombiningAddsClearingEmpties)
{
    CQZArea area;
    EXPECT_TRUE(area.IsEmpty());
    EXPECT_EQ(area.GetBoundingRect(), QZPRect());
    EXPECT_FALSE(area.PtInArea(QZPPoint(0, 0), 5));
    area.BuildArea(QZPRect(10, 10, 20, 20));
    area.BuildArea(QZPRect(50, 60, 70, 80));
    EXPECT_EQ(area.GetOutlineCount(), 1);
    EXPECT_EQ(area.GetBoundingRect(), QZPRect(50, 60, 70, 80));
    // The corners go clockwise from the top-left.
    const std::vector<POINT>& pts = area.GetOutline(0);
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(QZPPoint(pts[1]), QZPPoint(70, 60));
    EXPECT_EQ(QZPPoint(pts[3]), QZPPoint(50, 80));
    area.CombineArea(area);
    EXPECT_EQ(area.GetOutlineCount(), 2);
    area.BuildArea(nullptr, 0);
    EXPECT_TRUE(area.IsEmpty());
    area.BuildArea(QZPRect(1, 1, 2, 2));
    area.Clear();
    EXPECT_TRUE(area.IsEmpty());
}

TEST(KorvaneArea, AShapesAreaFollowsEveryChangeOfGeometryAndDecidesItsHitTest)
{
    CBarWithLabel bar;
    bar.Create(QZPRect(100, 100, 200, 110), "");
    // The label box lies outside the bar: it hits, and the bound covers it.
    struct Case {
        const char* what;
        POINT pt;
        bool hit;
    } before[] = {{"the bar", {150, 105}, true},
                  {"the label box", {100, 80}, true},
                  {"between bar and label", {100, 90}, false},
                  {"beside the bar", {210, 105}, false}};
    for (const Case& c : before)
        EXPECT_EQ(bool(bar.HitTest(c.pt, 1)), c.hit) << c.what;
    EXPECT_LE(bar.GetBoundRect().top, 75);
    EXPECT_LE(bar.GetBoundRect().left, 90);
    // The bound the class worked out widens the shape's bound, not its hit area.
    EXPECT_GE(bar.GetBoundRect().right, 230);
    EXPECT_FALSE(bar.HitTest(QZPPoint(220, 105), 1));

    const int builds = bar.m_nAreaBuilds;
    bar.MoveShape(0, 100);
    EXPECT_GT(bar.m_nAreaBuilds, builds);
    EXPECT_EQ(bar.GetLabelPoint(), QZPPoint(100, 180));
    EXPECT_TRUE(bar.HitTest(QZPPoint(100, 180), 1));
    EXPECT_FALSE(bar.HitTest(QZPPoint(100, 80), 1));

    bar.PositionShape(QZPRect(0, 0, 50, 10));
    EXPECT_EQ(bar.GetDrawRect(), QZPRect(0, 0, 50, 10));
    EXPECT_TRUE(bar.HitTest(QZPPoint(25, 5), 0));
    EXPECT_TRUE(bar.HitTest(bar.GetLabelPoint(), 0));

    // A plain shape keeps its own rule: its area stays empty.
    CQZRectShape plain;
    plain.Create(QZPRect(0, 0, 10, 10), "");
    EXPECT_TRUE(plain.GetHitArea().IsEmpty());
    EXPECT_TRUE(plain.HitTest(QZPPoint(5, 5), 0));
}

TEST(KorvaneArea, LinksFollowAShapeWhoseAreaOverrideSkipsTheBase)
{
    CQZDataModel model;
    auto* bar = new CBarWithLabel;
    bar->Create(QZPRect(100, 100, 200, 110), "");
    auto* box = new CQZRectShape;
    box->Create(QZPRect(0, 0, 20, 20), "");
    model.InsertShape(bar);
    model.InsertShape(box);
    auto* link = new CQZLinkShape;
    link->Create(QZPRect(0, 0, 1, 1), "");
    link->ConnectPorts(box->GetPortAt(0), bar->GetPortAt(0));
    model.InsertShape(link);
    link->RelayoutTrackPoints();
    EXPECT_EQ(link->GetPointAt(link->GetPointCount() - 1), QZPPoint(150, 105));
    bar->MoveShape(10, 50);
    EXPECT_EQ(link->GetPointAt(link->GetPointCount() - 1), QZPPoint(160, 155));
}

TEST(KorvaneArea, ALoadedShapeBuildsItsAreaAndCopiesKeepIt)
{
    CQZDataModel model;
    auto* bar = new CBarWithLabel;
    bar->Create(QZPRect(100, 100, 200, 110), "");
    bar->SetObjectName("BAR");
    model.InsertShape(bar);
    CQZDataModel loaded;
    LoadModel(loaded, SaveModel(model));
    auto* back = dynamic_cast<CBarWithLabel*>(loaded.FindCompWithName("BAR"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetLabelPoint(), QZPPoint(100, 80));
    EXPECT_EQ(back->GetHitArea(), bar->GetHitArea());
    EXPECT_TRUE(back->HitTest(QZPPoint(100, 80), 0));
    EXPECT_EQ(loaded.HitTest(QZPPoint(100, 80)), back);

    std::unique_ptr<CQZDrawShape> copy(back->Copy());
    EXPECT_EQ(copy->GetHitArea(), back->GetHitArea());
    EXPECT_EQ(copy->GetLabelPoint(), QZPPoint(100, 80));
}

TEST(KorvaneArea, HandlesAreOwnedByTheListInTheOrderAdded)
{
    CBarWithLabel bar;
    bar.Create(QZPRect(0, 40, 100, 50), "");
    CQZPHandleList list;
    bar.GetPlusSpotLocation(list);
    list.AddHandle(new CQZPHandle(QZP_HANDLE_EXT_ANCHOR, QZPPoint(7, 8)), 1);
    list.AddHandle(nullptr, 0);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->GetKind(), QZP_HANDLE_ANCHOR);
    EXPECT_EQ(list.GetAt(0)->GetPoint(), QZPPoint(0, 20));
    EXPECT_EQ(list.GetAt(1)->GetFlag(), 1);
    EXPECT_EQ(list.FindKind(QZP_HANDLE_EXT_ANCHOR), list.GetAt(1));
    EXPECT_EQ(list.FindKind(QZP_HANDLE_ROTATE_CENTER), nullptr);
    EXPECT_EQ(list.GetAt(2), nullptr);

    // The library's shapes add no extra handles and offer the rotation handle unless protected.
    CQZRectShape plain;
    plain.Create(QZPRect(0, 40, 100, 60), "");
    CQZPHandleList none;
    plain.GetPlusSpotLocation(none);
    plain.GetRotateCenterSpotLocation(none);
    EXPECT_EQ(none.GetCount(), 0);
    POINT pt{-1, -1};
    EXPECT_TRUE(plain.GetRotateSpotLocation(pt));
    EXPECT_EQ(QZPPoint(pt), QZPPoint(50, 20));
    plain.SetRotateProtect(TRUE);
    pt = {-1, -1};
    EXPECT_FALSE(plain.GetRotateSpotLocation(pt));
    EXPECT_EQ(QZPPoint(pt), QZPPoint(-1, -1));
}

TEST(KorvaneAnchors, ATurnedShapeKeepsItsAnchorsInItsOwnFrame)
{
    CQZRectShape s;
    s.Create(QZPRect(0, 0, 100, 100), "");
    EXPECT_EQ(s.GetMatrixData(), nullptr);
    s.SetLabelPoint(QZPPoint(100, 50));
    EXPECT_EQ(s.GetAnchor().dpt, QZPFloat(100, 50));
    EXPECT_EQ(s.GetAnchor().ptTrack, QZPPoint(100, 50));

    s.RotateShape(900);
    ASSERT_NE(s.GetMatrixData(), nullptr);
    // The own frame stays; the canvas point turns a quarter about the centre (clockwise).
    EXPECT_EQ(s.GetAnchor().dpt, QZPFloat(100, 50));
    EXPECT_EQ(s.GetLabelPoint(), QZPPoint(50, 100));
    // The tracking copy follows only when asked.
    EXPECT_EQ(s.GetAnchor().ptTrack, QZPPoint(100, 50));
    s.TrackUpdatePoints();
    EXPECT_EQ(s.GetAnchor().ptTrack, QZPPoint(50, 100));

    // A point set on the turned shape is taken back into the own frame.
    s.SetExtAnchorPoint(QZPPoint(50, 0));
    EXPECT_NEAR(s.GetExtAnchor().dpt.x, 0.0, 1e-9);
    EXPECT_NEAR(s.GetExtAnchor().dpt.y, 50.0, 1e-9);
    s.RotateShape(-900);
    EXPECT_EQ(s.GetMatrixData(), nullptr);
    EXPECT_EQ(s.GetExtAnchorPoint(), QZPPoint(0, 50));

    // Writing a floating form changes nothing drawn until the points are validated.
    s.GetAnchor().dpt = QZPFloat(10.4, 20.6);
    EXPECT_EQ(s.GetLabelPoint(), QZPPoint(100, 50));
    s.ValidatePoints();
    EXPECT_EQ(s.GetLabelPoint(), QZPPoint(10, 21));
}

TEST(KorvaneAnchors, PolygonShapesTurnTheirPointsAndKeepTheFloatingFormsExact)
{
    CQZLineShape line;
    line.Create(QZPRect(0, 0, 100, 0), "");
    line.SetLabelPoint(QZPPoint(0, 30));
    line.RotateShape(900);
    EXPECT_EQ(line.GetMatrixData(), nullptr);
    EXPECT_EQ(line.GetPointAt(0), QZPPoint(50, -50));
    EXPECT_EQ(line.GetLabelPoint(), QZPPoint(20, -50));

    // Scaling down by three and back brings every form back: the floating points carry what
    // the integer points round away.
    CQZLineShape l2;
    l2.Create(QZPRect(0, 0, 100, 0), "");
    l2.AddPoint(QZPPoint(1, 1));
    const QZPRect big(0, 0, 100, 100), small(0, 0, 33, 33);
    l2.ScaleShape(big, small);
    EXPECT_EQ(l2.GetPointAt(2), QZPPoint(0, 0));
    EXPECT_NEAR(l2.GetFloatPointAt(2).x, 0.33, 1e-9);
    l2.ScaleShape(small, big);
    EXPECT_EQ(l2.GetPointAt(1), QZPPoint(100, 0));
    EXPECT_EQ(l2.GetPointAt(2), QZPPoint(1, 1));

    // Tracking copies move on their own and come back from the points.
    l2.TrackSetPointAt(0, QZPPoint(-5, -5));
    EXPECT_EQ(l2.TrackGetPointAt(0), QZPPoint(-5, -5));
    EXPECT_EQ(l2.GetPointAt(0), QZPPoint(0, 0));
    l2.TrackUpdatePoints();
    EXPECT_EQ(l2.TrackGetPointAt(0), QZPPoint(0, 0));
    // A rotation centre not placed yet stays at the origin; a placed one moves with the shape.
    CQZLineShape l3;
    l3.Create(QZPRect(10, 10, 50, 10), "");
    l3.MoveShape(5, 5);
    EXPECT_EQ(l3.GetRotateCenter().dpt, QZPFloat());
    l3.SetRotateCenterPoint(QZPPoint(15, 15));
    l3.MoveShape(5, 5);
    EXPECT_EQ(l3.GetRotateCenter().pt, QZPPoint(20, 20));
    // A library shape takes no anchor moves.
    EXPECT_FALSE(l2.OffsetAnchorPoint(QZPPoint(1, 1)));
    EXPECT_FALSE(l2.TrackOffsetAnchorPoint(QZPPoint(1, 1)));
}
