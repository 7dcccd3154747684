/*
 * Declares the registrar as an abstract interface and as the one class here that implements it.
 * Each kind of entry lives in a vector that fixes its index, with a lookup structure beside it
 * that leads from a name to that index. Callers usually go from a name to an index with a Find
 * method and from the index to the item with a Get method. An index holds until an entry of that
 * kind is undefined, as later entries then move down.
 */
#pragma once
// The tables of one parser: operators, functions, variables, named constants, the syntax
// characters and the factory of automatic variables. Every name is checked here, and only
// here; the registrar owns every item handed to it, also when the definition fails.
#include "expr/HMICalcItem.h"

#include <map>
#include <vector>

// What users of the tables program against. Items are passed as raw pointers: Define and Redefine
// take them over, Get lends them.
class HMICalcRegistrarInterface {
public:
    virtual void DefineVar(HMICalcValueItem* item) = 0;
    virtual void RedefineVar(HMICalcValueItem* item) = 0;
    virtual void UndefineVar(const CString& name) = 0;
    virtual void UndefineAllVars() = 0;
    virtual HMICalcValueItem* GetVar(const CString& name) const = 0;
    virtual HMICalcValueItem* GetVarByIndex(unsigned index) const = 0;
    virtual unsigned GetVarCount() const = 0;
    virtual void DefineConst(const CString& name, double value) = 0;
    virtual unsigned GetConstCount() const = 0;
    virtual void GetConst(unsigned index, CString& name, double& value) const = 0;
    virtual void UndefineConst(const CString& name) = 0;
    virtual void DefineFunc(HMICalcFunction* item) = 0;
    virtual unsigned GetFuncCount() const = 0;
    virtual HMICalcFunction* GetFunc(unsigned index) const = 0;
    virtual void UndefineFunc(HMICalcFunction* item) = 0;
    virtual void DefineOp(HMICalcOperator* item) = 0;
    virtual unsigned GetOpCount() const = 0;
    virtual HMICalcOperator* GetOp(unsigned index) const = 0;
    virtual void UndefineOp(HMICalcOperator* item) = 0;
    virtual void SetSyntax(HMICalcSyntax syntax) = 0;
    virtual HMICalcSyntax GetSyntax() const = 0;
    // Clone hands out a pointer to this interface, so its owner deletes the copy through it; that
    // needs a virtual destructor.
    virtual ~HMICalcRegistrarInterface() = default;
    // The registrar takes ownership of the factory and deletes the one it replaces.
    virtual void SetVarFactory(HMICalcVariableFactoryInterface* factory) = 0;
    virtual void AutoDefineVar(const CString& name) = 0;
    virtual bool IsVarDefined(const CString& name) const = 0;
    // The Find methods and MatchOpAt report a miss by false and leave their output untouched. The
    // Get methods throw instead.
    virtual bool FindOp(const CString& symbol, bool unary, unsigned& index) const = 0;
    virtual bool FindFuncByName(const CString& name, unsigned& index) const = 0;
    virtual bool FindFuncForCall(const CString& name, int argCount, unsigned& index) const = 0;
    virtual std::vector<HMICalcFunction*> GetFuncOverloads(const CString& name) const = 0;
    virtual bool FindFunc(const CString& name, int argCount, unsigned& index) const = 0;
    virtual bool FindConst(const CString& name, unsigned& index) const = 0;
    // length is the number of bytes left from text on, so the text need not end where the match
    // may end.
    virtual bool MatchOpAt(const char* text, int length, CString& symbol) const = 0;
    // The caller owns the returned copy, which shares no item with its source.
    virtual HMICalcRegistrarInterface* Clone() const = 0;
};

class HMICalcRegistrar final : public HMICalcRegistrarInterface {
public:
    HMICalcRegistrar();
    ~HMICalcRegistrar() override;
    // A member-wise copy would leave two registrars deleting the same items. Clone makes a deep
    // copy instead.
    HMICalcRegistrar(const HMICalcRegistrar&) = delete;
    HMICalcRegistrar& operator=(const HMICalcRegistrar&) = delete;

