/*
 * Runs VBScript by walking the parsed syntax tree. Text is parsed first, its procedures and
 * classes go into tables shared by the whole interpreter, and the run then enters through Guard,
 * which sets the time and stack limits and turns exceptions into a ScriptError. Inside, a Runner
 * hands statements from ExecBlock to Exec and expressions to Eval; names are looked up in the
 * current Frame first and in the shared tables after it. Hosts reach script objects and procedure
 * references through IDispatch, which enters by the same Guard. Objects that lose their last
 * reference are queued, and their Terminate procedures run between statements.
 */
#include "platform/scriptctl/vbscript/VbInterpreter.h"

#include <mutex>
#include <optional>

#include "platform/scriptctl/ScriptLanguages.h"
#include "platform/scriptctl/vbscript/VbLibrary.h"
#include "platform/scriptctl/vbscript/VbRuntime.h"

using automation::DispatchPtr;
using automation::ExcepInfo;
using automation::IDispatch;
using automation::SafeArray;
using automation::Variant;

namespace vbscript {

using namespace scriptctl;

// ---- hooks ----
namespace {
// Guards both hooks below. It is held just long enough to set or copy a hook, not while one runs.
std::mutex g_hookMx;
MsgBoxHook g_msgBox;
InputBoxHook g_inputBox;
} // namespace

void SetMsgBoxHook(MsgBoxHook h)
{
    std::lock_guard<std::mutex> l(g_hookMx);
    g_msgBox = std::move(h);
}
void SetInputBoxHook(InputBoxHook h)
{
    std::lock_guard<std::mutex> l(g_hookMx);
    g_inputBox = std::move(h);
}
// Returns 1, the value of the OK button, when no hook is set, so a script without a user interface
// carries on as if the box had been confirmed.
int CallMsgBox(const QString& prompt, int buttons, const QString& title)
{
    // The hook is copied under the lock and called after the lock is released. A message box may
    // stay open for long, and a hook that sets another hook would otherwise block on the mutex its
    // own caller holds.
    MsgBoxHook h;
    {
        std::lock_guard<std::mutex> l(g_hookMx);
        h = g_msgBox;
    }
    return h ? h(prompt, buttons, title) : 1;
}
// Works as CallMsgBox does; without a hook the answer is the default text, as if the user had
// accepted it unchanged.
QString CallInputBox(const QString& prompt, const QString& title, const QString& def)
{
    InputBoxHook h;
    {
        std::lock_guard<std::mutex> l(g_hookMx);
        h = g_inputBox;
    }
    return h ? h(prompt, title, def) : def;
}

// ---- the Err object ----
namespace {
// The script's Err object. It keeps no state of its own: it reads and writes the ErrState that
// ExecBlock fills when it passes over an error under On Error Resume Next.
class ErrObject : public IDispatch {
public:
    explicit ErrObject(ErrState* s) : m_s(s) {}
    HRESULT GetIDsOfNames(const QString& name, DISPID& id) override
    {
        static const char* names[] = {"number", "description", "source", "clear", "raise", "helpfile", "helpcontext"};
        const QString l = name.toLower();
        // The id is the position in the list plus one, so "number" is 1 and "raise" is 5. The
        // cases in Invoke depend on this order. Id 0 is left for the default member, which Invoke
        // treats as the number.
        for (int i = 0; i < 7; ++i)
            if (l == QLatin1String(names[i])) {
                id = i + 1;
                return S_OK;
            }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, std::uint16_t flags, const Variant* a, int n, Variant* r, ExcepInfo* ex) override
    {
        const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
        Variant tmp;
        // Callers may pass no result; pointing r at a local lets the cases below write to it
        // without testing.
        if (!r) r = &tmp;
        switch (id) {
        case 0: case 1:
            if (put) {
                if (n != 1) return DISP_E_BADPARAMCOUNT;
                m_s->number = a[0].ToLong();
            } else *r = Variant::I4(m_s->number);
            return S_OK;
        case 2:
            if (put) m_s->description = n ? a[n - 1].ToString() : QString();
            else *r = Variant::Str(m_s->description);
            return S_OK;
        case 3:
            if (put) m_s->source = n ? a[n - 1].ToString() : QString();
            else *r = Variant::Str(m_s->source);
            return S_OK;
        case 4: m_s->Clear(); *r = Variant(); return S_OK;
        // Raise takes number, source, description and up to two more arguments that are accepted
        // and not read. It changes nothing in ErrState: the details travel in ex with
        // DISP_E_EXCEPTION, Runner::Invoke turns them into a thrown error, and ExecBlock records
        // that error if the script resumes.
        case 5: {
            if (n < 1 || n > 5) return DISP_E_BADPARAMCOUNT;
            Variant num;
            const HRESULT hr = automation::ChangeType(num, a[0], VT_I4);
            if (FAILED(hr)) return hr;
            const std::int32_t display = num.intVal();
            if (ex) {
                ex->scode = FullNumber(display);
                ex->source = n > 1 && !a[1].IsEmpty() ? a[1].ToString() : QStringLiteral("Microsoft VBScript runtime error");
                // The script's own text wins. Without one, numbers 1 to 65535 get the language's
                // text for that number; 0, negative numbers and 65536 upwards get the general one.
                ex->description = n > 2 && !a[2].IsEmpty() ? a[2].ToString()
                                  : display > 0 && display < 65536 ? ErrorDescription(display)
                                                                   : QStringLiteral("Unknown runtime error");
            }
            return DISP_E_EXCEPTION;
        }
        case 6: *r = Variant::Str(QString()); return S_OK;
        case 7: *r = Variant::I4(0); return S_OK;
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }
    QString GetTypeName() override { return QStringLiteral("ErrObject"); }

private:
    ErrState* m_s;
};

// How a block ended. ExecBlock hands anything but Normal to the statement around it, until a loop
// of the matching kind or the procedure call takes it. Exit Do inside a For therefore leaves the
// For as well and ends at the Do around it.
enum class Flow { Normal, ExitFor, ExitDo, ExitProc };

} // namespace

// Does nothing while no outermost call is running, since Guard sets limit for the length of that
// call.
void Interpreter::Impl::CheckLimit()
{
    if (limit && limit->Expired()) ThrowStopped();
}

// Needs a limit to be set, which both callers test first. The error is marked fatal so that On
// Error Resume Next cannot carry on after it and RunTerminates does not swallow it.
void Interpreter::Impl::ThrowStopped()
{
    VbError e;
    StoppedRunError(*limit, e.number, e.description);
    e.source = QStringLiteral("Microsoft VBScript runtime error");
    e.fatal = true;
    throw e;
}

// Counts one step for a statement or a loop turn and ends the run when a limit is spent. With a
// step limit of 1000 the 1001st step throws; a limit of 0 or less turns the count off.
void Interpreter::Impl::Tick()
{
    ++steps;
    const bool overStepLimit = owner->m_stepLimit > 0 && steps > owner->m_stepLimit;
    // The clock is asked at every 256th step (256, 512 and so on), which keeps the cost per
    // statement low. A spent step limit is reported first if both apply.
    if (!overStepLimit && limit && (steps & 255) == 0 && limit->Expired()) ThrowStopped();
    if (overStepLimit) {
        VbError e;
        e.number = LanguageError(err::Timeout);
        e.description = ErrorDescription(err::Timeout);
        e.source = QStringLiteral("Microsoft VBScript runtime error");
        e.fatal = true;
        throw e;
    }
}

// To be called with a text's length in characters. A character counts as two bytes, so a text of
// 1000 characters adds 2000 bytes to the memory account.
void Interpreter::Impl::CheckString(qsizetype n)
{
    if (n > maxString()) Raise(err::OutOfMemory);
    Made(static_cast<std::int64_t>(n) * 2);
}

// Adds the value and what can be reached from it. Texts, arrays and objects are remembered by
// address, so one that is shared counts once, and a cycle of objects pointing at each other comes
// to an end.
void MemoryCount::Add(const Variant& first)
{
    // Values nest as deep as a script makes them (a = Array(a) in a loop): walked with a list
    // of its own, not on the stack
    std::vector<Variant> todo{first};
    while (!todo.empty()) {
        const Variant v = std::move(todo.back());
        todo.pop_back();
        if (v.vt() == VT_BSTR) {
            // texts share their characters when copied: one text, one count
            if (!v.strVal().isEmpty() && !m_seen.contains(v.strVal().constData())) {
                m_seen.insert(v.strVal().constData());
                m_bytes += static_cast<std::int64_t>(v.strVal().size()) * 2;
            }
        } else if (v.IsArray()) {
            const auto& a = v.arrVal();
            if (!a || m_seen.contains(a.get())) continue;
            m_seen.insert(a.get());
            // Charges the slots themselves; the elements queued next add just what they point to.
            // Numbers and other plain values are covered by their slot and are not queued.
            m_bytes += static_cast<std::int64_t>(a->Size()) * static_cast<std::int64_t>(sizeof(Variant));
            for (const Variant& e : a->Data())
                if (e.vt() == VT_BSTR || e.IsArray() || e.vt() == VT_DISPATCH) todo.push_back(e);
        } else if (v.vt() == VT_DISPATCH && v.dispVal() && !m_seen.contains(v.dispVal().get())) {
            m_seen.insert(v.dispVal().get());
            // An instance of a script class is followed through its fields. Other objects are
            // followed if they can list the values they hold; the rest count for nothing here.
            if (auto* ci = dynamic_cast<ClassInstance*>(v.dispVal().get())) {
                for (std::size_t i = 0; i < ci->Def().members.size(); ++i)
                    if (ci->IsField(static_cast<int>(i)) && ci->Field(static_cast<int>(i))) todo.push_back(*ci->Field(static_cast<int>(i)));
            } else if (auto* holder = dynamic_cast<HoldsValues*>(v.dispVal().get())) {
                holder->HeldValues(todo);
            }
        }
    }
}

// One MemoryCount serves all the roots: globals, the variables, result and With objects of the
// running procedures, and objects waiting for their Terminate. An array reachable from two of them
// is thus counted once.
std::int64_t Interpreter::Impl::LiveBytes()
{
    MemoryCount count;
    for (const Box& b : globals) if (b) count.Add(*b);
    for (const Frame* f : frames) {
        for (const Box& b : f->locals) if (b) count.Add(*b);
        if (f->ret) count.Add(*f->ret);
        for (const Variant& w : f->with) count.Add(w);
    }
    for (const auto& o : pendingTerminate) count.Add(Variant::Dispatch(o));
    return count.Bytes();
}

// Called when values are made, with their size. It adds up what was made since the last count and
// walks the live values once that is enough, so memory already dropped is not held against the
// script. A bound of 0 or less turns the check off.
void Interpreter::Impl::Made(std::int64_t bytes)
{
    const std::int64_t bound = owner->m_memoryLimit;
    if (bound <= 0) return;
    // With a bound of 64 MB the walk waits until 8 MB were made anew. A script may therefore pass
    // the bound by up to about an eighth before it is noticed, in exchange for far fewer walks.
    madeSinceCount += bytes;
    // Counting walks every value; it waits until an eighth of the bound was made anew
    if (madeSinceCount < bound / 8) return;
    madeSinceCount = 0;
    const std::int64_t live = LiveBytes();
    if (live > bound)
        Raise(err::OutOfMemory, QStringLiteral("Out of memory: the script holds %1 MB, more than the %2 MB it may")
                                    .arg(live >> 20)
                                    .arg(bound >> 20));
}

// Creates an array after checking its size. Bounds of 3 and 4 elements make n 12, and the memory
// account is charged 12 times the size of a Variant. A count of 0 is allowed and gives an array
// without elements.
std::shared_ptr<SafeArray> Interpreter::Impl::NewArray(const std::vector<SafeArray::Bound>& b)
{
    std::int64_t n = 1;
    for (const auto& x : b) {
        if (x.count < 0) Raise(err::SubscriptOutOfRange);
        n *= x.count;
        // Tested after each factor, so a shape that is too large is refused before SafeArray is
        // asked for the memory.
        if (n > maxArray()) Raise(err::OutOfMemory);
    }
    auto a = SafeArray::Create(b);
    if (!a) Raise(err::OutOfMemory);
    Made(n * static_cast<std::int64_t>(sizeof(Variant)));
    return a;
}

// ---- procedure references (GetRef) ----
namespace {
// A procedure of the script as an object: calling its default member calls the procedure, so
// that a host or a variable can keep it and call it later
class ProcRef : public IDispatch {
public:
    // Shares the interpreter's alive flag along with the raw pointer to it. The flag outlives the
    // interpreter, so a host that still holds this object can find out that the pointer must no
    // longer be used.
    ProcRef(Interpreter::Impl* impl, std::shared_ptr<const Proc> p) : proc(std::move(p)), m_impl(impl), m_alive(impl->alive) {}
    // The flag is read first: a dead interpreter's address may have been given to a new one, and
    // comparing addresses alone would then match.
    bool BelongsTo(const Interpreter::Impl* impl) const { return *m_alive && m_impl == impl; }
    HRESULT GetIDsOfNames(const QString&, DISPID& id) override
    {
        id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, std::uint16_t flags, const Variant* args, int nArgs, Variant* result, ExcepInfo* ex) override;
    QString GetTypeName() override { return QStringLiteral("Object"); }

