#pragma once
// The item model of the expression engine: everything an expression can name (variables,
// constants, operators, functions) is an HMICalcItem; the value items stand for variables.
#include "platform/base/CString.h"

#include <cstdint>

class HMICalcCompiler;
class HMICalcRegistrar;

// The two syntax characters, passed by value.
struct HMICalcSyntax {
    char decimalPoint = '.';
    char argSeparator = ',';
};

class HMICalcItem {
public:
    virtual CString GetId() const { return GetSymbol(); }
    virtual CString GetSymbol() const = 0;
    virtual CString GetHelp() const = 0;
    virtual CString GetDescription() const = 0;
    // True when the result depends on the arguments only, so the compiler may compute it once.
    virtual bool IsConstant() const = 0;
    // args holds argCount consecutive doubles (null when argCount is 0).
    virtual double Evaluate(std::uint32_t argCount, const double* args) = 0;
    virtual ~HMICalcItem() = default;
};

class HMICalcValueItem : public HMICalcItem {
public:
    CString GetHelp() const override { return CString(); }
    CString GetDescription() const override { return CString(); }
    bool IsConstant() const override { return false; }
    virtual HMICalcValueItem* Clone() const = 0;
};

// A named double read through its address at evaluation time.
class HMICalcVariable : public HMICalcValueItem {
public:
    // Bound to its own value, 0.0, which nothing changes afterwards.
    explicit HMICalcVariable(const CString& symbol) : m_pValue(&m_dValue), m_strSymbol(symbol) {}
    // Bound to the caller's double, which must outlive the parser.
    HMICalcVariable(const CString& symbol, double* pValue) : m_pValue(pValue), m_strSymbol(symbol) {}

    CString GetSymbol() const override { return m_strSymbol; }
    double Evaluate(std::uint32_t, const double*) override { return *m_pValue; }
    HMICalcValueItem* Clone() const override;

    double* GetValueAddress() const { return m_pValue; }
    bool IsSelfBound() const { return m_pValue == &m_dValue; }

private:
    double* m_pValue;
    CString m_strSymbol;
    double m_dValue = 0.0;
};

// Reads the value a load step left; the compiler makes one per distinct variable of an
// expression, so that each variable is read once per evaluation.
class HMICalcVarProxy : public HMICalcValueItem {
public:
    CString GetSymbol() const override { return CString(); }
    double Evaluate(std::uint32_t, const double*) override;
    HMICalcValueItem* Clone() const override { return new HMICalcVarProxy; }

    void Bind(const double* pValue) { m_pValue = pValue; }
    const double* GetValueAddress() const { return m_pValue; }

private:
    const double* m_pValue = nullptr;
};

// Cycles through a caller-owned array of values, one per evaluation; used to feed test series.
class HMICalcConstValue : public HMICalcValueItem {
public:
    HMICalcConstValue(const CString& symbol, const double* pValues, std::uint32_t nCount)
        : m_pValues(pValues), m_nCount(nCount ? nCount : 1), m_strSymbol(symbol) {}

    CString GetSymbol() const override { return m_strSymbol; }
    double Evaluate(std::uint32_t, const double*) override;
    HMICalcValueItem* Clone() const override { return new HMICalcConstValue(m_strSymbol, m_pValues, m_nCount); }

private:
    const double* m_pValues;
    std::uint32_t m_nCount;
    std::uint32_t m_nNext = 0;
    CString m_strSymbol;
};

class HMICalcVariableFactoryInterface {
public:
    // A new variable item, owned by the caller.
    virtual HMICalcValueItem* CreateVariable(const CString& name) = 0;
    virtual HMICalcVariableFactoryInterface* Clone() const = 0;
    virtual ~HMICalcVariableFactoryInterface() = default;
};

class HMICalcVariableFactory : public HMICalcVariableFactoryInterface {
public:
    HMICalcValueItem* CreateVariable(const CString& name) override { return new HMICalcVariable(name); }
    HMICalcVariableFactoryInterface* Clone() const override { return new HMICalcVariableFactory; }
};

class HMICalcOperator : public HMICalcItem {
public:
    bool IsConstant() const override { return true; }
    // Higher binds tighter; definitions accept 0 to 9999 (10000 is the compiler's for calls).
    virtual int GetPrecedence() const = 0;
    virtual bool IsUnary() const { return false; }
    virtual HMICalcOperator* Clone() const = 0;
};

class HMICalcTextArgHandler;

class HMICalcFunction : public HMICalcItem {
public:
    bool IsConstant() const override { return true; }
    // -1: any number of arguments, one or more.
    virtual int GetArgCount() const = 0;
    virtual HMICalcTextArgHandler* GetTextArgHandler() { return nullptr; }
    // Called each time a compiler places a call of this function in a program.
    virtual void Prepare(HMICalcCompiler& compiler, HMICalcRegistrar& registrar) {}
    virtual HMICalcFunction* Clone() const = 0;
};

// Takes over the character dispatch of the compiler; the compiler's default handler reads
// ordinary expressions, a function may bring one that reads its argument as raw text.
class HMICalcTextArgHandler {
public:
    virtual void Begin(HMICalcCompiler& compiler, HMICalcRegistrar& registrar) = 0;
    virtual void OnEndOfText() {}
    // Whether the handler consumed the character.
    virtual bool OnChar(char c) { return false; }
    virtual void OnOperator(const CString& symbol) = 0;
    virtual void OnOpenBracket() = 0;
    virtual void OnCloseBracket() = 0;
    virtual void OnArgSeparator() = 0;
    virtual ~HMICalcTextArgHandler() = default;
};

// A function whose one argument is literal text, turned into a constant while compiling.
class HMICalcTextArgFunction : public HMICalcFunction, public HMICalcTextArgHandler {
public:
    int GetArgCount() const final { return 1; }
    HMICalcTextArgHandler* GetTextArgHandler() final { return this; }
    // A compiled program never runs a text-argument call: the compiler put a constant there.
    double Evaluate(std::uint32_t, const double*) override { return 0.0; }
    // The value of the complete argument text; raises HMIPARSINGEXCEP_InvalidFuncSyntax.
    virtual double ConvertText(const CString& text) = 0;

    void Begin(HMICalcCompiler& compiler, HMICalcRegistrar& registrar) override;
    void OnEndOfText() override;
    bool OnChar(char c) override { return false; }
    void OnOperator(const CString& symbol) override;
    void OnOpenBracket() override;
    void OnCloseBracket() override;
    void OnArgSeparator() override;

protected:
    HMICalcCompiler* m_pCompiler = nullptr;
    HMICalcRegistrar* m_pRegistrar = nullptr;
    std::uint32_t m_nStartPos = 0;
};
