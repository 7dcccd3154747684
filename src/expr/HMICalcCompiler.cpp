/*
 * Translates expression text into a list of steps in postfix order and then into a flat plan of
 * kernel calls. Parse scans the text through a handler, whose callbacks use a stack of pending
 * operators and brackets to append nodes after their operands. LinkAndFold then ties each node to
 * its consumer and computes constants, Finalize turns the nodes into steps with fixed addresses,
 * and BuildPlan derives the operations to run. These stages depend on that order, because the
 * later ones store pointers into buffers that the earlier ones still grow. An error in any stage
 * leaves the program of an empty expression, one constant NaN.
 */
#include "expr/HMICalcCompiler.h"

#include "platform/base/CNumber.h"
#include "expr/HMICalcProgram.h"
#include "expr/HMICalcRegistrar.h"
#include "expr/HMICalcUtils.h"
#include "expr/HMIExcep.h"

#include <array>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <typeinfo>
#include <utility>

namespace {

// Numbers are read in the classic locale whatever the process locale is (the widget toolkit
// sets the user's locale at start-up, which may make "," the decimal point of strtod).
double ParseClassicNumber(const std::string& s)
{
    char* end = nullptr;
    const double v = CStrToD(s.c_str(), &end);
    // If no number could be read, end still points at the start and the value is 0.
    return end == s.c_str() ? 0.0 : v;
}

// The fallback for a step without a kernel: a virtual call with the arguments taken from the
// argument store.
double KGeneric(const HMICalcOp* o) { return *o->pDest = o->pItem->Evaluate(o->nArgCount, o->pArgs); }
// Moves one value, for example from a variable into the argument slot of a step that cannot read
// it in place.
double KCopy(const HMICalcOp* o) { return *o->pDest = *o->pIn[0]; }

// The comma fold runs the operations strictly from left to right, which matters because later ones
// read what earlier ones stored.
template <std::size_t... I>
inline void RunSeq(const HMICalcOp* o, std::index_sequence<I...>)
{
    (o[I].pfn(o + I), ...);
}

// Runs a plan of fixed length without a loop: for N = 3 it calls o[0] and o[1] for their stored
// results and returns the value of o[2]. N must be at least 1, or N - 1 would wrap.
template <std::size_t N>
double RunN(const HMICalcOp* o)
{
    RunSeq(o, std::make_index_sequence<N - 1>{});
    return o[N - 1].pfn(o + N - 1);
}

// Longer plans end with an operation whose kernel is null.
double RunLoop(const HMICalcOp* o)
{
    // Returned if the first kernel is already null; otherwise r ends as the last operation's
    // value.
    double r = 0.0;
    for (; o->pfn; ++o)
        r = o->pfn(o);
    return r;
}

// Builds a table indexed by the number of operations. Both branches of the conditional are
// compiled, so the inner choice replaces 0 and 1 by 2 to avoid instantiating RunN<0>.
template <std::size_t... N>
constexpr auto MakeRunners(std::index_sequence<N...>)
{
    return std::array<HMICalcRunner, sizeof...(N)>{(N < 2 ? nullptr : &RunN<(N < 2 ? 2 : N)>)...};
}

// 31 entries cover the indices 0 to 30, which is the upper bound tested in HMICalcGetRunner; the
// two have to change together.
const auto kRunners = MakeRunners(std::make_index_sequence<31>{});

// Compares the exact dynamic type. A class derived from HMICalcVariable may compute its value
// differently, so it must not pass as one that can be read by address.
bool IsPlainVariable(const HMICalcItem* item)
{
    return item && typeid(*item) == typeid(HMICalcVariable);
}

} // namespace

HMICalcRunner HMICalcGetRunner(std::size_t opCount)
{
    // Lengths outside the table use the loop, which relies on the terminating entry of the plan.
    if (opCount >= 2 && opCount <= 30)
        return kRunners[opCount];
    return &RunLoop;
}

HMICalcEntry HMICalcEntry::Of(const std::vector<HMICalcStep>& program, const std::vector<HMICalcOp>& plan)
{
    HMICalcEntry e;
    // A constant expression needs no run: its value is stored in the entry and no plan is
    // required.
    if (program.empty() || program.back().bConstant) {
        e.dConst = program.empty() ? GetNaN() : program.back().dResult;
        return e;
    }
    e.nSteps = std::uint32_t(program.size());
    // The entry points into the plan's buffer, so it holds only as long as that vector is neither
    // resized nor destroyed.
    e.pOps = plan.data();
    const size_t ops = plan.size() - 1;   // the last entry ends the loop form
    // A single operation is called directly, with no runner in between.
    e.pfnRun = ops == 1 ? plan[0].pfn : HMICalcGetRunner(ops);
    return e;
}

// ---- default handler ------------------------------------------------------------------

void HMICalcDefaultHandler::Begin(HMICalcCompiler& compiler, HMICalcRegistrar&) { m_pCompiler = &compiler; }
// The callbacks pass straight on to the compiler and need Begin to have set m_pCompiler. Closing
// bracket and separator share one method, which tells them apart by the character passed.
void HMICalcDefaultHandler::OnOperator(const CString& symbol) { m_pCompiler->HandleOperator(symbol); }
void HMICalcDefaultHandler::OnOpenBracket() { m_pCompiler->HandleOpenBracket(); }
void HMICalcDefaultHandler::OnCloseBracket() { m_pCompiler->HandleCloseOrSeparator(')'); }
void HMICalcDefaultHandler::OnArgSeparator() { m_pCompiler->HandleCloseOrSeparator(m_pCompiler->m_chSeparator); }

// ---- construction and state -----------------------------------------------------------