    // Shared with the procedure table. If the script later defines a procedure of the same name,
    // this reference goes on calling the one it was made from.
    const std::shared_ptr<const Proc> proc;

private:
    Interpreter::Impl* m_impl;
    std::shared_ptr<bool> m_alive;
};
} // namespace

// The name must already be in lower case, as the table's keys are. An unknown name gives an empty
// pointer and raises nothing.
DispatchPtr MakeProcRef(Interpreter::Impl& I, const QString& lname)
{
    auto it = I.procs.find(lname);
    if (it == I.procs.end()) return DispatchPtr();
    return automation::MakeDispatch<ProcRef>(&I, it.value());
}

// ---- the evaluator ----
namespace {

// Carries out statements and expressions. It holds just a reference to the interpreter, so one is
// made for a single call wherever needed; what must last lives in the Impl, and what belongs to
// one procedure call lives in its Frame.
struct Runner {
    Interpreter::Impl& I;

    // Values put into variables copy arrays (VBScript arrays are values)
    Variant Stored(const Variant& v)
    {
        if (v.IsArray() && v.arrVal()) {
            // The copy is charged to the memory account like a new array. Without that, a loop of
            // b = a with a large array could fill memory unnoticed.
            Variant copy = Variant::Array(v.arrVal()->Clone());
            I.Made(static_cast<std::int64_t>(copy.arrVal()->Size()) * static_cast<std::int64_t>(sizeof(Variant)));
            return copy;
        }
        return v;
    }

    // The procedure's own names: its variables, its result, and inside a class the object's
    // variables
    Box* FindLocal(const QString& lname, Frame& f)
    {
        // Code outside a procedure has no locals, so its names go on to the globals. A parameter
        // or variable found here wins over the function's result of the same name.
        if (f.proc) {
            auto it = f.locals.find(lname);
            if (it != f.locals.end()) return &it.value();
            if (f.ret && f.proc->lname == lname) return &f.ret;
        }
        // Private fields are found too, because the code asking belongs to the class.
        if (f.me) {
            const int m = f.me->FindMember(lname, false);
            if (m >= 0 && f.me->IsField(m)) return &f.me->Field(m);
        }
        return nullptr;
    }
    // The pointer leads into a hash or an object's field list. A caller that runs script code
    // before using it must copy the Box first, since that code may add or replace variables.
    Box* FindVar(const QString& lname, Frame& f)
    {
        if (Box* b = FindLocal(lname, f)) return b;
        auto g = I.globals.find(lname);
        if (g != I.globals.end()) return &g.value();
        return nullptr;
    }
    // A procedure or property of the class a procedure belongs to, -1 for none
    int MeMethod(const QString& lname, const Frame& f) const
    {
        if (!f.me) return -1;
        const int m = f.me->FindMember(lname, false);
        return m >= 0 && !f.me->IsField(m) ? m : -1;
    }

    // Looks a bare name up among the members of the host objects that were added with their
    // members. The object added first wins, and the answer is cached by name.
    const Interpreter::Impl::MemberRef* FindMember(const QString& lname)
    {
        auto it = I.memberCache.find(lname);
        if (it == I.memberCache.end()) {
            Interpreter::Impl::MemberRef ref{-1, 0};
            for (int i = 0; i < static_cast<int>(I.named.size()); ++i) {
                if (!I.named[i].members) continue;
                DISPID id;
                if (SUCCEEDED(I.named[i].obj->GetIDsOfNames(lname, id))) {
                    ref = {i, id};
                    break;
                }
            }
            // A miss is cached as well, with index -1, so a name that belongs to no host object
            // does not ask them all on every use. AddObject clears the cache, because a new object
            // may supply the name.
            it = I.memberCache.insert(lname, ref);
        }
        return it->index < 0 ? nullptr : &it.value();
    }

    // Turns a failed IDispatch call into a script error. The object's own description is used as
    // it stands; the member's name is added just to the general text for an unknown member. The
    // source is taken over when the object reported an exception.
    [[noreturn]] void RaiseInvoke(HRESULT hr, const ExcepInfo& ex, const QString& name)
    {
        QString desc = ex.description;
        if (desc.isEmpty()) desc = automation::DescribeHResult(hr);
        if ((hr == DISP_E_UNKNOWNNAME || hr == DISP_E_MEMBERNOTFOUND) && ex.description.isEmpty())
            desc += QStringLiteral(": '%1'").arg(name);
        RaiseNumber(ErrorNumberFromHResult(hr, ex), desc, hr == DISP_E_EXCEPTION ? ex.source : QString());
    }

