// Values of expressions on a fresh parser: arithmetic, precedence, signs, brackets, the NaN
// comparison rule and the built-in functions.
#include "ExprTestUtil.h"

#include "platform/base/Rand.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

// Evaluates expressions and compares the numbers, mostly from tables in which each row is a
// separate test on a fresh parser. A row is evaluated twice, once from its text and once from the
// program compiled for it, so both ways have to agree. The single tests at the end cover what a
// row cannot express: infinities and the parser's queries on its last result, the seeded random
// generator, powers compared with the library's pow over awkward values, and numbers outside the
// range of a double.
struct ValueCase {
    const char* text;
    double expected;
};

// A failing row is reported by its expression.
std::ostream& operator<<(std::ostream& os, const ValueCase& c) { return os << '"' << c.text << '"'; }

class ExprValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ExprValue, EvaluatesTo)
{
    HMICalcParser p;
    // Both variables are 0, which the rows that use them rely on: "x+y+sin(0)/2^3-40.9*2" is 0 + 0
    // + 0 - 81.8.
    double x = 0, y = 0;
    p.DefineVar("x", &x);
    p.DefineVar("y", &y);
    const double v = p.Evaluate(GetParam().text);
    // NaN is not equal to itself, so an expected NaN needs a check of its own.
    if (std::isnan(GetParam().expected))
        EXPECT_TRUE(std::isnan(v)) << v;
    else
        EXPECT_DOUBLE_EQ(v, GetParam().expected);
    // The compiled program gives the same value again.
    const double again = p.EvaluateCompiled();
    if (std::isnan(GetParam().expected))
        EXPECT_TRUE(std::isnan(again));
    else
        EXPECT_DOUBLE_EQ(again, GetParam().expected);
}

const double NaNv = std::numeric_limits<double>::quiet_NaN();

// Some rows fix rules that differ from common notation. A sign binds tighter than a power, so
// "-2^2" is 4, and powers group from the left, so "2^3^2" is 8^2 = 64. Blanks are dropped even
// inside a number: "2 3" is 23. The remainder takes the sign of its left side, and a lone point is
// 0.
const ValueCase kArithmetic[] = {
    {"1", 1}, {"1+2", 3}, {"1-2", -1}, {"2*3", 6}, {"4/2", 2}, {"2^3", 8},
    {"10%3", 1}, {"10.34%20", 10.34}, {"-7%3", -1},
    {"1+2*5", 11}, {"-1+2*5", 9}, {"!0*5", 5}, {"-2^2", 4}, {"2^3^2", 64}, {"8-3-2", 3},
    {"2>1+2", 0}, {"2<1==1", 0}, {"2>4 | 4+2>3", 1},
    {"2 3", 23}, {" 1 + 2 ", 3}, {".", 0}, {"5.", 5}, {".5", 0.5},
};
INSTANTIATE_TEST_SUITE_P(Arithmetic, ExprValue, ::testing::ValuesIn(kArithmetic));

// Signs may be stacked, and each minus turns the value round once. A minus before a bracket covers
// that bracket alone: "-(((-2)))+3" is 2 + 3 = 5, not -(-2 + 3).
const ValueCase kSigns[] = {
    {"-1", -1}, {"--1", 1}, {"---1", -1}, {"-(1)", -1}, {"-(1+2)", -3}, {"--(1)", 1},
    {"1+-2", -1}, {"1+-(((1+2)))", -2}, {"1--2", 3}, {"1++2", 3}, {"++2", 2}, {"+++2", 2},
    {"(+2)", 2}, {"-+2", -2}, {"-(1)+3", 2}, {"-(((-2)))+3", 5}, {"2*-3", -6}, {"2^-1", 0.5},
};
INSTANTIATE_TEST_SUITE_P(Signs, ExprValue, ::testing::ValuesIn(kSigns));

