#include "platform/scriptctl/vbscript/VbInterpreter.h"

#include <mutex>

#include "platform/scriptctl/ScriptLanguages.h"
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
int CallMsgBox(const QString& prompt, int buttons, const QString& title)
{
    MsgBoxHook h;
    {
        std::lock_guard<std::mutex> l(g_hookMx);
        h = g_msgBox;
    }
    return h ? h(prompt, buttons, title) : 1;
}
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
class ErrObject : public IDispatch {
public:
    explicit ErrObject(ErrState* s) : m_s(s) {}
    HRESULT GetIDsOfNames(const QString& name, DISPID& id) override
    {
        static const char* names[] = {"number", "description", "source", "clear", "raise", "helpfile", "helpcontext"};
        const QString l = name.toLower();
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
        case 5: {
            if (n < 1 || n > 5) return DISP_E_BADPARAMCOUNT;
            Variant num;
            const HRESULT hr = automation::ChangeType(num, a[0], VT_I4);
            if (FAILED(hr)) return hr;
            const std::int32_t display = num.intVal();
            if (ex) {
                ex->scode = FullNumber(display);
                ex->source = n > 1 && !a[1].IsEmpty() ? a[1].ToString() : QStringLiteral("Microsoft VBScript runtime error");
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

enum class Flow { Normal, ExitFor, ExitDo, ExitProc };

} // namespace

void Interpreter::Impl::Tick()
{
    ++steps;
    const bool overStepLimit = owner->m_stepLimit > 0 && steps > owner->m_stepLimit;
    if (overStepLimit || (hasDeadline && (steps & 255) == 0 && std::chrono::steady_clock::now() > deadline)) {
        VbError e;
        e.number = LanguageError(err::Timeout);
        e.description = ErrorDescription(err::Timeout);
        e.source = QStringLiteral("Microsoft VBScript runtime error");
        e.fatal = true;
        throw e;
    }
}

void Interpreter::Impl::CheckString(qsizetype n) const
{
    if (n > maxString()) Raise(err::OutOfMemory);
}

std::shared_ptr<SafeArray> Interpreter::Impl::NewArray(const std::vector<SafeArray::Bound>& b) const
{
    std::int64_t n = 1;
    for (const auto& x : b) {
        if (x.count < 0) Raise(err::SubscriptOutOfRange);
        n *= x.count;
        if (n > maxArray()) Raise(err::OutOfMemory);
    }
    auto a = SafeArray::Create(b);
    if (!a) Raise(err::OutOfMemory);
    return a;
}

// ---- the evaluator ----
namespace {

struct Runner {
    Interpreter::Impl& I;

    // Values put into variables copy arrays (VBScript arrays are values)
    static Variant Stored(const Variant& v)
    {
        if (v.IsArray() && v.arrVal()) return Variant::Array(v.arrVal()->Clone());
        return v;
    }

    Box* FindVar(const QString& lname, Frame& f)
    {
        if (f.proc) {
            auto it = f.locals.find(lname);
            if (it != f.locals.end()) return &it.value();
            if (f.ret && f.proc->lname == lname) return &f.ret;
        }
        auto g = I.globals.find(lname);
        if (g != I.globals.end()) return &g.value();
        return nullptr;
    }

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
            it = I.memberCache.insert(lname, ref);
        }
        return it->index < 0 ? nullptr : &it.value();
    }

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
        DispatchPtr keep(obj);
        Variant r;
        ExcepInfo ex;
        const HRESULT hr = obj->Invoke(id, flags, args, n, &r, &ex);
        if (FAILED(hr)) RaiseInvoke(hr, ex, name);
        return r;
    }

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

    IDispatch* ObjectOf(const Variant& v)
    {
        if (v.vt() != VT_DISPATCH) Raise(err::ObjectRequired);
        if (!v.dispVal()) Raise(err::ObjectRequired, QStringLiteral("Object variable not set"));
        return v.dispVal().get();
    }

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
        if (idx.size() > 60) Raise(err::SubscriptOutOfRange);
        for (std::size_t i = 0; i < idx.size(); ++i) ix[i] = ToLong(idx[i]);
        Variant r;
        if (FAILED(a->GetElement(ix, static_cast<int>(idx.size()), r))) Raise(err::SubscriptOutOfRange);
        return r;
    }

