// The busbar port: link points and directions on horizontal and vertical bars, the nearest
// point, other parents, tracking, and links laid out by the library between real ports.
#include "GaugeTestSupport.h"

#include "korvane/QZLinkShape.h"
#include "korvane/QZRectShape.h"
#include "shapes/drawn/NewPort.h"
#include "shapes/drawn/QZVertMatherLineShape.h"
#include "shapes/gauges/QZMatherDotShape.h"
#include "shapes/gauges/QZMatherLineShape.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// A small block whose centre port sits at the point.
struct Block {
    // The rectangle reaches five pixels out on both axes, so the port at fractions (0.5, 0.5)
    // lands exactly on c.
    explicit Block(const POINT& c)
    {
        shape.Create(QZPRect(c.x - 5, c.y - 5, c.x + 5, c.y + 5), "");
        // Clears whatever ports the shape already has, so that the one made next is its sole port.
        shape.RemoveAllPorts();
        port = shape.CreateDefaultPort(0.5, 0.5);
    }
    CQZRectShape shape;
    // Points into shape, so it is valid no longer than this Block; a copied Block would still
    // point at the first one's port.
    CQZPortShape* port = nullptr;
};

// A port whose owner is being dragged to another place.
class DraggedPort : public CQZPortShape {
public:
    // Reports the position the test stored, so a drag can be played through without moving the
    // owner shape.
    QZPPoint GetLinkTrackPoint() const override { return track; }
    QZPPoint track;
};

std::vector<POINT> Points(const CQZLinkShape& l)
{
    // The points are copied out, so a result stays as it was when the link is laid out again.
    std::vector<POINT> v;
    for (int i = 0; i < l.GetPointCount(); ++i)
        v.push_back(l.GetPointAt(i));
    return v;
}

bool Same(const std::vector<POINT>& a, const std::vector<QZPPoint>& b)
{
    // Must come first: the loop indexes b by a's size.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}
} // namespace

// The expected ends follow from clamping the other port's centre to the bus rectangle inset by one
// pixel. The vertical bus (98, 0) ... (102, 300) leaves x 99 ... 101 and y 1 ... 299, so (200,
// 350) becomes (101, 299), while (99, 150) lies inside and stays. The direction depends on the
// side of the centre line, and a tie goes right or down: x = 100 gives (1, 0).
TEST(NewPort, LinksEndOnTheBarAndLeaveItTowardTheirOtherEnd)
{
    CQZVertMatherLineShape vert;
    vert.Create(QZPRect(90, 0, 110, 300), ""); // bus (98, 0) ... (102, 300)
    CQZMatherLineShape horz;
    horz.Create(QZPRect(0, 90, 300, 110), ""); // bus (0, 98) ... (300, 102)
    // A width of 2 reaches two pixels to both sides of the centre line y = 100, hence 98 ... 102.
    horz.PutPropIntValue(P_ID_BUS_WIDTH, 2);
    ASSERT_EQ(vert.GetBusLineRect(), QZPRect(98, 0, 102, 300));
    ASSERT_EQ(horz.GetBusLineRect(), QZPRect(0, 98, 300, 102));
    const struct {
        const char* what;
        CQZDrawPortsShape* bus;
        QZPPoint other;
        QZPPoint end;
        CSize dir;
    } cases[] = {
        {"vertical, other to the left", &vert, {40, 120}, {99, 120}, {-1, 0}},
        {"vertical, other right and below", &vert, {200, 350}, {101, 299}, {1, 0}},
        {"vertical, other inside, left half", &vert, {99, 150}, {99, 150}, {-1, 0}},
        {"vertical, other inside, right half", &vert, {101, 150}, {101, 150}, {1, 0}},
        {"vertical, other on the centre line", &vert, {100, 350}, {100, 299}, {1, 0}},
        {"horizontal, other above", &horz, {120, 40}, {120, 99}, {0, -1}},
        {"horizontal, other right and below", &horz, {350, 200}, {299, 101}, {0, 1}},
        {"horizontal, other level with the bar", &horz, {-50, 100}, {1, 100}, {0, 1}},
    };
    for (const auto& c : cases) {
        Block other(c.other);
        auto* port = dynamic_cast<CNewPort*>(c.bus->GetPortAt(0));
        ASSERT_NE(port, nullptr) << c.what;
        CQZLinkShape link;
        link.Create(QZPRect(0, 0, 1, 1), "");
        link.ConnectPorts(port, other.port);
        // Asks the port directly; the next check reads the end that connecting the ports has
        // already laid out.
        EXPECT_EQ(port->GetLinkPointForLink(&link), c.end) << c.what;
        EXPECT_EQ(QZPPoint(link.GetPointAt(0)), c.end) << c.what << ": the layout asked the port";
        EXPECT_EQ(port->DoGenDirs(&link, c.end, c.bus->GetSnapRect(), other.port), c.dir) << c.what;
        // Without the other port the direction comes from the link's end that is off the bar.
        EXPECT_EQ(port->DoGenDirs(&link, c.end, QZPRect(), nullptr), c.dir) << c.what;
        EXPECT_FALSE(port->IsCenterPort());
        // The bars outlive this pass, so the link is taken off their port before the next case
        // connects a new one.
        link.Disconnect();
    }
}