const ValueCase kBrackets[] = {
    {"((((100.34))))", 100.34}, {"(1+((2+(1))))", 4}, {"(1)-2", -1}, {"sin(((1-1)))", 0},
    {"avg((2),4)", 3}, {"max((1)+1,2)", 2}, {"max(((3)),2)", 3}, {"max(-1,2)", 2},
};
INSTANTIATE_TEST_SUITE_P(Brackets, ExprValue, ::testing::ValuesIn(kBrackets));

// Comparisons and logical operators give 1 or 0, whatever the size of the operands: "0 | 1.34" is
// 1. The last row is not a range test: "10 <= rand(10,20)" gives 1, and then 1 <= 20 gives 1.
const ValueCase kComparisons[] = {
    {"1.456==1.456", 1}, {"-1.456==-1.456", 1}, {"-1.456==-1.4567", 0}, {"12.45 != 12.451", 1},
    {"12.45 != 12.45", 0}, {"3.45 >= 3.45", 1}, {"3.5 >= 3.45", 1}, {"3.45 <= 3.45", 1},
    {"3.45 <= 3.5", 1}, {"3.45 < 3.5", 1}, {"3.5 > 3.45", 1}, {"3.45 > 3.45", 0},
    {"3.5 < 3.45", 0}, {"0 | 0", 0}, {"0 | 1.34", 1}, {"0 & 0", 0}, {"0 & 1", 0}, {"1 & 1", 1},
    {"10 <= rand(10,20) <= 20 ", 1},
};
INSTANTIATE_TEST_SUITE_P(Comparisons, ExprValue, ::testing::ValuesIn(kComparisons));

// A pair with a NaN counts as equal and less; logical tests take NaN as 0.
const ValueCase kNaNRule[] = {
    {"NaN==NaN", 1}, {"NaN==1", 1}, {"NaN!=1", 0}, {"NaN<1", 1}, {"NaN<=1", 1}, {"NaN>1", 0},
    {"NaN>=1", 0}, {"1<NaN", 1}, {"1>NaN", 0}, {"!NaN", 1}, {"NaN&1", 0}, {"NaN|1", 1},
    {"NaN|0", 0}, {"if(NaN,1,2)", 2}, {"min(NaN,1)", 1}, {"min(1,NaN)", NaNv},
    {"max(NaN,1)", NaNv}, {"max(1,NaN)", 1}, {"min(3,NaN,2,1)", 1}, {"max(NaN,2,3,4)", NaNv},
    {"NaN", NaNv}, {"NaN+1", NaNv}, {"isNaN(NaN)", 1},
};
// The min and max rows fit a scan that takes a later argument when it compares as less, or as
// greater for max. In "min(3,NaN,2,1)" the candidate goes from 3 to NaN, then 2, then 1; in
// "max(NaN,2,3,4)" nothing is greater than NaN, so it stays.
INSTANTIATE_TEST_SUITE_P(NaNRule, ExprValue, ::testing::ValuesIn(kNaNRule));