    // Calls through a value: arrays index, objects take their default member
    Variant ApplyValue(const Variant& v, std::vector<Variant>& args, const QString& name)
    {
        if (v.IsArray()) return Index(v, args);
        if (v.vt() == VT_DISPATCH) {
            IDispatch* o = ObjectOf(v);
            return Invoke(o, DISPID_VALUE, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args.data(), static_cast<int>(args.size()));
        }
        if (args.empty()) return v;
        Raise(err::TypeMismatch, QStringLiteral("Type mismatch: '%1'").arg(name));
    }

    void CheckStack()
    {
        char here;
        if (I.stackBase && static_cast<std::size_t>(I.stackBase - &here) > I.stackLimit) Raise(err::OutOfStack);
    }

    Variant CallProc(const Proc& p, const std::vector<ExprPtr>* argExprs, std::vector<Variant>* argValues, Frame& caller)
    {
        const std::size_t n = argExprs ? argExprs->size() : argValues ? argValues->size() : 0;
        if (n != p.params.size())
            Raise(err::WrongArgCount, QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(p.name));
        if (I.depth >= I.maxDepth()) Raise(err::OutOfStack);
        CheckStack();
        Frame f;
        f.proc = &p;
        f.chunk = p.chunk;
        for (std::size_t i = 0; i < n; ++i) {
            const Param& prm = p.params[i];
            Box b;
            if (argExprs) {
                const Expr& ae = *(*argExprs)[i];
                if (!prm.byVal && ae.kind == ExprKind::Name) {
                    Box* vb = FindVar(ae.lname, caller);
                    if (vb && !I.consts.contains(ae.lname)) b = *vb;
                }
                if (!b) b = std::make_shared<Variant>(Stored(Eval(ae, caller)));
            } else {
                b = std::make_shared<Variant>((*argValues)[i]);
            }
            f.locals.insert(prm.lname, std::move(b));
        }
        if (p.isFunction) f.ret = std::make_shared<Variant>();
        ++I.depth;
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{I.depth};
        ExecBlock(p.body, f);
        return f.ret ? *f.ret : Variant();
    }

    Variant EvalName(const Expr& e, Frame& f)
    {
        if (Box* b = FindVar(e.lname, f)) return **b;
        auto pit = I.procs.find(e.lname);
        if (pit != I.procs.end()) {
            auto keep = pit.value();
            return CallProc(*keep, nullptr, nullptr, f);
        }
        auto nit = I.namedByName.find(e.lname);
        if (nit != I.namedByName.end()) return Variant::Dispatch(I.named[nit.value()].obj);
        if (e.lname == QLatin1String("err")) return Variant::Dispatch(I.errObj);
        if (const auto* m = FindMember(e.lname))
            return Invoke(I.named[m->index].obj.get(), m->id, e.name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, nullptr, 0);
        const auto& bi = Builtins();
        auto bit = bi.find(e.lname);
        if (bit != bi.end()) {
            if (bit->minArgs > 0) Raise(err::WrongArgCount, QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(e.name));
            std::vector<Variant> none;
            return bit->fn(I, none);
        }
        if (I.optionExplicit) Raise(err::Undefined, QStringLiteral("Variable is undefined: '%1'").arg(e.name));
        return Variant();
    }

