#pragma once
// Turns an expression text into a flat program of steps in postfix order. Names are resolved,
// overloads chosen and constant subexpressions computed here, once; the program keeps only
// what must run on every evaluation, with every argument slot wired in advance.
//
// Besides the step list (the program as the rest of the engine sees it), the compiler derives
// an execution plan from it: the same computation with the copies through variable proxies
// folded into the operand addresses of built-in operators and functions, so that a typical
// expression runs one plain function call per operation and allocates nothing.
#include "expr/HMICalcItem.h"
#include "expr/HMICalcUtils.h"

#include <cstdint>
#include <map>
#include <vector>

class HMICalcProgram;
class HMICalcRegistrar;

class HMICalcCompilerInterface {
public:
    virtual bool IsAutoVarDefinitionEnabled() const = 0;
    virtual void Compile(const CString& text) = 0;
    virtual bool IsConstantExpression() const = 0;
    virtual unsigned GetUsedVarCount() const = 0;
    virtual CString GetUsedVarName(unsigned index) const = 0;
    virtual CString GetExpression() const = 0;
    virtual void Reset() = 0;
    virtual ~HMICalcCompilerInterface() = default;
};

struct HMICalcStep {
    HMICalcItem* pItem = nullptr;   // null for a literal constant
    double dResult = 0.0;
    bool bConstant = false;         // the result is known at compile time
    double* pArgs = nullptr;        // argument slots, a slice of the program's argument store
    std::uint32_t nArgCount = 0;
    double* pDest = nullptr;        // a slot of the consuming step, or &dResult
    bool bOwnsItem = false;
    int nPos = 0;                   // index in the blank-free text
    bool bLoad = false;             // reads a variable for its proxies
};

// One operation of the execution plan. A kernel computes its value, stores it at pDest and
// returns it; built-in kernels read their operands through pIn, the others call the item.
struct HMICalcOp;
using HMICalcKernel = double (*)(const HMICalcOp*);
struct HMICalcOp {
    HMICalcKernel pfn = nullptr;
    double* pDest = nullptr;
    const double* pIn[3] = {nullptr, nullptr, nullptr};
    HMICalcItem* pItem = nullptr;
    const double* pArgs = nullptr;
    std::uint32_t nArgCount = 0;
};
// Runs a plan from its first operation and returns the last one's value.
using HMICalcRunner = double (*)(const HMICalcOp*);
HMICalcRunner HMICalcGetRunner(std::size_t opCount);

// Where a run of a compiled program starts: its constant result, or a runner over its plan.
struct HMICalcEntry {
    std::uint32_t nSteps = 0;   // 0: the result is dConst and nothing runs
    double dConst = GetNaN();
    const HMICalcOp* pOps = nullptr;
    HMICalcRunner pfnRun = nullptr;

    double Run() const { return nSteps == 0 ? dConst : pfnRun(pOps); }
    static HMICalcEntry Of(const std::vector<HMICalcStep>& program, const std::vector<HMICalcOp>& plan);
};

// Built-in items offer a kernel that does exactly what their Evaluate does, without the call
// through the item. usesOperands: the kernel reads pIn (else pArgs/nArgCount).
class HMICalcKernelSource {
public:
    virtual HMICalcKernel GetKernel(std::uint32_t argCount, bool& usesOperands) const = 0;
    // A cheaper kernel for when the argument at index arg is the constant value, reading pIn
    // as GetKernel's does; null when there is none.
    virtual HMICalcKernel GetKernelForConstant(std::uint32_t argCount, std::uint32_t arg, double value) const
    {
        return nullptr;
    }
    virtual ~HMICalcKernelSource() = default;
};

enum HMICalcTokenKind { HMITK_Start = 0, HMITK_Value = 1, HMITK_Operator = 2, HMITK_Function = 3 };

struct HMICalcPendingOp {
    int nPrecedence = 0;       // 10000 for a function, -1 for an open bracket
    int nPos = 0;
    int nArgCount = 0;
    bool bArgSeen = false;
    HMICalcTokenKind kind = HMITK_Operator;
    int nIndex = -1;
    HMICalcItem* pItem = nullptr;
    bool bOwnsItem = false;
    bool IsBracket() const { return nPrecedence == -1; }
};

// Names that are not defined in the registrar may be answered from outside.
class HMICalcOuterLookup {
public:
    virtual HMICalcItem* LookupVar(const CString& name) = 0;
    virtual ~HMICalcOuterLookup() = default;
};

class HMICalcDefaultHandler : public HMICalcTextArgHandler {
public:
    void Begin(HMICalcCompiler& compiler, HMICalcRegistrar& registrar) override;
    void OnEndOfText() override {}
    bool OnChar(char) override { return false; }
    void OnOperator(const CString& symbol) override;
    void OnOpenBracket() override;
    void OnCloseBracket() override;
    void OnArgSeparator() override;

private:
    HMICalcCompiler* m_pCompiler = nullptr;
};

class HMICalcCompiler final : public HMICalcCompilerInterface {
public:
    // Longest expression text accepted; HMI expressions are a few hundred characters, and the
    // limit keeps a stray input from growing the program without bound.
    static constexpr int MaxExpressionLength = 65536;

    explicit HMICalcCompiler(HMICalcRegistrar& registrar);
    ~HMICalcCompiler() override;
    HMICalcCompiler(const HMICalcCompiler&) = delete;
    HMICalcCompiler& operator=(const HMICalcCompiler&) = delete;

