#pragma once
// The one object through which the player uses the expression engine: it owns a registrar
// and a compiler, compiles one expression at a time and runs the compiled program. Variables
// are bound by address: the parser reads the caller's double at every evaluation.
//
// A parser is not re-entrant and has no lock; the idle flag lets a pool hand parsers out
// (TryClaim tests and clears it in one atomic step).
#include "expr/HMICalcCompiler.h"
#include "expr/HMICalcItem.h"
#include "expr/HMICalcProgram.h"
#include "expr/HMICalcRegistrar.h"
#include "expr/HMICalcUtils.h"
#include "expr/HMIExcep.h"

#include <atomic>

class HMICalcParserInterface {
public:
    virtual void DefineVarItem(HMICalcValueItem* item) = 0;
    virtual void RedefineVarItem(HMICalcValueItem* item) = 0;
    virtual void UndefineVar(const CString& name) = 0;
    virtual void UndefineAllVars() = 0;
    virtual HMICalcValueItem* GetVar(const CString& name) = 0;
    virtual HMICalcValueItem* GetVarByIndex(unsigned index) = 0;
    virtual unsigned GetVarCount() = 0;
    virtual void DefineConst(const CString& name, double value) = 0;
    virtual unsigned GetConstCount() = 0;
    virtual void GetConst(unsigned index, CString& name, double& value) = 0;
    virtual void UndefineConst(const CString& name) = 0;
    virtual void DefineFunc(HMICalcFunction* item) = 0;
    virtual unsigned GetFuncCount() = 0;
    virtual HMICalcFunction* GetFunc(unsigned index) = 0;
    virtual void UndefineFunc(HMICalcFunction* item) = 0;
    virtual void DefineOp(HMICalcOperator* item) = 0;
    virtual unsigned GetOpCount() = 0;
    virtual HMICalcOperator* GetOp(unsigned index) = 0;
    virtual void UndefineOp(HMICalcOperator* item) = 0;
    virtual void SetSyntax(HMICalcSyntax syntax) = 0;
    virtual HMICalcSyntax GetSyntax() = 0;
    virtual ~HMICalcParserInterface() = default;
    virtual double EvaluateCompiled() = 0;
    virtual double Evaluate(const CString& text) = 0;
    virtual void EvaluateBatch(unsigned count, double* results) = 0;
    virtual bool IsFinite() = 0;
    virtual bool IsNaN() = 0;
};

class HMICalcParser final : public HMICalcParserInterface, public HMICalcCompilerInterface {
public:
    HMICalcParser();
    // A parser over copies of another parser's registrar and compiler (macro bodies).
    HMICalcParser(const HMICalcCompiler& compiler, const HMICalcRegistrar& registrar);
    HMICalcParser(const HMICalcParser& other);
    HMICalcParser& operator=(const HMICalcParser& other);
    ~HMICalcParser() override;

    // HMICalcParserInterface
    void DefineVarItem(HMICalcValueItem* item) override;
    void RedefineVarItem(HMICalcValueItem* item) override;
    void UndefineVar(const CString& name) override;
    void UndefineAllVars() override;
    HMICalcValueItem* GetVar(const CString& name) override { return m_pRegistrar->GetVar(name); }
    HMICalcValueItem* GetVarByIndex(unsigned index) override { return m_pRegistrar->GetVarByIndex(index); }
    unsigned GetVarCount() override { return m_pRegistrar->GetVarCount(); }
    void DefineConst(const CString& name, double value) override { m_pRegistrar->DefineConst(name, value); }
    unsigned GetConstCount() override { return m_pRegistrar->GetConstCount(); }
    void GetConst(unsigned index, CString& name, double& value) override { m_pRegistrar->GetConst(index, name, value); }
    void UndefineConst(const CString& name) override;
    void DefineFunc(HMICalcFunction* item) override { m_pRegistrar->DefineFunc(item); }
    unsigned GetFuncCount() override { return m_pRegistrar->GetFuncCount(); }
    HMICalcFunction* GetFunc(unsigned index) override { return m_pRegistrar->GetFunc(index); }
    void UndefineFunc(HMICalcFunction* item) override;
    void DefineOp(HMICalcOperator* item) override { m_pRegistrar->DefineOp(item); }
    unsigned GetOpCount() override { return m_pRegistrar->GetOpCount(); }
    HMICalcOperator* GetOp(unsigned index) override { return m_pRegistrar->GetOp(index); }
    void UndefineOp(HMICalcOperator* item) override;
    void SetSyntax(HMICalcSyntax syntax) override { m_pRegistrar->SetSyntax(syntax); }
    HMICalcSyntax GetSyntax() override { return m_pRegistrar->GetSyntax(); }

