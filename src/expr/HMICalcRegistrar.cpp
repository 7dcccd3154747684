/*
 * Keeps the operators, functions, variables and constants that an expression may use and finds
 * them again by name, by index or at a place in a text. A definition takes hold of the item if
 * there is one, runs the checks, appends to a vector and enters the new position in an index: a
 * map, or the buckets for operators. The vectors hold the items and the indexes hold positions in
 * them, so a removal has to repair the index together with the vector. A failed check or a Get of
 * an unknown entry throws, while the Find and Match methods answer false.
 */
#include "expr/HMICalcRegistrar.h"

#include "expr/HMICalcUtils.h"
#include "expr/HMIExcep.h"

#include <memory>

HMICalcRegistrar::HMICalcRegistrar() = default;

HMICalcRegistrar::~HMICalcRegistrar()
{
    // Constants are plain values, so deletes are needed for the operators, functions, variables
    // and the factory. The factory may be null, which delete accepts.
    for (OpRecord& r : m_ops)
        delete r.item;
    for (FuncRecord& r : m_funcs)
        delete r.item;
    UndefineAllVars();
    delete m_pFactory;
}

// Packs the two names under the keys that the message templates use as %itemName and
// %conflictItemName. It does not return, so the checks below can stand one after another without
// else branches.
void HMICalcRegistrar::Raise(const char* id, const CString& itemName, const CString& conflictItemName) const
{
    HMIExcepData d(id);
    d.AddParam("itemName", itemName);
    d.AddParam("conflictItemName", conflictItemName);
    HMI_THROW(d);
}

void HMICalcRegistrar::RaiseNotFound(const CString& itemName) const
{
    HMIExcepData d(HMIDEFEXCEP_ItemNotFound);
    d.AddParam("itemName", itemName);
    HMI_THROW(d);
}

void HMICalcRegistrar::RaiseNotFound(unsigned index) const
{
    // The index takes the place of the name in the message, so a bad index 7 reads "Cannot find
    // the specified item: id = 7".
    RaiseNotFound(CString(std::to_string(index)));
}

// ---- checks ---------------------------------------------------------------------------

bool HMICalcRegistrar::HasNoSyntaxChar(HMICalcSyntax syntax, const CString& name, char& conflict) const
{
    // The syntax is a parameter and not m_syntax because CheckSyntax tries a new one against the
    // existing names before it is adopted. The decimal point is not looked at: with '.' as decimal
    // point the name "a.b" passes. conflict is written only when the result is false.
    for (char c : name.str()) {
        if (c == syntax.argSeparator || c == '(' || c == ')') {
            conflict = c;
            return false;
        }
    }
    return true;
}

bool HMICalcRegistrar::HasNoOperator(const CString& name, CString& symbol) const
{
    const int n = name.GetLength();
    // Every offset is tried, so an operator inside or at the end of the name counts too. For
    // "a<=b" with "<" and "<=" defined, offset 1 reports "<=", since MatchOpAt tries the longer
    // symbol first.
    for (int i = 0; i < n; ++i)
        if (MatchOpAt(name.GetString() + i, n - i, symbol))
            return false;
    return true;
}