HMICalcCompiler::HMICalcCompiler(HMICalcRegistrar& registrar) : m_registrar(registrar)
{
    m_pHandler = &m_defaultHandler;
    // Leaves the program of an empty expression, so the object can be queried before the first
    // Compile.
    Reset();
}

HMICalcCompiler::~HMICalcCompiler()
{
    ClearProgram();
    // Owned entries are proxies created by GetVarItem; the others belong to an outer compiler.
    for (UsedVar& u : m_usedVars)
        if (u.owned)
            delete u.item;
}

HMICalcCompiler* HMICalcCompiler::Clone(HMICalcRegistrar& registrar) const
{
    // Takes over the automatic-variable setting only. The copy starts with an empty expression and
    // works on the given registrar.
    HMICalcCompiler* c = new HMICalcCompiler(registrar);
    c->m_bAutoVar = m_bAutoVar;
    return c;
}

void HMICalcCompiler::ClearProgram()
{
    // Items are owned by nodes until Finalize hands them to steps, and it clears the node's flag
    // as it does so. Each owned item is therefore deleted once, whether compilation ended early or
    // not.
    for (Node& n : m_nodes)
        if (n.ownsItem)
            delete n.item;
    m_nodes.clear();
    for (HMICalcStep& s : m_program)
        if (s.bOwnsItem)
            delete s.pItem;
    m_program.clear();
    m_argStore.clear();
    m_plan.clear();
    m_stepDest.clear();
    m_stepDestArg.clear();
    m_stepUsedVar.clear();
    m_loads.clear();
}

void HMICalcCompiler::Reset()
{
    // Steps and nodes go first, then the proxies that they refer to.
    ClearProgram();
    for (UsedVar& u : m_usedVars)
        if (u.owned)
            delete u.item;
    m_usedVars.clear();
    m_usedVarIndex.clear();
    m_posMap.clear();
    m_strExpression.Empty();
    m_strText.Empty();
    m_strToken.Empty();
    m_pending.clear();
    m_kinds.clear();
    m_contexts.clear();
    m_pHandler = &m_defaultHandler;
    // Keeps the rule that outside a compilation the program holds at least one step.
    PushEmptyProgram();
}

void HMICalcCompiler::PushEmptyProgram()
{
    // The program of an empty expression: one constant NaN.
    HMICalcStep s;
    s.dResult = GetNaN();
    s.bConstant = true;
    m_program.push_back(s);
    // Set after the push, because the address has to be that of the stored step and not of the
    // local s.
    m_program.back().pDest = &m_program.back().dResult;
    // These three lists run parallel to m_program, one entry per step; -1 stands for no consumer
    // and no variable.
    m_stepDest.push_back(-1);
    m_stepDestArg.push_back(0);
    m_stepUsedVar.push_back(-1);
}

bool HMICalcCompiler::IsConstantExpression() const
{
    // Only the last step counts, since it holds the result. The empty expression is constant too.
    return !m_program.empty() && m_program.back().bConstant;
}

CString HMICalcCompiler::GetUsedVarName(unsigned index) const
{
    if (index >= m_usedVars.size())
        Raise(HMIDEFEXCEP_ItemNotFound, CString(std::to_string(index)));
    return m_usedVars[index].name;
}

void HMICalcCompiler::ReplaceVarItem(HMICalcValueItem* item)
{
    if (!item)
        return;
    const CString sym = item->GetSymbol();
    auto it = m_usedVarIndex.find(sym);
    // Unknown names are ignored, and so are variables borrowed from an outer compiler, which have
    // no load step here.
    if (it == m_usedVarIndex.end() || !m_usedVars[size_t(it->second)].owned)
        return;
    for (HMICalcStep& s : m_program) {
        // A variable has one load step however often it is used, so the search ends at the first
        // match. The proxies stay as they are, bound to that step's result.
        if (s.bLoad && s.pItem && s.pItem->GetSymbol() == sym) {
            s.pItem = item;
            break;
        }
    }
    // The old plan may hold the address of the former variable, or a way of reading that does not
    // suit the new item.
    BuildPlan();
}

// Moves the compiled result into a self-contained program and leaves the compiler empty. The step,
// argument and plan vectors are moved, not copied, so the pointers between them stay valid.
void HMICalcCompiler::TakeProgram(HMICalcProgram& out)
{
    HMICalcProgram p;
    for (HMICalcStep& s : m_program)
        if (s.bOwnsItem) {
            // Ownership passes to the program; with the flag cleared, the compiler's later cleanup
            // leaves the item alone.
            p.m_owned.push_back(s.pItem);
            s.bOwnsItem = false;
        }
    // The proxies are bound to the load steps' results, which move with the step list
    for (UsedVar& u : m_usedVars)
        if (u.owned) {
            p.m_owned.push_back(u.item);
            u.owned = false;
        }
    p.m_program = std::move(m_program);
    p.m_argStore = std::move(m_argStore);
    p.m_plan = std::move(m_plan);
    m_program.clear();
    m_argStore.clear();
    m_plan.clear();
    // Built after the moves, from the vectors in their new place.
    p.m_entry = HMICalcEntry::Of(p.m_program, p.m_plan);
    out = std::move(p);
    Reset();
}

// ---- errors ---------------------------------------------------------------------------

int HMICalcCompiler::MapPos(int pos) const
{
    // Converts an index into the stripped text to one in the text as typed. With a map of 0, 2, 4
    // the position 1 becomes 2, and 3, just past the end, becomes 4 + 1 = 5. A negative position
    // means none and stays -1.
    if (pos < 0)
        return -1;
    if (size_t(pos) < m_posMap.size())
        return int(m_posMap[size_t(pos)]);
    return m_posMap.empty() ? pos : int(m_posMap.back()) + 1;
}