TEST(NewPort, NearestPointsNewLayoutLinksAndOtherParents)
{
    CQZVertMatherLineShape vert;
    vert.Create(QZPRect(90, 0, 110, 300), "");
    CQZMatherLineShape horz;
    horz.Create(QZPRect(0, 90, 300, 110), "");
    auto* vp = static_cast<CNewPort*>(vert.GetPortAt(0));
    auto* hp = static_cast<CNewPort*>(horz.GetPortAt(0));
    // The nearest point lies on the centre line and is clamped to the full bar, without the
    // one-pixel inset of a link's end: y = 999 gives 300, not 299.
    EXPECT_EQ(vp->GetNearestLinkPoint(QZPPoint(40, 120)), QZPPoint(100, 120));
    EXPECT_EQ(vp->GetNearestLinkPoint(QZPPoint(40, 999)), QZPPoint(100, 300));
    EXPECT_EQ(hp->GetNearestLinkPoint(QZPPoint(40, 10)), QZPPoint(40, 100));
    EXPECT_EQ(hp->GetParentKind(), CNewPort::kHorizontalBus);
    EXPECT_EQ(vp->GetParentKind(), CNewPort::kVerticalBus);
    CQZMatherDotShape dot;
    dot.Create(QZPRect(0, 0, 20, 20), "");
    auto* dotPort = static_cast<CNewPort*>(dot.CreatePortWithClass(RUNTIME_CLASS(CNewPort), 0.5, 0.5));
    EXPECT_EQ(dotPort->GetParentKind(), CNewPort::kHorizontalBus) << "a dot is a busbar by class";

    // A link of the new layout style ends at the port's own point.
    Block other(QZPPoint(40, 120));
    CQZLinkShape link;
    link.Create(QZPRect(0, 0, 1, 1), "");
    link.SetLinkStyle(1);
    link.ConnectPorts(vp, other.port);
    // The block at (40, 120) would pull an ordinary link's end to (99, 120); style 1 ignores that
    // rule.
    EXPECT_EQ(QZPPoint(link.GetPointAt(0)), vp->GetPortCenter());
    EXPECT_EQ(link.GetPointCount(), 2) << "and keeps its own points";
    link.Disconnect();

    // On a block: its snap rectangle's rule, and the block's centre only for a small block.
    CQZRectShape small, large;
    small.Create(QZPRect(0, 0, 8, 8), "");
    large.Create(QZPRect(100, 100, 160, 140), "");
    auto* sp = static_cast<CNewPort*>(small.CreatePortWithClass(RUNTIME_CLASS(CNewPort), 0.0, 0.0));
    auto* lp = static_cast<CNewPort*>(large.CreatePortWithClass(RUNTIME_CLASS(CNewPort), 0.0, 0.0));
    EXPECT_EQ(sp->GetParentKind(), CNewPort::kOther);
    // The port sits on the corner (0, 0), yet the 8 x 8 block answers with its centre (4, 4). The
    // 60 x 40 block below answers with the port's own point.
    EXPECT_EQ(sp->GetNearestLinkPoint(QZPPoint(50, 50)), QZPPoint(4, 4));
    EXPECT_EQ(lp->GetNearestLinkPoint(QZPPoint(50, 50)), lp->GetPortCenter());
    Block far(QZPPoint(300, 120));
    CQZLinkShape toBlock;
    toBlock.Create(QZPRect(0, 0, 1, 1), "");
    toBlock.ConnectPorts(lp, far.port);
    // The same inset clamp, applied to the snap rectangle (100, 100) ... (160, 140): x = 300 stops
    // at 159 and y = 120 is kept.
    EXPECT_EQ(QZPPoint(toBlock.GetPointAt(0)), QZPPoint(159, 120)) << "beside the block, its right side";
    EXPECT_EQ(lp->DoGenDirs(&toBlock, QZPPoint(159, 120), large.GetSnapRect(), far.port), CSize(0, 0))
        << "the library's answer";
    toBlock.Disconnect();
}