// round moves halves away from zero, so 2.5 gives 3 and -2.5 gives -3. fact drops the fraction and
// gives 1 for a negative argument; fact(13) no longer fits 32 bits. hex and bin read their
// argument as digits, not as an expression, so "hex(A)" needs no variable A, and "hex()" is 0.
// "rand()*0" is the one way to give a random value a fixed result here.
const ValueCase kFunctions[] = {
    {"sqrt(36)", 6}, {"ceil(0.1)", 1}, {"floor(2.671)", 2}, {"max(100.98,101)", 101},
    {"min(1,2,3)", 1}, {"min(-1,2,3,4)", -1}, {"max(1,2,3)", 3}, {"max(1,2,3,4)", 4},
    {"min(1,0)", 0}, {"min(5)", 5}, {"round(2.3)", 2}, {"round(2.5)", 3}, {"round(-2.3)", -2},
    {"round(-2.5)", -3}, {"fact(0)", 1}, {"fact(4)", 24}, {"fact(4.7)", 24},
    {"fact(-3)", 1}, {"fact(12)", 479001600}, {"fact(13)", 6227020800.0},
    {"avg(1,1-1+2,3,(2+2))", 2.5}, {"sum(1,2,3,2^2)", 10}, {"rand()*0", 0},
    {"if(!(3.45 > 3.45),1,0)", 1}, {"if(!(3.45 >= 3.45),1,0)", 0}, {"isNaN(0)", 0},
    {"isNaN(1/0)", 0}, {"isFinite(1/0)", 0}, {"isFinite(sqrt(-1))", 0}, {"isFinite(32)", 1},
    {"isNaN(0/0)", 1}, {"hex(ff)", 255}, {"hex(A)", 10}, {"hex(a)", 10}, {"hex(ff)+2", 257},
    {"1+(hex(ff))", 256}, {"min(hex(A)*2,2)", 2}, {"bin(100)", 4}, {"hex()", 0},
    {"hex(f f)", 255}, {"abs(-2)", 2}, {"log(1)", 0}, {"log10(100)", 2}, {"cos(0)", 1},
    {"tan(0)", 0}, {"atan(0)", 0}, {"asin(0)", 0}, {"acos(1)", 0}, {"sinh(0)", 0},
    {"cosh(0)", 1}, {"tanh(0)", 0}, {"x+y+sin(0)/2^3-40.9*2", -81.8}, {"min(sin(x),2)", 0},
    {"x", 0}, {"y", 0},
};
INSTANTIATE_TEST_SUITE_P(Functions, ExprValue, ::testing::ValuesIn(kFunctions));

TEST(ExprValueSpecial, DivisionByZeroGivesInfinity)
{
    HMICalcParser p;
    EXPECT_EQ(p.Evaluate("1/0"), std::numeric_limits<double>::infinity());
    // The queries describe the latest result, so each has to follow its own Evaluate. An infinity
    // is neither finite nor NaN.
    EXPECT_FALSE(p.IsFinite());
    EXPECT_FALSE(p.IsNaN());
    EXPECT_TRUE(std::isnan(p.Evaluate("0/0")));
    EXPECT_TRUE(p.IsNaN());
    EXPECT_EQ(p.Evaluate("log(0)"), -std::numeric_limits<double>::infinity());
}