void HMICalcCompiler::Raise(const char* id, int pos, const CString& itemName, int param1) const
{
    HMIExcepData d(id);
    d.AddParam("pos", IntToText(MapPos(pos)));
    d.AddParam("itemName", itemName);
    d.AddParam("param1", IntToText(param1));
    HMI_THROW(d);
}

void HMICalcCompiler::Raise(const char* id, int pos, const CString& itemName) const
{
    HMIExcepData d(id);
    d.AddParam("pos", IntToText(MapPos(pos)));
    d.AddParam("itemName", itemName);
    HMI_THROW(d);
}

void HMICalcCompiler::Raise(const char* id, int pos) const
{
    HMIExcepData d(id);
    d.AddParam("pos", IntToText(MapPos(pos)));
    HMI_THROW(d);
}

// Carries no position, because variable lookup does not know one; FlushToken catches such an error
// and raises one with the token's position.
void HMICalcCompiler::Raise(const char* id, const CString& itemName) const
{
    HMIExcepData d(id);
    d.AddParam("itemName", itemName);
    HMI_THROW(d);
}

// ---- compilation ----------------------------------------------------------------------

void HMICalcCompiler::Compile(const CString& text)
{
    Reset();
    // Drops the constant NaN step that Reset has just put in, so that the new program starts from
    // nothing.
    ClearProgram();
    const HMICalcSyntax syntax = m_registrar.GetSyntax();
    // Read afresh for each compilation, so a change of syntax applies from the next text on.
    m_chDecimal = syntax.decimalPoint;
    m_chSeparator = syntax.argSeparator;
    m_strExpression = text;
    try {
        // Refused before any parsing; the error reports the limit as its position.
        if (text.GetLength() > MaxExpressionLength) {
            HMIExcepData d(HMIEXCEP_OutOfMemory);
            d.AddParam("pos", IntToText(MaxExpressionLength));
            HMI_THROW(d);
        }
        Parse(text);
        LinkAndFold();
        Finalize();
        BuildPlan();
    } catch (...) {
        // A partial program must never be run: the compiler holds an empty expression again.
        Reset();
        throw;
    }
}

void HMICalcCompiler::Parse(const CString& text)
{
    // From here on m_nPos counts in the stripped text, and m_posMap leads back to the original for
    // error messages.
    StripSpaces(text, m_posMap, m_strText);
    if (m_strText.IsEmpty())
        return;
    // The kind stack has one entry per open bracket level; second is the kind of the latest token
    // on that level.
    m_kinds.push_back({HMITK_Start, HMITK_Start});
    m_strToken.Empty();
    m_chNext = 0;
    m_nPos = 0;
    m_pHandler = &m_defaultHandler;
    m_pHandler->Begin(*this, m_registrar);

    const std::uint32_t len = std::uint32_t(m_strText.GetLength());
    const char* s = m_strText.GetString();
    // The index is a member because callbacks move it, for instance past the second character of
    // ">=".
    for (m_nPos = 0; m_nPos < len; ++m_nPos) {
        const char c = s[m_nPos];
        m_chNext = m_nPos + 1 < len ? s[m_nPos + 1] : 0;
        // The handler sees each character first. If it takes it, as a text-argument handler may,
        // none of the tests below apply.
        if (m_pHandler->OnChar(c))
            continue;
        CString sym;
        // Operators are matched before separators and brackets, and a match may span several
        // characters.
        if (m_registrar.MatchOpAt(s + m_nPos, int(len - m_nPos), sym))
            m_pHandler->OnOperator(sym);
        else if (c == m_chSeparator)
            m_pHandler->OnArgSeparator();
        else if (c == '(')
            m_pHandler->OnOpenBracket();
        else if (c == ')')
            m_pHandler->OnCloseBracket();
        else
            AppendCurrentChar();
    }
    m_pHandler->OnEndOfText();
    // The last name or number has no delimiter after it, so it is still waiting in m_strToken.
    FlushToken();
    while (!m_pending.empty()) {
        const HMICalcPendingOp top = m_pending.back();
        // A bracket left on the stack was never closed, and the error points at where it was
        // opened.
        if (top.IsBracket())
            Raise(HMIPARSINGEXCEP_MissingCloseBracket, top.nPos);
        Emit(top);
        m_pending.pop_back();
    }
}

// Compiles a nested text in the middle of an outer one. The scanning state is saved and put back,
// while the nodes stay appended, so the nested result serves as an operand of the outer
// expression.
void HMICalcCompiler::CompileSubExpression(const CString& text)
{
    // The nested parse has to start with an empty pending stack; its final drain would otherwise
    // emit the outer operators too early.
    m_contexts.push_back({m_nPos, m_strToken, m_strText, m_chNext, m_posMap, std::move(m_pending), std::move(m_kinds), m_pHandler});
    m_pending.clear();
    m_kinds.clear();
    const size_t before = m_nodes.size();
    Context& ctx = m_contexts.back();
    auto restore = [this]() {
        // Fetched again here, because deeper nesting may have grown m_contexts and moved its
        // elements.
        Context& c = m_contexts.back();
        m_nPos = c.pos;
        m_strToken = c.token;
        m_strText = c.text;
        m_chNext = c.next;
        m_posMap = std::move(c.posMap);
        m_pending = std::move(c.pending);
        m_kinds = std::move(c.kinds);
        m_pHandler = c.handler;
        m_contexts.pop_back();
    };
    (void)ctx;
    try {
        Parse(text);
    } catch (...) {
        // The outer state is restored on failure as well, so m_contexts stays balanced.
        restore();
        throw;
    }
    restore();
    // An empty nested text adds no node and would leave the outer expression without its operand.
    if (m_nodes.size() == before)
        Raise(HMIPARSINGEXCEP_InvalidSyntax, 0);
}