TEST(NewPort, WhileDraggedTheEndFollowsTheOtherEndsTrackingPoint)
{
    CQZMatherLineShape horz;
    horz.Create(QZPRect(0, 90, 300, 110), "");
    horz.PutPropIntValue(P_ID_BUS_WIDTH, 2);
    auto* hp = static_cast<CNewPort*>(horz.GetPortAt(0));
    Block owner(QZPPoint(50, 20));
    DraggedPort dragged;
    // The port is given the block as its parent, so owner is declared first and outlives it.
    dragged.Create(0.5, 0.5, &owner.shape);
    dragged.track = QZPPoint(50, 20);
    CQZLinkShape link;
    link.Create(QZPRect(0, 0, 1, 1), "");
    link.ConnectPorts(hp, &dragged);
    for (LONG x : {50, 120, 260, 400}) {
        dragged.track = QZPPoint(x, 20);
        link.TrackRelayout();
        // The bar's inset rectangle ends at x = 299, so a track point at x = 400 stops there; y =
        // 20 lies above and gives 99.
        EXPECT_EQ(link.TrackGetPointAt(0), QZPPoint(std::min<LONG>(x, 299), 99)) << x;
    }
    EXPECT_EQ(QZPPoint(link.GetPointAt(0)), QZPPoint(50, 99)) << "the link itself stays";
    dragged.track = QZPPoint(120, 300);
    // The point, rectangle and port passed are empty, so the direction has to come from the link's
    // tracking points. Those still end at the last loop position (400, 20), because the new track
    // point is not picked up until TrackRelayout runs.
    EXPECT_EQ(hp->DoGenTrackDirs(&link, QZPPoint(), QZPRect(), nullptr), CSize(0, -1))
        << "the tracking copy's far end is still above the bar";
    link.TrackRelayout();
    EXPECT_EQ(hp->DoGenTrackDirs(&link, QZPPoint(), QZPRect(), nullptr), CSize(0, 1));
    link.Disconnect();
}

TEST(NewPort, TheLibraryRoutesBusbarLinksSquare)
{
    CQZMatherLineShape horz;
    horz.Create(QZPRect(0, 90, 300, 110), "");
    horz.PutPropIntValue(P_ID_BUS_WIDTH, 2);
    CQZVertMatherLineShape vert;
    vert.Create(QZPRect(390, 0, 410, 300), "");
    Block below(QZPPoint(350, 200)), above(QZPPoint(120, 40));
    // From bar to bar, the vertical bar's centre lies right of and below the first bar's end,
    // giving (299, 101). The horizontal centre line y = 100 gives (399, 100) on the other bar. The
    // ends differ by one pixel in height, hence the short step through (299, 100).
    const struct {
        const char* what;
        CQZPortShape* from;
        CQZPortShape* to;
        std::vector<QZPPoint> points;
    } cases[] = {
        {"straight up from the bar", horz.GetPortAt(0), above.port, {{120, 99}, {120, 40}}},
        {"down from the bar, then across", horz.GetPortAt(0), below.port, {{299, 101}, {299, 200}, {350, 200}}},
        {"across to the vertical bar", below.port, vert.GetPortAt(0), {{350, 200}, {399, 200}}},
        // Each end lies where the other port's centre says: one turn joins them.
        {"from bar to bar", horz.GetPortAt(0), vert.GetPortAt(0), {{299, 101}, {299, 100}, {399, 100}}},
    };
    for (const auto& c : cases) {
        CQZLinkShape link;
        link.Create(QZPRect(0, 0, 1, 1), "");
        link.ConnectPorts(c.from, c.to);
        EXPECT_TRUE(Same(Points(link), c.points)) << c.what;
        // A second layout starts from points already routed and must not shift them or add turns.
        link.RelayoutTrackPoints();
        EXPECT_TRUE(Same(Points(link), c.points)) << c.what << ": laid out again, the same";
        link.Disconnect();
    }
    // Moving the bar takes its links along.
    CQZLinkShape link;
    link.Create(QZPRect(0, 0, 1, 1), "");
    link.ConnectPorts(horz.GetPortAt(0), above.port);
    horz.MoveShape(0, -30);
    // The centre line moves from y = 100 to 70. The block at (120, 40) is still above it, so the
    // end is one pixel higher, at 69.
    EXPECT_EQ(QZPPoint(link.GetPointAt(0)), QZPPoint(120, 69));
    link.Disconnect();
}
