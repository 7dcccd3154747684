// Syntax errors: each raises the engine's chain with its id and the position of the offending
// character in the text as written (blanks included).
#include "ExprTestUtil.h"

namespace {

// Runs broken expressions through a parser and compares the exception that comes out with a table
// row. Each row becomes a test of its own on a fresh parser, and ErrorIdOf turns the exception
// into its id and copies it out so that the position can be read from its first record. The single
// tests after the table look at the other named values of that record and at the limits of size: a
// text that is too long is refused, while very long or deeply nested ones within the limit still
// have to compile.
struct ErrorCase {
    const char* text;
    const char* id;
    int pos;   // -2: not checked
};

// Lets the test framework name a failing row by its expression instead of printing raw bytes.
std::ostream& operator<<(std::ostream& os, const ErrorCase& c) { return os << '"' << c.text << '"'; }

class ExprCompileError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ExprCompileError, RaisesIdAtPosition)
{
    HMICalcParser p;
    double x = 0, y = 0;
    // With x and y defined, "(x)(y)" can fail only for the missing operator. Capital X stays
    // undefined, since names are case-sensitive.
    p.DefineVar("x", &x);
    p.DefineVar("y", &y);
    // An empty exception for ErrorIdOf to overwrite; its own values are not looked at.
    HMICalcException e(0, "", 0, HMIExcepData(), "");
    EXPECT_EQ(ErrorIdOf([&] { p.Evaluate(GetParam().text); }, &e), GetParam().id);
    if (GetParam().pos != -2) {
        ASSERT_TRUE(e.GetData(0).HasParam("pos"));
        // The record holds its values as text, so the expected number is turned into text too.
        EXPECT_EQ(e.GetData(0).GetParam("pos"), CString(std::to_string(GetParam().pos)));
    }
    // A failed compilation leaves the parser idle and holding the empty expression.
    EXPECT_TRUE(p.IsIdle());
    // NaN is the value of the empty expression, so no part of the broken text is left to run.
    EXPECT_TRUE(std::isnan(p.EvaluateCompiled()));
}

// The position follows the kind of error. An unclosed bracket is reported where it opens:
// "(2+3-(3/2)" gives 0, the outer one. An operator without its operand is reported at what follows
// it, so "min(1+,2)" gives 6, the comma, or at the last character if the text ends there, so "1
// <=" gives 3. A wrong number of arguments points at the function's name: "1 + rand(1)" gives 4.
// There is no exponent notation, so "1e5" is read as an unknown name.
const ErrorCase kErrors[] = {
    {"(2+3)2", "HMIPARSINGEXCEP_MissingOp", 5},
    {"(x)(y)", "HMIPARSINGEXCEP_MissingOp", 3},
    {"sin(1)2", "HMIPARSINGEXCEP_MissingOp", 6},
    {"max(1)(2)", "HMIPARSINGEXCEP_MissingOp", 6},
    {"sin(1)()", "HMIPARSINGEXCEP_MissingOp", 6},
    {"hex(1)2", "HMIPARSINGEXCEP_MissingOp", 6},
    {"avg(2,,2)", "HMIPARSINGEXCEP_UselessArgSeparator", 6},
    {"avg(2,2,)", "HMIPARSINGEXCEP_UselessArgSeparator", 7},
    {"avg(,2,2)", "HMIPARSINGEXCEP_UselessArgSeparator", 4},
    {"min(1,)", "HMIPARSINGEXCEP_UselessArgSeparator", 5},
    {"1,2", "HMIPARSINGEXCEP_InvalidArgSeparator", 1},
    {"2,2", "HMIPARSINGEXCEP_InvalidArgSeparator", 1},
    {"(2*2,2)", "HMIPARSINGEXCEP_InvalidArgSeparator", 4},
    {"max(1+(2,2))", "HMIPARSINGEXCEP_InvalidArgSeparator", 8},
    {"(1", "HMIPARSINGEXCEP_MissingCloseBracket", 0},
    {" (1", "HMIPARSINGEXCEP_MissingCloseBracket", 1},
    {"(2+3", "HMIPARSINGEXCEP_MissingCloseBracket", 0},
    {"(2+3-(3/2)", "HMIPARSINGEXCEP_MissingCloseBracket", 0},
    {"((1)", "HMIPARSINGEXCEP_MissingCloseBracket", 0},
    {"hex(ff", "HMIPARSINGEXCEP_MissingCloseBracket", 3},
    {"1)", "HMIPARSINGEXCEP_MissingOpenBracket", 1},
    {"3/2)", "HMIPARSINGEXCEP_MissingOpenBracket", 3},
    {"1+", "HMIPARSINGEXCEP_UnexpectedOp", 1},
    {"1+2/4+", "HMIPARSINGEXCEP_UnexpectedOp", 5},
    {"sin(-)", "HMIPARSINGEXCEP_UnexpectedOp", 5},
    {"sin(+))", "HMIPARSINGEXCEP_UnexpectedOp", 5},
    {"min(1+,2)", "HMIPARSINGEXCEP_UnexpectedOp", 6},
    {"1 <=", "HMIPARSINGEXCEP_UnexpectedOp", 3},
    {"()", "HMIPARSINGEXCEP_InvalidSyntax", 0},
    {"1+()", "HMIPARSINGEXCEP_InvalidSyntax", 2},
    {"*2", "HMIPARSINGEXCEP_InvalidOpSyntax", 0},
    {"2!", "HMIPARSINGEXCEP_InvalidOpSyntax", 1},
    {"X", "HMIPARSINGEXCEP_UndefinedVar", 0},
    {"min(sin(ali),2)", "HMIPARSINGEXCEP_UndefinedVar", 8},
    {"5.1.2+3", "HMIPARSINGEXCEP_UndefinedVar", 0},
    {"[myVar]", "HMIPARSINGEXCEP_UndefinedVar", 0},
    {"1e5", "HMIPARSINGEXCEP_UndefinedVar", 0},
    {"1 + 1e5", "HMIPARSINGEXCEP_UndefinedVar", 4},
    {"foo(sin(x),2)", "HMIPARSINGEXCEP_UndefinedFunc", 0},
    {"2(3)", "HMIPARSINGEXCEP_UndefinedFunc", 0},
    {"sin(1,2)", "HMIPARSINGEXCEP_OverloadedFuncNotFound", 0},
    {"sin()", "HMIPARSINGEXCEP_OverloadedFuncNotFound", 0},
    {"min()", "HMIPARSINGEXCEP_OverloadedFuncNotFound", 0},
    {"1 + rand(1)", "HMIPARSINGEXCEP_OverloadedFuncNotFound", 4},
    {"hex(fz)", "HMIPARSINGEXCEP_InvalidFuncSyntax", 4},
    {"bin(102)", "HMIPARSINGEXCEP_InvalidFuncSyntax", 4},
    {"hex(1:2)", "HMIPARSINGEXCEP_InvalidFuncSyntax", 4},
    {"1+hex( g )", "HMIPARSINGEXCEP_InvalidFuncSyntax", 7},
};
INSTANTIATE_TEST_SUITE_P(Syntax, ExprCompileError, ::testing::ValuesIn(kErrors));

