#pragma once
// Internals shared by the interpreter and its built-in functions.
#include <QHash>
#include <QSet>
#include <chrono>
#include <memory>

#include "platform/base/RunLimit.h"
#include "platform/scriptctl/vbscript/VbInterpreter.h"

namespace vbscript {

using automation::Variant;

// A run-time error inside the interpreter; never leaves it (the entry points catch it).
struct VbError {
    std::int32_t number = 0; // full form (0x800A.... for the language's own numbers)
    QString description;
    QString source;
    bool fatal = false;      // timeouts: On Error Resume Next does not swallow them
    int line = -1;
    std::shared_ptr<const Chunk> chunk;
};

[[noreturn]] void Raise(int code, const QString& description = QString());
[[noreturn]] void RaiseNumber(std::int32_t number, const QString& description, const QString& source = QString());
// The number Err.Number shows: the language's own errors as their small number
std::int32_t DisplayNumber(std::int32_t full);
std::int32_t FullNumber(std::int32_t display);

// Coercions that raise the language's errors (13 type mismatch, 6 overflow, 94 invalid use of Null)
double ToNum(const Variant& v);
std::int32_t ToLong(const Variant& v);
std::int16_t ToInt(const Variant& v);
QString ToStr(const Variant& v);
bool ToBoolean(const Variant& v);
DATE ToDate(const Variant& v);
bool IsNumericText(const Variant& v, double* out = nullptr);
// Object values stand for their default property
Variant Deref(const Variant& v);
// The same without a copy for values that are not objects
inline const Variant& DerefRef(const Variant& v, Variant& tmp)
{
    if (v.vt() != VT_DISPATCH) return v;
    tmp = Deref(v);
    return tmp;
}

using Box = std::shared_ptr<Variant>;

class ClassInstance;

struct Frame {
    const Proc* proc = nullptr; // null for global code
    QHash<QString, Box> locals;
    Box ret;
    bool resumeNext = false;
    std::shared_ptr<const Chunk> chunk;
    ClassInstance* me = nullptr;          // inside a class's procedure: the object (Me)
    automation::DispatchPtr meKeep;       // holds it for the call
    std::vector<Variant> with;            // the objects of the open With statements
};

// An object of a class the script defined. Its variables are boxes, so that the class's
// procedures use them as variables and pass them by reference. The object is the script's
// only while its interpreter lives; when its last reference goes, its Class_Terminate runs at
// the next statement boundary of the interpreter (never from inside the release itself).
class ClassInstance : public automation::IDispatch {
public:
    ClassInstance(Interpreter::Impl* impl, std::shared_ptr<const ClassDef> def);
    const ClassDef& Def() const { return *m_def; }
    // The member of a name, -1 when the class has none; publicOnly: as seen from outside
    int FindMember(const QString& lname, bool publicOnly) const;
    Box& Field(int member) { return m_fields[static_cast<std::size_t>(member)]; }
    bool IsField(int member) const { return m_def->members[static_cast<std::size_t>(member)].isField; }
    bool BelongsTo(const Interpreter::Impl* impl) const { return *m_alive && m_impl == impl; }
    // The interpreter while it lives
    Interpreter::Impl* Owner() const { return *m_alive ? m_impl : nullptr; }

    HRESULT GetIDsOfNames(const QString& name, DISPID& id) override;
    HRESULT Invoke(DISPID id, std::uint16_t flags, const Variant* args, int nArgs, Variant* result,
                   automation::ExcepInfo* ex) override;
    automation::MemberKind GetMemberKind(DISPID id) override;
    QString GetTypeName() override { return m_def->name; }