    Variant EvalApply(const Expr& e, Frame& f)
    {
        const Expr& c = *e.a;
        if (c.kind == ExprKind::Name) {
            if (Box* b = FindVar(c.lname, f)) {
                // inside a function its own name with arguments is a recursive call
                if (!(f.proc && f.proc->lname == c.lname && f.ret && b == &f.ret)) {
                    std::vector<Variant> args = EvalArgs(e.args, f);
                    return ApplyValue(**b, args, c.name);
                }
            }
            auto pit = I.procs.find(c.lname);
            if (pit != I.procs.end()) {
                auto keep = pit.value();
                return CallProc(*keep, &e.args, nullptr, f);
            }
            auto nit = I.namedByName.find(c.lname);
            if (nit != I.namedByName.end()) {
                std::vector<Variant> args = EvalArgs(e.args, f);
                return ApplyValue(Variant::Dispatch(I.named[nit.value()].obj), args, c.name);
            }
            if (c.lname == QLatin1String("err")) {
                std::vector<Variant> args = EvalArgs(e.args, f);
                return ApplyValue(Variant::Dispatch(I.errObj), args, c.name);
            }
            if (const auto* m = FindMember(c.lname)) {
                std::vector<Variant> args = EvalArgs(e.args, f);
                return Invoke(I.named[m->index].obj.get(), m->id, c.name, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                              args.data(), static_cast<int>(args.size()));
            }
            const auto& bi = Builtins();
            auto bit = bi.find(c.lname);
            if (bit != bi.end()) {
                std::vector<Variant> args = EvalArgs(e.args, f);
                if (static_cast<int>(args.size()) < bit->minArgs || static_cast<int>(args.size()) > bit->maxArgs)
                    Raise(err::WrongArgCount, QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(c.name));
                return bit->fn(I, args);
            }
            Raise(err::TypeMismatch, QStringLiteral("Type mismatch: '%1'").arg(c.name));
        }
        if (c.kind == ExprKind::Member) {
            const Variant ov = Eval(*c.a, f); // holds the object for the whole call
            IDispatch* o = ObjectOf(ov);
            const DISPID id = MemberId(o, c);
            std::vector<Variant> args = EvalArgs(e.args, f);
            return Invoke(o, id, c.name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args.data(), static_cast<int>(args.size()));
        }
        const Variant v = Eval(c, f);
        std::vector<Variant> args = EvalArgs(e.args, f);
        return ApplyValue(v, args, QStringLiteral("value"));
    }