TEST(ExprCompileErrorDetail, NamedValuesOfTheRecord)
{
    HMICalcParser p;
    HMICalcException e(0, "", 0, HMIExcepData(), "");
    ASSERT_EQ(ErrorIdOf([&] { p.Evaluate("1 + sin(1,2)"); }, &e), "HMIPARSINGEXCEP_OverloadedFuncNotFound");
    EXPECT_EQ(e.GetData(0).GetParam("itemName"), "sin");
    EXPECT_EQ(e.GetData(0).GetParam("param1"), "2");
    // A single mistake leaves one record in the chain.
    EXPECT_EQ(e.GetCount(), 1);

    ASSERT_EQ(ErrorIdOf([&] { p.Evaluate("hex(fz)"); }, &e), "HMIPARSINGEXCEP_InvalidFuncSyntax");
    EXPECT_EQ(e.GetData(0).GetParam("itemName"), "hex");
    EXPECT_EQ(e.GetData(0).GetParam("param1"), "1");

    ASSERT_EQ(ErrorIdOf([&] { p.Evaluate("abc"); }, &e), "HMIPARSINGEXCEP_UndefinedVar");
    EXPECT_EQ(e.GetData(0).GetParam("itemName"), "abc");
}

TEST(ExprCompileErrorDetail, OverlongTextIsRefused)
{
    HMICalcParser p;
    std::string big = "1";
    // Stops just past the limit. The text is a valid sum, so its length is the one thing that can
    // be refused.
    while (big.size() <= size_t(HMICalcCompiler::MaxExpressionLength))
        big += "+1";
    EXPECT_EQ(ErrorIdOf([&] { p.Evaluate(CString(big)); }), "HMIEXCEP_OutOfMemory");
    EXPECT_TRUE(p.IsIdle());
}

TEST(ExprCompileErrorDetail, LongChainsAndDeepNestingCompileWithoutNativeRecursion)
{
    HMICalcParser p;
    double x = 1;
    p.DefineVar("x", &x);
    std::string chain = "x";
    for (int i = 0; i < 20000; ++i)
        chain += "+x";
    // One x and 20000 more, each worth 1.
    EXPECT_EQ(p.Evaluate(CString(chain)), 20001.0);
    std::string deep(20000, '(');
    deep += "x";
    deep += std::string(20000, ')');
    EXPECT_EQ(p.Evaluate(CString(deep)), 1.0);
    // An even number of signs cancels out, so the result is x itself; a lost or doubled sign would
    // give -1.
    std::string minus(30000, '-');
    EXPECT_EQ(p.Evaluate(CString(minus + "x")), 1.0);
    std::string calls;
    for (int i = 0; i < 10000; ++i)
        calls += "abs(";
    // The innermost call turns -1 into 1 and the other 9999 leave it alone, so a result of -1
    // would mean that no call ran.
    calls += "-x" + std::string(10000, ')');
    EXPECT_EQ(p.Evaluate(CString(calls)), 1.0);
}

} // namespace