    Variant Invoke(IDispatch* obj, DISPID id, const QString& name, std::uint16_t flags, const Variant* args, int n)
    {
        // Holds the object during the call, as the code it runs may drop the last other reference
        // to it.
        DispatchPtr keep(obj);
        Variant r;
        ExcepInfo ex;
        const HRESULT hr = obj->Invoke(id, flags, args, n, &r, &ex);
        // a run whose limit was spent in the call (a query it cancelled) ends here
        I.CheckLimit();
        // Comes after the limit check on purpose. An ordinary error could be passed over by On
        // Error Resume Next, while the error of a spent limit cannot.
        if (FAILED(hr)) RaiseInvoke(hr, ex, name);
        return r;
    }

    // Keeps the last object and its id on the syntax node. A loop calling the same member of the
    // same object asks for the id once; another object at the same place in the code replaces the
    // entry.
    DISPID MemberId(IDispatch* obj, const Expr& node)
    {
        if (node.cacheObj.get() == obj) return node.cacheId;
        DISPID id;
        if (FAILED(obj->GetIDsOfNames(node.name, id)))
            Raise(err::NoSuchMember, QStringLiteral("Object doesn't support this property or method: '%1'").arg(node.name));
        node.cacheObj = DispatchPtr(obj);
        node.cacheId = id;
        return id;
    }

    // The pointer is borrowed from v, so the caller keeps v until the call through it is over. A
    // value that is no object and an object variable holding Nothing raise the same error number
    // with different texts.
    IDispatch* ObjectOf(const Variant& v)
    {
        if (v.vt() != VT_DISPATCH) Raise(err::ObjectRequired);
        if (!v.dispVal()) Raise(err::ObjectRequired, QStringLiteral("Object variable not set"));
        return v.dispVal().get();
    }

    // Evaluates from left to right and yields values. Passing variables by reference needs the
    // expressions themselves, which is why CallProc and CallInstance can take those instead.
    std::vector<Variant> EvalArgs(const std::vector<ExprPtr>& args, Frame& f)
    {
        std::vector<Variant> v;
        v.reserve(args.size());
        for (const auto& a : args) v.push_back(Eval(*a, f));
        return v;
    }

    Variant Index(const Variant& arr, const std::vector<Variant>& idx)
    {
        const auto& a = arr.arrVal();
        if (!a) Raise(err::SubscriptOutOfRange);
        std::int32_t ix[64];
        // Keeps the subscripts within ix; Bounds applies the same limit of 60 when an array is
        // declared.
        if (idx.size() > 60) Raise(err::SubscriptOutOfRange);
        for (std::size_t i = 0; i < idx.size(); ++i) ix[i] = ToLong(idx[i]);
        Variant r;
        if (FAILED(a->GetElement(ix, static_cast<int>(idx.size()), r))) Raise(err::SubscriptOutOfRange);
        return r;
    }

    void StoreElement(Variant& arr, const std::vector<Variant>& idx, const Variant& value)
    {
        auto& a = arr.arrVal();
        if (!arr.IsArray() || !a || idx.size() > 60) Raise(err::SubscriptOutOfRange);
        std::int32_t ix[64];
        for (std::size_t i = 0; i < idx.size(); ++i) ix[i] = ToLong(idx[i]);
        // Looked up after all subscripts were converted, so the pointer into the array is used at
        // once and nothing else runs in between but the copy of the value.
        Variant* slot = a->ElementPtr(ix, static_cast<int>(idx.size()));
        if (!slot) Raise(err::SubscriptOutOfRange);
        *slot = Stored(value);
    }

    // Calls through a value: arrays index, objects take their default member
    Variant ApplyValue(const Variant& v, std::vector<Variant>& args, const QString& name, Frame& f)
    {
        if (v.IsArray()) return Index(v, args);
        if (v.vt() == VT_DISPATCH) return CallDefault(ObjectOf(v), name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(args), f);
        // A plain value followed by empty parentheses is the value itself; with arguments it is a
        // type mismatch.
        if (args.empty()) return v;
        Raise(err::TypeMismatch, QStringLiteral("Type mismatch: '%1'").arg(name));
    }

    // ---- objects of the script's own classes ----
    int PublicMember(const ClassInstance& o, const Expr& node)
    {
        const int m = o.FindMember(node.lname, true);
        if (m < 0) Raise(err::NoSuchMember, QStringLiteral("Object doesn't support this property or method: '%1'").arg(node.name));
        return m;
    }

    // member -1: the default member. A write (put flags) has the value as its last argument
    // and no argument expressions; a call's arguments come as expressions (so that variables
    // pass by reference) or as values.
    Variant CallInstance(ClassInstance& o, int member, std::uint16_t flags, const std::vector<ExprPtr>* argExprs,
                         std::vector<Variant> args, Frame& caller, const QString& name)
    {
        // The member may drop the last reference to its own object, for example by setting the
        // variable that holds it to Nothing.
        DispatchPtr keep(&o);
        const ClassDef& def = o.Def();
        if (member < 0) member = def.defaultMember;
        if (member < 0) Raise(err::NoSuchMember, QStringLiteral("Object doesn't support this property or method: '%1'").arg(name));
        const ClassMember& m = def.members[static_cast<std::size_t>(member)];
        const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
        if (m.isField) {
            if (argExprs) args = EvalArgs(*argExprs, caller);
            Box box = o.Field(member); // the object may drop the variable while it is used
            if (put) {
                const Variant value = args.back();
                args.pop_back();
                // Without further arguments the field itself is written. With some, the field is
                // taken as an array: o.a(2) = 5 arrives as the arguments 2 and 5, and the 5 was
                // taken off the end above.
                if (args.empty()) *box = Stored(value);
                else StoreElement(*box, args, value);
                return Variant();
            }
            if (args.empty()) return *box;
            return ApplyValue(*box, args, m.name, caller);
        }
        const Proc* p = nullptr;
        // A Set assignment prefers Property Set and falls back to Property Let; a plain assignment
        // prefers Let and falls back to Set. If neither exists, p stays null and the error below
        // follows. The value counts as the procedure's last parameter.
        if (put) p = (flags & DISPATCH_PROPERTYPUTREF) && m.set ? m.set.get() : m.let ? m.let.get() : m.set.get();
        else p = m.get ? m.get.get() : m.method.get();
        if (!p) Raise(err::WrongArgCount, QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(m.name));
        if (argExprs) return CallProc(*p, argExprs, nullptr, caller, &o);
        return CallProc(*p, nullptr, &args, caller, &o);
    }

    // A member of an object by name: the script's own objects directly, others through IDispatch
    Variant CallMember(IDispatch* o, const Expr& node, std::uint16_t flags, const std::vector<ExprPtr>* argExprs,
                       std::vector<Variant> args, Frame& f)
    {
        if (ClassInstance* ci = AsInstance(I, o)) return CallInstance(*ci, PublicMember(*ci, node), flags, argExprs, std::move(args), f, node.name);
        // The member is looked up before the arguments are evaluated, so a call to a member that
        // does not exist raises its error without running the code in its arguments.
        const DISPID id = MemberId(o, node);
        if (argExprs) args = EvalArgs(*argExprs, f);
        return Invoke(o, id, node.name, flags, args.data(), static_cast<int>(args.size()));
    }
    Variant CallDefault(IDispatch* o, const QString& name, std::uint16_t flags, std::vector<Variant> args, Frame& f)
    {
        if (ClassInstance* ci = AsInstance(I, o)) return CallInstance(*ci, -1, flags, nullptr, std::move(args), f, name);
        // A reference to a procedure of this interpreter is called directly, within the current
        // run and with its errors passing through as they are. One from another interpreter, or a
        // write, goes through IDispatch.
        if (const auto* ref = dynamic_cast<ProcRef*>(o); ref && ref->BelongsTo(&I) && !(flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))) {
            const std::shared_ptr<const Proc> keep = ref->proc;
            return CallProc(*keep, nullptr, &args, f);
        }
        return Invoke(o, DISPID_VALUE, name, flags, args.data(), static_cast<int>(args.size()));
    }

