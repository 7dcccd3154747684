/*
 * Runs a macro as a small program of its own, held by a private parser whose variables are bound
 * to an array of argument slots. Build parses the prototype, binds one slot to each argument name
 * and compiles the body; a call fills the slots and runs the result. Calls arrive either through
 * Evaluate or through one of two kernels, which differ only in where they read the arguments. The
 * slots are shared by all calls of one macro object, so its calls must not overlap.
 */
#include "expr/HMICalcMacroFunction.h"

#include "expr/HMICalcBuiltins.h"
#include "expr/HMICalcParser.h"

HMICalcMacroFunction::HMICalcMacroFunction() = default;
HMICalcMacroFunction::~HMICalcMacroFunction() = default;

double HMICalcMacroFunction::Evaluate(std::uint32_t argCount, const double* args)
{
    // A clone, or a macro whose last build failed, has no inner parser and yields NaN.
    if (!m_pInner)
        return GetNaN();
    // Both bounds matter: the first keeps the write inside the slots, the second keeps the read
    // inside args.
    for (std::uint32_t i = 0; i < m_nArgCount && i < argCount; ++i)
        m_pArgValues[i] = args[i];
    return m_pInner->EvaluateCompiled();
}

HMICalcKernel HMICalcMacroFunction::GetKernel(std::uint32_t argCount, bool& usesOperands) const
{
    // A null result sends the call through Evaluate. That is the answer too when the argument
    // count differs, because the kernels loop over m_nArgCount without checking what the call
    // supplies.
    if (!m_bPrepared || !m_pInner || argCount != m_nArgCount || !m_pInner->GetCompiler().IsPlanBuiltinOnly())
        return nullptr;
    // Up to three arguments are read through the operand pointers in pIn; a macro of four takes
    // them from the consecutive values in pArgs.
    usesOperands = m_nArgCount <= 3;
    return usesOperands ? &KernelOperands : &KernelArray;
}

double HMICalcMacroFunction::KernelOperands(const HMICalcOp* o)
{
    HMICalcMacroFunction* m = static_cast<HMICalcMacroFunction*>(static_cast<HMICalcFunction*>(o->pItem));
    for (std::uint32_t i = 0; i < m->m_nArgCount; ++i)
        m->m_pArgValues[i] = *o->pIn[i];
    return *o->pDest = m->m_pInner->EvaluateCompiled();
}

double HMICalcMacroFunction::KernelArray(const HMICalcOp* o)
{
    HMICalcMacroFunction* m = static_cast<HMICalcMacroFunction*>(static_cast<HMICalcFunction*>(o->pItem));
    for (std::uint32_t i = 0; i < m->m_nArgCount; ++i)
        m->m_pArgValues[i] = o->pArgs[i];
    return *o->pDest = m->m_pInner->EvaluateCompiled();
}

void HMICalcMacroFunction::Prepare(HMICalcCompiler& compiler, HMICalcRegistrar& registrar)
{
    if (!m_bPrepared)
        Build(m_strPrototype, m_strBody, m_strDescription, compiler, registrar);
}

HMICalcFunction* HMICalcMacroFunction::Clone() const
{
    // Only texts and the argument count are copied. The inner program reads this object's slots,
    // so sharing it would mix the arguments of both macros; the copy stays unprepared until
    // Prepare builds its own.
    HMICalcMacroFunction* m = new HMICalcMacroFunction;
    m->m_strPrototype = m_strPrototype;
    m->m_strBody = m_strBody;
    m->m_strDescription = m_strDescription;
    m->m_strName = m_strName;
    m->m_strHelp = m_strHelp;
    m->m_nArgCount = m_nArgCount;
    return m;
}