void HMICalcRegistrar::CheckOp(const HMICalcOperator& op) const
{
    const CString sym = op.GetSymbol();
    int pos;
    // The empty symbol is refused first: FindOp answers false for it, and InsertOp later picks the
    // bucket from the first character.
    if (sym.IsEmpty())
        Raise(HMIDEFEXCEP_OpNameNull, sym, "");
    if (FindText(sym, " ", pos))
        Raise(HMIDEFEXCEP_OpNameSpace, sym, "");
    const int prec = op.GetPrecedence();
    // Valid precedences run from 0 to 9999.
    if (prec < 0 || prec >= 10000)
        Raise(HMIDEFEXCEP_OpPrecedence, sym, "");
    unsigned idx;
    // Uniqueness is per symbol and arity, so a unary and a binary "-" can both be defined.
    if (FindOp(sym, op.IsUnary(), idx))
        Raise(HMIDEFEXCEP_OpAlreadyDefined, sym, "");
    char c;
    if (!HasNoSyntaxChar(m_syntax, sym, c))
        Raise(HMIDEFEXCEP_OpNameSyntaxConflict, sym, CString(c));
    // This is the mirror image of HasNoOperator. Names that are already registered must not
    // contain the new symbol anywhere, so with a function "max" defined an operator "a" is refused
    // and the function name is reported first.
    for (const FuncRecord& f : m_funcs)
        if (FindText(f.symbol, sym, pos))
            Raise(HMIDEFEXCEP_FuncNameOpConflict, f.symbol, sym);
    for (const ConstRecord& k : m_consts)
        if (FindText(k.name, sym, pos))
            Raise(HMIDEFEXCEP_ConstNameOpConflict, k.name, sym);
}

void HMICalcRegistrar::CheckFunc(const HMICalcFunction& fn) const
{
    const CString sym = fn.GetSymbol();
    int pos;
    if (sym.IsEmpty())
        Raise(HMIDEFEXCEP_FuncNameNull, sym, "");
    if (FindText(sym, " ", pos))
        Raise(HMIDEFEXCEP_FuncNameSpace, sym, "");
    unsigned idx;
    // Only the same name with the same argument count is a duplicate. Overloads that differ in
    // their count may live side by side, and a count of -1 is one more such overload.
    if (FindFunc(sym, fn.GetArgCount(), idx))
        Raise(HMIDEFEXCEP_FuncAlreadyDefined, sym, "");
    char c;
    if (!HasNoSyntaxChar(m_syntax, sym, c))
        Raise(HMIDEFEXCEP_FuncNameSyntaxConflict, sym, CString(c));
    CString opSym;
    if (!HasNoOperator(sym, opSym))
        Raise(HMIDEFEXCEP_FuncNameOpConflict, sym, opSym);
}

void HMICalcRegistrar::CheckVarName(const CString& name) const
{
    int pos;
    unsigned idx;
    // This test must come before the number test, because IsNumber accepts the empty text and
    // would report the wrong reason.
    if (name.IsEmpty())
        Raise(HMIDEFEXCEP_VarNameNull, name, "");
    if (FindText(name, " ", pos))
        Raise(HMIDEFEXCEP_VarNameSpace, name, "");
    if (IsVarDefined(name))
        Raise(HMIDEFEXCEP_VarAlreadyDefined, name, "");
    // Only a name made up wholly of digits and the decimal point is refused here: "12" fails and
    // "x1" or "2x" goes on to the next checks.
    if (IsNumber(name, m_syntax.decimalPoint))
        Raise(HMIDEFEXCEP_VarNameOnlyNum, name, "");
    if (FindConst(name, idx))
        Raise(HMIDEFEXCEP_VarNameConstConflict, name, "");
    char c;
    if (!HasNoSyntaxChar(m_syntax, name, c))
        Raise(HMIDEFEXCEP_VarNameSyntaxConflict, name, CString(c));
    CString opSym;
    if (!HasNoOperator(name, opSym))
        Raise(HMIDEFEXCEP_VarNameDelimConflict, name, opSym);
}