    void DefineVar(HMICalcValueItem* item) override;
    void RedefineVar(HMICalcValueItem* item) override;
    void UndefineVar(const CString& name) override;
    void UndefineAllVars() override;
    HMICalcValueItem* GetVar(const CString& name) const override;
    HMICalcValueItem* GetVarByIndex(unsigned index) const override;
    unsigned GetVarCount() const override { return unsigned(m_vars.size()); }
    void DefineConst(const CString& name, double value) override;
    unsigned GetConstCount() const override { return unsigned(m_consts.size()); }
    void GetConst(unsigned index, CString& name, double& value) const override;
    void UndefineConst(const CString& name) override;
    void DefineFunc(HMICalcFunction* item) override;
    unsigned GetFuncCount() const override { return unsigned(m_funcs.size()); }
    HMICalcFunction* GetFunc(unsigned index) const override;
    void UndefineFunc(HMICalcFunction* item) override;
    void DefineOp(HMICalcOperator* item) override;
    unsigned GetOpCount() const override { return unsigned(m_ops.size()); }
    HMICalcOperator* GetOp(unsigned index) const override;
    void UndefineOp(HMICalcOperator* item) override;
    void SetSyntax(HMICalcSyntax syntax) override;
    HMICalcSyntax GetSyntax() const override { return m_syntax; }
    void SetVarFactory(HMICalcVariableFactoryInterface* factory) override;
    void AutoDefineVar(const CString& name) override;
    // Asks the name map only and does not call the variable factory, so a name that AutoDefineVar
    // could create still counts as undefined.
    bool IsVarDefined(const CString& name) const override { return m_varIndex.count(name) != 0; }
    bool FindOp(const CString& symbol, bool unary, unsigned& index) const override;
    bool FindFuncByName(const CString& name, unsigned& index) const override;
    bool FindFuncForCall(const CString& name, int argCount, unsigned& index) const override;
    std::vector<HMICalcFunction*> GetFuncOverloads(const CString& name) const override;
    bool FindFunc(const CString& name, int argCount, unsigned& index) const override;
    bool FindConst(const CString& name, unsigned& index) const override;
    bool MatchOpAt(const char* text, int length, CString& symbol) const override;
    HMICalcRegistrar* Clone() const override;

    // Value of a constant by its position (GetConst without the name copy).
    double GetConstValue(unsigned index) const { return m_consts[index].value; }

private:
    // The number of operator buckets. Any positive value would give the same matches; it only sets
    // how many symbols share a bucket.
    enum { BucketCount = 26 };
    // Symbol and length are kept beside the item so that matching does not have to call into the
    // operator for every candidate.
    struct OpRecord {
        HMICalcOperator* item;
        CString symbol;
        int length;
    };
    // The symbol is a copy taken when the function was inserted, and the indexes are built from
    // this copy.
    struct FuncRecord {
        HMICalcFunction* item;
        CString symbol;
    };
    // position equals the index of the record in m_vars; UndefineVar restores this after each
    // removal.
    struct VarRecord {
        HMICalcValueItem* item;
        unsigned position;
    };
    struct ConstRecord {
        CString name;
        double value;
    };

    // The cast to unsigned char keeps bytes above 127 from becoming negative. '<' is 60 and lands
    // in bucket 60 % 26 = 8, together with 'V' (86).
    static unsigned BucketOf(char c) { return unsigned(static_cast<unsigned char>(c)) % BucketCount; }
    void CheckOp(const HMICalcOperator& op) const;
    void CheckFunc(const HMICalcFunction& fn) const;
    void CheckVarName(const CString& name) const;
    void CheckConstName(const CString& name) const;
    void CheckSyntax(HMICalcSyntax syntax) const;
    bool HasNoSyntaxChar(HMICalcSyntax syntax, const CString& name, char& conflict) const;
    bool HasNoOperator(const CString& name, CString& symbol) const;
    // The Insert methods add without checking. DefineOp and DefineFunc run the checks first, and
    // Clone relies on those of its source.
    void InsertOp(HMICalcOperator* item);
    void InsertFunc(HMICalcFunction* item);
    void RebuildFuncIndex();
    void RebuildConstIndex();
    [[noreturn]] void Raise(const char* id, const CString& itemName, const CString& conflictItemName) const;
    [[noreturn]] void RaiseNotFound(const CString& itemName) const;
    [[noreturn]] void RaiseNotFound(unsigned index) const;

    // Each bucket lists positions in m_ops, longest symbol first. Both the order and the positions
    // must survive every change to m_ops.
    std::vector<unsigned> m_buckets[BucketCount];
    std::vector<OpRecord> m_ops;
    std::vector<FuncRecord> m_funcs;
    // A multimap, because overloads share one name; the other two name indexes allow one entry per
    // name.
    std::multimap<CString, unsigned> m_funcIndex;
    std::vector<VarRecord> m_vars;
    std::map<CString, unsigned> m_varIndex;
    std::vector<ConstRecord> m_consts;
    std::map<CString, unsigned> m_constIndex;
    HMICalcSyntax m_syntax;
    // Owned, and null as long as no factory is set.
    HMICalcVariableFactoryInterface* m_pFactory = nullptr;
};