void HMICalcMacroFunction::Build(const CString& prototype, const CString& body, const CString& description,
                                 const HMICalcCompiler& compiler, const HMICalcRegistrar& registrar)
{
    // Copies first: the texts may be this macro's own members.
    const CString proto = prototype, text = body, desc = description;
    // The old parser goes before the slots its variables point to. From here until the end of a
    // successful build the macro counts as unprepared.
    m_pInner.reset();
    m_pArgValues.reset();
    m_bPrepared = false;

    std::unique_ptr<HMICalcParser> inner(new HMICalcParser(compiler, registrar));
    inner->EnableAutoVarDefinition(false, nullptr);
    CString name;
    std::vector<CString> args;
    ParseMacroPrototype(proto, registrar.GetSyntax(), name, args);
    m_strPrototype = proto;
    // The copied registrar brings the caller's variables along; dropping them leaves the arguments
    // as the only variables the body can name, and frees those names for the arguments.
    inner->UndefineAllVars();
    const std::uint32_t n = std::uint32_t(args.size());
    std::unique_ptr<double[]> values(n ? new double[n] : nullptr);
    CString help = name + "(";
    const HMICalcSyntax syntax = inner->GetSyntax();
    for (std::uint32_t i = 0; i < n; ++i) {
        values[i] = 0.0;
        inner->DefineVar(args[i], &values[i]);
        help += args[i];
        if (i + 1 < n) {
            help += syntax.argSeparator;
            help += " ";
        }
    }
    help += ")";
    inner->Compile(text);

    // Compile may throw, so the new parts are taken over only now. Moving the array pointer leaves
    // the doubles where they are, and the addresses given to DefineVar stay valid.
    m_nArgCount = n;
    m_pArgValues = std::move(values);
    m_pInner = std::move(inner);
    m_strHelp = help;
    m_strBody = text;
    m_strDescription = desc;
    m_strName = name;
    m_bPrepared = true;
}

void HMICalcMacroFunction::ParseMacroPrototype(const CString& prototype, HMICalcSyntax syntax, CString& name,
                                               std::vector<CString>& argNames)
{
    std::vector<unsigned> positions;
    CString text;
    StripSpaces(prototype, positions, text);
    const int n = text.GetLength();
    auto raise = [&](int pos) {
        HMIExcepData d(HMIDEFEXCEP_MacroProtoSyntax);
        d.AddParam("pos", IntToText(pos));
        d.AddParam("itemName", prototype);
        HMI_THROW(d);
    };
    int open = 0;
    // The test for an empty text comes first because the later ones index its last character.
    if (n == 0 || !FindChar(text, 0, '(', open) || text[n - 1] != ')')
        raise(n == 0 ? 0 : int(positions[size_t(n - 1)]));
    name = text.Left(open);
    argNames.clear();

    // The argument names pass the variable checks of a new parser: its syntax, its operators
    // and its constant "NaN" (its functions play no part in those checks).
    HMICalcRegistrar scratch;
    for (auto& op : HMICalcCreateDefaultOperators())
        scratch.DefineOp(op.release());
    scratch.DefineConst("NaN", GetNaN());
    double dummy = 0.0;
    const bool noArgs = n >= 2 && text[n - 2] == '(' && text[n - 1] == ')';
    int start = open + 1;
    // For "f(x, y)" the stripped text is "f(x,y)" with n = 6: start 2 finds the separator at 3 and
    // yields "x", start 4 finds the bracket at 5 and yields "y", and 5 == n - 1 ends the loop.
    for (;;) {
        int found;
        bool have = FindChar(text, start, syntax.argSeparator, found);
        if (!have)
            have = FindChar(text, start, ')', found);
        if (!have)
            break;
        const CString arg = text.Mid(start, found - start);
        if (!arg.IsEmpty()) {
            try {
                // Each accepted name stays defined in the scratch registrar, so later names are
                // checked against the earlier ones as well. The variable is never evaluated; dummy
                // only gives it an address.
                scratch.DefineVar(new HMICalcVariable(arg, &dummy));
            } catch (HMICalcException& e) {
                HMIExcepData d(HMIDEFEXCEP_MacroProtoSyntax);
                d.AddParam("pos", IntToText(int(positions[size_t(start)])));
                d.AddParam("itemName", prototype);
                e.Add(__LINE__, __FILE__, 0, d, BuildMessage(d));
                throw HMICalcException(e);
            }
            argNames.push_back(arg);
        } else if (!noArgs) {
            // An empty name is accepted only for "f()"; "f(x,)" ends up here with start at the
            // closing bracket.
            raise(int(positions[size_t(start < n ? start : n - 1)]));
        }
        if (found == n - 1)
            break;
        start = found + 1;
    }
}