void HMICalcRegistrar::CheckConstName(const CString& name) const
{
    int pos;
    unsigned idx;
    if (name.IsEmpty())
        Raise(HMIDEFEXCEP_ConstNameNull, name, "");
    if (FindText(name, " ", pos))
        Raise(HMIDEFEXCEP_ConstNameSpace, name, "");
    if (FindConst(name, idx))
        Raise(HMIDEFEXCEP_ConstAlreadyDefined, name, "");
    if (IsNumber(name, m_syntax.decimalPoint))
        Raise(HMIDEFEXCEP_ConstNameOnlyNum, name, "");
    char c;
    if (!HasNoSyntaxChar(m_syntax, name, c))
        Raise(HMIDEFEXCEP_ConstNameSyntaxConflict, name, CString(c));
    CString opSym;
    if (!HasNoOperator(name, opSym))
        Raise(HMIDEFEXCEP_ConstNameOpConflict, name, opSym);
    // CheckVarName holds the other half of this rule, so a name is never accepted as a constant
    // while a variable has it, nor the other way round, whichever is defined first.
    if (IsVarDefined(name))
        Raise(HMIDEFEXCEP_ConstNameVarConflict, name, "");
}

void HMICalcRegistrar::CheckSyntax(HMICalcSyntax syntax) const
{
    // With one character for both, a text such as "1,2" could be one number or two arguments.
    if (syntax.decimalPoint == syntax.argSeparator)
        Raise(HMIDEFEXCEP_SyntaxArgDecConflict, "", "");
    char c;
    // Names that were legal under the old separator may contain the new one. The existing
    // operators, functions and constants are therefore tested against the candidate.
    for (const OpRecord& r : m_ops)
        if (!HasNoSyntaxChar(syntax, r.symbol, c))
            Raise(HMIDEFEXCEP_OpNameSyntaxConflict, r.symbol, CString(c));
    for (const FuncRecord& r : m_funcs)
        if (!HasNoSyntaxChar(syntax, r.symbol, c))
            Raise(HMIDEFEXCEP_FuncNameSyntaxConflict, r.symbol, CString(c));
    for (const ConstRecord& r : m_consts)
        if (!HasNoSyntaxChar(syntax, r.name, c))
            Raise(HMIDEFEXCEP_ConstNameSyntaxConflict, r.name, CString(c));
}

// ---- variables ------------------------------------------------------------------------

void HMICalcRegistrar::DefineVar(HMICalcValueItem* item)
{
    // Ownership is taken before anything can throw, so an item that fails a check is deleted
    // during the unwinding. The caller must not touch it after a failed call.
    std::unique_ptr<HMICalcValueItem> owned(item);
    if (!item)
        Raise(HMIDEFEXCEP_VarNameNull, "", "");
    const CString name = item->GetSymbol();
    CheckVarName(name);
    // The position is the size before the append, which equals the size minus one on the next
    // line: the fourth variable gets 3 in both places.
    m_vars.push_back({owned.release(), unsigned(m_vars.size())});
    m_varIndex[name] = unsigned(m_vars.size() - 1);
}

void HMICalcRegistrar::RedefineVar(HMICalcValueItem* item)
{
    std::unique_ptr<HMICalcValueItem> owned(item);
    if (!item)
        RaiseNotFound(CString());
    auto it = m_varIndex.find(item->GetSymbol());
    if (it == m_varIndex.end())
        RaiseNotFound(item->GetSymbol());
    // The record keeps its position and its map entry, so indexes held elsewhere still name this
    // variable. The old item is deleted, so pointers to it from GetVar or GetVarByIndex end here.
    // The name needs no check because it was found among the accepted ones.
    VarRecord& r = m_vars[it->second];
    delete r.item;
    r.item = owned.release();
}

void HMICalcRegistrar::UndefineVar(const CString& name)
{
    auto it = m_varIndex.find(name);
    if (it == m_varIndex.end())
        RaiseNotFound(name);
    // The position is copied out because the map entry is erased before the renumbering uses it.
    const unsigned pos = it->second;
    delete m_vars[pos].item;
    m_vars.erase(m_vars.begin() + pos);
    m_varIndex.erase(it);
    // Everything behind the gap moves down by one, in the records and in the map alike. After
    // removing position 1 from a, b, c, d, the variable c goes from 2 to 1 and d from 3 to 2,
    // while a stays at 0. Indexes a caller kept for later variables are stale from then on.
    for (unsigned i = pos; i < m_vars.size(); ++i)
        m_vars[i].position = i;
    for (auto& e : m_varIndex)
        if (e.second > pos)
            --e.second;
}