    Variant NewInstance(const Expr& e, Frame& f)
    {
        // The script's classes are searched first, so a script may define a RegExp class of its
        // own.
        auto it = I.classes.find(e.lname);
        if (it == I.classes.end()) {
            // the language's own class, unless the script defines one of that name
            if (e.lname == QLatin1String("regexp")) return Variant::Dispatch(NewRegExp());
            Raise(err::ClassNotDefined, QStringLiteral("Class not defined: '%1'").arg(e.name));
        }
        const std::shared_ptr<ClassDef> def = it.value();
        DispatchPtr obj = automation::MakeDispatch<ClassInstance>(&I, def);
        auto* ci = static_cast<ClassInstance*>(obj.get());
        // Array bounds of the fields are evaluated in an empty frame: they cannot see the
        // variables of the procedure that says New.
        Frame global;
        for (std::size_t i = 0; i < def->members.size(); ++i) {
            const ClassMember& m = def->members[i];
            if (!m.isField || !m.field.isArray) continue;
            auto a = m.field.dims.empty() ? std::make_shared<SafeArray>() : I.NewArray(Bounds(m.field.dims, global));
            // An array declared with bounds refuses ReDim; one declared as a() is left open for
            // it.
            a->fixedSize = !m.field.dims.empty();
            *ci->Field(static_cast<int>(i)) = Variant::Array(a);
        }
        // Runs after the array fields are in place, so Class_Initialize can already use them.
        if (def->initialize) {
            try {
                std::vector<Variant> none;
                CallProc(*def->initialize, nullptr, &none, f, ci);
            } catch (...) {
                ci->terminated = true; // an object that did not come to be does not end either
                throw;
            }
        }
        return Variant::Dispatch(obj);
    }

    // Class_Terminate of the objects whose last reference went; an error in it ends only it,
    // but a time-out ends the run
    void RunTerminates()
    {
        while (!I.pendingTerminate.empty()) {
            DispatchPtr obj = std::move(I.pendingTerminate.front());
            // Taken off the list before its Terminate runs, because ExecBlock inside that call
            // comes back to this method. When obj goes out of scope the object is released a
            // second time and is then deleted. Objects dropped by the Terminate code join the list
            // and are handled too.
            I.pendingTerminate.erase(I.pendingTerminate.begin());
            auto* ci = static_cast<ClassInstance*>(obj.get());
            if (!ci->Def().terminate) continue;
            // Terminate runs with an empty caller frame, whichever statement dropped the object.
            Frame global;
            try {
                std::vector<Variant> none;
                CallProc(*ci->Def().terminate, nullptr, &none, global, ci);
            } catch (const VbError& e) {
                if (e.fatal) throw;
            }
        }
    }

    // ---- Eval, Execute and ExecuteGlobal ----
    static bool IsCodeFunction(const QString& lname)
    {
        return lname == QLatin1String("eval") || lname == QLatin1String("execute") || lname == QLatin1String("executeglobal");
    }
    [[noreturn]] static void RaiseCompile(const ParseError& pe)
    {
        RaiseNumber(LanguageError(pe.number), pe.description, QStringLiteral("Microsoft VBScript compilation error"));
    }
    // Eval: an expression in the caller's scope. Execute: statements in the caller's scope;
    // ExecuteGlobal: in the global scope. Procedures and classes they define are global.
    Variant RunCodeFunction(const QString& lname, std::vector<Variant>& args, Frame& f)
    {
        // The bare names Eval and Execute arrive here with an empty argument list and fail on the
        // count.
        if (args.size() != 1)
            Raise(err::WrongArgCount, QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(lname));
        const QString text = ToStr(args[0]);
        ParseError pe;
        if (lname == QLatin1String("eval")) {
            ExprPtr x;
            if (!ParseExpression(text, x, pe)) RaiseCompile(pe);
            return Eval(*x, f);
        }
        auto prog = std::make_shared<Program>();
        if (!Parse(text, *prog, pe)) RaiseCompile(pe);
        // Comes before the statements run, so the text may call procedures that it defines further
        // down. They stay defined even if a statement then fails.
        I.AddDefinitions(*prog);
        try {
            if (lname == QLatin1String("executeglobal")) {
                // A frame without procedure and object: Dim and new names in the text become
                // globals even when ExecuteGlobal is called inside a procedure. Execute passes the
                // caller's frame instead, so its Dim adds a local there.
                Frame g;
                g.chunk = prog->chunk;
                ExecBlock(prog->global, g);
            } else {
                ExecBlock(prog->global, f);
            }
        } catch (VbError& e) {
            // reported at the statement that ran the text
            e.line = -1;
            e.chunk.reset();
            throw;
        }
        return Variant();
    }

    // Measures how far the stack has grown since Guard noted its base, counting on a stack that
    // grows towards lower addresses. It backs up the limit on call depth, since deeply nested
    // expressions and blocks use more stack per call than simple ones.
    void CheckStack()
    {
        char here;
        if (I.stackBase && static_cast<std::size_t>(I.stackBase - &here) > I.stackLimit) Raise(err::OutOfStack);
    }

    // Calls a procedure with expressions, which allow passing by reference, or with ready values;
    // with neither it passes no arguments. The number must match the parameters exactly. Errors
    // raised in the body leave through here to the caller's block.
    Variant CallProc(const Proc& p, const std::vector<ExprPtr>* argExprs, std::vector<Variant>* argValues, Frame& caller,
                     ClassInstance* me = nullptr)
    {
        const std::size_t n = argExprs ? argExprs->size() : argValues ? argValues->size() : 0;
        if (n != p.params.size())
            Raise(err::WrongArgCount, QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(p.name));
        if (I.depth >= I.maxDepth()) Raise(err::OutOfStack);
        CheckStack();
        Frame f;
        f.proc = &p;
        f.chunk = p.chunk;
        f.me = me;
        // Keeps the object alive for the whole call, even if the body drops the last variable that
        // held it.
        f.meKeep = DispatchPtr(me);
        for (std::size_t i = 0; i < n; ++i) {
            const Param& prm = p.params[i];
            Box b;
            if (argExprs) {
                const Expr& ae = *(*argExprs)[i];
                // a variable passes itself, unless it is written in parentheses
                if (!prm.byVal && ae.kind == ExprKind::Name && !ae.paren) {
                    // The parameter shares the caller's Box, so an assignment to it changes the
                    // caller's variable. After Sub Inc(x), where x = x + 1, the call Inc n turns
                    // an n of 1 into 2, while Inc (n) leaves it at 1. Names listed as constants
                    // are copied, so the procedure cannot change them.
                    Box* vb = FindVar(ae.lname, caller);
                    if (vb && !I.consts.contains(ae.lname)) b = *vb;
                }
                // Covers ByVal parameters, expressions, parenthesised names and names that are not
                // variables: each gets a new variable with a copy of the value.
                if (!b) b = std::make_shared<Variant>(Stored(Eval(ae, caller)));
            } else {
                b = std::make_shared<Variant>((*argValues)[i]);
            }
            f.locals.insert(prm.lname, std::move(b));
        }
        // A Sub gets no result variable, which also keeps FindLocal from taking its name for one;
        // its call gives Empty.
        if (p.isFunction) f.ret = std::make_shared<Variant>();
        ++I.depth;
        I.frames.push_back(&f);
        // Undoes the two lines above on errors as well. It is declared after f and so runs before
        // f is destroyed; otherwise frames would hold a dangling pointer for LiveBytes to follow.
        struct Leave {
            Interpreter::Impl& I;
            ~Leave()
            {
                --I.depth;
                I.frames.pop_back();
            }
        } leave{I};
        // The returned Flow is not needed: Exit Sub or Exit Function has done its work by ending
        // the body.
        ExecBlock(p.body, f);
        return f.ret ? *f.ret : Variant();
    }

    // The order of the lookups is the language's shadowing order: own variables, the class's
    // members, globals, procedures, host objects, Err, members of host objects, and the built-in
    // names last. A script may thus have a variable called Date without losing anything but the
    // function.
    Variant EvalName(const Expr& e, Frame& f)
    {
        if (Box* b = FindLocal(e.lname, f)) return **b;
        if (const int m = MeMethod(e.lname, f); m >= 0)
            return CallInstance(*f.me, m, DISPATCH_PROPERTYGET | DISPATCH_METHOD, nullptr, {}, f, e.name);
        if (f.me && e.lname == QLatin1String("me")) return Variant::Dispatch(DispatchPtr(f.me));
        if (auto g = I.globals.find(e.lname); g != I.globals.end()) return *g.value();
        auto pit = I.procs.find(e.lname);
        if (pit != I.procs.end()) {
            auto keep = pit.value();
            // A bare name passes no arguments, so a procedure that has parameters raises the
            // argument count error here.
            return CallProc(*keep, nullptr, nullptr, f);
        }
        auto nit = I.namedByName.find(e.lname);
        if (nit != I.namedByName.end()) return Variant::Dispatch(I.named[nit.value()].obj);
        if (e.lname == QLatin1String("err")) return Variant::Dispatch(I.errObj);
        if (const auto* m = FindMember(e.lname))
            return Invoke(I.named[m->index].obj.get(), m->id, e.name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, nullptr, 0);
        if (IsCodeFunction(e.lname)) {
            std::vector<Variant> none;
            return RunCodeFunction(e.lname, none, f);
        }
        if (const Variant* k = FindConstant(e.lname)) return *k;
        const auto& bi = Builtins();
        auto bit = bi.find(e.lname);
        if (bit != bi.end()) {
            if (bit->minArgs > 0) Raise(err::WrongArgCount, QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(e.name));
            std::vector<Variant> none;
            return bit->fn(I, none);
        }
        // Without Option Explicit an unknown name reads as Empty and no variable is created; just
        // an assignment or a loop creates one.
        if (I.optionExplicit) Raise(err::Undefined, QStringLiteral("Variable is undefined: '%1'").arg(e.name));
        return Variant();
    }