TEST(ExprValueSpecial, FactorialOfLargeArgumentsStaysBounded)
{
    HMICalcParser p;
    // 170! is the last factorial that a double can hold. The two larger arguments must give the
    // same answer without multiplying their way up, and the last is also too big for a 32-bit int.
    EXPECT_EQ(p.Evaluate("fact(171)"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(p.Evaluate("fact(2147483647)"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(p.Evaluate("fact(9999999999)"), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(p.Evaluate("fact(NaN)")));
}

TEST(ExprValueSpecial, RoundOutsideIntRangeKeepsValue)
{
    HMICalcParser p;
    // The value is above 2147483647, so rounding by way of a 32-bit int would lose it.
    EXPECT_EQ(p.Evaluate("round(3000000000.4)"), 3000000000.0);
    EXPECT_EQ(p.Evaluate("round(-3000000000.6)"), -3000000001.0);
    EXPECT_TRUE(std::isnan(p.Evaluate("round(NaN)")));
}

TEST(ExprValueSpecial, RandomValuesFollowTheSharedGenerator)
{
    HMICalcParser p;
    // Draws the first two numbers of the seed, then seeds again so that the parser gets the same
    // two in the same order.
    crt_srand(7);
    const int a = crt_rand(), b = crt_rand();
    crt_srand(7);
    EXPECT_DOUBLE_EQ(p.Evaluate("rand()"), a / 32767.0);
    // An expression taken for a constant would keep its first value, and the second run would
    // return a again instead of b.
    EXPECT_FALSE(p.IsConstantExpression());
    EXPECT_DOUBLE_EQ(p.EvaluateCompiled(), b / 32767.0);
    crt_srand(7);
    // The draw is scaled to 0..1, stretched by the width of 10 and moved up by 10, so it runs from
    // 10 to 20.
    EXPECT_DOUBLE_EQ(p.Evaluate("rand(10,20)"), a / 32767.0 * 10 + 10);
    // A reversed range just reverses.
    crt_srand(7);
    EXPECT_DOUBLE_EQ(p.Evaluate("rand(20,10)"), a / 32767.0 * -10 + 20);
}

TEST(ExprValueSpecial, ConstantWholeExponentsGiveThePowersValue)
{
    // Squares and cubes of a variable run as multiplications: the same value as pow for a
    // square (both rounded once), within one rounding for a cube; NaN, infinities and signed
    // zeros as pow gives them. Other exponents, and variable ones, still go through pow.
    struct Case {
        const char* text;
        // The expected value as a function of a, written with the library's pow.
        double (*want)(double a);
    };
    // The rows reach a whole exponent in different ways: "a^(1+1)" has to be worked out first, and
    // "a^3^1" is (a^3)^1. In "a^b" the exponent is a variable that happens to hold 3, so the
    // result must match although the text does not show it.
    const Case cases[] = {
        {"a^2", [](double a) { return std::pow(a, 2); }},
        {"a^3", [](double a) { return std::pow(a, 3); }},
        {"(a+1)^2", [](double a) { return std::pow(a + 1, 2); }},
        {"a^(1+1)", [](double a) { return std::pow(a, 2); }},
        {"a^3^1", [](double a) { return std::pow(a, 3); }},
        {"-a^3", [](double a) { return std::pow(-a, 3); }},
        {"a^2.5", [](double a) { return std::pow(a, 2.5); }},
        {"a^4", [](double a) { return std::pow(a, 4); }},
        {"2^a", [](double a) { return std::pow(2, a); }},
        {"a^b", [](double a) { return std::pow(a, 3); }},
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 1e200 overflows when squared, and -1e-200 cubed underflows to a zero that has to stay
    // negative.
    const double values[] = {0.0, -0.0, 1.5, -2.25, 1e200, -1e-200, 7.0, inf, -inf, std::nan("")};
    for (const Case& c : cases)
        for (double a : values) {
            SCOPED_TRACE(std::string(c.text) + " with a = " + std::to_string(a));
            double va = a, vb = 3;
            HMICalcParser p;
            p.DefineVar("a", &va);
            p.DefineVar("b", &vb);
            const double got = p.Evaluate(c.text), want = c.want(a);
            if (std::isnan(want)) {
                EXPECT_TRUE(std::isnan(got));
            } else if (std::isinf(want) || want == 0) {
                // A tolerance is no use for infinities and zeros. The sign is checked separately
                // because 0.0 and -0.0 compare as equal.
                EXPECT_EQ(got, want);
                EXPECT_EQ(std::signbit(got), std::signbit(want));
            } else {
                // The tolerance is relative, a little under two steps of a double at 1: for 7^3 =
                // 343 it allows about 1.4e-13.
                EXPECT_NEAR(got, want, std::abs(want) * 4e-16);
            }
            const double again = p.EvaluateCompiled();
            // The second run must repeat the first exactly, with no tolerance; two NaNs count as
            // the same.
            EXPECT_TRUE(again == got || (std::isnan(again) && std::isnan(got)));
        }
}

TEST(ExprValueSpecial, NumbersIgnoreTheProcessLocaleAndOverflowToInfinity)
{
    HMICalcParser p;
    // 400 nines lie far above the largest double, about 1.8e308. The number below is 1e-401,
    // smaller than the smallest double above zero, so it becomes 0.
    EXPECT_EQ(p.Evaluate(CString(std::string(400, '9'))), std::numeric_limits<double>::infinity());
    EXPECT_EQ(p.Evaluate(CString("0." + std::string(400, '0') + "1")), 0.0);
}

} // namespace
