// Programs handed over by the parser: each keeps computing its own text while the parser goes
// on compiling others, with the same results as the parser's own evaluation.
#include "ExprTestUtil.h"

#include <vector>

namespace {

struct Bound {
    double a = 2, b = 5, hits = 0;
    HMICalcParser parser;
    Bound()
    {
        parser.DefineVar("a", &a);
        parser.DefineVar("b", &b);
        parser.DefineFunc(new BumpFn(&hits));
    }
};

} // namespace

TEST(HMICalcProgram, EachProgramKeepsItsTextAndFollowsTheVariables)
{
    // Plain operands, a variable read twice, a call that is not built in (so the variables
    // go through their proxies), constants folded, and a constant program.
    const char* const texts[] = {"a", "a*2+b", "a*a-b", "(a+b)/2 > 3", "bump()+a+a", "max(a,b)-min(a,b)", "2^3+1", ""};
    Bound e;
    std::vector<HMICalcProgram> programs;
    for (const char* t : texts) {
        e.parser.Compile(t);
        programs.emplace_back();
        e.parser.TakeProgram(programs.back());
        EXPECT_EQ(e.parser.GetExpression(), "");
    }
    Bound ref;
    for (double a : {2.0, -3.5, 10.0}) {
        e.a = ref.a = a;
        e.b = ref.b = a + 1;
        for (size_t i = 0; i < programs.size(); ++i) {
            SCOPED_TRACE(texts[i]);
            const double want = ref.parser.Evaluate(texts[i]);
            const double got = programs[i].Evaluate();
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got));
            else
                EXPECT_EQ(got, want);
        }
    }
    EXPECT_EQ(e.hits, ref.hits);
    EXPECT_TRUE(programs[6].IsConstant());
    EXPECT_FALSE(programs[1].IsConstant());
    // A program moved elsewhere still reads through its own slots.
    HMICalcProgram moved = std::move(programs[4]);
    e.a = 1;
    EXPECT_EQ(moved.Evaluate(), 2.0);
    EXPECT_TRUE(std::isnan(programs[4].Evaluate()));
    // The parser itself compiles and evaluates as before.
    EXPECT_EQ(e.parser.Evaluate("a+b"), 12.0);
}
