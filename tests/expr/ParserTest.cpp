// The facade: definitions, program resets, used variables, constant caching, copies, batch
// evaluation, variable replacement and the plan's straight-line and loop forms.
#include "ExprTestUtil.h"

#include <clocale>
#include <cstring>
#include <locale.h>
#include <vector>

namespace {

// Drives the parser as a caller would: define items, compile a text, then evaluate it repeatedly
// while the bound variables change. A compiled program reads variables through their addresses, so
// new values and redefinitions take effect without compiling again. Removing a definition discards
// the program instead, and evaluation then gives NaN until the next compile. The tests also cover
// changes of syntax, copies that must not depend on their source, and evaluation over arrays of
// values.
TEST(ExprParser, FreshParserKnowsNaNAndEmptyTextIsNaN)
{
    HMICalcParser p;
    EXPECT_TRUE(std::isnan(p.Evaluate("NaN")));
    EXPECT_TRUE(p.IsNaN());
    EXPECT_TRUE(std::isnan(p.Evaluate("")));
    EXPECT_TRUE(p.IsNaN());
    EXPECT_TRUE(std::isnan(p.Evaluate("   ")));
    EXPECT_TRUE(p.IsConstantExpression());
    HMICalcParser q;
    EXPECT_TRUE(std::isnan(q.EvaluateCompiled()));
    EXPECT_EQ(q.GetVarCount(), 0u);
    // The single constant of a new parser is `NaN`.
    EXPECT_EQ(q.GetConstCount(), 1u);
    EXPECT_EQ(q.GetOpCount(), 17u);
    EXPECT_EQ(q.GetFuncCount(), 32u);
}

TEST(ExprParser, IdleFlagAfterSuccessAndFailure)
{
    HMICalcParser p;
    EXPECT_TRUE(p.IsIdle());
    EXPECT_EQ(ErrorIdOf([&] { p.Evaluate("1+"); }), "HMIPARSINGEXCEP_UnexpectedOp");
    EXPECT_TRUE(p.IsIdle());
}

TEST(ExprParser, TryClaimIsExclusive)
{
    HMICalcParser p;
    EXPECT_TRUE(p.TryClaim());
    EXPECT_FALSE(p.TryClaim());
    // Evaluating works while the claim is held and releases it, which is why the parser is idle
    // afterwards.
    EXPECT_EQ(p.Evaluate("2"), 2.0);
    EXPECT_TRUE(p.IsIdle());
}

TEST(ExprParser, VariableTableOperations)
{
    HMICalcParser p;
    double x = 1, y = 2, z = 3;
    p.DefineVar("x", &x);
    p.DefineVar("y", &y);
    EXPECT_EQ(p.GetVarCount(), 2u);
    EXPECT_EQ(p.GetVarByIndex(0)->GetSymbol(), "x");
    EXPECT_EQ(ErrorIdOf([&] { p.GetVar("q"); }), "HMIDEFEXCEP_ItemNotFound");
    EXPECT_EQ(ErrorIdOf([&] { p.GetVarByIndex(2); }), "HMIDEFEXCEP_ItemNotFound");
    p.UndefineVar("x");
    EXPECT_EQ(p.GetVarCount(), 1u);
    // Removal closes the gap, so `y` moves from index 1 to 0. An index obtained before a removal
    // can't be reused after it.
    EXPECT_EQ(p.GetVarByIndex(0)->GetSymbol(), "y");
    EXPECT_EQ(ErrorIdOf([&] { p.UndefineVar("i"); }), "HMIDEFEXCEP_ItemNotFound");
    p.DefineVar("x", &x);
    p.DefineVar("z", &z);
    p.UndefineVar("y");
    EXPECT_EQ(ErrorIdOf([&] { p.UndefineVar("y"); }), "HMIDEFEXCEP_ItemNotFound");
    EXPECT_EQ(p.GetVar("x")->GetSymbol(), "x");
    EXPECT_EQ(p.GetVar("z")->GetSymbol(), "z");
    EXPECT_EQ(p.Evaluate("x+z"), 4.0);
    p.UndefineAllVars();
    // Dropping the variables also drops the compiled `x+z`, which would otherwise go on reading
    // them.
    EXPECT_TRUE(std::isnan(p.EvaluateCompiled()));
    p.DefineVar("x", &x);
    p.DefineVar("y", &y);
    p.DefineVar("z", &z);
    EXPECT_EQ(p.GetVarCount(), 3u);
}

TEST(ExprParser, DuplicateDefinitionKeepsEarlierBinding)
{
    HMICalcParser p;
    double a = 1, b = 2;
    p.DefineVar("x", &a);
    // The refused definition must leave the binding to `a` in place, so `x` still reads 1 and not
    // 2.
    EXPECT_EQ(ErrorIdOf([&] { p.DefineVar("x", &b); }), "HMIDEFEXCEP_VarAlreadyDefined");
    EXPECT_EQ(p.Evaluate("x"), 1.0);
    // Redefining requires an existing name; it never adds one.
    EXPECT_EQ(ErrorIdOf([&] { p.RedefineVar("y", &b); }), "HMIDEFEXCEP_ItemNotFound");
}

TEST(ExprParser, AutoDefinitionCreatesZeroVariables)
{
    HMICalcParser p;
    p.EnableAutoVarDefinition(true);
    EXPECT_TRUE(p.IsAutoVarDefinitionEnabled());
    EXPECT_EQ(p.Evaluate("myVar"), 0.0);
    EXPECT_EQ(p.GetVar("myVar")->GetSymbol(), "myVar");
    // `5.1.2` isn't a valid number, so it is taken as a name and becomes a variable holding 0. The
    // result is 0 + 3, and the variable count rises to 2.
    EXPECT_EQ(p.Evaluate("5.1.2+3"), 3.0);
    EXPECT_EQ(p.GetVarCount(), 2u);
    p.EnableAutoVarDefinition(false);
    // `myVar` is still defined; the brackets count as part of the name, so this is a different,
    // unknown variable.
    EXPECT_EQ(ErrorIdOf([&] { p.Evaluate("[myVar]"); }), "HMIPARSINGEXCEP_UndefinedVar");
    // A constant's name stays the constant.
    p.EnableAutoVarDefinition(true);
    // Constants are looked up before a variable is created, so the count stays at 2.
    EXPECT_TRUE(std::isnan(p.Evaluate("NaN")));
    EXPECT_EQ(p.GetVarCount(), 2u);
}

TEST(ExprParser, UsedVariablesInOrderOfFirstUse)
{
    HMICalcParser p;
    double x = 0, y = 0;
    p.DefineVar("x", &x);
    p.DefineVar("y", &y);
    p.Compile("x+y");
    ASSERT_EQ(p.GetUsedVarCount(), 2u);
    EXPECT_EQ(p.GetUsedVarName(0), "x");
    EXPECT_EQ(p.GetUsedVarName(1), "y");
    EXPECT_EQ(ErrorIdOf([&] { p.GetUsedVarName(2); }), "HMIDEFEXCEP_ItemNotFound");
    p.Compile("y*x+x*y");
    ASSERT_EQ(p.GetUsedVarCount(), 2u);
    // The order comes from the text and not from the definitions: `y` was defined second but is
    // used first here.
    EXPECT_EQ(p.GetUsedVarName(0), "y");
    // The list is rebuilt on each compile, so names from the previous expression don't linger.
    p.Compile("1+2");
    EXPECT_EQ(p.GetUsedVarCount(), 0u);
    p.Compile("x+1");
    EXPECT_EQ(p.GetUsedVarCount(), 1u);

    p.UndefineAllVars();
    p.EnableAutoVarDefinition(true);
    p.Compile("x+y");
    ASSERT_EQ(p.GetUsedVarCount(), 2u);
    EXPECT_EQ(p.GetUsedVarName(0), "x");
    EXPECT_EQ(p.GetUsedVarName(1), "y");
}

TEST(ExprParser, OneLoadStepPerVariable)
{
    HMICalcParser p;
    double x = 3;
    p.DefineVar("x", &x);
    p.Compile("x*x");
    int loads = 0;
    for (const HMICalcStep& s : p.GetProgram())
        loads += s.bLoad;
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(p.GetUsedVarCount(), 1u);
    EXPECT_EQ(p.EvaluateCompiled(), 9.0);
}

TEST(ExprParser, ConstantExpressionsAreFoldedAndCached)
{
    HMICalcParser p;
    double x = 1;
    p.DefineVar("x", &x);
    p.DefineConst("pi", 3.14159265359);
    // `rand()` may differ on every run, so it can't be folded. Even `rand()*0` stays variable, as
    // the compiler draws no conclusion from the zero.
    struct {
        const char* text;
        bool constant;
    } cases[] = {{"1+2+sin(10)", true}, {"2*pi", true}, {"sqrt(16)+1", true}, {"x", false},
                 {"1+x", false}, {"rand()", false}, {"rand()+0", false}, {"rand()*0", false}};
    for (auto& c : cases) {
        p.Compile(c.text);
        EXPECT_EQ(p.IsConstantExpression(), c.constant) << c.text;
        if (c.constant) {
            // Folding leaves one step, however many operators the text had.
            EXPECT_EQ(p.GetProgram().size(), 1u) << c.text;
        }
    }
    p.Compile("2*pi");
    EXPECT_DOUBLE_EQ(p.EvaluateCompiled(), 2 * 3.14159265359);
    // Constant parts of a variable expression leave no step of their own.
    p.Compile("x+sqrt(16)*2");
    EXPECT_EQ(p.GetProgram().size(), 3u);   // load, proxy, +
    EXPECT_EQ(p.EvaluateCompiled(), 9.0);
}

TEST(ExprParser, ResetOperationsLeaveNaN)
{
    HMICalcParser p;
    double x = 4;
    p.DefineVar("x", &x);
    p.DefineConst("c", 2);
    EXPECT_EQ(p.Evaluate("x*c"), 8.0);
    p.DefineConst("d", 3);   // does not reset
    EXPECT_EQ(p.EvaluateCompiled(), 8.0);
    // Removing a constant resets the program even though `x*c` doesn't use `d`. The same holds for
    // removing `max` below.
    p.UndefineConst("d");
    EXPECT_TRUE(std::isnan(p.EvaluateCompiled()));
    EXPECT_EQ(p.Evaluate("x*c"), 8.0);
    p.UndefineFuncs("max");
    EXPECT_TRUE(std::isnan(p.EvaluateCompiled()));
    EXPECT_EQ(p.Evaluate("x"), 4.0);
    p.UndefineVar("x");
    EXPECT_TRUE(std::isnan(p.EvaluateCompiled()));
    EXPECT_TRUE(p.IsNaN());
}

TEST(ExprParser, VariablesAreReadThroughTheirAddress)
{
    HMICalcParser p;
    double x = 0;
    p.DefineVar("x", &x);
    HMICalcSyntax s;
    // With `?` as decimal point and `@` as separator, `3?6` reads as 3.6, and round(1000 + 3.6) is
    // 1004.
    s.decimalPoint = '?';
    s.argSeparator = '@';
    p.SetSyntax(s);
    p.Compile("(round(x+3?6))");
    x = 1000;
    EXPECT_EQ(p.EvaluateCompiled(), 1004.0);
    x = 2000;
    EXPECT_EQ(p.EvaluateCompiled(), 2004.0);
    EXPECT_EQ(p.Evaluate("round(1?2+2?4)"), 4.0);
    EXPECT_EQ(p.Evaluate("min(1?2+2?4 @ 100?9882 @ 3)"), 3.0);
    // The dot has lost its meaning as decimal point, so `3.23` is taken for a name that nobody
    // defined.
    EXPECT_EQ(ErrorIdOf([&] { p.Evaluate("(3.23)"); }), "HMIPARSINGEXCEP_UndefinedVar");
    // A separator is valid only between the arguments of a call, not inside plain brackets.
    EXPECT_EQ(ErrorIdOf([&] { p.Evaluate("(3 @ 23)"); }), "HMIPARSINGEXCEP_InvalidArgSeparator");
}

TEST(ExprParser, RedefinitionIsSeenWithoutRecompiling)
{
    HMICalcParser p;
    double ten = 10, twelve = 12;
    p.DefineVar("x", &ten);
    p.Compile("x");
    EXPECT_EQ(p.EvaluateCompiled(), 10.0);
    const double eleven[] = {11};
    // Replaces the item behind `x`, not just its address. The compiled program must reach the new
    // item, so it can't hold on to the old one.
    p.RedefineVarItem(new HMICalcConstValue("x", eleven, 1));
    EXPECT_EQ(p.EvaluateCompiled(), 11.0);
    p.RedefineVar("x", &twelve);
    EXPECT_EQ(p.EvaluateCompiled(), 12.0);
    p.Compile("x*2+x");
    p.RedefineVar("x", &ten);
    // Both uses of `x` follow the new binding: 10*2 + 10.
    EXPECT_EQ(p.EvaluateCompiled(), 30.0);
    // A defined variable the expression does not use can be replaced too.
    double y = 5;
    p.DefineVar("y", &y);
    p.RedefineVar("y", &twelve);
    EXPECT_EQ(p.EvaluateCompiled(), 30.0);
    EXPECT_EQ(p.Evaluate("y"), 12.0);
}

TEST(ExprParser, BatchReadsEachVariableOncePerEvaluation)
{
    std::vector<double> xs(100), ys(100);
    for (int i = 0; i < 100; ++i) {
        xs[size_t(i)] = i;
        ys[size_t(i)] = 2 * i;
    }
    // Row i has x = i and y = 2i, so each result is a multiple of i: `x+y+x` gives i + 2i + i =
    // 4i. If `x` advanced at every mention instead of once per evaluation, the second `x` would
    // come from the next row.
    struct {
        const char* text;
        double factor;
    } cases[] = {{"x", 1}, {"x+y", 3}, {"x+y+x", 4}, {"max(x,x)+y", 3}, {"sum(x,y,x)", 4}};
    for (auto& c : cases) {
        // A new parser and new items per text make each sequence start at its first value again.
        HMICalcParser p;
        p.DefineVarItem(new HMICalcConstValue("x", xs.data(), 100));
        p.DefineVarItem(new HMICalcConstValue("y", ys.data(), 100));
        p.Compile(c.text);
        std::vector<double> out(100);
        p.EvaluateBatch(100, out.data());
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(out[size_t(i)], c.factor * i) << c.text << " at " << i;
    }
}

// The straight-line forms (1 to 30 operations) and the loop form give the same values.
TEST(ExprParser, PlanLengthsAroundTheUnrolledLimit)
{
    // Going up to 40 terms crosses the limit of 30 operations, so both forms are run.
    for (int terms = 1; terms <= 40; ++terms) {
        HMICalcParser p;
        double x = 1.5;
        p.DefineVar("x", &x);
        std::string text = "x";
        for (int i = 1; i < terms; ++i)
            text += "+x*" + std::to_string(i);
        p.Compile(CString(text));
        // For three terms the text is `x+x*1+x*2`, which gives 1.5 + 1.5 + 3 = 6.
        double expected = 1.5;
        for (int i = 1; i < terms; ++i)
            expected += 1.5 * i;
        EXPECT_DOUBLE_EQ(p.EvaluateCompiled(), expected) << terms;
        x = -2;
        // The expression is proportional to `x`, so the expected value can be scaled: 6 / 1.5 * -2
        // = -8.
        EXPECT_DOUBLE_EQ(p.EvaluateCompiled(), expected / 1.5 * -2) << terms;
        EXPECT_FALSE(p.IsNaN());
    }
}

TEST(ExprParser, CopyTakesDefinitionsAndExpression)
{
    HMICalcParser src;
    double x = 7;
    HMICalcSyntax s;
    s.decimalPoint = ',';
    s.argSeparator = ';';
    src.SetSyntax(s);
    src.DefineVar("x", &x);
    src.DefineConst("c1", 1);
    src.EnableAutoVarDefinition(true);
    src.Compile("3+2+x");
    HMICalcParser copy(src);
    EXPECT_EQ(copy.GetUsedVarCount(), 1u);
    EXPECT_EQ(copy.GetUsedVarName(0), "x");
    EXPECT_TRUE(copy.IsAutoVarDefinitionEnabled());
    EXPECT_EQ(copy.GetConstCount(), 2u);
    EXPECT_EQ(copy.EvaluateCompiled(), src.EvaluateCompiled());
    EXPECT_EQ(copy.GetSyntax().decimalPoint, ',');
    // Independent tables afterwards.
    copy.DefineConst("c2", 2);
    EXPECT_EQ(src.GetConstCount(), 2u);

    HMICalcParser assigned;
    assigned = src;
    // Assignment carries the expression over as well: 3 + 2 + 7.
    EXPECT_EQ(assigned.EvaluateCompiled(), 12.0);
}

TEST(ExprParser, CopyOfAutomaticVariablesOutlivesTheSource)
{
    // Created on the heap so that it can be destroyed while the copy lives on. Storage for `auto1`
    // belongs to a parser and not to the test, so the copy needs its own.
    auto* src = new HMICalcParser;
    src->EnableAutoVarDefinition(true);
    src->Compile("auto1+1");
    HMICalcParser copy(*src);
    delete src;
    EXPECT_EQ(copy.EvaluateCompiled(), 1.0);
    // Compiling again shows that the copied table still knows `auto1`: 0*3 + 2.
    EXPECT_EQ(copy.Evaluate("auto1*3+2"), 2.0);
}

TEST(ExprParser, CopyOfFailedExpressionIsReset)
{
    HMICalcParser src;
    double x = 1;
    src.DefineVar("x", &x);
    src.Compile("x+1");
    HMICalcParser copy(src);
    // Resets the copy, so the next parser is made from one without an expression and must give
    // NaN, not an error.
    copy.UndefineVar("x");
    HMICalcParser copy2(copy);   // nothing to compile
    EXPECT_TRUE(std::isnan(copy2.EvaluateCompiled()));
}

TEST(ExprParser, UseLocaleSettingsWithCommaDecimalPoint)
{
    locale_t loc = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", locale_t(nullptr));
    // `newlocale` returns null if a locale isn't installed, so a second one is tried before the
    // test is skipped.
    if (!loc)
        loc = newlocale(LC_NUMERIC_MASK, "fr_FR.UTF-8", locale_t(nullptr));
    if (!loc)
        GTEST_SKIP() << "no locale with a comma decimal point installed";
    locale_t old = uselocale(loc);
    HMICalcParser p;
    p.UseLocaleSettings();
    // Restore the thread's previous locale before freeing this one, as a locale in use must not be
    // freed. The parser has already stored its separators, so the checks below don't need the
    // locale.
    uselocale(old);
    freelocale(loc);
    EXPECT_EQ(p.GetSyntax().decimalPoint, ',');
    EXPECT_EQ(p.GetSyntax().argSeparator, ';');
    EXPECT_EQ(p.Evaluate("min(1,5;2)"), 1.5);
}

TEST(ExprParser, LocaleDecimalPointRule)
{
    HMICalcParser p;
    p.UseLocaleSettings(",");
    EXPECT_EQ(p.GetSyntax().decimalPoint, ',');
    // The comma is now taken by the decimal point, so arguments are separated by a semicolon and
    // `1,5;2` means 1.5 and 2.
    EXPECT_EQ(p.GetSyntax().argSeparator, ';');
    EXPECT_EQ(p.Evaluate("min(1,5;2)"), 1.5);
    // An empty decimal point changes nothing; the comma set above stays.
    p.UseLocaleSettings("");
    EXPECT_EQ(p.GetSyntax().decimalPoint, ',');
    p.UseLocaleSettings(".");
    EXPECT_EQ(p.GetSyntax().decimalPoint, '.');
    EXPECT_EQ(p.GetSyntax().argSeparator, ',');
}

TEST(ExprParser, UseLocaleSettingsWithClassicLocale)
{
    HMICalcParser p;
    // A C program starts in the "C" locale, whose decimal point is a dot.
    p.UseLocaleSettings();
    EXPECT_EQ(p.GetSyntax().decimalPoint, '.');
    EXPECT_EQ(p.GetSyntax().argSeparator, ',');
}

TEST(ExprParser, UndefineByIdAndSymbol)
{
    HMICalcParser p;
    const unsigned funcs = p.GetFuncCount(), ops = p.GetOpCount();
    p.UndefineFuncs("max");
    // The symbol stands for three overloads, and all of them go at once.
    EXPECT_EQ(p.GetFuncCount(), funcs - 3);
    EXPECT_EQ(p.Evaluate("min(3,2)"), 2.0);
    EXPECT_EQ(p.Evaluate("sqrt(9)"), 3.0);
    EXPECT_EQ(ErrorIdOf([&] { p.Evaluate("max(1,2)"); }), "HMIPARSINGEXCEP_UndefinedFunc");
    p.UndefineFuncById("min3");
    EXPECT_EQ(p.GetFuncCount(), funcs - 4);
    EXPECT_EQ(p.Evaluate("min(3,2,1)"), 1.0) << "the any-count item takes three arguments now";
    // An unknown id is ignored here, whereas undefining an unknown variable raises an error.
    p.UndefineFuncById("nothing");
    EXPECT_EQ(p.GetFuncCount(), funcs - 4);

    p.UndefineOps("-");
    // The minus sign has a unary and a binary form, hence two operators fewer.
    EXPECT_EQ(p.GetOpCount(), ops - 2);
    EXPECT_EQ(p.Evaluate("2+1"), 3.0);
    EXPECT_EQ(p.Evaluate("2*4"), 8.0);
    // Removal shifts later operators down, so the lookup must return the new indexes. A stale one
    // would make the parser pick the wrong operator.
    for (unsigned i = 0; i < p.GetOpCount(); ++i) {
        HMICalcOperator* op = p.GetOp(i);
        unsigned idx;
        EXPECT_TRUE(p.GetRegistrar().FindOp(op->GetSymbol(), op->IsUnary(), idx));
        EXPECT_EQ(idx, i);
    }
    EXPECT_EQ(p.GetOp(0)->GetId(), "+");
    EXPECT_EQ(p.GetOp(1)->GetId(), "unaryAdd");
    EXPECT_EQ(p.GetOp(2)->GetId(), "*");
    p.UndefineOpById("unaryAdd");
    EXPECT_EQ(p.GetOpCount(), ops - 3);
    // The binary plus remains, but it can't stand in for the removed unary form.
    EXPECT_EQ(ErrorIdOf([&] { p.Evaluate("+2"); }), "HMIPARSINGEXCEP_InvalidOpSyntax");
    // The two-character operator is still found after the removals.
    EXPECT_EQ(p.Evaluate("1<=2"), 1.0);
}

} // namespace

namespace {

TEST(ExprParser, VariablesAreReadOnceAtTheStartOfAnEvaluation)
{
    HMICalcParser p;
    double v = 10;
    p.DefineVar("v", &v);
    p.DefineFunc(new BumpFn(&v));
    // `bump()` contributes 0, so `first` is what the expression gives with `v` still at 10:
    // `bump()+v*2+v` is 0 + 20 + 10 = 30, wherever the call stands.
    struct {
        const char* text;
        double first;
    } cases[] = {{"bump()+v", 10}, {"v+bump()", 10}, {"bump()+v*2+v", 30}, {"sin(bump())+v", 10}};
    for (auto& c : cases) {
        // Each evaluation leaves `v` one higher, so it has to be set back for the next text.
        v = 10;
        EXPECT_EQ(p.Evaluate(c.text), c.first) << c.text;
        EXPECT_EQ(v, 11.0) << c.text;
        // This run starts from the 11 left by the first one. The results grow in proportion to
        // `v`, so 30 becomes 30 / 10 * 11 = 33.
        EXPECT_EQ(p.EvaluateCompiled(), c.first / 10 * 11) << c.text;
    }
}

} // namespace