    Variant EvalApply(const Expr& e, Frame& f)
    {
        const Expr& c = *e.a;
        if (c.kind == ExprKind::Name) {
            if (Box* b = FindLocal(c.lname, f)) {
                // inside a function its own name with arguments is a recursive call
                if (!(f.proc && f.proc->lname == c.lname && f.ret && b == &f.ret)) {
                    // The Box is copied before the arguments run, as they may call code that adds
                    // variables and moves the entries of the hash that b points into.
                    const Box keep = *b;
                    std::vector<Variant> args = EvalArgs(e.args, f);
                    return ApplyValue(*keep, args, c.name, f);
                }
            }
            if (const int m = MeMethod(c.lname, f); m >= 0)
                return CallInstance(*f.me, m, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &e.args, {}, f, c.name);
            if (f.me && c.lname == QLatin1String("me")) {
                std::vector<Variant> args = EvalArgs(e.args, f);
                return CallDefault(f.me, c.name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(args), f);
            }
            if (auto g = I.globals.find(c.lname); g != I.globals.end()) {
                // Held for the same reason as the local one above: evaluating the arguments may
                // change the table of globals.
                const Box keep = g.value();
                std::vector<Variant> args = EvalArgs(e.args, f);
                return ApplyValue(*keep, args, c.name, f);
            }
            auto pit = I.procs.find(c.lname);
            if (pit != I.procs.end()) {
                // Holds the procedure during the call; its body may use Execute to define another
                // one under the same name.
                auto keep = pit.value();
                return CallProc(*keep, &e.args, nullptr, f);
            }
            auto nit = I.namedByName.find(c.lname);
            if (nit != I.namedByName.end()) {
                std::vector<Variant> args = EvalArgs(e.args, f);
                return ApplyValue(Variant::Dispatch(I.named[nit.value()].obj), args, c.name, f);
            }
            if (c.lname == QLatin1String("err")) {
                std::vector<Variant> args = EvalArgs(e.args, f);
                return ApplyValue(Variant::Dispatch(I.errObj), args, c.name, f);
            }
            if (const auto* m = FindMember(c.lname)) {
                std::vector<Variant> args = EvalArgs(e.args, f);
                // A member that shares its name with a built-in function and cannot take these
                // arguments leaves the call to the function (xform's IsEmpty() beside IsEmpty(v))
                const int declared = I.named[m->index].obj->GetParamCount(m->id);
                const auto& bi = Builtins();
                const auto bit = bi.find(c.lname);
                const int n = static_cast<int>(args.size());
                if (bit != bi.end() && declared >= 0 && declared != n && n >= bit->minArgs && n <= bit->maxArgs)
                    return bit->fn(I, args);
                return Invoke(I.named[m->index].obj.get(), m->id, c.name, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                              args.data(), n);
            }
            if (IsCodeFunction(c.lname)) {
                std::vector<Variant> args = EvalArgs(e.args, f);
                return RunCodeFunction(c.lname, args, f);
            }
            const auto& bi = Builtins();
            auto bit = bi.find(c.lname);
            if (bit != bi.end()) {
                std::vector<Variant> args = EvalArgs(e.args, f);
                if (static_cast<int>(args.size()) < bit->minArgs || static_cast<int>(args.size()) > bit->maxArgs)
                    Raise(err::WrongArgCount, QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(c.name));
                return bit->fn(I, args);
            }
            // A call to a name nobody knows is a type mismatch, with or without Option Explicit.
            Raise(err::TypeMismatch, QStringLiteral("Type mismatch: '%1'").arg(c.name));
        }
        if (c.kind == ExprKind::Member) {
            const Variant ov = Eval(*c.a, f); // holds the object for the whole call
            return CallMember(ObjectOf(ov), c, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &e.args, {}, f);
        }
        // Handles a callee that is itself the result of a call: in a(1)(2) the value of a(1) is
        // found first, and the 2 is then applied to it.
        const Variant v = Eval(c, f);
        std::vector<Variant> args = EvalArgs(e.args, f);
        return ApplyValue(v, args, QStringLiteral("value"), f);
    }

    Variant Eval(const Expr& e, Frame& f)
    {
        switch (e.kind) {
        case ExprKind::Literal: return e.value;
        case ExprKind::Name: return EvalName(e, f);
        case ExprKind::Member: {
            const Variant ov = Eval(*e.a, f); // holds the object for the whole call
            return CallMember(ObjectOf(ov), e, DISPATCH_PROPERTYGET | DISPATCH_METHOD, nullptr, {}, f);
        }
        case ExprKind::New: return NewInstance(e, f);
        case ExprKind::WithObject:
            if (f.with.empty()) Raise(err::ObjectRequired);
            return f.with.back();
        case ExprKind::Apply: return EvalApply(e, f);
        case ExprKind::Unary: return UnaryOp(e.op, Eval(*e.a, f));
        case ExprKind::Binary: {
            // Both sides are evaluated before the operator is applied. And and Or do not stop
            // early, so in x And F() the function runs even when x is False.
            const Variant a = Eval(*e.a, f);
            const Variant b = Eval(*e.b, f);
            return BinaryOp(e.op, a, b, e.a->kind == ExprKind::Literal, e.b->kind == ExprKind::Literal, I);
        }
        }
        return Variant();
    }

    // ---- assignment ----
    Box& NewVar(const QString& lname, Frame& f)
    {
        if (I.optionExplicit) Raise(err::Undefined, QStringLiteral("Variable is undefined: '%1'").arg(lname));
        if (f.proc) return f.locals[lname] = std::make_shared<Variant>();
        return I.globals[lname] = std::make_shared<Variant>();
    }

    // Stores a value that has already been evaluated; the right side of a statement therefore runs
    // before any subscripts on the left.
    void Assign(const Expr& t, const Variant& value0, Frame& f, bool isSet)
    {
        Variant value = value0;
        if (isSet) {
            // Set takes objects, and Nothing passes as it is an object value too. A plain
            // assignment of an object stores the value it stands for instead, so x = o keeps the
            // default value and not the reference.
            if (value.vt() != VT_DISPATCH) Raise(err::ObjectRequired);
        } else if (value.vt() == VT_DISPATCH) {
            value = Deref(value);
        }
        const std::uint16_t putFlags = isSet ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
        if (t.kind == ExprKind::Name) {
            if (Box* b = FindLocal(t.lname, f)) {
                **b = Stored(value);
                return;
            }
            // A property of the class is assigned through its Let or Set procedure when its own
            // code names it without Me.
            if (const int m = MeMethod(t.lname, f); m >= 0) {
                CallInstance(*f.me, m, putFlags, nullptr, {value}, f, t.name);
                return;
            }
            if (auto g = I.globals.find(t.lname); g != I.globals.end()) {
                if (I.consts.contains(t.lname)) Raise(err::IllegalAssignment, QStringLiteral("Illegal assignment: '%1'").arg(t.name));
                *g.value() = Stored(value);
                return;
            }
            // Host objects and procedures cannot be replaced by an assignment; without this test a
            // new global would be created that hides them.
            if (I.namedByName.contains(t.lname) || I.procs.contains(t.lname))
                Raise(err::IllegalAssignment, QStringLiteral("Illegal assignment: '%1'").arg(t.name));
            if (const auto* m = FindMember(t.lname)) {
                Invoke(I.named[m->index].obj.get(), m->id, t.name, putFlags, &value, 1);
                return;
            }
            *NewVar(t.lname, f) = Stored(value);
            return;
        }
        if (t.kind == ExprKind::Member) {
            const Variant ov = Eval(*t.a, f); // holds the object for the whole call
            CallMember(ObjectOf(ov), t, putFlags, nullptr, {value}, f);
            return;
        }
        if (t.kind == ExprKind::Apply) {
            const Expr& c = *t.a;
            // Subscripts are evaluated before the target is looked up, so FindVar sees the
            // variables as they are after any code the subscripts ran.
            std::vector<Variant> args = EvalArgs(t.args, f);
            if (c.kind == ExprKind::Name) {
                Box* b = FindVar(c.lname, f);
                if (b && (*b)->IsArray()) {
                    // Keeps the variable alive while the element is converted and stored, whatever
                    // happens to its name.
                    const Box keep = *b;
                    StoreElement(*keep, args, value);
                    return;
                }
                // From here on the target is a property or default member, and those writes take
                // the value as their last argument: d("k") = 5 is sent as "k", 5.
                args.push_back(value);
                if (!b || (*b)->vt() != VT_DISPATCH) {
                    if (const int m = MeMethod(c.lname, f); m >= 0) {
                        CallInstance(*f.me, m, putFlags, nullptr, std::move(args), f, c.name);
                        return;
                    }
                }
                if (b && (*b)->vt() == VT_DISPATCH) {
                    // A copy of the reference, so the object survives the call even if its code
                    // assigns something else to this variable.
                    const Variant ov = **b;
                    CallDefault(ObjectOf(ov), c.name, putFlags, std::move(args), f);
                    return;
                }
                IDispatch* o = nullptr;
                DISPID id = DISPID_VALUE;
                if (auto nit = I.namedByName.find(c.lname); nit != I.namedByName.end()) o = I.named[nit.value()].obj.get();
                else if (const auto* m = FindMember(c.lname)) {
                    o = I.named[m->index].obj.get();
                    id = m->id;
                }
                // Reached for a subscripted name that is no array, object or host member, such as
                // x(1) = 2 with a number in x.
                if (!o) Raise(err::TypeMismatch, QStringLiteral("Type mismatch: '%1'").arg(c.name));
                Invoke(o, id, c.name, putFlags, args.data(), static_cast<int>(args.size()));
                return;
            }
            if (c.kind == ExprKind::Member) {
                const Variant ov = Eval(*c.a, f); // holds the object for the whole call
                args.push_back(value);
                CallMember(ObjectOf(ov), c, putFlags, nullptr, std::move(args), f);
                return;
            }
        }
        Raise(err::IllegalAssignment, QStringLiteral("Illegal assignment"));
    }

