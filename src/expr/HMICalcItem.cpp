/*
 * Evaluates variable items and, while compiling, turns a function's text argument into a constant.
 * Begin takes the compiler whose characters the handlers then receive; syntax characters collect
 * in its token until the closing bracket, where the text is converted and one constant operand is
 * added. Begin has to come first, since the handlers after it use the pointer it stores.
 */
#include "expr/HMICalcItem.h"

#include "expr/HMICalcCompiler.h"
#include "expr/HMICalcRegistrar.h"
#include "expr/HMICalcUtils.h"
#include "expr/HMIExcep.h"

HMICalcValueItem* HMICalcVariable::Clone() const
{
    // A variable bound to its own value keeps its own value in the copy too: binding the copy
    // to this item's storage would leave it pointing into freed memory once this item goes.
    if (IsSelfBound()) {
        HMICalcVariable* v = new HMICalcVariable(m_strSymbol);
        v->m_dValue = m_dValue;
        return v;
    }
    return new HMICalcVariable(m_strSymbol, m_pValue);
}

double HMICalcVarProxy::Evaluate(std::uint32_t, const double*)
{
    return m_pValue ? *m_pValue : GetNaN();
}

double HMICalcConstValue::Evaluate(std::uint32_t, const double*)
{
    const double v = m_pValues ? m_pValues[m_nNext] : GetNaN();
    // With three values the index runs 0, 1, 2, 0; the constructor raises a count of 0 to 1, so
    // the modulo has a valid divisor.
    m_nNext = (m_nNext + 1) % m_nCount;
    return v;
}

void HMICalcTextArgFunction::Begin(HMICalcCompiler& compiler, HMICalcRegistrar& registrar)
{
    m_pCompiler = &compiler;
    m_pRegistrar = &registrar;
    m_nStartPos = compiler.GetPos();
}

void HMICalcTextArgFunction::OnEndOfText()
{
    m_pCompiler->Raise(HMIPARSINGEXCEP_MissingCloseBracket, int(m_nStartPos));
}

void HMICalcTextArgFunction::OnOperator(const CString&) { m_pCompiler->AppendCurrentChar(); }
void HMICalcTextArgFunction::OnOpenBracket() { m_pCompiler->AppendCurrentChar(); }
void HMICalcTextArgFunction::OnArgSeparator() { m_pCompiler->AppendCurrentChar(); }

void HMICalcTextArgFunction::OnCloseBracket()
{
    const CString text = m_pCompiler->GetToken();
    double value;
    try {
        value = ConvertText(text);
    } catch (const HMICalcException&) {
        // The position minus the text length gives where the argument starts: 9 with four
        // characters gives 5.
        m_pCompiler->Raise(HMIPARSINGEXCEP_InvalidFuncSyntax, int(m_pCompiler->GetPos()) - text.GetLength(), GetSymbol(), 1);
    }
    m_pCompiler->ClearToken();
    m_pCompiler->AddConstOperand(value);
    m_pCompiler->RestoreDefaultHandler();
}