void HMICalcRegistrar::UndefineAllVars()
{
    for (VarRecord& r : m_vars)
        delete r.item;
    m_vars.clear();
    m_varIndex.clear();
}

HMICalcValueItem* HMICalcRegistrar::GetVar(const CString& name) const
{
    auto it = m_varIndex.find(name);
    if (it == m_varIndex.end())
        RaiseNotFound(name);
    return m_vars[it->second].item;
}

HMICalcValueItem* HMICalcRegistrar::GetVarByIndex(unsigned index) const
{
    if (index >= m_vars.size())
        RaiseNotFound(index);
    return m_vars[index].item;
}

void HMICalcRegistrar::SetVarFactory(HMICalcVariableFactoryInterface* factory)
{
    // Setting the current factory again must do nothing, as the delete below would destroy the
    // object that is about to be kept. A null argument removes the factory.
    if (factory == m_pFactory)
        return;
    delete m_pFactory;
    m_pFactory = factory;
}

void HMICalcRegistrar::AutoDefineVar(const CString& name)
{
    // A missing factory and a factory that returns null end the same way, as an unknown name. A
    // created item goes through DefineVar, so it meets the full name checks and is filed under its
    // own symbol rather than under the name asked for.
    HMICalcValueItem* item = m_pFactory ? m_pFactory->CreateVariable(name) : nullptr;
    if (!item)
        RaiseNotFound(name);
    DefineVar(item);
}

// ---- constants ------------------------------------------------------------------------

void HMICalcRegistrar::DefineConst(const CString& name, double value)
{
    CheckConstName(name);
    m_consts.push_back({name, value});
    m_constIndex[name] = unsigned(m_consts.size() - 1);
}

void HMICalcRegistrar::GetConst(unsigned index, CString& name, double& value) const
{
    if (index >= m_consts.size())
        RaiseNotFound(index);
    name = m_consts[index].name;
    value = m_consts[index].value;
}

void HMICalcRegistrar::UndefineConst(const CString& name)
{
    auto it = m_constIndex.find(name);
    if (it == m_constIndex.end())
        RaiseNotFound(name);
    m_consts.erase(m_consts.begin() + it->second);
    // Erasing shifts all later constants, so their stored positions are renewed from the vector.
    RebuildConstIndex();
}

void HMICalcRegistrar::RebuildConstIndex()
{
    m_constIndex.clear();
    for (unsigned i = 0; i < m_consts.size(); ++i)
        m_constIndex[m_consts[i].name] = i;
}

bool HMICalcRegistrar::FindConst(const CString& name, unsigned& index) const
{
    auto it = m_constIndex.find(name);
    if (it == m_constIndex.end())
        return false;
    // index is written only on success; a caller must test the result before using it.
    index = it->second;
    return true;
}

// ---- functions ------------------------------------------------------------------------

void HMICalcRegistrar::DefineFunc(HMICalcFunction* item)
{
    std::unique_ptr<HMICalcFunction> owned(item);
    if (!item)
        Raise(HMIDEFEXCEP_FuncNameNull, "", "");
    // The check runs while the smart pointer still owns the item; InsertFunc itself checks
    // nothing.
    CheckFunc(*item);
    InsertFunc(owned.release());
}

void HMICalcRegistrar::InsertFunc(HMICalcFunction* item)
{
    m_funcs.push_back({item, item->GetSymbol()});
    // The multimap keeps equal keys in the order of insertion, so overloads of one name are listed
    // in the order they were defined.
    m_funcIndex.emplace(m_funcs.back().symbol, unsigned(m_funcs.size() - 1));
}

HMICalcFunction* HMICalcRegistrar::GetFunc(unsigned index) const
{
    if (index >= m_funcs.size())
        RaiseNotFound(index);
    return m_funcs[index].item;
}

