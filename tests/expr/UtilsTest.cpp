// Text helpers, the no-value NaN and the value items.
#include "ExprTestUtil.h"

#include <cstring>

namespace {

TEST(ExprUtils, NaNBitPattern)
{
    const double n = GetNaN();
    std::uint64_t bits;
    std::memcpy(&bits, &n, 8);
    // The bits are compared because NaN is unequal even to itself, so comparing the doubles would
    // fail for the right value too.
    EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull);
    HMICalcParser p;
    double v = n;
    p.DefineVar("v", &v);
    EXPECT_EQ(p.Evaluate("isNaN(v)"), 1.0);
}

TEST(ExprUtils, IsNumber)
{
    // Digits with at most one decimal point count as a number, and so do "." and the empty text;
    // callers must test for emptiness themselves. Signs, exponents, a foreign decimal point and
    // bytes above 0x7F are refused.
    struct {
        const char* text;
        char point;
        bool number;
    } cases[] = {{"12", '.', true},   {"1.5", '.', true},  {".", '.', true},    {"", '.', true},
                 {"1.5.2", '.', false}, {"1e5", '.', false}, {"-1", '.', false},  {"1,5", ',', true},
                 {"1.5", ',', false}, {"\xB2", '.', false}, {"1\xA0", '.', false}};
    for (auto& c : cases)
        EXPECT_EQ(IsNumber(c.text, c.point), c.number) << c.text;
}

TEST(ExprUtils, FindTextAndStartsWith)
{
    int pos = -1;
    EXPECT_TRUE(FindText("a+b", "+", pos));
    EXPECT_EQ(pos, 1);
    EXPECT_FALSE(FindText("ab", "abc", pos));
    // An empty pattern is found at position 0.
    EXPECT_TRUE(FindText("ab", "", pos));
    EXPECT_EQ(pos, 0);
    EXPECT_FALSE(StartsWith("ab", "abc", 2, 3));
    EXPECT_TRUE(StartsWith("abc", "ab", 3, 2));
    // The search starts at index 2, so the b at index 1 is passed over and the one at 3 is found.
    EXPECT_TRUE(FindChar("abcb", 2, 'b', pos));
    EXPECT_EQ(pos, 3);
    EXPECT_FALSE(FindChar("abc", 0, 'z', pos));
    EXPECT_EQ(IntToText(-42), "-42");
    EXPECT_EQ(IntToText(0), "0");
}

TEST(ExprUtils, StripSpacesKeepsPositions)
{
    std::vector<unsigned> pos;
    CString out;
    StripSpaces("  a b\tc  ", pos, out);
    EXPECT_EQ(out, "ab\tc");
    // Entry i is the source index of output character i: a stood at 2, b at 4, the tab at 5 and c
    // at 6. Only blanks are dropped; the tab stays.
    const std::vector<unsigned> expected = {2, 4, 5, 6};
    EXPECT_EQ(pos, expected);
}

TEST(ExprItems, ConstValueCyclesAndCloneRestarts)
{
    const double vals[] = {1, 2, 3};
    HMICalcConstValue c("c", vals, 3);
    EXPECT_EQ(c.Evaluate(0, nullptr), 1.0);
    EXPECT_EQ(c.Evaluate(0, nullptr), 2.0);
    std::unique_ptr<HMICalcValueItem> copy(c.Clone());
    EXPECT_EQ(c.Evaluate(0, nullptr), 3.0);
    EXPECT_EQ(c.Evaluate(0, nullptr), 1.0);
    // The clone was made after two reads, yet it starts again at the first value, while the
    // original went on to 3 and wrapped to 1.
    EXPECT_EQ(copy->Evaluate(0, nullptr), 1.0);
    EXPECT_EQ(copy->GetSymbol(), "c");
}

TEST(ExprItems, VariablesAndProxies)
{
    double d = 5;
    HMICalcVariable bound("b", &d);
    EXPECT_EQ(bound.Evaluate(0, nullptr), 5.0);
    d = 6;
    EXPECT_EQ(bound.Evaluate(0, nullptr), 6.0);
    std::unique_ptr<HMICalcValueItem> bc(bound.Clone());
    d = 7;
    // The clone reads the same address as the original, so it sees the change made after cloning;
    // d must outlive both.
    EXPECT_EQ(bc->Evaluate(0, nullptr), 7.0);

    HMICalcVariableFactory f;
    std::unique_ptr<HMICalcValueItem> own(f.CreateVariable("o"));
    EXPECT_EQ(own->GetSymbol(), "o");
    // A variable made by the factory needs no address from the caller and starts at 0.
    EXPECT_EQ(own->Evaluate(0, nullptr), 0.0);
    EXPECT_FALSE(own->IsConstant());
    EXPECT_EQ(own->GetHelp(), "");

    HMICalcVarProxy proxy;
    proxy.Bind(&d);
    EXPECT_EQ(proxy.Evaluate(0, nullptr), 7.0);
    std::unique_ptr<HMICalcValueItem> pc(proxy.Clone());
    // Unlike a bound variable, a proxy does not hand its address to its clone, which must be bound
    // anew before it has a value.
    EXPECT_EQ(static_cast<HMICalcVarProxy*>(pc.get())->GetValueAddress(), nullptr);
    EXPECT_TRUE(std::isnan(pc->Evaluate(0, nullptr))) << "an unbound proxy has no value";
}

TEST(ExprItems, BuiltinTexts)
{
    HMICalcParser p;
    struct {
        // Indices follow the order of the built-in tables, so a built-in inserted in the middle
        // shifts the expectations below.
        unsigned index;
        const char* id;
        // Differs from the id where one symbol has two forms: index 1 has id "unaryAdd" but symbol
        // "+".
        const char* symbol;
        int prec;
        bool unary;
    } ops[] = {{0, "+", "+", 500, false},        {1, "unaryAdd", "+", 800, true}, {2, "minus", "-", 500, false},
               {5, "^", "^", 700, false},        {6, "unaryMinus", "-", 800, true}, {12, "!=", "!=", 300, false},
               {15, "|", "|", 100, false},       {16, "!", "!", 800, true}};
    for (auto& o : ops) {
        HMICalcOperator* op = p.GetOp(o.index);
        EXPECT_EQ(op->GetId(), o.id);
        EXPECT_EQ(op->GetSymbol(), o.symbol);
        EXPECT_EQ(op->GetPrecedence(), o.prec);
        EXPECT_EQ(op->IsUnary(), o.unary);
        EXPECT_TRUE(op->IsConstant());
    }
    EXPECT_EQ(p.GetOp(8)->GetDescription(), "Greater than logical operator.  Returns 1 if true, 0 if false.");
    EXPECT_EQ(p.GetFunc(28)->GetHelp(), "isNan(value)");
    EXPECT_EQ(p.GetFunc(28)->GetId(), "isNaN");
    EXPECT_EQ(p.GetFunc(13)->GetId(), "minUndef");
    EXPECT_EQ(p.GetFunc(13)->GetArgCount(), -1);
    EXPECT_FALSE(p.GetFunc(18)->IsConstant());
    EXPECT_EQ(p.GetFunc(30)->GetSymbol(), "hex");
    EXPECT_NE(p.GetFunc(30)->GetTextArgHandler(), nullptr);
    EXPECT_EQ(p.GetFunc(31)->GetDescription(), "Converts a binary number to a decimal number");
}

} // namespace
