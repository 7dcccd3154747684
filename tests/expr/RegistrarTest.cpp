// Definition checks of the registrar, in the order they run, with their ids and values.
#include "ExprTestUtil.h"

namespace {

// Evaluate negates the first operand and reads no other, so one stub serves as a binary and as a
// unary operator, and the sign of a result shows that it ran.
class TestOp final : public HMICalcOperator {
public:
    TestOp(const char* sym, int prec, bool unary = false) : m_sym(sym), m_prec(prec), m_unary(unary) {}
    CString GetSymbol() const override { return m_sym; }
    CString GetHelp() const override { return ""; }
    CString GetDescription() const override { return ""; }
    double Evaluate(std::uint32_t, const double* a) override { return -a[0]; }
    int GetPrecedence() const override { return m_prec; }
    bool IsUnary() const override { return m_unary; }
    HMICalcOperator* Clone() const override { return new TestOp(m_sym, m_prec, m_unary); }

private:
    // The text is not copied: an operator and its clones point at the caller's characters, which
    // must outlive them. The tests pass string literals.
    const char* m_sym;
    int m_prec;
    bool m_unary;
};

// Evaluate returns 1 without reading its arguments, so the stub can stand for any argument count,
// and a result of 1 tells it apart from a built-in of the same name.
class TestFn final : public HMICalcFunction {
public:
    TestFn(const char* sym, int args) : m_sym(sym), m_args(args) {}
    CString GetSymbol() const override { return m_sym; }
    CString GetHelp() const override { return ""; }
    CString GetDescription() const override { return ""; }
    double Evaluate(std::uint32_t, const double*) override { return 1.0; }
    int GetArgCount() const override { return m_args; }
    HMICalcFunction* Clone() const override { return new TestFn(m_sym, m_args); }

private:
    const char* m_sym;
    int m_args;
};

struct DefCase {
    const char* what;   // "var", "const", "func", "op", "uop"
    const char* name;
    // Rows for "var" and "const" carry 0, since the test does not read the field for them.
    int extra;          // precedence or argument count
    const char* id;     // "" for accepted
    // Null means that the conflict name is not compared for this row, not that the exception has
    // none.
    const char* conflict;
};

// GoogleTest prints the parameter of a failing case through this operator. Rows that share kind
// and name, such as the four for op1, print alike and are told apart by their index.
std::ostream& operator<<(std::ostream& os, const DefCase& c) { return os << c.what << " '" << c.name << "'"; }

class RegistrarDefinition : public ::testing::TestWithParam<DefCase> {};

// Each row runs with a parser of its own, so a definition accepted in one row cannot collide in a
// later one: op1 is accepted with precedence 0 and again with 9999.
TEST_P(RegistrarDefinition, ChecksName)
{
    HMICalcParser p;
    double v = 0;
    // These four names are what the rows collide with. Removing or renaming one changes the
    // expected ids, for example "const c2" needs the variable c2 and "op myConst" needs the
    // constant.
    p.DefineConst("c1", 1);
    p.DefineVar("c2", &v);
    p.DefineVar("x", &v);
    p.DefineConst("myConst", 3);
    const DefCase& c = GetParam();
    const CString name(c.name);
    HMICalcException e(0, "", 0, HMIExcepData(), "");
    const std::string what = c.what;
    const std::string id = ErrorIdOf(
        [&] {
            // The last branch takes both "op" and "uop"; only the third constructor argument
            // separates them.
            if (what == "var")
                p.DefineVar(name, &v);
            else if (what == "const")
                p.DefineConst(name, 1);
            else if (what == "func")
                p.DefineFunc(new TestFn(c.name, c.extra));
            else
                p.DefineOp(new TestOp(c.name, c.extra, what == "uop"));
        },
        &e);
    EXPECT_EQ(id, c.id);
    // The exception is read only when one was raised; for an accepted row e holds nothing to
    // compare.
    if (!id.empty()) {
        // A name that breaks several rules still reports a single error, that of the first check
        // that fails.
        EXPECT_EQ(e.GetCount(), 1);
        if (c.conflict) {
            EXPECT_EQ(e.GetData(0).GetParam("conflictItemName"), c.conflict);
        }
    }
}

// The rows also fix the order of the checks: "op(" with precedence 10000 reports the precedence
// and not the bracket. Precedences 0 to 9999 are accepted, -1 and 10000 refused. Functions are
// told apart by symbol and argument count, so sin with 1 argument is a duplicate and with 2 is
// new. Operators are told apart by symbol and arity, so a unary * is new while + exists in both
// forms. "." counts as a number, "1.5.2" does not.
const DefCase kDefinitions[] = {
    {"var", "x", 0, "HMIDEFEXCEP_VarAlreadyDefined", nullptr},
    {"var", "", 0, "HMIDEFEXCEP_VarNameNull", nullptr},
    {"var", "v a r", 0, "HMIDEFEXCEP_VarNameSpace", nullptr},
    {"var", "123", 0, "HMIDEFEXCEP_VarNameOnlyNum", nullptr},
    {"var", "1.5", 0, "HMIDEFEXCEP_VarNameOnlyNum", nullptr},
    {"var", ".", 0, "HMIDEFEXCEP_VarNameOnlyNum", nullptr},
    {"var", "1a", 0, "", nullptr},
    {"var", "1.5.2", 0, "", nullptr},
    {"var", "c1", 0, "HMIDEFEXCEP_VarNameConstConflict", nullptr},
    {"var", "NaN", 0, "HMIDEFEXCEP_VarNameConstConflict", nullptr},
    {"var", "c,", 0, "HMIDEFEXCEP_VarNameSyntaxConflict", ","},
    {"var", "c(", 0, "HMIDEFEXCEP_VarNameSyntaxConflict", "("},
    {"var", "c.", 0, "", nullptr},
    {"var", "a+b", 0, "HMIDEFEXCEP_VarNameDelimConflict", "+"},
    {"var", "a<=b", 0, "HMIDEFEXCEP_VarNameDelimConflict", "<="},
    {"var", "sin", 0, "", nullptr},
    {"const", "c1", 0, "HMIDEFEXCEP_ConstAlreadyDefined", nullptr},
    {"const", "", 0, "HMIDEFEXCEP_ConstNameNull", nullptr},
    {"const", "c onst", 0, "HMIDEFEXCEP_ConstNameSpace", nullptr},
    {"const", "123", 0, "HMIDEFEXCEP_ConstNameOnlyNum", nullptr},
    {"const", ".c1", 0, "", nullptr},
    {"const", ",c1", 0, "HMIDEFEXCEP_ConstNameSyntaxConflict", ","},
    {"const", "+c1", 0, "HMIDEFEXCEP_ConstNameOpConflict", "+"},
    {"const", "c2", 0, "HMIDEFEXCEP_ConstNameVarConflict", nullptr},
    {"func", "sin", 1, "HMIDEFEXCEP_FuncAlreadyDefined", nullptr},
    {"func", "sin", 2, "", nullptr},
    {"func", "min", -1, "HMIDEFEXCEP_FuncAlreadyDefined", nullptr},
    {"func", "", 1, "HMIDEFEXCEP_FuncNameNull", nullptr},
    {"func", "my fct", 1, "HMIDEFEXCEP_FuncNameSpace", nullptr},
    {"func", "sin(", 1, "HMIDEFEXCEP_FuncNameSyntaxConflict", "("},
    {"func", "sin.", 1, "", nullptr},
    {"func", "sin+", 1, "HMIDEFEXCEP_FuncNameOpConflict", "+"},
    {"func", "x", 1, "", nullptr},
    {"op", "+", 500, "HMIDEFEXCEP_OpAlreadyDefined", nullptr},
    {"uop", "+", 800, "HMIDEFEXCEP_OpAlreadyDefined", nullptr},
    {"uop", "*", 800, "", nullptr},
    {"op", "", 500, "HMIDEFEXCEP_OpNameNull", nullptr},
    {"op", "op 1", 500, "HMIDEFEXCEP_OpNameSpace", nullptr},
    {"op", "op.", 500, "", nullptr},
    {"op", "op,", 500, "HMIDEFEXCEP_OpNameSyntaxConflict", ","},
    {"op", "op(", 500, "HMIDEFEXCEP_OpNameSyntaxConflict", "("},
    {"op", "op1", 10000, "HMIDEFEXCEP_OpPrecedence", nullptr},
    {"op", "op1", -1, "HMIDEFEXCEP_OpPrecedence", nullptr},
    {"op", "op1", 0, "", nullptr},
    {"op", "op1", 9999, "", nullptr},
    {"op", "op(", 10000, "HMIDEFEXCEP_OpPrecedence", nullptr},
    {"op", "sin", 500, "HMIDEFEXCEP_FuncNameOpConflict", nullptr},
    {"op", "myConst", 500, "HMIDEFEXCEP_ConstNameOpConflict", "myConst"},
    {"op", "c2", 500, "", nullptr},
};
// The generated test names end in the row index, so a row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Checks, RegistrarDefinition, ::testing::ValuesIn(kDefinitions));

TEST(Registrar, OperatorNamedLikeAFunctionNamesTheFirstFunction)
{
    HMICalcParser p;
    HMICalcException e(0, "", 0, HMIExcepData(), "");
    // The assertion stops the test here on a mismatch, because the lines below read the data of
    // the exception.
    ASSERT_EQ(ErrorIdOf([&] { p.DefineOp(new TestOp("sin", 500)); }, &e), "HMIDEFEXCEP_FuncNameOpConflict");
    EXPECT_EQ(e.GetData(0).GetParam("itemName"), "sin");
    EXPECT_EQ(e.GetData(0).GetParam("conflictItemName"), "sin");
}

TEST(Registrar, FailedDefinitionLeavesTablesUnchanged)
{
    HMICalcParser p;
    // The counts are taken from the fresh parser, not written as numbers, so this test holds when
    // built-ins are added.
    const unsigned ops = p.GetOpCount(), funcs = p.GetFuncCount(), consts = p.GetConstCount();
    // Each attempt collides with a built-in. The returned ids are ignored here; only the table
    // sizes matter.
    ErrorIdOf([&] { p.DefineOp(new TestOp("+", 500)); });
    ErrorIdOf([&] { p.DefineFunc(new TestFn("sin", 1)); });
    ErrorIdOf([&] { p.DefineConst("NaN", 1); });
    EXPECT_EQ(p.GetOpCount(), ops);
    EXPECT_EQ(p.GetFuncCount(), funcs);
    EXPECT_EQ(p.GetConstCount(), consts);
}

TEST(Registrar, BinaryAndUnaryOperatorOfOneSymbol)
{
    HMICalcParser p;
    p.DefineOp(new TestOp("myOp1", 500));
    p.DefineOp(new TestOp("myOp1", 800, true));
    // An operand stands on the left, so the binary form is chosen and gives -1, the negated first
    // operand.
    EXPECT_EQ(p.Evaluate("1 myOp1 2"), -1.0);
    // Nothing stands on the left, so the unary form is chosen. The name ends after "myOp1" and
    // leaves 2 as operand; 800 binds tighter than the 500 of +, so the result is -2 + 3 = 1.
    EXPECT_EQ(p.Evaluate("myOp12+3"), 1.0);
}

TEST(Registrar, UnaryOperatorOfLowPrecedenceTakesItsOperand)
{
    HMICalcParser p;
    p.DefineOp(new TestOp("~", 100, true));
    // Although * binds tighter than 100, the operator must first get its own operand: 2 * (-3) =
    // -6.
    EXPECT_EQ(p.Evaluate("2*~3"), -6.0);
    // Here the 500 of + wins over 100, so the sum is the operand: -(3 + 1) = -4. Binding tighter
    // would give -2.
    EXPECT_EQ(p.Evaluate("~3+1"), -4.0) << "binds looser than +";
}

TEST(Registrar, SideBySideFunctionsAndOverloads)
{
    HMICalcParser p;
    p.DefineFunc(new TestFn("myFct1", 1));
    p.DefineFunc(new TestFn("myFct2", 2));
    EXPECT_EQ(p.Evaluate("myFct1(1)+myFct2(1,1)"), 2.0);
    p.DefineFunc(new TestFn("sin", 2));
    EXPECT_EQ(p.Evaluate("sin(5,6)"), 1.0);
    // The one-argument built-in must stay reachable beside the new overload; the stub would give 1
    // here.
    EXPECT_EQ(p.Evaluate("sin(0)"), 0.0);
}

TEST(Registrar, OverloadResolution)
{
    HMICalcParser p;
    HMICalcRegistrar& r = p.GetRegistrar();
    // Left unset until a search succeeds, which is why the searches before a GetFunc call are
    // asserted.
    unsigned idx;
    struct {
        int n;
        // An exact argument count wins, as for 2 and 3; the other counts fall back to the variant
        // with an open count.
        const char* id;
    } cases[] = {{1, "minUndef"}, {2, "min2"}, {3, "min3"}, {4, "minUndef"}, {9, "minUndef"}};
    for (auto& c : cases) {
        ASSERT_TRUE(r.FindFuncForCall("min", c.n, idx));
        EXPECT_EQ(r.GetFunc(idx)->GetId(), c.id) << c.n;
    }
    // The open variant needs at least one argument, so an empty call finds nothing, while rand has
    // a form for zero arguments.
    EXPECT_FALSE(r.FindFuncForCall("min", 0, idx));
    ASSERT_TRUE(r.FindFuncForCall("rand", 0, idx));
    EXPECT_EQ(r.GetFunc(idx)->GetId(), "rand0");
    EXPECT_EQ(r.GetFuncOverloads("max").size(), 3u);
    // FindFunc compares the count literally: -1 finds the open variant, and 4 finds nothing
    // because there is no fallback as in FindFuncForCall.
    EXPECT_TRUE(r.FindFunc("max", -1, idx));
    EXPECT_FALSE(r.FindFunc("max", 4, idx));
}

TEST(Registrar, LongestOperatorMatches)
{
    HMICalcParser p;
    HMICalcRegistrar& r = p.GetRegistrar();
    CString sym;
    ASSERT_TRUE(r.MatchOpAt("<=3", 3, sym));
    EXPECT_EQ(sym, "<=");
    ASSERT_TRUE(r.MatchOpAt("<3", 2, sym));
    EXPECT_EQ(sym, "<");
    // The length bounds the match, not the end of the string: with 1 character allowed, "<="
    // yields only "<".
    ASSERT_TRUE(r.MatchOpAt("<=", 1, sym));
    EXPECT_EQ(sym, "<");
    EXPECT_FALSE(r.MatchOpAt("=3", 2, sym));
    EXPECT_FALSE(r.MatchOpAt("", 0, sym));
}

TEST(Registrar, IndexOutOfRangeNamesTheIndex)
{
    HMICalcParser p;
    HMICalcException e(0, "", 0, HMIExcepData(), "");
    CString n;
    double v;
    // The two edges: the largest unsigned value, and the count itself, which is one past the last
    // valid index.
    const unsigned bad[] = {unsigned(-1), p.GetConstCount()};
    for (unsigned i : bad) {
        ASSERT_EQ(ErrorIdOf([&] { p.GetConst(i, n, v); }, &e), "HMIDEFEXCEP_ItemNotFound");
        EXPECT_EQ(e.GetData(0).GetParam("itemName"), CString(std::to_string(i)));
    }
    EXPECT_EQ(ErrorIdOf([&] { p.GetFunc(p.GetFuncCount()); }, &e), "HMIDEFEXCEP_ItemNotFound");
    // This is the number of built-in functions, so adding one changes the expected text here and
    // the count in CloneIsIndependent.
    EXPECT_EQ(e.GetData(0).GetParam("itemName"), "32");
    EXPECT_EQ(ErrorIdOf([&] { p.GetOp(unsigned(-1)); }, &e), "HMIDEFEXCEP_ItemNotFound");
    EXPECT_EQ(e.GetData(0).GetParam("itemName"), "4294967295");
}

TEST(Registrar, SyntaxChecks)
{
    HMICalcParser p;
    HMICalcSyntax s;
    // One character cannot serve both roles: "1,5" could be a number or two arguments.
    s.decimalPoint = ',';
    s.argSeparator = ',';
    HMICalcException e(0, "", 0, HMIExcepData(), "");
    EXPECT_EQ(ErrorIdOf([&] { p.SetSyntax(s); }, &e), "HMIDEFEXCEP_SyntaxArgDecConflict");
    EXPECT_EQ(e.GetDescription(0), "Unknown exception: HMIDEFEXCEP_SyntaxArgDecConflict");
    s.argSeparator = ';';
    EXPECT_EQ(ErrorIdOf([&] { p.SetSyntax(s); }), "");
    // A separator that occurs in a function name is refused, naming the function.
    s.decimalPoint = '.';
    s.argSeparator = 'q';
    EXPECT_EQ(ErrorIdOf([&] { p.SetSyntax(s); }, &e), "HMIDEFEXCEP_FuncNameSyntaxConflict");
    EXPECT_EQ(e.GetData(0).GetParam("itemName"), "sqrt");
    // A refused syntax changes nothing: the separator is still the one accepted before.
    EXPECT_EQ(p.GetSyntax().argSeparator, ';');
    p.DefineOp(new TestOp("o#", 5));
    s.argSeparator = '#';
    EXPECT_EQ(ErrorIdOf([&] { p.SetSyntax(s); }), "HMIDEFEXCEP_OpNameSyntaxConflict");
    // With '@' the operator "o#" no longer conflicts, so the check gets as far as this constant.
    p.DefineConst("k@", 1);
    s.argSeparator = '@';
    EXPECT_EQ(ErrorIdOf([&] { p.SetSyntax(s); }), "HMIDEFEXCEP_ConstNameSyntaxConflict");
}

TEST(Registrar, ConstantCountsAndRemoval)
{
    HMICalcParser p;
    p.DefineConst("c1", 1);
    // A new parser already holds one constant, so the first definition makes two.
    EXPECT_EQ(p.GetConstCount(), 2u);
    const unsigned before = p.GetConstCount();
    p.DefineConst("myConst", 1);
    p.DefineConst("myConst2", 2);
    p.UndefineConst("myConst");
    EXPECT_EQ(p.GetConstCount(), before + 1);
    EXPECT_EQ(p.Evaluate("myConst2"), 2.0);
    CString name;
    double v;
    // Removal closes the gap: myConst2 moves from index 3 to 2, so indices kept from before a
    // removal are stale.
    p.GetConst(2, name, v);
    EXPECT_EQ(name, "myConst2");
    EXPECT_EQ(ErrorIdOf([&] { p.UndefineConst("myConst"); }), "HMIDEFEXCEP_ItemNotFound");
}

TEST(Registrar, AutoDefineWithoutFactoryItem)
{
    class NullFactory : public HMICalcVariableFactoryInterface {
    public:
        HMICalcValueItem* CreateVariable(const CString&) override { return nullptr; }
        HMICalcVariableFactoryInterface* Clone() const override { return new NullFactory; }
    };
    HMICalcParser p;
    p.EnableAutoVarDefinition(true, new NullFactory);
    // A factory that returns null leaves the name undefined: evaluation reports a parsing error,
    // while the direct call below reports a missing item.
    EXPECT_EQ(ErrorIdOf([&] { p.Evaluate("zz+1"); }), "HMIPARSINGEXCEP_UndefinedVar");
    EXPECT_EQ(ErrorIdOf([&] { p.GetRegistrar().AutoDefineVar("zz"); }), "HMIDEFEXCEP_ItemNotFound");
}

TEST(Registrar, CloneIsIndependent)
{
    HMICalcParser p;
    double v = 5;
    p.DefineVar("v", &v);
    std::unique_ptr<HMICalcRegistrar> c(p.GetRegistrar().Clone());
    EXPECT_EQ(c->GetVarCount(), 1u);
    EXPECT_EQ(c->GetOpCount(), 17u);
    EXPECT_EQ(c->GetFuncCount(), 32u);
    c->DefineConst("k", 1);
    // The definition went into the clone only; the parser keeps its single built-in constant.
    EXPECT_EQ(p.GetConstCount(), 1u);
    EXPECT_EQ(c->GetVar("v")->Evaluate(0, nullptr), 5.0);
}

} // namespace
