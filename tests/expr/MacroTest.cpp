// Macro functions: prototypes, bodies over their arguments, errors and copies.
#include "ExprTestUtil.h"

#include "expr/HMICalcMacroFunction.h"

namespace {

// Defines macros through the parser and evaluates calls to them, covering argument passing,
// refused prototypes, nested macros and copied parsers. A prototype supplies the name and argument
// names, and the body is then compiled against those arguments plus constants and functions known
// to the parser. A bad definition raises an error and leaves the function table as it was. In a
// copied parser a macro is prepared only once an expression uses it.
TEST(ExprMacro, EvaluatesBodyOverArguments)
{
    HMICalcParser p;
    p.DefineMacroFunc("macro(x, y, z)", "2*x+y+cos(z)", "test macro");
    EXPECT_EQ(p.Evaluate("macro(1,0,0)"), 3.0);
    EXPECT_EQ(p.Evaluate("macro(1,1,0)"), 4.0);
    unsigned idx;
    ASSERT_TRUE(p.GetRegistrar().FindFuncByName("macro", idx));
    HMICalcFunction* fn = p.GetFunc(idx);
    EXPECT_EQ(fn->GetHelp(), "macro(x, y, z)");
    EXPECT_EQ(fn->GetDescription(), "test macro");
    EXPECT_EQ(fn->GetArgCount(), 3);
    double a = 2;
    p.DefineVar("a", &a);
    p.Compile("macro(a, a*2, 0) + macro(1, 0, 0)");
    // With `a` = 2 the first call is 2*2 + 4 + cos(0) = 9 and the second is 3, giving 12.
    EXPECT_EQ(p.EvaluateCompiled(), 4 + 4 + 1 + 3.0);
    a = 3;
    EXPECT_EQ(p.EvaluateCompiled(), 6 + 6 + 1 + 3.0);
    // The inner call yields 3 and becomes `y` of the outer one: 2 + 3 + 1.
    EXPECT_EQ(p.Evaluate("macro(1, macro(1,0,0), 0)"), 2 + 3 + 1.0);
}

TEST(ExprMacro, SpacesInPrototypeAreIgnored)
{
    HMICalcParser p, q;
    p.DefineMacroFunc(" m ( x , y ) ", "x-y", "");
    q.DefineMacroFunc("m(x,y)", "x-y", "");
    EXPECT_EQ(p.Evaluate("m(5,2)"), q.Evaluate("m(5,2)"));
    unsigned idx;
    ASSERT_TRUE(p.GetRegistrar().FindFuncByName("m", idx));
    // The help text is rebuilt from the parsed parts, with one blank after each comma, and is not
    // the prototype as typed.
    EXPECT_EQ(p.GetFunc(idx)->GetHelp(), "m(x, y)");
}

TEST(ExprMacro, WithoutArguments)
{
    HMICalcParser p;
    p.DefineMacroFunc("macro4()", "1+2", "");
    EXPECT_EQ(p.Evaluate("macro4()"), 3.0);
    // The name is known but no item with one argument exists, hence this error and not an
    // undefined function.
    EXPECT_EQ(ErrorIdOf([&] { p.Evaluate("macro4(1)"); }), "HMIPARSINGEXCEP_OverloadedFuncNotFound");
}

struct ProtoCase {
    const char* prototype;
    const char* body;
    const char* id;
    // Number of records in the chain: 2 when an underlying error caused the syntax error,
    // otherwise 1.
    int records;
    // Zero-based position expected in the newest record; -1 skips the check.
    int pos;
};

// Lets GoogleTest print the prototype for a failing case instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ProtoCase& c) { return os << '"' << c.prototype << '"'; }

class ExprMacroError : public ::testing::TestWithParam<ProtoCase> {};

TEST_P(ExprMacroError, IsRefused)
{
    HMICalcParser p;
    double y = 1;
    p.DefineVar("y", &y);
    // The parser defines `y` and allows automatic variables, yet the body `x+y` must still fail: a
    // macro sees neither the caller's variables nor creates its own.
    p.EnableAutoVarDefinition(true);
    const unsigned funcs = p.GetFuncCount();
    HMICalcException e(0, "", 0, HMIExcepData(), "");
    EXPECT_EQ(ErrorIdOf([&] { p.DefineMacroFunc(GetParam().prototype, GetParam().body, ""); }, &e), GetParam().id);
    EXPECT_EQ(e.GetCount(), GetParam().records);
    if (GetParam().pos >= 0) {
        EXPECT_EQ(e.GetData(0).GetParam("pos"), CString(std::to_string(GetParam().pos)));
    }
    EXPECT_EQ(p.GetFuncCount(), funcs);
}

// Positions refer to the prototype, or to the body when the body is at fault. In `macro4(x,,y)`
// the second comma is at 9; in `x+y` the unknown name is at 2. A prototype that ends too early
// reports its last character, so `macro4(` gives 6.
const ProtoCase kProtoErrors[] = {
    {"", "1", "HMIDEFEXCEP_MacroProtoSyntax", 1, 0},
    {"macro4(", "1", "HMIDEFEXCEP_MacroProtoSyntax", 1, 6},
    {"macro4", "1", "HMIDEFEXCEP_MacroProtoSyntax", 1, 5},
    {"macro4(x,,y)", "1", "HMIDEFEXCEP_MacroProtoSyntax", 1, 9},
    {"macro4(x,)", "1", "HMIDEFEXCEP_MacroProtoSyntax", 1, 9},
    {"macro4(x, x)", "x", "HMIDEFEXCEP_MacroProtoSyntax", 2, 10},
    {"macro4(1)", "1", "HMIDEFEXCEP_MacroProtoSyntax", 2, 7},
    {"macro4(a+b)", "1", "HMIDEFEXCEP_MacroProtoSyntax", 2, 7},
    {"()", "1", "HMIDEFEXCEP_FuncNameNull", 1, -1},
    {"sin(x)", "x", "HMIDEFEXCEP_FuncAlreadyDefined", 1, -1},
    {"macro5(x)", "x+y", "HMIPARSINGEXCEP_UndefinedVar", 1, 2},
    {"macro6(x)", "x+", "HMIPARSINGEXCEP_UnexpectedOp", 1, 1},
};
INSTANTIATE_TEST_SUITE_P(Prototypes, ExprMacroError, ::testing::ValuesIn(kProtoErrors));

TEST(ExprMacro, RepeatedArgumentNamesTheCause)
{
    HMICalcParser p;
    HMICalcException e(0, "", 0, HMIExcepData(), "");
    ErrorIdOf([&] { p.DefineMacroFunc("m(x,x)", "x", ""); }, &e);
    ASSERT_EQ(e.GetCount(), 2);
    // The cause was raised first and so sits at the higher index; the syntax error wrapped around
    // it is the newest record.
    EXPECT_EQ(e.GetData(1).GetId(), "HMIDEFEXCEP_VarAlreadyDefined");
    EXPECT_EQ(e.GetData(0).GetId(), "HMIDEFEXCEP_MacroProtoSyntax");
    EXPECT_EQ(e.GetData(0).GetParam("itemName"), "m(x,x)");
}

TEST(ExprMacro, BodySeesDefinitionsOfItsTimeOnly)
{
    HMICalcParser p;
    p.DefineConst("k", 10);
    p.DefineMacroFunc("f(x)", "x*k", "");
    EXPECT_EQ(p.Evaluate("f(2)"), 20.0);
    // A macro may call an earlier macro: f(2) is 20, plus 1.
    p.DefineMacroFunc("g(x)", "f(x)+1", "");
    EXPECT_EQ(p.Evaluate("g(2)"), 21.0);
    p.DefineConst("later", 1);
    // An empty id means that nothing was thrown.
    EXPECT_EQ(ErrorIdOf([&] { p.DefineMacroFunc("h(x)", "later", ""); }), "");
    EXPECT_EQ(p.Evaluate("h(0)"), 1.0);
}

TEST(ExprMacro, CopiesArePreparedWhenFirstPlaced)
{
    HMICalcParser p;
    p.DefineMacroFunc("m(a,b)", "a*b", "");
    HMICalcParser copy(p);
    unsigned idx;
    ASSERT_TRUE(copy.GetRegistrar().FindFuncByName("m", idx));
    auto* macro = dynamic_cast<HMICalcMacroFunction*>(copy.GetFunc(idx));
    ASSERT_NE(macro, nullptr);
    EXPECT_FALSE(macro->IsPrepared());
    // The argument count is available before preparation, so looking up the overload doesn't
    // depend on it.
    EXPECT_EQ(macro->GetArgCount(), 2);
    EXPECT_EQ(copy.Evaluate("m(3,4)"), 12.0);
    EXPECT_TRUE(macro->IsPrepared());
}

TEST(ExprMacro, PrototypeParser)
{
    CString name;
    std::vector<CString> args;
    HMICalcSyntax s;
    // The prototype is split at the separator of the given syntax, not at a fixed comma.
    s.argSeparator = ';';
    HMICalcMacroFunction::ParseMacroPrototype("f(a; b;c)", s, name, args);
    EXPECT_EQ(name, "f");
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[2], "c");
}

} // namespace