    // ---- statements ----
    Flow ExecBlock(const Block& b, Frame& f)
    {
        for (const auto& s : b) {
            Flow fl;
            try {
                I.Tick();
                fl = Exec(*s, f);
                // Done after the statement, when the temporaries that held objects are gone, so
                // Set o = Nothing runs Class_Terminate before the next statement starts.
                if (!I.pendingTerminate.empty()) RunTerminates();
            } catch (VbError& e) {
                // The innermost block sets the position; blocks further out see a line that is
                // already set and leave it, so the report names the statement that failed and not
                // the call that led there.
                if (e.line < 0) {
                    e.line = s->line;
                    e.chunk = f.chunk;
                }
                if (!f.resumeNext || e.fatal) throw;
                I.err.number = DisplayNumber(e.number);
                I.err.description = e.description;
                I.err.source = e.source;
                continue;
            }
            if (fl != Flow::Normal) return fl;
        }
        return Flow::Normal;
    }

    std::vector<SafeArray::Bound> Bounds(const std::vector<ExprPtr>& dims, Frame& f)
    {
        std::vector<SafeArray::Bound> b;
        if (dims.size() > 60) Raise(err::SubscriptOutOfRange);
        for (const auto& d : dims) {
            // The script gives the highest index and the array needs a count: Dim a(5) makes a
            // dimension from 0 with 6 elements. An upper bound of -1 gives a count of 0; anything
            // lower is refused.
            const std::int32_t ub = ToLong(Eval(*d, f));
            if (ub < -1) Raise(err::SubscriptOutOfRange);
            b.push_back({0, ub + 1});
        }
        return b;
    }

    // Finds or makes the variable in the scope of the code that runs. Making one puts a new Box
    // under the name, so whoever still holds the old Box keeps the old variable unchanged.
    Box& DeclBox(const QString& lname, Frame& f, bool keepExisting)
    {
        auto& map = f.proc ? f.locals : I.globals;
        auto it = map.find(lname);
        if (it != map.end() && keepExisting) return it.value();
        return map[lname] = std::make_shared<Variant>();
    }

