// A function that brings its own text handler and builds its call with the compiler's
// services: the raw argument text is compiled as a sub-expression, then passed to sqrt.
#include "ExprTestUtil.h"

namespace {

// Takes the text between the brackets of `rq(...)` unparsed and compiles it itself when the
// bracket closes. The object is both the function and its own text handler, so the compiler
// pointer stored in `Begin` serves the later callbacks. Until then operators, brackets and
// separators are just appended to the current token. The tests evaluate such calls alone, nested
// and after errors, then check how names are matched.
class RootOfText final : public HMICalcFunction, public HMICalcTextArgHandler {
public:
    CString GetSymbol() const override { return "rq"; }
    CString GetHelp() const override { return "rq(expression)"; }
    CString GetDescription() const override { return ""; }
    // The tests get real roots although this returns 0, because the program runs the `sqrt` step
    // added in `OnCloseBracket`.
    double Evaluate(std::uint32_t, const double*) override { return 0.0; }
    int GetArgCount() const override { return 1; }
    HMICalcTextArgHandler* GetTextArgHandler() override { return this; }
    HMICalcFunction* Clone() const override { return new RootOfText; }

    void Begin(HMICalcCompiler& compiler, HMICalcRegistrar&) override { m_pCompiler = &compiler; }
    void OnOperator(const CString&) override { m_pCompiler->AppendCurrentChar(); }
    void OnOpenBracket() override { m_pCompiler->AppendCurrentChar(); }
    void OnArgSeparator() override { m_pCompiler->AppendCurrentChar(); }
    void OnCloseBracket() override
    {
        // Take the text before clearing the token; the sub-expression must start with an empty
        // one.
        const CString text = m_pCompiler->GetToken();
        m_pCompiler->ClearToken();
        m_pCompiler->CompileSubExpression(text);
        // The argument has to be compiled first, since this step consumes its value: `2*8` leaves
        // 16, and `sqrt` turns it into 4.
        m_pCompiler->AddFuncStepByName("sqrt", 1);
        // Hands control back to normal parsing, so that the `+1` in `rq(2*8)+1` is compiled and
        // not collected as text.
        m_pCompiler->RestoreDefaultHandler();
    }

private:
    HMICalcCompiler* m_pCompiler = nullptr;
};

TEST(ExprHandler, SubExpressionAndFunctionStep)
{
    HMICalcParser p;
    double x = 9;
    p.DefineVar("x", &x);
    p.DefineFunc(new RootOfText);
    EXPECT_EQ(p.Evaluate("rq(16)"), 4.0);
    EXPECT_EQ(p.Evaluate("rq(2*8)+1"), 5.0);
    EXPECT_EQ(p.Evaluate("max(rq(x),1)"), 3.0);
    // The argument was compiled, not computed once, so the new value shows without recompiling:
    // max(5, 1) is 5.
    x = 25;
    EXPECT_EQ(p.EvaluateCompiled(), 5.0);
    EXPECT_EQ(p.GetUsedVarCount(), 1u);
    EXPECT_EQ(ErrorIdOf([&] { p.Evaluate("rq()"); }), "HMIPARSINGEXCEP_InvalidSyntax");
    EXPECT_EQ(ErrorIdOf([&] { p.Evaluate("rq(4)2"); }), "HMIPARSINGEXCEP_MissingOp");
    EXPECT_EQ(ErrorIdOf([&] { p.Evaluate("rq(1+)"); }), "HMIPARSINGEXCEP_UnexpectedOp");
    EXPECT_EQ(p.Evaluate("rq(9)*rq(4)"), 6.0) << "the compiler is usable after errors";
}

TEST(ExprHandler, NamesAreCaseSensitiveAndBlanksJoinNames)
{
    HMICalcParser p;
    double xy = 3;
    p.DefineVar("xy", &xy);
    // The blank is dropped, so the two letters form the name `xy`.
    EXPECT_EQ(p.Evaluate("x y"), 3.0);
    EXPECT_EQ(ErrorIdOf([&] { p.Evaluate("XY"); }), "HMIPARSINGEXCEP_UndefinedVar");
    EXPECT_EQ(ErrorIdOf([&] { p.Evaluate("SIN(1)"); }), "HMIPARSINGEXCEP_UndefinedFunc");
}

} // namespace
