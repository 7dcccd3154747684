// The one walk over shapes and the composites among them: depth first, each shape before its
// children, siblings in z-order, and a search that ends at its first match.
#include "korvane/QZCompositeShape.h"
#include "korvane/QZRectShape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CQZDrawShape* Leaf(const char* key)
{
    auto* s = new CQZRectShape;
    s->SetKeyId1(key);
    return s;
}

CQZCompositeShape* Group(const char* key, std::initializer_list<CQZDrawShape*> children)
{
    auto* c = new CQZCompositeShape;
    c->SetKeyId1(key);
    for (CQZDrawShape* s : children)
        c->AddShape(s);
    return c;
}

struct Tree {
    // a, g1 (b, g2 (c, d), e), f
    Tree()
    {
        shapes = {Leaf("a"), Group("g1", {Leaf("b"), Group("g2", {Leaf("c"), Leaf("d")}), Leaf("e")}), Leaf("f")};
    }
    ~Tree()
    {
        for (CQZDrawShape* s : shapes)
            s->Release();
    }
    CQZCompList shapes;
};

} // namespace

TEST(KorvaneCompositeWalk, VisitsEachShapeBeforeItsChildrenInZOrder)
{
    Tree t;
    std::string order;
    QZForEachShapeDeep(t.shapes, [&](CQZDrawShape* s) { order += std::string(s->GetKeyId1().GetString()) + " "; });
    EXPECT_EQ(order, "a g1 b g2 c d e f ");

    std::string inside;
    QZForEachShapeDeep(static_cast<CQZCompositeShape*>(t.shapes[1])->GetChildren(),
                       [&](CQZDrawShape* s) { inside += std::string(s->GetKeyId1().GetString()) + " "; });
    EXPECT_EQ(inside, "b g2 c d e ");

    QZForEachShapeDeep({}, [](CQZDrawShape*) { ADD_FAILURE(); });
}

TEST(KorvaneCompositeWalk, FindEndsAtTheFirstMatch)
{
    Tree t;
    const struct {
        const char* key;
        int visited;  // shapes looked at, the match included
    } cases[] = {{"a", 1}, {"g2", 4}, {"d", 6}, {"f", 8}, {"none", 8}};
    for (const auto& c : cases) {
        int visited = 0;
        CQZDrawShape* found = QZFindShapeDeep(t.shapes, [&](CQZDrawShape* s) {
            ++visited;
            return s->GetKeyId1() == c.key;
        });
        EXPECT_EQ(visited, c.visited) << c.key;
        EXPECT_STREQ(found ? found->GetKeyId1().GetString() : "none", c.key);
    }
}