    // The hot path: one branch for a constant, else one run of the plan.
    double EvaluateCompiled() override
    {
        return m_entry.Run();
    }
    double Evaluate(const CString& text) override;
    void EvaluateBatch(unsigned count, double* results) override;
    bool IsFinite() override;
    bool IsNaN() override;

    void DefineVar(const CString& name, double* pValue);
    void RedefineVar(const CString& name, double* pValue);
    // factory null installs a new default factory; the registrar owns the factory.
    void EnableAutoVarDefinition(bool enable, HMICalcVariableFactoryInterface* factory = nullptr);
    void DefineMacroFunc(const CString& prototype, const CString& body, const CString& description);
    void UndefineFuncById(const CString& id);
    void UndefineFuncs(const CString& symbol);
    void UndefineOpById(const CString& id);
    void UndefineOps(const CString& symbol);
    // Decimal point of the C library's numeric locale; "," makes ";" the argument separator.
    void UseLocaleSettings();
    // The same rule for a given decimal-point text; an empty or null text changes nothing.
    void UseLocaleSettings(const char* decimalPointText);
    double GetNaN() const { return ::GetNaN(); }
    void SetEngine(const HMICalcCompiler& compiler, const HMICalcRegistrar& registrar);

    // HMICalcCompilerInterface (forwarded to the compiler)
    bool IsAutoVarDefinitionEnabled() const override { return m_pCompiler->IsAutoVarDefinitionEnabled(); }
    void Compile(const CString& text) override;
    bool IsConstantExpression() const override { return m_pCompiler->IsConstantExpression(); }
    unsigned GetUsedVarCount() const override { return m_pCompiler->GetUsedVarCount(); }
    CString GetUsedVarName(unsigned index) const override { return m_pCompiler->GetUsedVarName(index); }
    CString GetExpression() const override { return m_pCompiler->GetExpression(); }
    void Reset() override;
    // Hands the program compiled last over to the caller (see HMICalcProgram.h); the parser
    // holds the empty expression again.
    void TakeProgram(HMICalcProgram& out);

    // Pool support.
    bool IsIdle() const { return m_bIdle.load(std::memory_order_acquire); }
    bool TryClaim()
    {
        bool expected = true;
        return m_bIdle.compare_exchange_strong(expected, false, std::memory_order_acq_rel);
    }
    void Release() { m_bIdle.store(true, std::memory_order_release); }

    HMICalcCompiler& GetCompiler() { return *m_pCompiler; }
    HMICalcRegistrar& GetRegistrar() { return *m_pRegistrar; }
    const std::vector<HMICalcStep>& GetProgram() const { return m_pCompiler->GetProgram(); }

private:
    void RegisterDefaultOperators();
    void RegisterDefaultFunctions();
    void RegisterDefaultConstants();
    void Refresh();

    std::atomic<bool> m_bIdle{true};
    HMICalcRegistrar* m_pRegistrar = nullptr;
    HMICalcCompiler* m_pCompiler = nullptr;
    const HMICalcStep* m_pFirst = nullptr;
    const HMICalcStep* m_pEnd = nullptr;
    HMICalcEntry m_entry;
};