// Lets a text-argument handler give control back once its text is read.
void HMICalcCompiler::RestoreDefaultHandler()
{
    m_pHandler = &m_defaultHandler;
    m_pHandler->Begin(*this, m_registrar);
}

void HMICalcCompiler::AppendCurrentChar()
{
    if (m_strText.IsEmpty())
        return;
    // Clamped to the last character, because m_nPos can stand at the end of the text.
    const std::uint32_t p = m_nPos < std::uint32_t(m_strText.GetLength()) ? m_nPos : std::uint32_t(m_strText.GetLength() - 1);
    m_strToken += m_strText[int(p)];
}

void HMICalcCompiler::SetCurKind(HMICalcTokenKind k)
{
    if (m_kinds.empty())
        m_kinds.push_back({HMITK_Start, HMITK_Start});
    m_kinds.back().second = k;
}

// Finds the entry that a value on the current level belongs to. In "max(1" the stack is max,
// bracket, and the answer is max; in "(1" nothing lies under the bracket and the answer is null.
// In "((1" it is the outer bracket, so callers must check what they get.
HMICalcPendingOp* HMICalcCompiler::TargetEntry()
{
    if (m_pending.empty())
        return nullptr;
    if (!m_pending.back().IsBracket())
        return &m_pending.back();
    if (m_pending.size() < 2)
        return nullptr;
    return &m_pending[m_pending.size() - 2];
}

// Notes whether the current argument has content, which is how f() and f(,1) are recognised. Does
// nothing when there is no target entry.
void HMICalcCompiler::MarkArgSeen(bool value)
{
    if (HMICalcPendingOp* t = TargetEntry())
        t->bArgSeen = value;
}

// Turns the collected characters into an operand or a pending function. Returns false only when a
// text-argument function has taken over the scan; the caller must then not handle its own
// character.
bool HMICalcCompiler::FlushToken()
{
    m_bFlushedFunction = false;
    if (m_strToken.IsEmpty())
        return true;
    const int start = int(m_nPos) - m_strToken.GetLength();
    m_nTokenStart = start;
    const HMICalcTokenKind kind = CurKind();
    // A name or number may follow only a start or an operator; in "(a)b" the closed group is
    // already a value, so b lacks an operator.
    if (kind != HMITK_Start && kind != HMITK_Operator)
        Raise(HMIPARSINGEXCEP_MissingOp, start, m_strToken);
    const std::uint32_t len = std::uint32_t(m_strText.GetLength());
    if (m_nPos >= len)
        m_nPos = len - 1;

    // An opening bracket right after the token makes it a function name, even if a variable of
    // that name exists.
    if (m_strText[int(m_nPos)] == '(') {
        unsigned idx;
        // Looks up by name alone, since the number of arguments is not known yet; Emit picks the
        // overload.
        if (!m_registrar.FindFuncByName(m_strToken, idx))
            Raise(HMIPARSINGEXCEP_UndefinedFunc, start, m_strToken);
        MarkArgSeen();
        SetCurKind(HMITK_Function);
        m_bFlushedFunction = true;
        HMICalcFunction* fn = m_registrar.GetFunc(idx);
        if (HMICalcTextArgHandler* h = fn->GetTextArgHandler()) {
            // The characters up to the closing bracket are the function's text, not the name.
            m_strToken.Empty();
            m_pHandler = h;
            h->Begin(*this, m_registrar);
            return false;
        }
        HMICalcPendingOp op;
        // Above the built-in operators, so the call is emitted before one that follows it: in
        // max(1,2)+3 the "+" with 500 first closes max.
        op.nPrecedence = 10000;
        op.nPos = start;
        op.nArgCount = 0;
        op.bArgSeen = false;
        op.kind = HMITK_Function;
        op.nIndex = int(idx);
        op.pItem = fn;
        m_pending.push_back(op);
    } else if (IsNumber(m_strToken, m_chDecimal)) {
        std::string digits = m_strToken.str();
        // The syntax may use another decimal character, but the conversion below expects a point.
        for (char& ch : digits)
            if (ch == m_chDecimal)
                ch = '.';
        AddConstOperand(ParseClassicNumber(digits));
    } else {
        unsigned idx;
        // Constants are tried before variables and so hide a variable of the same name.
        if (m_registrar.FindConst(m_strToken, idx)) {
            AddConstOperand(m_registrar.GetConstValue(idx));
        } else {
            try {
                AddVarOperand(m_strToken);
            } catch (const HMICalcException&) {
                Raise(HMIPARSINGEXCEP_UndefinedVar, start, m_strToken);
            }
        }
    }
    m_strToken.Empty();
    return true;
}

// Reserves the argument slots at the end of m_argStore. The node keeps an offset and not a
// pointer, because the store moves as it grows during parsing.
void HMICalcCompiler::AppendNode(HMICalcItem* item, std::uint32_t argCount, int pos, bool ownsItem)
{
    Node n;
    n.item = item;
    n.argOffset = std::uint32_t(m_argStore.size());
    n.argCount = argCount;
    n.ownsItem = ownsItem;
    n.pos = pos;
    m_argStore.resize(m_argStore.size() + argCount, 0.0);
    m_nodes.push_back(n);
}

// A constant node has no item and no slots; its value is later written into the consumer's slot.
void HMICalcCompiler::AddConstOperand(double value)
{
    SetCurKind(HMITK_Value);
    Node n;
    n.result = value;
    n.constant = true;
    n.argOffset = std::uint32_t(m_argStore.size());
    n.pos = m_nTokenStart;
    m_nodes.push_back(n);
    MarkArgSeen();
}

