// The link graph of shapes with ports: the links at a shape by direction, the shapes one link
// away and the shapes along chains, on one small net with a branch, a cycle and a loose end.
#include "korvane/QZDataModel.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZPortShape.h"
#include "korvane/QZRectShape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// a -> b -> c -> a (a cycle), d -> b, e -> (nothing), f alone
class LinkGraph : public ::testing::Test {
protected:
    // The letter serves as caption, which Names prints, and as key, by which S finds the shape.
    // Links go in as ab, bc, ca, db, and the expected lists rely on that order.
    void SetUp() override
    {
        for (const char* k : {"a", "b", "c", "d", "e", "f"}) {
            auto* s = new CQZRectShape;
            s->Create(QZPRect(0, 0, 20, 20), k);
            s->SetKeyId1(k);
            m.InsertShape(s);
        }
        Link("a", "b");
        Link("b", "c");
        Link("c", "a");
        Link("d", "b");
        // With only its from end connected, this link counts among the links of e but leads to no
        // neighbour.
        auto* open = new CQZLinkShape;
        open->Create(QZPRect(0, 0, 10, 10), "open");
        open->ConnectPorts(Port("e"), nullptr);
        m.InsertShape(open);
    }
    // The cast is unchecked: k must be one of the six keys set in SetUp.
    CQZDrawPortsShape* S(const char* k) { return static_cast<CQZDrawPortsShape*>(m.FindShapeWithKey(k)); }
    CQZPortShape* Port(const char* k)
    {
        // An existing centre port is used before a new one is made at the middle of the shape.
        return S(k)->GetCenterPort() ? S(k)->GetCenterPort() : S(k)->CreateDefaultPort(0.5, 0.5);
    }
    void Link(const char* from, const char* to)
    {
        auto* l = new CQZLinkShape;
        l->Create(QZPRect(0, 0, 10, 10), CString(from) + to);
        l->ConnectPorts(Port(from), Port(to));
        m.InsertShape(l);
    }
    // Keeps the order of the list, so the test checks order as well as content. An empty list
    // gives an empty string.
    template <class T>
    static std::string Names(const std::vector<T*>& list)
    {
        std::string out;
        for (T* s : list)
            out += std::string(out.empty() ? "" : " ") + s->GetObjectCaption().GetString();
        return out;
    }
    CQZDataModel m;
};

} // namespace

TEST_F(LinkGraph, ListsFollowTheirDirection)
{
    struct Row {
        const char* shape;
        const char* links;
        const char* leaving;
        const char* arriving;
        const char* near;
        const char* nearFrom;
        const char* nearTo;
        const char* chain;
        const char* chainFrom;
        const char* chainTo;
    };
    // Chains leave out their start even when the cycle returns to it: from b the links lead to c,
    // then a, then b again, giving "c a". Against the direction from a come c, then b, then d.
    // Nothing arrives at d, so its last column is empty although it reaches the whole cycle.
    const Row rows[] = {
        {"a", "ab ca", "ab", "ca", "b c", "b", "c", "b c d", "b c", "c b d"},
        {"b", "ab bc db", "bc", "ab db", "a c d", "c", "a d", "a c d", "c a", "a d c"},
        {"d", "db", "db", "", "b", "b", "", "b a c", "b c a", ""},
        {"e", "open", "open", "", "", "", "", "", "", ""},
        {"f", "", "", "", "", "", "", "", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.shape);
        CQZDrawPortsShape* s = S(r.shape);
        EXPECT_EQ(Names(s->GetAllLinks()), r.links);
        EXPECT_EQ(Names(s->GetAllFromLinks()), r.leaving);
        EXPECT_EQ(Names(s->GetAllToLinks()), r.arriving);
        EXPECT_EQ(Names(s->GetAllLinkShapes()), r.near);
        EXPECT_EQ(Names(s->GetAllLinkFromShapes()), r.nearFrom);
        EXPECT_EQ(Names(s->GetAllLinkToShapes()), r.nearTo);
        EXPECT_EQ(Names(s->GetShapesLinked()), r.chain);
        EXPECT_EQ(Names(s->GetShapesLinkedFrom()), r.chainFrom);
        EXPECT_EQ(Names(s->GetShapesLinkedTo()), r.chainTo);
    }
}