    Flow Exec(const Stmt& s, Frame& f)
    {
        switch (s.kind) {
        case StmtKind::Dim:
            for (const auto& it : s.items) {
                // A plain Dim of an existing global leaves its value alone, so code added later
                // may repeat the declaration. In a procedure, and for arrays, Dim starts a new
                // variable.
                Box& b = DeclBox(it.lname, f, !f.proc && !it.isArray);
                if (it.isArray) {
                    auto a = it.dims.empty() ? std::make_shared<SafeArray>() : I.NewArray(Bounds(it.dims, f));
                    a->fixedSize = !it.dims.empty();
                    *b = Variant::Array(a);
                }
            }
            return Flow::Normal;
        case StmtKind::ReDim:
            for (const auto& it : s.items) {
                // Evaluated before the variable is looked up, because the bounds may call code
                // that changes the tables FindVar points into.
                const auto bounds = Bounds(it.dims, f);
                Box* b = FindVar(it.lname, f);
                // ReDim declares a name that does not exist yet, even under Option Explicit.
                if (!b) b = &DeclBox(it.lname, f, true);
                if ((*b)->IsArray() && (*b)->arrVal()) {
                    auto& a = (*b)->arrVal();
                    if (a->fixedSize) Raise(err::ArrayFixed);
                    if (s.preserve) {
                        // The array made here is thrown away. The call is there for its checks: it
                        // raises an error for a size that is not allowed and charges the memory
                        // account before the real array grows.
                        I.NewArray(bounds); // size check
                        if (!a->Redim(bounds, true)) Raise(err::SubscriptOutOfRange);
                        continue;
                    }
                }
                **b = Variant::Array(I.NewArray(bounds));
            }
            return Flow::Normal;
        case StmtKind::Const:
            for (const auto& it : s.items) {
                const Variant v = Eval(*it.value, f);
                *DeclBox(it.lname, f, false) = v;
                if (!f.proc) I.consts.insert(it.lname);
            }
            return Flow::Normal;
        case StmtKind::Erase:
            for (const auto& it : s.items) {
                Box* b = FindVar(it.lname, f);
                if (!b || !(*b)->IsArray()) Raise(err::TypeMismatch);
                const Box keep = *b;
                auto& a = keep->arrVal();
                // An array with fixed bounds keeps its shape and gets Empty in all elements. A
                // dynamic one is replaced by an array without dimensions and needs a ReDim before
                // it is used again.
                if (a && a->fixedSize) {
                    for (auto& v : a->Data()) v = Variant();
                } else {
                    *keep = Variant::Array(std::make_shared<SafeArray>());
                }
            }
            return Flow::Normal;
        case StmtKind::Assign: Assign(*s.target, Eval(*s.value, f), f, false); return Flow::Normal;
        case StmtKind::Set: Assign(*s.target, Eval(*s.value, f), f, true); return Flow::Normal;
        case StmtKind::Call: {
            const Expr& t = *s.target;
            Eval(t, f);
            return Flow::Normal;
        }
        case StmtKind::If:
            // Conditions are tried in order, and those after the first true one are not evaluated.
            // The last block is the Else part, so blocks must hold one entry more than conds, even
            // if that entry is empty.
            for (std::size_t i = 0; i < s.conds.size(); ++i)
                if (ToBoolean(Eval(*s.conds[i], f))) return ExecBlock(s.blocks[i], f);
            return ExecBlock(s.blocks.back(), f);
        case StmtKind::Select: {
            // Evaluated once, however many cases follow. Within the cases, values after the first
            // match are not evaluated, so functions called in them do not run.
            const Variant v = Eval(*s.test, f);
            for (const auto& c : s.cases) {
                bool hit = c.isElse;
                for (const auto& x : c.values) {
                    if (hit) break;
                    hit = CompareValues(v, Eval(*x, f), false, x->kind == ExprKind::Literal) == 0;
                }
                if (hit) return ExecBlock(c.body, f);
            }
            return Flow::Normal;
        }
        case StmtKind::For: {
            // Start, end and step are fixed before the first turn; changing the variables they
            // came from inside the loop does not change its length.
            const Variant from = Deref(Eval(*s.test, f));
            const Variant to = Deref(Eval(*s.to, f));
            const Variant step = s.step ? Deref(Eval(*s.step, f)) : Variant::I2(1);
            const double dto = ToNum(to), dstep = ToNum(step);
            // The end value has no say in the type: For i = 1 To 2.5 still counts in integers and
            // runs for 1 and 2. A start or step of another type makes the loop count in doubles.
            const bool integral = (from.vt() == VT_I2 || from.vt() == VT_I4) && (step.vt() == VT_I2 || step.vt() == VT_I4);
            Box* b = FindVar(s.lvar, f);
            if (!b) b = &NewVar(s.lvar, f);
            Box box = *b; // the loop keeps its variable even if the body rebinds the name
            *box = integral ? (from.vt() == VT_I4 || step.vt() == VT_I4 ? Variant::I4(from.intVal()) : from) : Variant::R8(ToNum(from));
            for (;;) {
                // Read back from the variable on every turn, so a body that assigns to it changes
                // the course of the loop. After For i = 1 To 3 has run out, i is 4; after Exit For
                // it keeps the value it had.
                const double cur = ToNum(*box);
                // A negative step counts down to the end value. A step of 0 is treated as upward,
                // so with a start not above the end the loop goes on until the body or a limit
                // ends it.
                if (dstep >= 0 ? cur > dto : cur < dto) break;
                const Flow fl = ExecBlock(s.body, f);
                if (fl == Flow::ExitFor) break;
                if (fl == Flow::ExitProc || fl == Flow::ExitDo) return fl;
                // Counts the turn itself, so a loop with an empty body still runs into the limits.
                // The other loops do the same.
                I.Tick();
                const double next = ToNum(*box) + dstep;
                // The variable grows instead of overflowing: a 16-bit 32767 plus 1 becomes the
                // 32-bit 32768, and a step past 2147483647 becomes a double. Once it is a double
                // it stays one.
                if (integral && next >= -2147483648.0 && next <= 2147483647.0 && box->vt() != VT_R8) {
                    *box = next >= -32768 && next <= 32767 && box->vt() == VT_I2 ? Variant::I2(static_cast<std::int16_t>(next))
                                                                                 : Variant::I4(static_cast<std::int32_t>(next));
                } else {
                    *box = Variant::R8(next);
                }
            }
            return Flow::Normal;
        }
        case StmtKind::ForEach: {
            const Variant coll = Eval(*s.test, f);
            // The loop runs over a list taken at the start. Elements that the body changes, adds
            // or removes in the collection do not affect the turns still to come. An array without
            // data gives no turns.
            std::vector<Variant> items;
            if (coll.IsArray()) {
                if (coll.arrVal()) items = coll.arrVal()->Data();
            } else if (auto* en = coll.vt() == VT_DISPATCH ? dynamic_cast<Enumerable*>(coll.dispVal().get()) : nullptr) {
                items = en->EnumItems();
            } else {
                Raise(451, QStringLiteral("Object not a collection"));
            }
            Box* b = FindVar(s.lvar, f);
            if (!b) b = &NewVar(s.lvar, f);
            Box box = *b;
            for (const auto& v : items) {
                *box = v;
                const Flow fl = ExecBlock(s.body, f);
                if (fl == Flow::ExitFor) break;
                if (fl == Flow::ExitProc || fl == Flow::ExitDo) return fl;
                I.Tick();
            }
            return Flow::Normal;
        }
        case StmtKind::Do:
            for (;;) {
                // Comparing with isUntil serves both forms: While stops when the condition is
                // False, Until when it is True. Without a condition the loop ends by an Exit or an
                // error.
                if (s.test && s.condAtTop && ToBoolean(Eval(*s.test, f)) == s.isUntil) break;
                const Flow fl = ExecBlock(s.body, f);
                if (fl == Flow::ExitDo) break;
                if (fl == Flow::ExitProc || fl == Flow::ExitFor) return fl;
                I.Tick();
                if (s.test && !s.condAtTop && ToBoolean(Eval(*s.test, f)) == s.isUntil) break;
            }
            return Flow::Normal;
        case StmtKind::With: {
            f.with.push_back(Eval(*s.test, f));
            // Takes the object off again on every way out of the block, including errors and Exit.
            // Otherwise, after a resumed error, a leading dot in later code would refer to the
            // wrong object.
            struct Close {
                std::vector<Variant>& with;
                ~Close() { with.pop_back(); }
            } close{f.with};
            return ExecBlock(s.body, f);
        }
        case StmtKind::While:
            while (ToBoolean(Eval(*s.test, f))) {
                const Flow fl = ExecBlock(s.body, f);
                // While...Wend has no Exit of its own, so any Exit in its body is meant for a
                // statement further out.
                if (fl != Flow::Normal) return fl;
                I.Tick();
            }
            return Flow::Normal;
        case StmtKind::Exit:
            switch (s.exitKind) {
            case ExitKind::Do: return Flow::ExitDo;
            case ExitKind::For: return Flow::ExitFor;
            default: return Flow::ExitProc; // the parser let it stand only inside its procedure
            }
        case StmtKind::OnErrorResumeNext:
            // The flag belongs to the frame, so it ends with the procedure that set it. Text run
            // by Execute uses its caller's frame and therefore sets it for the caller.
            f.resumeNext = true;
            I.err.Clear();
            return Flow::Normal;
        case StmtKind::OnErrorGoto0:
            f.resumeNext = false;
            I.err.Clear();
            return Flow::Normal;
        case StmtKind::OptionExplicit: return Flow::Normal;
        }
        return Flow::Normal;
    }
};

void FillFromVbError(const VbError& v, ScriptError& e)
{
    e.set = true;
    e.number = v.number;
    e.description = v.description;
    e.source = v.source;
    e.line = v.line > 0 ? v.line : 0;
    e.column = 0;
    if (v.chunk && v.line > 0 && v.line <= v.chunk->lines.size()) e.text = v.chunk->lines[v.line - 1].trimmed();
}

void FillFromParse(const ParseError& p, const QString& code, ScriptError& e)
{
    e.set = true;
    e.number = LanguageError(p.number);
    e.description = p.description;
    e.source = QStringLiteral("Microsoft VBScript compilation error");
    e.line = p.line;
    e.column = p.column;
    const QStringList lines = code.split(QLatin1Char('\n'));
    if (p.line > 0 && p.line <= lines.size()) e.text = lines[p.line - 1].trimmed();
}

} // namespace

// ---- Interpreter ----
Interpreter::Interpreter() : d(std::make_unique<Impl>())
{
    // Needed before anything runs: the step, memory and time limits are read from the owner.
    d->owner = this;
    d->errObj = automation::MakeDispatch<ErrObject>(&d->err);
}

void Interpreter::Impl::AddDefinitions(const Program& prog)
{
    for (const auto& p : prog.procs) {
        // A procedure defined again replaces the old one but keeps its first place in the order
        // that Procedures reports.
        if (!procs.contains(p->lname)) procOrder.push_back(p->lname);
        procs.insert(p->lname, p);
    }
    for (const auto& c : prog.classes) classes.insert(c->lname, c);
    // Set and not taken back here: once some code has said Option Explicit, it applies to code
    // added later too.
    if (prog.optionExplicit) optionExplicit = true;
}

void Interpreter::SetAllowUI(bool b) { d->allowUI = b; }

// Makes a host object known by name, without regard to case. An empty object or name, or a name
// already given to another object, is refused with e filled in.
bool Interpreter::AddObject(const QString& name, const DispatchPtr& obj, bool addMembers, ScriptError& e)
{
    if (!obj || name.isEmpty()) {
        e.set = true;
        e.number = E_INVALIDARG;
        e.description = QStringLiteral("Invalid object or name");
        return false;
    }
    const QString l = name.toLower();
    if (d->namedByName.contains(l)) {
        e.set = true;
        e.number = LanguageError(1041);
        e.description = QStringLiteral("Name redefined");
        return false;
    }
    d->named.push_back({name, l, obj, addMembers});
    d->namedByName.insert(l, static_cast<int>(d->named.size()) - 1);
    // Names looked up earlier may be cached as belonging to no object, and this one may now supply
    // them.
    d->memberCache.clear();
    return true;
}

namespace {
// Sets up the limits of an outermost call and runs body; catches everything.
template <class F> bool Guard(Interpreter::Impl& I, int timeoutMs, F&& body, ScriptError& e)
{
    // A call made while another is running, such as a host object calling back into the script,
    // shares the limits of the outermost one. Its own timeout is not used, so calling back and
    // forth cannot extend the time of a run.
    const bool outer = I.entry == 0;
    char base;
    // Kept by the process's watchdog, which also ends the run when every run is stopped
    std::optional<RunLimit> limit;
    if (outer) {
        I.steps = 0;
        limit.emplace(timeoutMs, nullptr);
        I.limit = &*limit;
        I.stackBase = &base;
    }
    ++I.entry;
    bool ok = false;
    try {
        body();
        // Inside the try, so a limit spent in a Terminate procedure is reported as the error of
        // this call, and the time limit still applies to it.
        Runner{I}.RunTerminates(); // of the objects the call's own variables held
        ok = true;
    } catch (const VbError& v) {
        FillFromVbError(v, e);
    } catch (const std::bad_alloc&) {
        e.set = true;
        e.number = LanguageError(err::OutOfMemory);
        e.description = ErrorDescription(err::OutOfMemory);
    } catch (...) {
        e.set = true;
        e.number = E_FAIL;
        e.description = QStringLiteral("Unexpected failure");
    }
    --I.entry;
    if (outer) {
        I.stackBase = nullptr;
        // Cleared before the limit itself is destroyed at the end of this function; CheckLimit and
        // Tick take a null pointer to mean that no run is active.
        I.limit = nullptr;
    }
    return ok;
}
// A call into the script from a host, another engine or a conversion: an outermost call of its
// own when the interpreter is idle; its error comes back as the call's exception
template <class F> HRESULT CallFromOutside(Interpreter::Impl& I, F&& call, Variant* result, ExcepInfo* ex)
{
    Variant r;
    ScriptError e;
    const bool ok = Guard(I, I.owner->GetTimeout(), [&] {
        Frame caller;
        r = call(caller);
    }, e);
    if (!ok) {
        if (ex) {
            ex->scode = e.number;
            ex->description = e.description;
            ex->source = e.source;
        }
        return DISP_E_EXCEPTION;
    }
    // The result is written on success alone; after an error the caller's variable is left as it
    // was.
    if (result) *result = r;
    return S_OK;
}
} // namespace

// ---- objects of the script's classes ----
ClassInstance::ClassInstance(Interpreter::Impl* impl, std::shared_ptr<const ClassDef> def)
    : m_impl(impl), m_alive(impl->alive), m_def(std::move(def))
{
    // There is a slot for every member, so a member's index in the class also finds its field. The
    // slots of methods and properties stay null.
    m_fields.resize(m_def->members.size());
    for (std::size_t i = 0; i < m_def->members.size(); ++i)
        if (m_def->members[i].isField) m_fields[i] = std::make_shared<Variant>();
}

int ClassInstance::FindMember(const QString& lname, bool publicOnly) const
{
    const int m = m_def->index.value(lname, -1);
    if (m < 0 || (publicOnly && !m_def->members[static_cast<std::size_t>(m)].isPublic)) return -1;
    return m;
}

HRESULT ClassInstance::GetIDsOfNames(const QString& name, DISPID& id)
{
    const int m = FindMember(name.toLower(), true);
    if (m < 0) return DISP_E_UNKNOWNNAME;
    // Ids are the index plus one, because 0 stands for the default member. Invoke and
    // GetMemberKind subtract it again.
    id = m + 1;
    return S_OK;
}

automation::MemberKind ClassInstance::GetMemberKind(DISPID id)
{
    if (id < 1 || id > static_cast<DISPID>(m_def->members.size())) return automation::MemberKind::Unknown;
    const ClassMember& m = m_def->members[static_cast<std::size_t>(id - 1)];
    return m.method ? automation::MemberKind::Method : automation::MemberKind::Property;
}

// A call from outside the interpreter (a host object, another engine, a conversion): it runs
// as an outermost call of its own when the interpreter is idle, and its errors come back as
// the exception of the call.
HRESULT ClassInstance::Invoke(DISPID id, std::uint16_t flags, const Variant* args, int nArgs, Variant* result,
                              automation::ExcepInfo* ex)
{
    Interpreter::Impl* I = Owner();
    // The flag behind Owner is what makes a call on an object that outlived its script fail
    // instead of reaching into freed memory.
    if (!I) return E_FAIL; // its script has ended
    int member = -1;
    if (id != DISPID_VALUE) {
        // Ids can be passed without asking for the name first, so range and visibility are tested
        // again here.
        if (id < 1 || id > static_cast<DISPID>(m_def->members.size()) || !m_def->members[static_cast<std::size_t>(id - 1)].isPublic)
            return DISP_E_MEMBERNOTFOUND;
        member = id - 1;
    } else if (m_def->defaultMember < 0) {
        return DISP_E_MEMBERNOTFOUND;
    }
    std::vector<Variant> a(args, args + std::max(0, nArgs));
    return CallFromOutside(*I, [&](Frame& caller) {
        return Runner{*I}.CallInstance(*this, member, flags, nullptr, std::move(a), caller, m_def->name);
    }, result, ex);
}

HRESULT ProcRef::Invoke(DISPID id, std::uint16_t flags, const Variant* args, int nArgs, Variant* result, ExcepInfo* ex)
{
    // Calling is the one thing a procedure reference can do; other members and assignments are
    // refused.
    if (id != DISPID_VALUE || (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))) return DISP_E_MEMBERNOTFOUND;
    if (!*m_alive) return E_FAIL; // its script has ended
    Interpreter::Impl& I = *m_impl;
    std::vector<Variant> a(args, args + std::max(0, nArgs));
    return CallFromOutside(I, [&](Frame& caller) { return Runner{I}.CallProc(*proc, nullptr, &a, caller); }, result, ex);
}