// Returns one shared item per name, so repeated uses read the same loaded value. An undefined name
// is defined if automatic variables are on, otherwise borrowed from the outer compiler, otherwise
// reported.
HMICalcItem* HMICalcCompiler::GetVarItem(const CString& name)
{
    auto it = m_usedVarIndex.find(name);
    if (it != m_usedVarIndex.end())
        return m_usedVars[size_t(it->second)].item;
    if (!m_registrar.IsVarDefined(name)) {
        if (m_bAutoVar) {
            m_registrar.AutoDefineVar(name);
        } else if (m_pOuter) {
            HMICalcItem* outer = m_pOuter->LookupVar(name);
            if (!outer)
                Raise(HMIDEFEXCEP_ItemNotFound, name);
            // Marked as not owned and without a load step: the item stays the property of the
            // outer compiler.
            m_usedVars.push_back({outer, false, name, -1});
            m_usedVarIndex[name] = int(m_usedVars.size() - 1);
            return outer;
        } else {
            Raise(HMIDEFEXCEP_ItemNotFound, name);
        }
    }
    HMICalcValueItem* var = m_registrar.GetVar(name);
    (void)var;
    // The last field is the position in m_loads for now; Finalize replaces it by the index of the
    // load step.
    m_usedVars.push_back({new HMICalcVarProxy, true, name, int(m_loads.size())});
    m_usedVarIndex[name] = int(m_usedVars.size() - 1);
    m_loads.push_back(int(m_usedVars.size() - 1));
    return m_usedVars.back().item;
}

void HMICalcCompiler::AddVarOperand(const CString& name)
{
    HMICalcItem* item = GetVarItem(name);
    SetCurKind(HMITK_Value);
    AppendNode(item, 0, m_nTokenStart, false);
    // Only a variable loaded by this compiler is linked to its entry; BuildPlan uses the link to
    // bypass the proxy.
    auto it = m_usedVarIndex.find(name);
    if (it != m_usedVarIndex.end() && m_usedVars[size_t(it->second)].owned)
        m_nodes.back().usedVar = it->second;
    MarkArgSeen();
}

// Takes ownership of the item. Its arguments must have been appended already, since the program is
// postfix.
void HMICalcCompiler::AddFuncStep(HMICalcFunction* item, int argCount)
{
    AppendNode(item, std::uint32_t(argCount < 0 ? 0 : argCount), int(m_nPos), true);
    SetCurKind(HMITK_Function);
    MarkArgSeen();
}

// Like AddFuncStep, but for a registered function, which stays with the registrar. The overload is
// chosen by argument count.
void HMICalcCompiler::AddFuncStepByName(const CString& symbol, int argCount)
{
    unsigned idx;
    if (!m_registrar.FindFuncForCall(symbol, argCount, idx))
        Raise(HMIPARSINGEXCEP_OverloadedFuncNotFound, int(m_nPos), symbol, argCount);
    HMICalcFunction* fn = m_registrar.GetFunc(idx);
    fn->Prepare(*this, m_registrar);
    AppendNode(fn, std::uint32_t(argCount < 0 ? 0 : argCount), int(m_nPos), false);
    SetCurKind(HMITK_Function);
}

void HMICalcCompiler::Emit(const HMICalcPendingOp& op)
{
    HMICalcItem* item = op.pItem;
    // By now the arguments have been counted, so the overload can be settled: min(1,2) arrives
    // with 2 and may get a different item from the one found by name.
    if (op.kind == HMITK_Function) {
        const CString sym = item->GetSymbol();
        unsigned idx;
        if (!m_registrar.FindFuncForCall(sym, op.nArgCount, idx))
            Raise(HMIPARSINGEXCEP_OverloadedFuncNotFound, op.nPos, sym, op.nArgCount);
        HMICalcFunction* fn = m_registrar.GetFunc(idx);
        fn->Prepare(*this, m_registrar);
        item = fn;
    }
    // Appended after its operands, which is what gives the nodes their postfix order.
    AppendNode(item, std::uint32_t(op.nArgCount < 0 ? 0 : op.nArgCount), op.nPos, op.bOwnsItem);
}

void HMICalcCompiler::HandleOperator(const CString& symbol)
{
    if (!FlushToken())
        return;
    MarkArgSeen();
    if (m_kinds.empty())
        m_kinds.push_back({HMITK_Start, HMITK_Start});
    const HMICalcTokenKind prev = m_kinds.back().second;
    m_kinds.back().first = prev;
    m_kinds.back().second = HMITK_Operator;
    // At a start or after another operator there is no left operand, so the minus in "-x" and
    // "a*-b" is unary.
    const bool unary = prev == HMITK_Start || prev == HMITK_Operator;
    unsigned idx;
    if (!m_registrar.FindOp(symbol, unary, idx))
        Raise(HMIPARSINGEXCEP_InvalidOpSyntax, int(m_nPos), symbol);
    const int startPos = int(m_nPos);
    // Skips the rest of a longer symbol; the loop in Parse adds the last step itself.
    m_nPos += std::uint32_t(symbol.GetLength() - 1);
    // An operator as the last thing in the text has no right operand.
    if (m_nPos + 1 >= std::uint32_t(m_strText.GetLength()))
        Raise(HMIPARSINGEXCEP_UnexpectedOp, int(m_nPos));
    HMICalcOperator* op = m_registrar.GetOp(idx);
    // A prefix operator completes nothing to its left, so it never emits pending entries;
    // only a two-operand operator closes what binds at least as tight as itself.
    if (!unary) {
        const int p = op->GetPrecedence();
        // Because equal precedence is closed too, operators group from the left: 8-3-2 is (8-3)-2
        // = 3 and 2^3^2 is (2^3)^2 = 64. A bracket stops the loop, as what lies below it is still
        // open.
        while (!m_pending.empty() && !m_pending.back().IsBracket() && m_pending.back().nPrecedence >= p) {
            const HMICalcPendingOp top = m_pending.back();
            Emit(top);
            m_pending.pop_back();
        }
    }
    HMICalcPendingOp e;
    e.nPrecedence = op->GetPrecedence();
    e.nPos = startPos;
    e.nArgCount = unary ? 1 : 2;
    e.kind = HMITK_Operator;
    e.nIndex = int(idx);
    e.pItem = op;
    m_pending.push_back(e);
}