void HMICalcRegistrar::UndefineFunc(HMICalcFunction* item)
{
    if (!item)
        RaiseNotFound(CString());
    const CString sym = item->GetSymbol();
    unsigned idx;
    // The entry is looked up by symbol and argument count, so the registered object that is
    // deleted need not be the one passed in. When it is the same object, item is dangling after
    // the call.
    if (!FindFunc(sym, item->GetArgCount(), idx))
        RaiseNotFound(sym);
    HMICalcFunction* registered = m_funcs[idx].item;
    m_funcs.erase(m_funcs.begin() + idx);
    RebuildFuncIndex();
    delete registered;
}

void HMICalcRegistrar::RebuildFuncIndex()
{
    m_funcIndex.clear();
    for (unsigned i = 0; i < m_funcs.size(); ++i)
        m_funcIndex.emplace(m_funcs[i].symbol, i);
}

bool HMICalcRegistrar::FindFuncByName(const CString& name, unsigned& index) const
{
    // With several overloads the multimap does not promise which one is found. The result tells
    // that the name is a function; use FindFuncForCall to pick the overload for a call.
    auto it = m_funcIndex.find(name);
    if (it == m_funcIndex.end())
        return false;
    index = it->second;
    return true;
}

bool HMICalcRegistrar::FindFuncForCall(const CString& name, int argCount, unsigned& index) const
{
    // An exact argument count wins at once, wherever it stands among the overloads. A function
    // with count -1 is kept as second choice and needs at least one argument. With f(2) and f(-1)
    // defined, a call with 2 arguments takes the first, with 1 or 3 the second, and with 0 finds
    // nothing.
    bool haveFallback = false;
    unsigned fallback = 0;
    auto range = m_funcIndex.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        const int n = m_funcs[it->second].item->GetArgCount();
        if (n == argCount) {
            index = it->second;
            return true;
        }
        if (n == -1 && argCount >= 1) {
            haveFallback = true;
            fallback = it->second;
        }
    }
    if (haveFallback)
        index = fallback;
    return haveFallback;
}

std::vector<HMICalcFunction*> HMICalcRegistrar::GetFuncOverloads(const CString& name) const
{
    // An unknown name gives an empty list. The pointers still belong to the registrar.
    std::vector<HMICalcFunction*> out;
    auto range = m_funcIndex.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
        out.push_back(m_funcs[it->second].item);
    return out;
}

bool HMICalcRegistrar::FindFunc(const CString& name, int argCount, unsigned& index) const
{
    auto range = m_funcIndex.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        // The count is compared as it stands: -1 finds only the function registered with -1, not
        // one that could take the arguments.
        if (m_funcs[it->second].item->GetArgCount() == argCount) {
            index = it->second;
            return true;
        }
    }
    return false;
}

// ---- operators ------------------------------------------------------------------------

void HMICalcRegistrar::DefineOp(HMICalcOperator* item)
{
    std::unique_ptr<HMICalcOperator> owned(item);
    if (!item)
        Raise(HMIDEFEXCEP_OpNameNull, "", "");
    CheckOp(*item);
    InsertOp(owned.release());
}

void HMICalcRegistrar::InsertOp(HMICalcOperator* item)
{
    const CString sym = item->GetSymbol();
    const int len = sym.GetLength();
    m_ops.push_back({item, sym, len});
    const unsigned pos = unsigned(m_ops.size() - 1);
    // Longest symbol first, so that "<=" is matched before "<".
    std::vector<unsigned>& bucket = m_buckets[BucketOf(sym[0])];
    auto at = bucket.begin();
    // Equal lengths are passed over as well, so symbols of one length stay in definition order.
    // Adding "<=" to a bucket that holds "<" stops at once, since 1 >= 2 fails, and goes in front.
    while (at != bucket.end() && m_ops[*at].length >= len)
        ++at;
    bucket.insert(at, pos);
}

