/*
 * Joins a registrar, which holds the definitions, to a compiler working on them, and keeps a
 * cached entry through which the compiled program runs. Whatever changes the program must be
 * followed by Refresh, since the cached pointers refer to the compiler's own storage. Removing a
 * definition resets the program, because its steps may still point to the removed item. The idle
 * flag is raised and lowered around Evaluate but untouched by Compile and EvaluateCompiled, so a
 * pool's user holds the claim around those itself.
 */
#include "expr/HMICalcParser.h"

#include "expr/HMICalcBuiltins.h"
#include "expr/HMICalcMacroFunction.h"

#include <cmath>
#include <langinfo.h>
#include <memory>
#include <vector>

HMICalcParser::HMICalcParser()
{
    m_pRegistrar = new HMICalcRegistrar;
    m_pCompiler = new HMICalcCompiler(*m_pRegistrar);
    HMICalcSyntax syntax;
    syntax.decimalPoint = '.';
    syntax.argSeparator = ',';
    m_pRegistrar->SetSyntax(syntax);
    m_pRegistrar->SetVarFactory(new HMICalcVariableFactory);
    EnableAutoVarDefinition(false, nullptr);
    RegisterDefaultOperators();
    RegisterDefaultFunctions();
    RegisterDefaultConstants();
    m_bIdle = true;
    Reset();
}

HMICalcParser::HMICalcParser(const HMICalcCompiler& compiler, const HMICalcRegistrar& registrar)
{
    SetEngine(compiler, registrar);
    m_bIdle = true;
}

HMICalcParser::HMICalcParser(const HMICalcParser& other)
{
    // The program itself is not shared, since its steps belong to the other parser's items; the
    // expression text is compiled again on the copied definitions. If that fails, the new parser
    // keeps the definitions and holds the empty expression.
    SetEngine(*other.m_pCompiler, *other.m_pRegistrar);
    try {
        Compile(other.GetExpression());
    } catch (const HMICalcException&) {
        Reset();
    }
    m_bIdle = true;
}

HMICalcParser& HMICalcParser::operator=(const HMICalcParser& other)
{
    if (this == &other)
        return *this;
    SetEngine(*other.m_pCompiler, *other.m_pRegistrar);
    try {
        Compile(other.GetExpression());
    } catch (const HMICalcException&) {
        Reset();
    }
    m_bIdle = true;
    return *this;
}

HMICalcParser::~HMICalcParser()
{
    delete m_pCompiler;
    delete m_pRegistrar;
}

void HMICalcParser::SetEngine(const HMICalcCompiler& compiler, const HMICalcRegistrar& registrar)
{
    // Copy first: the engine given may be this parser's own.
    std::unique_ptr<HMICalcRegistrar> reg(registrar.Clone());
    // The compiler copy is tied to the new registrar, not to the one the source compiler uses.
    std::unique_ptr<HMICalcCompiler> comp(compiler.Clone(*reg));
    // The compiler works on the registrar by reference, so it is destroyed first, here as in the
    // destructor.
    delete m_pCompiler;
    delete m_pRegistrar;
    m_pRegistrar = reg.release();
    m_pCompiler = comp.release();
    Refresh();
}

void HMICalcParser::RegisterDefaultOperators()
{
    for (auto& op : HMICalcCreateDefaultOperators())
        DefineOp(op.release());
}

void HMICalcParser::RegisterDefaultFunctions()
{
    for (auto& fn : HMICalcCreateDefaultFunctions())
        DefineFunc(fn.release());
}

void HMICalcParser::RegisterDefaultConstants()
{
    DefineConst("NaN", ::GetNaN());
}

void HMICalcParser::Refresh()
{
    // These are raw pointers into the compiler's vector, and a compile or reset can move or empty
    // it. For an empty program first and end are equal.
    const std::vector<HMICalcStep>& program = m_pCompiler->GetProgram();
    m_pFirst = program.data();
    m_pEnd = program.data() + program.size();
    m_entry = HMICalcEntry::Of(program, m_pCompiler->GetPlan());
}

void HMICalcParser::Reset()
{
    m_pCompiler->Reset();
    Refresh();
}

void HMICalcParser::TakeProgram(HMICalcProgram& out)
{
    m_pCompiler->TakeProgram(out);
    Refresh();
}

void HMICalcParser::Compile(const CString& text)
{
    try {
        m_pCompiler->Compile(text);
    } catch (...) {
        // A failed compile may already have changed the program, so the cache is renewed before
        // the exception goes on.
        Refresh();
        throw;
    }
    Refresh();
}

double HMICalcParser::Evaluate(const CString& text)
{
    m_bIdle.store(false, std::memory_order_release);
    try {
        Compile(text);
        const double v = EvaluateCompiled();
        m_bIdle.store(true, std::memory_order_release);
        return v;
    } catch (...) {
        // Without this a text that fails to compile would leave the parser marked busy, and
        // TryClaim would refuse it from then on.
        m_bIdle.store(true, std::memory_order_release);
        throw;
    }
}

void HMICalcParser::EvaluateBatch(unsigned count, double* results)
{
    // Variables are read through their addresses in every run, so values changed between batches
    // need no new compile.
    for (unsigned i = 0; i < count; ++i)
        results[i] = EvaluateCompiled();
}