void HMICalcCompiler::HandleOpenBracket()
{
    if (!FlushToken())
        return;
    const HMICalcTokenKind kind = CurKind();
    // Empty brackets are allowed only for a call, as in rand().
    if (kind != HMITK_Function && m_chNext == ')')
        Raise(HMIPARSINGEXCEP_InvalidSyntax, int(m_nPos));
    // A bracket right after a closed group, or after a call's closed argument list, has no
    // operator before it.
    if (kind == HMITK_Value || (kind == HMITK_Function && !m_bFlushedFunction))
        Raise(HMIPARSINGEXCEP_MissingOp, int(m_nPos), "(");
    // Starts the first argument as unseen, before the marker goes on the stack.
    MarkArgSeen(false);
    HMICalcPendingOp marker;
    marker.nPrecedence = -1;
    marker.nPos = int(m_nPos);
    m_pending.push_back(marker);
    // Opens a new level, on which a sign counts as unary again.
    m_kinds.push_back({HMITK_Start, HMITK_Start});
}

void HMICalcCompiler::HandleCloseOrSeparator(char c)
{
    if (!FlushToken())
        return;
    const bool isSep = c == m_chSeparator;
    const int pos = int(m_nPos);
    // The bracket or separator comes where an operand is due, as in "(a+)".
    if (CurKind() == HMITK_Operator)
        Raise(HMIPARSINGEXCEP_UnexpectedOp, pos);
    if (!m_kinds.empty())
        m_kinds.pop_back();
    if (isSep) {
        // With the inner level removed, the enclosing kind shows whether the bracket belongs to a
        // call; in "(a,b)" it does not.
        if (CurKind() != HMITK_Function)
            Raise(HMIPARSINGEXCEP_InvalidArgSeparator, pos);
        m_kinds.push_back({HMITK_Start, HMITK_Start});
        if (m_chNext == ')')
            Raise(HMIPARSINGEXCEP_UselessArgSeparator, pos);
    }
    bool emitted = false;
    // Completes the argument or group by emitting down to its bracket. The bracket itself stays
    // for a separator, as more arguments follow.
    while (!m_pending.empty() && !m_pending.back().IsBracket()) {
        const HMICalcPendingOp top = m_pending.back();
        Emit(top);
        m_pending.pop_back();
        emitted = true;
    }
    if (m_pending.empty())
        Raise(isSep ? HMIPARSINGEXCEP_InvalidArgSeparator : HMIPARSINGEXCEP_MissingOpenBracket, pos);
    bool flag = false;
    if (HMICalcPendingOp* t = TargetEntry()) {
        flag = t->bArgSeen;
        // Counts one argument per separator or closing bracket that had content before it.
        // max(1,2) reaches 1 at the comma and 2 at the bracket; rand() stays at 0.
        if (flag && t->kind == HMITK_Function && !t->IsBracket())
            ++t->nArgCount;
    }
    if (!emitted && isSep && !flag)
        Raise(HMIPARSINGEXCEP_UselessArgSeparator, pos);
    if (!isSep) {
        m_pending.pop_back();
        // A closed call keeps the kind Function and a plain group becomes a value, so both demand
        // an operator next.
        if (CurKind() != HMITK_Function)
            SetCurKind(HMITK_Value);
    }
    // Passes the mark on to the enclosing entry when a group ends an argument. In max((1),3) the
    // inner bracket has just been closed and a comma follows, so max learns that its first
    // argument has content. Otherwise the next argument starts unmarked.
    MarkArgSeen(!isSep && (m_chNext == ')' || m_chNext == m_chSeparator) ? flag : false);
}

// Links every step to the step that consumes its result and computes what is constant. The
// walk starts at the last step and goes down the postfix program with an explicit stack, so a
// long chain of operators costs no native stack.
void HMICalcCompiler::LinkAndFold()
{
    if (m_nodes.empty())
        return;
    const int last = int(m_nodes.size()) - 1;
    m_nodes[size_t(last)].destNode = -1;
    if (m_nodes[size_t(last)].constant) {
        m_nFoldCursor = last - 1;
    } else {
        struct Frame {
            int node;
            int arg;
            bool allConst;
        };
        std::vector<Frame> stack;
        // arg is the next slot to fill, counted down, because walking postfix backwards meets the
        // last operand first. In 1+2*x the "+" takes "*" as argument 1 and, after the whole of
        // 2*x, the 1 as argument 0.
        stack.push_back({last, int(m_nodes[size_t(last)].argCount) - 1, true});
        m_nFoldCursor = last - 1;
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.arg < 0) {
                Node& n = m_nodes[size_t(f.node)];
                // Folds when the item allows it and each argument is constant; the argument slots
                // then already hold the values.
                if (n.item && n.item->IsConstant() && f.allConst) {
                    n.result = n.item->Evaluate(n.argCount, n.argCount ? &m_argStore[n.argOffset] : nullptr);
                    n.constant = true;
                }
                const bool isConst = n.constant;
                // Copied out because the pop ends the life of the frame f refers to.
                const double value = n.result;
                stack.pop_back();
                if (!stack.empty()) {
                    Frame& parent = stack.back();
                    const Node& pn = m_nodes[size_t(parent.node)];
                    // A slot fed at run time gets 0 as a placeholder, and the parent can no longer
                    // be folded.
                    m_argStore[pn.argOffset + std::uint32_t(parent.arg)] = isConst ? value : 0.0;
                    if (!isConst)
                        parent.allConst = false;
                    --parent.arg;
                }
                continue;
            }
            // The nodes ran out while an item still needed operands.
            if (m_nFoldCursor < 0)
                Raise(HMIPARSINGEXCEP_InternalError, -1);
            const int k = m_nFoldCursor;
            Node& child = m_nodes[size_t(k)];
            child.destNode = f.node;
            child.destArg = f.arg;
            if (child.constant) {
                // A constant operand has nothing below it, so it is stored at once without a
                // frame.
                m_argStore[m_nodes[size_t(f.node)].argOffset + std::uint32_t(f.arg)] = child.result;
                --m_nFoldCursor;
                --f.arg;
                continue;
            }
            m_nFoldCursor = k - 1;
            // The push may move the frames, so f must not be used after it.
            stack.push_back({k, int(child.argCount) - 1, true});
        }
    }
    // Every step must feed the one result; a step left over means operands without operator.
    if (m_nFoldCursor >= 0)
        Raise(HMIPARSINGEXCEP_InternalError, -1);
}