    bool terminated = false; // Class_Terminate ran (or must not run)

protected:
    void OnFinalRelease() override;

private:
    Interpreter::Impl* m_impl;
    std::shared_ptr<bool> m_alive; // the interpreter's
    std::shared_ptr<const ClassDef> m_def;
    std::vector<Box> m_fields;     // by member; null for procedures
};
// The instance behind an object value when it belongs to this interpreter, else null
ClassInstance* AsInstance(const Interpreter::Impl& I, automation::IDispatch* p);
// The value of an instance's default member (error 438 without one)
Variant InstanceValue(Interpreter::Impl& I, ClassInstance& obj);

struct ErrState {
    std::int32_t number = 0; // display form
    QString description;
    QString source;
    void Clear() { *this = ErrState(); }
};

// What the script's values hold, in bytes: texts, arrays and what they hold, the variables of
// its objects and the contents of the library's objects. A text or array shared by several
// variables counts once.
class MemoryCount {
public:
    void Add(const Variant& v);
    std::int64_t Bytes() const { return m_bytes; }

private:
    std::int64_t m_bytes = 0;
    QSet<const void*> m_seen;
};
// An object of the library that keeps values of the script's (a dictionary): it hands them to
// the count, with what it keeps of its own
class HoldsValues {
public:
    virtual ~HoldsValues() = default;
    virtual void HeldValues(std::vector<Variant>& out) = 0;
};

struct Builtin {
    int minArgs, maxArgs;
    Variant (*fn)(Interpreter::Impl& I, std::vector<Variant>& a);
};
const QHash<QString, Builtin>& Builtins();
// The language's named constants (vbCrLf, vbRed, vbYesNo, ...) by lower-case name, or null
const Variant* FindConstant(const QString& lname);

struct Interpreter::Impl {
    Interpreter* owner = nullptr;
    QHash<QString, Box> globals;
    QSet<QString> consts;
    QHash<QString, std::shared_ptr<Proc>> procs;
    std::vector<QString> procOrder;
    QHash<QString, std::shared_ptr<ClassDef>> classes;
    std::vector<automation::DispatchPtr> pendingTerminate; // objects whose last reference went
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool allowUI = true;
    struct Named {
        QString name, lname;
        automation::DispatchPtr obj;
        bool members;
    };
    std::vector<Named> named;
    QHash<QString, int> namedByName;
    struct MemberRef {
        int index;
        DISPID id;
    };
    QHash<QString, MemberRef> memberCache;
    bool optionExplicit = false;
    ErrState err;
    automation::DispatchPtr errObj;

    // state of the outermost call
    int entry = 0;
    int depth = 0;
    std::int64_t steps = 0;
    const RunLimit* limit = nullptr;  // the outermost call's time limit
    const char* stackBase = nullptr;
    std::size_t stackLimit = 2 * 1024 * 1024;

    // SetLocale's locale (its numbers and dates stay the player's)
    std::int32_t lcid = 1033;
    // Rnd
    std::uint32_t rndState = 0x50000;
    double lastRnd = 0.0;

    // The procedures running now, innermost last: their variables are the script's too
    std::vector<Frame*> frames;
    // Bytes made since the script's memory was last counted
    std::int64_t madeSinceCount = 0;

    std::int64_t maxArray() const { return owner->m_maxArray; }
    int maxString() const { return owner->m_maxString; }
    int maxDepth() const { return owner->m_maxDepth; }
    void Tick();
    // The run's limit is spent (its time, a shutdown): the run ends with that error
    void CheckLimit();
    [[noreturn]] void ThrowStopped();
    // A text, array or copy of that many bytes was made: past a share of the memory bound the
    // script's memory is counted, and a script that holds more than the bound gets error 7
    void Made(std::int64_t bytes);
    std::int64_t LiveBytes();
    // The procedures and classes of parsed code become the script's (a later one of a name
    // replaces the earlier)
    void AddDefinitions(const Program& prog);
    void CheckString(qsizetype n);
    std::shared_ptr<automation::SafeArray> NewArray(const std::vector<automation::SafeArray::Bound>& b);
};

Variant CallBuiltin(Interpreter::Impl& I, const QString& lname, std::vector<Variant>& args);
// The Format functions (VbFormat.cpp)
Variant FormatNumber(Interpreter::Impl& I, std::vector<Variant>& a);
Variant FormatCurrency(Interpreter::Impl& I, std::vector<Variant>& a);
Variant FormatPercent(Interpreter::Impl& I, std::vector<Variant>& a);
Variant FormatDateTime(Interpreter::Impl& I, std::vector<Variant>& a);
// GetRef: the procedure of that lower-case name as an object, null when the script has none
automation::DispatchPtr MakeProcRef(Interpreter::Impl& I, const QString& lname);

// operators
Variant BinaryOp(Op op, const Variant& a, const Variant& b, bool aLiteral, bool bLiteral, Interpreter::Impl& I);
Variant UnaryOp(Op op, const Variant& a);
// -1, 0, 1; Null (as false result) when either side is Null: returns 2
int CompareValues(const Variant& a, const Variant& b, bool aLiteral, bool bLiteral);

} // namespace vbscript