bool HMICalcParser::IsFinite()
{
    // Looks at the result left by the last run and evaluates nothing. A program of zero steps has
    // no last step to read, so its value comes from the entry's constant.
    const double v = m_entry.nSteps == 0 ? m_entry.dConst : (m_pEnd - 1)->dResult;
    return std::isfinite(v);
}

bool HMICalcParser::IsNaN()
{
    const double v = m_entry.nSteps == 0 ? m_entry.dConst : (m_pEnd - 1)->dResult;
    return std::isnan(v);
}

void HMICalcParser::DefineVarItem(HMICalcValueItem* item)
{
    m_pRegistrar->DefineVar(item);
}

void HMICalcParser::RedefineVarItem(HMICalcValueItem* item)
{
    try {
        // The program is switched to the new item before the registrar lets go of the old one, so
        // that no step is left pointing to a destroyed variable.
        m_pCompiler->ReplaceVarItem(item);
        Refresh();
    } catch (...) {
        Reset();
        // The registrar has not received the item yet, so it is still this method's to delete; in
        // the second handler it no longer is.
        delete item;
        throw;
    }
    try {
        m_pRegistrar->RedefineVar(item);
    } catch (...) {
        // The program may hold the item, which the registrar has just destroyed.
        Reset();
        throw;
    }
}

void HMICalcParser::UndefineVar(const CString& name)
{
    // The expression is lost with the variable; the caller has to compile again before the next
    // useful evaluation.
    m_pRegistrar->UndefineVar(name);
    Reset();
}

void HMICalcParser::UndefineAllVars()
{
    m_pRegistrar->UndefineAllVars();
    Reset();
}

void HMICalcParser::UndefineConst(const CString& name)
{
    m_pRegistrar->UndefineConst(name);
    Reset();
}

void HMICalcParser::UndefineFunc(HMICalcFunction* item)
{
    m_pRegistrar->UndefineFunc(item);
    Reset();
}

void HMICalcParser::UndefineOp(HMICalcOperator* item)
{
    m_pRegistrar->UndefineOp(item);
    Reset();
}

void HMICalcParser::DefineVar(const CString& name, double* pValue)
{
    DefineVarItem(new HMICalcVariable(name, pValue));
}

void HMICalcParser::RedefineVar(const CString& name, double* pValue)
{
    RedefineVarItem(new HMICalcVariable(name, pValue));
}

void HMICalcParser::EnableAutoVarDefinition(bool enable, HMICalcVariableFactoryInterface* factory)
{
    m_pRegistrar->SetVarFactory(factory ? factory : new HMICalcVariableFactory);
    m_pCompiler->SetAutoVarDefinition(enable);
}

void HMICalcParser::DefineMacroFunc(const CString& prototype, const CString& body, const CString& description)
{
    std::unique_ptr<HMICalcMacroFunction> macro(new HMICalcMacroFunction);
    // Build can throw on a bad prototype or body; the macro is then freed here and the registrar
    // stays unchanged.
    macro->Build(prototype, body, description, *m_pCompiler, *m_pRegistrar);
    DefineFunc(macro.release());
}

void HMICalcParser::UndefineFuncById(const CString& id)
{
    for (unsigned i = 0; i < m_pRegistrar->GetFuncCount(); ++i) {
        HMICalcFunction* fn = m_pRegistrar->GetFunc(i);
        if (fn->GetId() == id) {
            UndefineFunc(fn);
            // Leaving at the first match also avoids going on with an index that the removal has
            // made stale.
            return;
        }
    }
}

void HMICalcParser::UndefineFuncs(const CString& symbol)
{
    // The argument counts are noted first and each overload is looked up anew, because every
    // removal changes the registrar's list and may shift the indexes.
    std::vector<int> counts;
    for (HMICalcFunction* fn : m_pRegistrar->GetFuncOverloads(symbol))
        counts.push_back(fn->GetArgCount());
    for (int n : counts) {
        unsigned idx;
        if (m_pRegistrar->FindFunc(symbol, n, idx))
            UndefineFunc(m_pRegistrar->GetFunc(idx));
    }
}

void HMICalcParser::UndefineOpById(const CString& id)
{
    for (unsigned i = 0; i < m_pRegistrar->GetOpCount(); ++i) {
        HMICalcOperator* op = m_pRegistrar->GetOp(i);
        if (op->GetId() == id) {
            UndefineOp(op);
            return;
        }
    }
}

void HMICalcParser::UndefineOps(const CString& symbol)
{
    unsigned idx;
    if (m_pRegistrar->FindOp(symbol, false, idx))
        UndefineOp(m_pRegistrar->GetOp(idx));
    // Looked up only after the first removal, which may have moved this operator to another index.
    if (m_pRegistrar->FindOp(symbol, true, idx))
        UndefineOp(m_pRegistrar->GetOp(idx));
}

void HMICalcParser::UseLocaleSettings()
{
    // The numeric locale of the calling thread (uselocale) or else of the process.
    UseLocaleSettings(nl_langinfo(RADIXCHAR));
}

void HMICalcParser::UseLocaleSettings(const char* point)
{
    if (!point || !*point)
        return;
    HMICalcSyntax syntax = GetSyntax();
    syntax.decimalPoint = point[0];
    // With a decimal comma the separator has to differ, so "1,5;2" reads as two arguments, 1.5 and
    // 2; any other point keeps the comma.
    syntax.argSeparator = point[0] == ',' ? ';' : ',';
    SetSyntax(syntax);
}