void HMICalcCompiler::Finalize()
{
    m_program.clear();
    m_stepDest.clear();
    m_stepDestArg.clear();
    m_stepUsedVar.clear();
    if (m_nodes.empty()) {
        PushEmptyProgram();
        return;
    }
    const int nLoads = int(m_loads.size());
    const int last = int(m_nodes.size()) - 1;
    std::vector<int> newIndex(m_nodes.size(), -1);
    int count = nLoads;
    // Constants other than the final result get no step, as their values already lie in argument
    // slots. For 2*x+1 there is one load step, then x, "*" and "+" at 1, 2 and 3.
    for (int i = 0; i <= last; ++i)
        if (!m_nodes[size_t(i)].constant || i == last)
            newIndex[size_t(i)] = count++;
    // Sized once before addresses are taken; growing the list later would break the pDest and
    // proxy pointers set below.
    m_program.resize(size_t(count));
    m_stepDest.assign(size_t(count), -1);
    m_stepDestArg.assign(size_t(count), 0);
    m_stepUsedVar.assign(size_t(count), -1);

    // Load steps come first, the last variable met first, as if each had been put in front.
    for (int k = 0; k < nLoads; ++k) {
        const int entry = m_loads[size_t(nLoads - 1 - k)];
        HMICalcStep& s = m_program[size_t(k)];
        s.pItem = m_registrar.GetVar(m_usedVars[size_t(entry)].name);
        s.bLoad = true;
        s.pDest = &s.dResult;
        m_usedVars[size_t(entry)].load = k;
        // The proxy reads the load step's result, so all uses of a variable within one run see the
        // same value.
        static_cast<HMICalcVarProxy*>(m_usedVars[size_t(entry)].item)->Bind(&s.dResult);
    }
    for (int i = 0; i <= last; ++i) {
        Node& n = m_nodes[size_t(i)];
        if (newIndex[size_t(i)] < 0) {
            // Folded items are no longer needed; those owned by their node end here.
            if (n.ownsItem)
                delete n.item;
            n.ownsItem = false;
            continue;
        }
        const int k = newIndex[size_t(i)];
        HMICalcStep& s = m_program[size_t(k)];
        s.pItem = n.item;
        s.dResult = n.result;
        s.bConstant = n.constant;
        s.nArgCount = n.argCount;
        // Safe to store as a pointer now, since m_argStore grows only while parsing.
        s.pArgs = n.argCount ? &m_argStore[n.argOffset] : nullptr;
        s.bOwnsItem = n.ownsItem;
        n.ownsItem = false;
        s.nPos = n.pos;
        if (n.destNode < 0 || i == last) {
            s.pDest = &s.dResult;
        } else {
            // The result goes straight into the consumer's argument slot. A step that is not
            // constant has a consumer that is not constant either, so newIndex is set for it.
            s.pDest = &m_argStore[m_nodes[size_t(n.destNode)].argOffset + std::uint32_t(n.destArg)];
            m_stepDest[size_t(k)] = newIndex[size_t(n.destNode)];
            m_stepDestArg[size_t(k)] = n.destArg;
        }
        m_stepUsedVar[size_t(k)] = n.usedVar;
    }
    m_nodes.clear();
}