namespace {

// Whether a macro body runs only built-in items or not, the caller's variables are read
// once, before the call.
TEST(ExprMacro, CallsReadVariablesOnce)
{
    HMICalcParser p;
    double v = 10, w = 1;
    p.DefineVar("v", &v);
    p.DefineVar("w", &w);
    p.DefineFunc(new BumpFn(&v));
    p.DefineMacroFunc("mb(q)", "q+bump()", "");
    p.DefineMacroFunc("pure(q, r)", "q*r+1", "");
    p.DefineMacroFunc("many(a, b, c, d)", "a+b+c+d", "");
    // `bump()` returns 0 but raises `v` to 11 during the run. The sum still uses the 10 read
    // beforehand: 1 + 0 + 10.
    EXPECT_EQ(p.Evaluate("mb(w)+v"), 11.0);
    EXPECT_EQ(v, 11.0);
    EXPECT_EQ(p.Evaluate("pure(v, w) + pure(w, 2)"), 15.0);
    // Now `v` is 11: the first call gives 11+1+11+1 = 24, the second 4*11+1 = 45.
    EXPECT_EQ(p.Evaluate("many(v, w, v, 1) + pure(many(1,1,1,1), v)"), 24.0 + 45.0);
    w = 2;
    EXPECT_EQ(p.EvaluateCompiled(), 25.0 + 45.0);
}

} // namespace