// Called when the last reference goes. The first time, an object with a Class_Terminate is queued
// instead of deleted; when the queue lets go of it, terminated is set and it is deleted. If the
// interpreter is idle, the queue waits for the next call into the script.
void ClassInstance::OnFinalRelease()
{
    if (!terminated && m_def->terminate && *m_alive) {
        terminated = true;
        m_impl->pendingTerminate.push_back(DispatchPtr(this)); // alive again until its Terminate ran
        return;
    }
    delete this;
}

// Gives null for an object of another interpreter as well. Such an object is then called through
// IDispatch, so its code runs under its own interpreter with that one's tables and limits.
ClassInstance* AsInstance(const Interpreter::Impl& I, IDispatch* p)
{
    auto* ci = dynamic_cast<ClassInstance*>(p);
    return ci && ci->BelongsTo(&I) ? ci : nullptr;
}

// The value of an object's default member. No Guard is set up here, so errors come out as
// exceptions, and the caller must already be inside a run.
Variant InstanceValue(Interpreter::Impl& I, ClassInstance& obj)
{
    Frame caller;
    return Runner{I}.CallInstance(obj, -1, DISPATCH_PROPERTYGET | DISPATCH_METHOD, nullptr, {}, caller, obj.Def().name);
}

Interpreter::~Interpreter()
{
    // The objects the script still holds end with it, each after its Class_Terminate; objects
    // held outside the script outlive it without one. Closing never waits long for a script.
    ScriptError e;
    // A closing script gets its own timeout if one is set, and one second otherwise.
    Guard(*d, m_timeoutMs > 0 ? m_timeoutMs : 1000, [&] {
        QHash<QString, Box> globals;
        // The variables are moved out first, so Class_Terminate code finds an empty table of
        // globals instead of one that is being cleared under it.
        globals.swap(d->globals);
        globals.clear();
    }, e);
    *d->alive = false;
    // Must follow the change of the alive flag: objects whose Terminate did not get its turn are
    // then deleted on release and do not join the queue again.
    d->pendingTerminate.clear();
}

// The whole text is parsed before anything takes effect, so a syntax error leaves the interpreter
// as it was. After that the definitions stay, even if one of the global statements fails.
bool Interpreter::AddCode(const QString& code, ScriptError& e)
{
    auto prog = std::make_shared<Program>();
    ParseError pe;
    if (!Parse(code, *prog, pe)) {
        FillFromParse(pe, code, e);
        return false;
    }
    d->AddDefinitions(*prog);
    return Guard(*d, m_timeoutMs, [&] {
        // A frame without a procedure, which is what makes the text's Dim statements create
        // globals.
        Frame f;
        f.chunk = prog->chunk;
        Runner r{*d};
        r.ExecBlock(prog->global, f);
    }, e);
}

std::vector<ProcedureInfo> Interpreter::Procedures()
{
    std::vector<ProcedureInfo> r;
    for (const auto& l : d->procOrder) {
        auto it = d->procs.find(l);
        if (it == d->procs.end()) continue;
        r.push_back({it.value()->name, static_cast<int>(it.value()->params.size()), it.value()->isFunction});
    }
    return r;
}

bool Interpreter::Run(const QString& name, const std::vector<Variant>& args, Variant& result, ScriptError& e)
{
    auto it = d->procs.find(name.toLower());
    if (it == d->procs.end()) {
        e.set = true;
        e.number = LanguageError(err::TypeMismatch);
        e.description = QStringLiteral("Type mismatch: '%1'").arg(name);
        e.source = QStringLiteral("Microsoft VBScript runtime error");
        return false;
    }
    // Keeps the procedure alive while it runs, in case its own code defines a new one of that
    // name.
    std::shared_ptr<Proc> keep = it.value();
    return Guard(*d, m_timeoutMs, [&] {
        Frame global;
        global.chunk = keep->chunk;
        std::vector<Variant> a = args;
        Runner r{*d};
        result = r.CallProc(*keep, nullptr, &a, global);
    }, e);
}

bool Interpreter::ExecuteStatement(const QString& code, ScriptError& e) { return AddCode(code, e); }

// Evaluates one expression in the global scope. A parse error is reported with the expression
// itself as the source text.
bool Interpreter::Eval(const QString& expr, Variant& result, ScriptError& e)
{
    ExprPtr x;
    ParseError pe;
    if (!ParseExpression(expr, x, pe)) {
        FillFromParse(pe, expr, e);
        return false;
    }
    return Guard(*d, m_timeoutMs, [&] {
        Frame f;
        Runner r{*d};
        result = r.Eval(*x, f);
    }, e);
}

} // namespace vbscript

namespace {
// Registered while the program's static objects are set up; each request for the language by this
// name gets a new interpreter from the function.
const scriptctl::ScriptLanguageRegistration g_vbscript("VBScript", [] { return std::make_unique<vbscript::Interpreter>(); });
} // namespace