    Variant Eval(const Expr& e, Frame& f)
    {
        switch (e.kind) {
        case ExprKind::Literal: return e.value;
        case ExprKind::Name: return EvalName(e, f);
        case ExprKind::Member: {
            const Variant ov = Eval(*e.a, f); // holds the object for the whole call
            IDispatch* o = ObjectOf(ov);
            return Invoke(o, MemberId(o, e), e.name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, nullptr, 0);
        }
        case ExprKind::Apply: return EvalApply(e, f);
        case ExprKind::Unary: return UnaryOp(e.op, Eval(*e.a, f));
        case ExprKind::Binary: {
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

    void Assign(const Expr& t, const Variant& value0, Frame& f, bool isSet)
    {
        Variant value = value0;
        if (isSet) {
            if (value.vt() != VT_DISPATCH) Raise(err::ObjectRequired);
        } else if (value.vt() == VT_DISPATCH) {
            value = Deref(value);
        }
        const std::uint16_t putFlags = isSet ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
        if (t.kind == ExprKind::Name) {
            if (Box* b = FindVar(t.lname, f)) {
                if (I.consts.contains(t.lname) && !f.locals.contains(t.lname)) Raise(501, QStringLiteral("Illegal assignment: '%1'").arg(t.name));
                **b = Stored(value);
                return;
            }
            if (I.namedByName.contains(t.lname) || I.procs.contains(t.lname))
                Raise(501, QStringLiteral("Illegal assignment: '%1'").arg(t.name));
            if (const auto* m = FindMember(t.lname)) {
                Invoke(I.named[m->index].obj.get(), m->id, t.name, putFlags, &value, 1);
                return;
            }
            *NewVar(t.lname, f) = Stored(value);
            return;
        }
        if (t.kind == ExprKind::Member) {
            const Variant ov = Eval(*t.a, f); // holds the object for the whole call
            IDispatch* o = ObjectOf(ov);
            Invoke(o, MemberId(o, t), t.name, putFlags, &value, 1);
            return;
        }
        if (t.kind == ExprKind::Apply) {
            const Expr& c = *t.a;
            std::vector<Variant> args = EvalArgs(t.args, f);
            if (c.kind == ExprKind::Name) {
                Box* b = FindVar(c.lname, f);
                if (b && (*b)->IsArray()) {
                    auto& a = (*b)->arrVal();
                    if (!a || args.size() > 60) Raise(err::SubscriptOutOfRange);
                    std::int32_t ix[64];
                    for (std::size_t i = 0; i < args.size(); ++i) ix[i] = ToLong(args[i]);
                    Variant* slot = a->ElementPtr(ix, static_cast<int>(args.size()));
                    if (!slot) Raise(err::SubscriptOutOfRange);
                    *slot = Stored(value);
                    return;
                }
                IDispatch* o = nullptr;
                DISPID id = DISPID_VALUE;
                if (b && (*b)->vt() == VT_DISPATCH) o = ObjectOf(**b);
                else if (auto nit = I.namedByName.find(c.lname); nit != I.namedByName.end()) o = I.named[nit.value()].obj.get();
                else if (const auto* m = FindMember(c.lname)) {
                    o = I.named[m->index].obj.get();
                    id = m->id;
                }
                if (!o) Raise(err::TypeMismatch, QStringLiteral("Type mismatch: '%1'").arg(c.name));
                args.push_back(value);
                Invoke(o, id, c.name, putFlags, args.data(), static_cast<int>(args.size()));
                return;
            }
            if (c.kind == ExprKind::Member) {
                const Variant ov = Eval(*c.a, f); // holds the object for the whole call
                IDispatch* o = ObjectOf(ov);
                args.push_back(value);
                Invoke(o, MemberId(o, c), c.name, putFlags, args.data(), static_cast<int>(args.size()));
                return;
            }
        }
        Raise(501, QStringLiteral("Illegal assignment"));
    }

    // ---- statements ----
    Flow ExecBlock(const Block& b, Frame& f)
    {
        for (const auto& s : b) {
            Flow fl;
            try {
                I.Tick();
                fl = Exec(*s, f);
            } catch (VbError& e) {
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
            const std::int32_t ub = ToLong(Eval(*d, f));
            if (ub < -1) Raise(err::SubscriptOutOfRange);
            b.push_back({0, ub + 1});
        }
        return b;
    }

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
                const auto bounds = Bounds(it.dims, f);
                Box* b = FindVar(it.lname, f);
                if (!b) b = &DeclBox(it.lname, f, true);
                if ((*b)->IsArray() && (*b)->arrVal()) {
                    auto& a = (*b)->arrVal();
                    if (a->fixedSize) Raise(err::ArrayFixed);
                    if (s.preserve) {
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
        case StmtKind::Erase: {
            Box* b = FindVar(s.items[0].lname, f);
            if (!b || !(*b)->IsArray()) Raise(err::TypeMismatch);
            auto& a = (*b)->arrVal();
            if (a->fixedSize) {
                for (auto& v : a->Data()) v = Variant();
            } else {
                **b = Variant::Array(std::make_shared<SafeArray>());
            }
            return Flow::Normal;
        }
        case StmtKind::Assign: Assign(*s.target, Eval(*s.value, f), f, false); return Flow::Normal;
        case StmtKind::Set: Assign(*s.target, Eval(*s.value, f), f, true); return Flow::Normal;
        case StmtKind::Call: {
            const Expr& t = *s.target;
            Eval(t, f);
            return Flow::Normal;
        }
        case StmtKind::If:
            for (std::size_t i = 0; i < s.conds.size(); ++i)
                if (ToBoolean(Eval(*s.conds[i], f))) return ExecBlock(s.blocks[i], f);
            return ExecBlock(s.blocks.back(), f);
        case StmtKind::Select: {
            const Variant v = Eval(*s.test, f);
            for (const auto& c : s.cases) {
                bool hit = c.isElse;
                for (const auto& it : c.items) {
                    if (hit) break;
                    if (it.kind == CaseItem::Value) {
                        hit = CompareValues(v, Eval(*it.a, f), false, it.a->kind == ExprKind::Literal) == 0;
                    } else if (it.kind == CaseItem::Is) {
                        const Variant r = BinaryOp(it.op, v, Eval(*it.a, f), false, it.a->kind == ExprKind::Literal, I);
                        hit = !r.IsNull() && r.boolVal();
                    } else {
                        const int lo = CompareValues(v, Eval(*it.a, f), false, it.a->kind == ExprKind::Literal);
                        const int hi = CompareValues(v, Eval(*it.b, f), false, it.b->kind == ExprKind::Literal);
                        hit = lo != 2 && hi != 2 && lo >= 0 && hi <= 0;
                    }
                }
                if (hit) return ExecBlock(c.body, f);
            }
            return Flow::Normal;
        }
        case StmtKind::For: {
            const Variant from = Deref(Eval(*s.test, f));
            const Variant to = Deref(Eval(*s.to, f));
            const Variant step = s.step ? Deref(Eval(*s.step, f)) : Variant::I2(1);
            const double dto = ToNum(to), dstep = ToNum(step);
            const bool integral = (from.vt() == VT_I2 || from.vt() == VT_I4) && (step.vt() == VT_I2 || step.vt() == VT_I4);
            Box* b = FindVar(s.lvar, f);
            if (!b) b = &NewVar(s.lvar, f);
            Box box = *b; // the loop keeps its variable even if the body rebinds the name
            *box = integral ? (from.vt() == VT_I4 || step.vt() == VT_I4 ? Variant::I4(from.intVal()) : from) : Variant::R8(ToNum(from));
            for (;;) {
                const double cur = ToNum(*box);
                if (dstep >= 0 ? cur > dto : cur < dto) break;
                const Flow fl = ExecBlock(s.body, f);
                if (fl == Flow::ExitFor) break;
                if (fl == Flow::ExitProc || fl == Flow::ExitDo) return fl;
                I.Tick();
                const double next = ToNum(*box) + dstep;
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
            if (!coll.IsArray()) Raise(451, QStringLiteral("Object not a collection"));
            const std::vector<Variant> items = coll.arrVal() ? coll.arrVal()->Data() : std::vector<Variant>();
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
                if (s.test && s.condAtTop && ToBoolean(Eval(*s.test, f)) == s.isUntil) break;
                const Flow fl = ExecBlock(s.body, f);
                if (fl == Flow::ExitDo) break;
                if (fl == Flow::ExitProc || fl == Flow::ExitFor) return fl;
                I.Tick();
                if (s.test && !s.condAtTop && ToBoolean(Eval(*s.test, f)) == s.isUntil) break;
            }
            return Flow::Normal;
        case StmtKind::While:
            while (ToBoolean(Eval(*s.test, f))) {
                const Flow fl = ExecBlock(s.body, f);
                if (fl != Flow::Normal) return fl;
                I.Tick();
            }
            return Flow::Normal;
        case StmtKind::Exit:
            switch (s.exitKind) {
            case ExitKind::Do: return Flow::ExitDo;
            case ExitKind::For: return Flow::ExitFor;
            default:
                if (!f.proc) Raise(err::InvalidCall, QStringLiteral("Invalid 'exit' statement"));
                return Flow::ExitProc;
            }
        case StmtKind::OnErrorResumeNext:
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
    e.number = LanguageError(err::SyntaxError);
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
    d->owner = this;
    d->errObj = automation::MakeDispatch<ErrObject>(&d->err);
}

Interpreter::~Interpreter() = default;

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
    d->memberCache.clear();
    return true;
}

namespace {
// Sets up the limits of an outermost call and runs body; catches everything.
template <class F> bool Guard(Interpreter::Impl& I, int timeoutMs, F&& body, ScriptError& e)
{
    const bool outer = I.entry == 0;
    char base;
    if (outer) {
        I.steps = 0;
        I.hasDeadline = timeoutMs > 0;
        if (I.hasDeadline) I.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        I.stackBase = &base;
    }
    ++I.entry;
    bool ok = false;
    try {
        body();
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
    if (outer) I.stackBase = nullptr;
    return ok;
}
} // namespace

bool Interpreter::AddCode(const QString& code, ScriptError& e)
{
    auto prog = std::make_shared<Program>();
    ParseError pe;
    if (!Parse(code, *prog, pe)) {
        FillFromParse(pe, code, e);
        return false;
    }
    for (const auto& p : prog->procs) {
        if (!d->procs.contains(p->lname)) d->procOrder.push_back(p->lname);
        d->procs.insert(p->lname, p);
    }
    if (prog->optionExplicit) d->optionExplicit = true;
    return Guard(*d, m_timeoutMs, [&] {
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
const scriptctl::ScriptLanguageRegistration g_vbscript("VBScript", [] { return std::make_unique<vbscript::Interpreter>(); });
} // namespace