    bool IsAutoVarDefinitionEnabled() const override { return m_bAutoVar; }
    void Compile(const CString& text) override;
    bool IsConstantExpression() const override;
    unsigned GetUsedVarCount() const override { return unsigned(m_usedVars.size()); }
    CString GetUsedVarName(unsigned index) const override;
    CString GetExpression() const override { return m_strExpression; }
    void Reset() override;

    void SetAutoVarDefinition(bool enable) { m_bAutoVar = enable; }
    void ReplaceVarItem(HMICalcValueItem* item);
    // Hands the compiled program over to the caller and holds the empty expression again.
    void TakeProgram(HMICalcProgram& out);
    const std::vector<HMICalcStep>& GetProgram() const { return m_program; }
    const std::vector<HMICalcOp>& GetPlan() const { return m_plan; }
    // True when the plan calls no item other than the built-in ones (nothing it runs can
    // touch a variable or the program's own storage).
    bool IsPlanBuiltinOnly() const { return m_bPlanBuiltinOnly; }
    void SetOuterLookup(HMICalcOuterLookup* lookup) { m_pOuter = lookup; }

    // Services for text handlers and macro functions.
    void AppendCurrentChar();
    void ClearToken() { m_strToken.Empty(); }
    const CString& GetToken() const { return m_strToken; }
    std::uint32_t GetPos() const { return m_nPos; }
    void AddConstOperand(double value);
    HMICalcItem* GetVarItem(const CString& name);
    void AddVarOperand(const CString& name);
    void AddFuncStep(HMICalcFunction* item, int argCount);
    void AddFuncStepByName(const CString& symbol, int argCount);
    void CompileSubExpression(const CString& text);
    void RestoreDefaultHandler();

    [[noreturn]] void Raise(const char* id, int pos, const CString& itemName, int param1) const;
    [[noreturn]] void Raise(const char* id, int pos, const CString& itemName) const;
    [[noreturn]] void Raise(const char* id, int pos) const;
    [[noreturn]] void Raise(const char* id, const CString& itemName) const;

    HMICalcCompiler* Clone(HMICalcRegistrar& registrar) const;

private:
    friend class HMICalcDefaultHandler;

    // A step while the text is parsed; linked by index, laid out with addresses at the end.
    struct Node {
        HMICalcItem* item = nullptr;
        double result = 0.0;
        bool constant = false;
        std::uint32_t argOffset = 0;
        std::uint32_t argCount = 0;
        int destNode = -1;
        int destArg = 0;
        bool ownsItem = false;
        int pos = 0;
        int usedVar = -1;   // the used-variable entry when the item is its proxy
    };
    struct UsedVar {
        HMICalcItem* item;
        bool owned;
        CString name;
        int load;           // position in m_loads, -1 when not owned
    };
    struct Context {
        std::uint32_t pos;
        CString token;
        CString text;
        char next;
        std::vector<unsigned> posMap;
        std::vector<HMICalcPendingOp> pending;
        std::vector<std::pair<HMICalcTokenKind, HMICalcTokenKind>> kinds;
        HMICalcTextArgHandler* handler;
    };

    void Parse(const CString& text);
    bool FlushToken();
    void Emit(const HMICalcPendingOp& op);
    void AppendNode(HMICalcItem* item, std::uint32_t argCount, int pos, bool ownsItem);
    void MarkArgSeen(bool value = true);
    HMICalcPendingOp* TargetEntry();
    HMICalcTokenKind CurKind() const { return m_kinds.empty() ? HMITK_Start : m_kinds.back().second; }
    void SetCurKind(HMICalcTokenKind k);
    void HandleOperator(const CString& symbol);
    void HandleOpenBracket();
    void HandleCloseOrSeparator(char c);
    void LinkAndFold();
    void Finalize();
    void BuildPlan();
    void ClearProgram();
    void PushEmptyProgram();
    int MapPos(int pos) const;

    HMICalcRegistrar& m_registrar;
    std::vector<HMICalcPendingOp> m_pending;
    std::vector<std::pair<HMICalcTokenKind, HMICalcTokenKind>> m_kinds;
    std::vector<HMICalcStep> m_program;
    std::vector<double> m_argStore;
    std::vector<HMICalcOp> m_plan;
    std::vector<int> m_stepDest;      // per step: consuming step, -1 for its own result
    std::vector<int> m_stepDestArg;
    std::vector<int> m_stepUsedVar;   // per step: used-variable entry of its proxy, or -1
    char m_chDecimal = '.';
    char m_chSeparator = ',';
    char m_chNext = 0;
    CString m_strText;
    CString m_strExpression;
    std::uint32_t m_nPos = 0;
    int m_nTokenStart = 0;
    bool m_bFlushedFunction = false;
    CString m_strToken;
    std::vector<unsigned> m_posMap;
    std::vector<Context> m_contexts;
    std::vector<UsedVar> m_usedVars;
    std::map<CString, int> m_usedVarIndex;
    std::vector<Node> m_nodes;
    std::vector<int> m_loads;          // used-variable entry of each load, in order of first use
    HMICalcDefaultHandler m_defaultHandler;
    HMICalcTextArgHandler* m_pHandler = nullptr;
    bool m_bAutoVar = false;
    int m_nFoldCursor = 0;
    HMICalcOuterLookup* m_pOuter = nullptr;
    bool m_bPlanBuiltinOnly = true;
};