HMICalcOperator* HMICalcRegistrar::GetOp(unsigned index) const
{
    if (index >= m_ops.size())
        RaiseNotFound(index);
    return m_ops[index].item;
}

void HMICalcRegistrar::UndefineOp(HMICalcOperator* item)
{
    if (!item)
        RaiseNotFound(CString());
    const CString sym = item->GetSymbol();
    unsigned idx;
    if (sym.IsEmpty() || !FindOp(sym, item->IsUnary(), idx))
        RaiseNotFound(sym);
    std::vector<unsigned>& bucket = m_buckets[BucketOf(sym[0])];
    auto at = bucket.begin();
    // The bucket search goes by pointer, unlike the lookup above it. Another object with the same
    // symbol and arity raises not found and leaves the table unchanged.
    while (at != bucket.end() && m_ops[*at].item != item)
        ++at;
    if (at == bucket.end())
        RaiseNotFound(sym);
    const unsigned pos = *at;
    bucket.erase(at);
    delete m_ops[pos].item;
    m_ops.erase(m_ops.begin() + pos);
    // Buckets hold positions in m_ops, and the erase moved later operators down, whatever their
    // bucket. All buckets are therefore corrected, not only the one that lost its entry.
    for (std::vector<unsigned>& b : m_buckets)
        for (unsigned& e : b)
            if (e > pos)
                --e;
}

bool HMICalcRegistrar::FindOp(const CString& symbol, bool unary, unsigned& index) const
{
    if (symbol.IsEmpty())
        return false;
    for (unsigned e : m_buckets[BucketOf(symbol[0])]) {
        // The arity has to be compared too, because the unary and the binary form of a symbol
        // share a bucket.
        if (m_ops[e].symbol == symbol && m_ops[e].item->IsUnary() == unary) {
            index = e;
            return true;
        }
    }
    return false;
}

bool HMICalcRegistrar::MatchOpAt(const char* text, int length, CString& symbol) const
{
    if (length <= 0)
        return false;
    // Different first characters can share a bucket, so the text comparison decides. The first hit
    // is the longest match because of the bucket order. The arity is not considered; the caller
    // gets the symbol and asks FindOp for the form it needs.
    for (unsigned e : m_buckets[BucketOf(text[0])]) {
        const OpRecord& r = m_ops[e];
        if (r.length <= length && StartsWith(text, r.symbol.GetString(), length, r.length)) {
            symbol = r.symbol;
            return true;
        }
    }
    return false;
}

// ---- syntax and copies ----------------------------------------------------------------

void HMICalcRegistrar::SetSyntax(HMICalcSyntax syntax)
{
    // The check throws before the assignment, so a refused syntax leaves the current one in force.
    CheckSyntax(syntax);
    m_syntax = syntax;
}

HMICalcRegistrar* HMICalcRegistrar::Clone() const
{
    // The smart pointer frees the half-built copy if a Clone call throws. Entries are added in the
    // order of the source vectors, so an index means the same entry in both registrars. The names
    // passed their checks in the source and are not checked again.
    std::unique_ptr<HMICalcRegistrar> r(new HMICalcRegistrar);
    r->m_syntax = m_syntax;
    if (m_pFactory)
        r->m_pFactory = m_pFactory->Clone();
    for (const VarRecord& v : m_vars) {
        r->m_vars.push_back({v.item->Clone(), unsigned(r->m_vars.size())});
        r->m_varIndex[r->m_vars.back().item->GetSymbol()] = unsigned(r->m_vars.size() - 1);
    }
    r->m_consts = m_consts;
    // The positions can be copied as they are, because the constants were copied in the same
    // order.
    r->m_constIndex = m_constIndex;
    for (const OpRecord& o : m_ops)
        r->InsertOp(o.item->Clone());
    for (const FuncRecord& f : m_funcs)
        r->InsertFunc(f.item->Clone());
    return r.release();
}