// Derives the plan that EvaluateCompiled runs. The step list stays the reference: every
// operation of the plan stores what the corresponding step would, except that a copy through
// a proxy is skipped when the consumer can read the loaded value in place, and a variable
// read once can be read by its consumer directly when nothing but built-in items run.
void HMICalcCompiler::BuildPlan()
{
    // Example: x^2+y with plain variables has six steps, two loads, two proxies, "^" and "+". The
    // plan needs two operations: the square reading x in place, and the sum reading y in place.
    m_plan.clear();
    m_bPlanBuiltinOnly = true;
    const size_t n = m_program.size();
    if (n == 0 || m_program.back().bConstant)
        return;

    enum Kind { Load, Proxy, Operands, Array, Generic, Dead };
    std::vector<Kind> kind(n, Generic);
    std::vector<HMICalcKernel> kernel(n, nullptr);
    std::vector<int> loadUses(n, 0);
    std::vector<int> loadOf(n, -1);
    std::vector<int> singleProxy(n, -1);
    // The argument slots that some step writes; the others hold constants folded at compile time
    std::vector<bool> fed(n * 3, false);
    // Three slots per step suffice, because operand kernels are used for at most three arguments.
    for (size_t s = 0; s < n; ++s)
        if (m_stepDest[s] >= 0 && m_stepDestArg[s] < 3)
            fed[size_t(m_stepDest[s]) * 3 + size_t(m_stepDestArg[s])] = true;
    bool onlyBuiltins = true;
    for (size_t s = 0; s < n; ++s) {
        const HMICalcStep& st = m_program[s];
        if (st.bLoad) {
            kind[s] = Load;
            continue;
        }
        if (st.bConstant) {
            kind[s] = Dead;
            continue;
        }
        const int uv = m_stepUsedVar[s];
        if (uv >= 0 && m_usedVars[size_t(uv)].owned) {
            kind[s] = Proxy;
            const int L = m_usedVars[size_t(uv)].load;
            loadOf[s] = L;
            ++loadUses[size_t(L)];
            // Meaningful only while loadUses is 1; further uses overwrite it.
            singleProxy[size_t(L)] = int(s);
            continue;
        }
        bool usesOperands = false;
        const HMICalcKernelSource* src = dynamic_cast<const HMICalcKernelSource*>(st.pItem);
        HMICalcKernel k = src ? src->GetKernel(st.nArgCount, usesOperands) : nullptr;
        if (k && usesOperands)
            for (std::uint32_t a = 0; a < st.nArgCount && a < 3; ++a)
                if (!fed[s * 3 + a])
                    if (HMICalcKernel kc = src->GetKernelForConstant(st.nArgCount, a, st.pArgs[a])) {
                        k = kc;
                        break;
                    }
        if (k && (!usesOperands || st.nArgCount <= 3)) {
            kind[s] = usesOperands ? Operands : Array;
            kernel[s] = k;
        } else {
            // An item without a kernel may do anything when it runs, so variables can no longer be
            // read late.
            onlyBuiltins = false;
        }
    }

    std::vector<HMICalcOp> ops(n);
    std::vector<bool> skip(n, false);
    for (size_t s = 0; s < n; ++s) {
        HMICalcStep& st = m_program[s];
        if (kind[s] != Operands && kind[s] != Array)
            continue;
        ops[s].pfn = kernel[s];
        ops[s].pDest = st.pDest;
        ops[s].pArgs = st.pArgs;
        ops[s].nArgCount = st.nArgCount;
        ops[s].pItem = st.pItem;
        // Operands point at the argument slots by default. This pass must finish first, because
        // the next one redirects some of them in consumers further down the list.
        for (std::uint32_t i = 0; i < st.nArgCount && i < 3; ++i)
            ops[s].pIn[i] = st.pArgs + i;
    }
    // Tells whether the step fed by p reads through pIn, and so can be pointed at the value; c and
    // a receive its index and argument.
    auto consumerReadsOperands = [&](size_t p, int& c, int& a) {
        c = m_stepDest[p];
        a = m_stepDestArg[p];
        return c >= 0 && kind[size_t(c)] == Operands;
    };
    for (size_t s = 0; s < n; ++s) {
        HMICalcStep& st = m_program[s];
        HMICalcOp& op = ops[s];
        switch (kind[s]) {
        case Load: {
            const bool plain = IsPlainVariable(st.pItem);
            const double* varAddr = plain ? static_cast<HMICalcVariable*>(st.pItem)->GetValueAddress() : nullptr;
            if (plain && loadUses[s] == 1) {
                const size_t p = size_t(singleProxy[s]);
                int c, a;
                skip[p] = true;
                // Reading in place moves the read from the start of the run to the consumer's
                // turn, which is harmless only if nothing in between can change the variable.
                if (consumerReadsOperands(p, c, a) && onlyBuiltins) {
                    ops[size_t(c)].pIn[a] = varAddr;
                    skip[s] = true;
                } else {
                    // One copy straight into the consumer's slot replaces both the load and the
                    // proxy.
                    op.pfn = &KCopy;
                    op.pIn[0] = varAddr;
                    op.pDest = m_program[p].pDest;
                }
            } else {
                // A variable used several times is fetched once into the load step's result; other
                // kinds of variable are asked through Evaluate.
                if (plain) {
                    op.pfn = &KCopy;
                    op.pIn[0] = varAddr;
                } else {
                    op.pfn = &KGeneric;
                    op.pItem = st.pItem;
                }
                op.pDest = st.pDest;
            }
            break;
        }
        case Proxy: {
            int c, a;
            const double* src = &m_program[size_t(loadOf[s])].dResult;
            // The load step, which comes earlier in the list, has already dealt with this proxy.
            if (skip[s])
                break;
            if (consumerReadsOperands(s, c, a)) {
                ops[size_t(c)].pIn[a] = src;
                skip[s] = true;
            } else {
                // An array kernel or a generic item reads its argument slots, so the value has to
                // be put there.
                op.pfn = &KCopy;
                op.pIn[0] = src;
                op.pDest = st.pDest;
            }
            break;
        }
        case Generic:
            op.pfn = &KGeneric;
            op.pItem = st.pItem;
            op.pArgs = st.pArgs;
            op.nArgCount = st.nArgCount;
            op.pDest = st.pDest;
            break;
        case Dead:
            skip[s] = true;
            break;
        default:
            break;
        }
    }
    // Keeps the step order, which guarantees that operands are ready before their consumer.
    for (size_t s = 0; s < n; ++s)
        if (!skip[s] && ops[s].pfn)
            m_plan.push_back(ops[s]);
    // The runners return what the last operation yields, so the plan has to end with the one that
    // fills the last step's result.
    if (m_plan.empty() || m_plan.back().pDest != &m_program.back().dResult) {
        HMICalcOp copy;
        copy.pfn = &KCopy;
        copy.pIn[0] = m_program.back().pDest;
        copy.pDest = &m_program.back().dResult;
        m_plan.push_back(copy);
    }
    // Also catches variables read through Evaluate, which onlyBuiltins does not count.
    for (const HMICalcOp& op : m_plan)
        if (op.pfn == &KGeneric)
            m_bPlanBuiltinOnly = false;
    // Terminator for the loop form of long plans.
    m_plan.push_back(HMICalcOp());
}
