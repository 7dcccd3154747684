#pragma once
// A function defined by an expression over named arguments, e.g. "macro(x, y, z)" with the
// body "2*x+y+cos(z)". The body is compiled once in a private parser whose variables are the
// argument slots; a call copies its argument values into the slots and runs that program.
#include "expr/HMICalcCompiler.h"
#include "expr/HMICalcItem.h"

#include <memory>
#include <vector>

class HMICalcParser;

class HMICalcMacroFunction final : public HMICalcFunction, public HMICalcKernelSource {
public:
    HMICalcMacroFunction();
    ~HMICalcMacroFunction() override;

    CString GetSymbol() const override { return m_strName; }
    CString GetHelp() const override { return m_strHelp; }
    CString GetDescription() const override { return m_strDescription; }
    int GetArgCount() const override { return int(m_nArgCount); }
    double Evaluate(std::uint32_t argCount, const double* args) override;
    void Prepare(HMICalcCompiler& compiler, HMICalcRegistrar& registrar) override;
    HMICalcFunction* Clone() const override;
    // A body that runs only built-in items lets a call read its operands in place, as a
    // built-in function does; any other body is called through Evaluate.
    HMICalcKernel GetKernel(std::uint32_t argCount, bool& usesOperands) const override;

    void Build(const CString& prototype, const CString& body, const CString& description,
               const HMICalcCompiler& compiler, const HMICalcRegistrar& registrar);
    static void ParseMacroPrototype(const CString& prototype, HMICalcSyntax syntax, CString& name,
                                    std::vector<CString>& argNames);

    bool IsPrepared() const { return m_bPrepared; }

private:
    static double KernelOperands(const HMICalcOp* o);
    static double KernelArray(const HMICalcOp* o);

    std::unique_ptr<HMICalcParser> m_pInner;
    CString m_strDescription;
    CString m_strHelp;
    CString m_strName;
    CString m_strBody;
    CString m_strPrototype;
    std::uint32_t m_nArgCount = 0;
    std::unique_ptr<double[]> m_pArgValues;
    bool m_bPrepared = false;
};
