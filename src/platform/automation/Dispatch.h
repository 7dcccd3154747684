#pragma once
// The IDispatch of our script objects: late-bound calls by DISPID with automation coercion of
// the arguments, reference counting, and a table-driven dispatch map for host classes.
//
// A host declares its map once, in the order of its dispatch table; the n-th entry gets
// DISPID n (1-based):
//
//     const automation::DispatchMap<CMyHost>& CMyHost::Map() {
//         static const automation::DispatchMap<CMyHost> map = automation::DispatchMap<CMyHost>()
//             .Method("GetVarValue", VT_R8, {VT_BSTR}, &CMyHost::GetVarValue)
//             .Property("value", VT_R8, &CMyHost::GetValue, &CMyHost::SetValue)
//             .Property("HasRight", VT_BOOL, &CMyHost::GetHasRight);   // read-only
//         return map;
//     }
//
// and derives from automation::DispatchObject<CMyHost>. Arguments reach the C++ member already
// coerced to the declared types (an I2 out of range is an overflow error in the script); the
// result is coerced to the declared result type. VT_EMPTY as result means "no result".
#include <QHash>
#include <QString>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "platform/automation/Variant.h"

constexpr std::uint16_t DISPATCH_METHOD = 0x1;
constexpr std::uint16_t DISPATCH_PROPERTYGET = 0x2;
constexpr std::uint16_t DISPATCH_PROPERTYPUT = 0x4;
constexpr std::uint16_t DISPATCH_PROPERTYPUTREF = 0x8;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;

namespace automation {

// What an error raised by a call says; the engines turn it into a script exception.
struct ExcepInfo {
    SCODE scode = 0;
    QString source;
    QString description;
    void Clear() { *this = ExcepInfo(); }
};

// Text of the standard failures, as the script engines print them
QString DescribeHResult(HRESULT hr);

// Thrown by host code to raise an error into the script (caught by Invoke, never escapes it).
struct DispatchError : std::runtime_error {
    DispatchError(SCODE sc, const QString& description, const QString& source = QString())
        : std::runtime_error("dispatch error"), scode(sc), description(description), source(source) {}
    SCODE scode;
    QString description;
    QString source;
};

enum class MemberKind { Unknown, Method, Property };

class IDispatch {
public:
    IDispatch() = default;
    IDispatch(const IDispatch&) = delete;
    IDispatch& operator=(const IDispatch&) = delete;

    // The creator holds the first reference; the object deletes itself (OnFinalRelease) when
    // the last one goes. An object embedded in another (never new'd) must simply never see its
    // first reference released.
    long AddRef() { return ++m_refs; }
    long Release();
    long RefCount() const { return m_refs.load(); }

    // Case-blind. DISP_E_UNKNOWNNAME when the object has no member of that name.
    virtual HRESULT GetIDsOfNames(const QString& name, DISPID& id) = 0;
    // args in call order (first argument first). For DISPATCH_PROPERTYPUT the last argument is
    // the value. result may be null. ex receives the detail of DISP_E_EXCEPTION.
    virtual HRESULT Invoke(DISPID id, std::uint16_t flags, const Variant* args, int nArgs, Variant* result,
                           ExcepInfo* ex) = 0;
    // Lets engines tell a property read from a method reference; Unknown when not declared.
    virtual MemberKind GetMemberKind(DISPID) { return MemberKind::Unknown; }
    // Declared number of parameters of a method; -1 when not declared
    virtual int GetParamCount(DISPID) { return -1; }
    // Members in DISPID order when the object can enumerate them (for the engines' name
    // tables); empty otherwise.
    virtual std::vector<QString> GetMemberNames() { return {}; }
    // A name for messages ("app", a class name)
    virtual QString GetTypeName() { return QStringLiteral("Object"); }

protected:
    virtual ~IDispatch() = default;
    virtual void OnFinalRelease() { delete this; }

private:
    std::atomic<long> m_refs{1};
};

// Makes a new object and hands its first reference to the pointer.
template <class T, class... A> DispatchPtr MakeDispatch(A&&... a)
{
    T* p = new T(std::forward<A>(a)...);
    DispatchPtr r(p);
    p->Release();
    return r;
}

namespace detail {
template <class P> struct ArgReader;
template <> struct ArgReader<double> { static double Get(const Variant& v) { return v.ToDouble(); } };
template <> struct ArgReader<float> { static float Get(const Variant& v) { return static_cast<float>(v.ToDouble()); } };
template <> struct ArgReader<int> { static int Get(const Variant& v) { return v.ToLong(); } };
template <> struct ArgReader<long> { static long Get(const Variant& v) { return v.ToLong(); } };
template <> struct ArgReader<short> { static short Get(const Variant& v) { return static_cast<short>(v.ToLong()); } };
template <> struct ArgReader<bool> { static bool Get(const Variant& v) { return v.ToBool(); } };
template <> struct ArgReader<QString> { static QString Get(const Variant& v) { return v.ToString(); } };
template <> struct ArgReader<Variant> { static Variant Get(const Variant& v) { return v; } };
template <> struct ArgReader<DispatchPtr> { static DispatchPtr Get(const Variant& v) { return v.dispVal(); } };

template <class R> Variant ToVariant(R&& r)
{
    using D = std::decay_t<R>;
    if constexpr (std::is_same_v<D, Variant>) return r;
    else if constexpr (std::is_same_v<D, QString>) return Variant::Str(r);
    else if constexpr (std::is_same_v<D, bool>) return Variant::Bool(r);
    else if constexpr (std::is_same_v<D, DispatchPtr>) return Variant::Dispatch(r);
    else if constexpr (std::is_floating_point_v<D>) return Variant::R8(r);
    else if constexpr (std::is_integral_v<D>) return Variant::I4(static_cast<std::int32_t>(r));
    else static_assert(sizeof(D) == 0, "unsupported result type");
}
} // namespace detail

template <class T> class DispatchMap {
public:
    // args: exactly the declared number, already coerced to the declared types
    using Call = std::function<Variant(T&, const Variant* args)>;
    struct Entry {
        QString name;
        MemberKind kind = MemberKind::Method;
        VARTYPE result = VT_EMPTY;
        std::vector<VARTYPE> params;
        Call call;    // method, or property get
        Call setter;  // property put (args[0] = value); empty: read-only
    };

    DispatchMap& Method(const char* name, VARTYPE result, std::initializer_list<VARTYPE> params, Call fn)
    {
        AddEntry(name, MemberKind::Method, result, params, std::move(fn), nullptr);
        return *this;
    }
    template <class R, class... P>
    DispatchMap& Method(const char* name, VARTYPE result, std::initializer_list<VARTYPE> params, R (T::*fn)(P...))
    {
        return Method(name, result, params, Bind(fn));
    }
    DispatchMap& Property(const char* name, VARTYPE type, Call get, Call put = nullptr)
    {
        AddEntry(name, MemberKind::Property, type, {}, std::move(get), std::move(put));
        return *this;
    }
    template <class R> DispatchMap& Property(const char* name, VARTYPE type, R (T::*get)())
    {
        return Property(name, type, Bind(get), nullptr);
    }
    template <class R, class P> DispatchMap& Property(const char* name, VARTYPE type, R (T::*get)(), void (T::*put)(P))
    {
        return Property(name, type, Bind(get), Bind(put));
    }

    // One entry of any kind, for maps built from a table of rows; an empty put makes a
    // read-only property.
    DispatchMap& Add(const char* name, MemberKind kind, VARTYPE type, std::vector<VARTYPE> params, Call call,
                     Call put = nullptr)
    {
        AddEntry(QString::fromUtf8(name), kind, type, std::move(params), std::move(call), std::move(put));
        return *this;
    }
    // The entries of another map after this one's, in their order
    DispatchMap& Append(const DispatchMap& other)
    {
        for (const Entry& e : other.m_entries) AddEntry(e.name, e.kind, e.result, e.params, e.call, e.setter);
        return *this;
    }
    // The named entries of this map, in the order named (a table that shares another's rows
    // in an order of its own); a name this map lacks is a programming error
    DispatchMap Pick(std::initializer_list<const char*> names) const
    {
        DispatchMap m;
        for (const char* n : names) {
            const DISPID id = Find(QString::fromUtf8(n));
            Q_ASSERT_X(id != 0, "DispatchMap::Pick", n);
            if (const Entry* e = At(id)) m.AddEntry(e->name, e->kind, e->result, e->params, e->call, e->setter);
        }
        return m;
    }
    // The map of a derived object D over this map's entries; D is a T (checked at compile time)
    template <class B> static DispatchMap Of(const DispatchMap<B>& base)
    {
        static_assert(std::is_base_of_v<B, T> || std::is_base_of_v<T, B>);
        DispatchMap m;
        for (const auto& e : base.Entries()) {
            auto wrap = [](const typename DispatchMap<B>::Call& c) -> Call {
                if (!c) return nullptr;
                return [c](T& self, const Variant* a) { return c(static_cast<B&>(self), a); };
            };
            m.AddEntry(e.name, e.kind, e.result, e.params, wrap(e.call), wrap(e.setter));
        }
        return m;
    }

    const std::vector<Entry>& Entries() const { return m_entries; }
    // 0 when unknown
    DISPID Find(const QString& name) const { return m_index.value(name.toLower(), 0); }
    const Entry* At(DISPID id) const
    {
        return id >= 1 && id <= static_cast<DISPID>(m_entries.size()) ? &m_entries[id - 1] : nullptr;
    }

    template <class R, class... P> static Call Bind(R (T::*fn)(P...))
    {
        return [fn](T& self, const Variant* a) -> Variant { return Apply(self, fn, a, std::index_sequence_for<P...>{}); };
    }

private:
    template <class R, class... P, std::size_t... I>
    static Variant Apply(T& self, R (T::*fn)(P...), const Variant* a, std::index_sequence<I...>)
    {
        if constexpr (std::is_void_v<R>) {
            (self.*fn)(detail::ArgReader<std::decay_t<P>>::Get(a[I])...);
            return Variant();
        } else {
            return detail::ToVariant((self.*fn)(detail::ArgReader<std::decay_t<P>>::Get(a[I])...));
        }
    }
    void AddEntry(const char* name, MemberKind kind, VARTYPE result, std::vector<VARTYPE> params, Call fn, Call put)
    {
        AddEntry(QString::fromUtf8(name), kind, result, std::move(params), std::move(fn), std::move(put));
    }
    void AddEntry(const QString& name, MemberKind kind, VARTYPE result, std::vector<VARTYPE> params, Call fn, Call put)
    {
        Entry e;
        e.name = name;
        e.kind = kind;
        e.result = result;
        e.params = std::move(params);
        e.call = std::move(fn);
        e.setter = std::move(put);
        m_entries.push_back(std::move(e));
        const QString key = m_entries.back().name.toLower();
        if (!m_index.contains(key)) m_index.insert(key, static_cast<DISPID>(m_entries.size()));
    }
    std::vector<Entry> m_entries;
    QHash<QString, DISPID> m_index;
};

// A callable passed down without being owned or copied: every script call goes through
// InvokeEntry, and building a std::function for it on each call costs more than the call.
template <class Sig> class FunctionRef;
template <class R, class... A> class FunctionRef<R(A...)> {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
    FunctionRef(F&& f) // NOLINT: converts like std::function
        : m_obj(const_cast<void*>(static_cast<const void*>(&f))),
          m_call([](void* o, A... a) -> R { return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<A>(a)...); })
    {
    }
    R operator()(A... a) const { return m_call(m_obj, std::forward<A>(a)...); }

private:
    void* m_obj;
    R (*m_call)(void*, A...);
};

// Coerces the arguments of one call to the declared types and runs it; shared by every map.
// Fails with DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW, DISP_E_MEMBERNOTFOUND
// (put on a read-only property, described in ex), or DISP_E_EXCEPTION from a DispatchError.
HRESULT InvokeEntry(const QString& entryName, MemberKind kind, VARTYPE result, const std::vector<VARTYPE>& params,
                    bool hasSetter, FunctionRef<Variant(const Variant*)> call,
                    FunctionRef<Variant(const Variant*)> put, std::uint16_t flags, const Variant* args,
                    int nArgs, Variant* out, ExcepInfo* ex);

// Base of a host class with a DispatchMap: T must have `static const DispatchMap<T>& Map();`.
template <class T> class DispatchObject : public IDispatch {
public:
    HRESULT GetIDsOfNames(const QString& name, DISPID& id) override
    {
        id = T::Map().Find(name);
        if (id == 0) {
            id = DISPID_UNKNOWN;
            return DISP_E_UNKNOWNNAME;
        }
        return S_OK;
    }
    HRESULT Invoke(DISPID id, std::uint16_t flags, const Variant* args, int nArgs, Variant* result,
                   ExcepInfo* ex) override
    {
        const auto* e = T::Map().At(id);
        if (!e) return DISP_E_MEMBERNOTFOUND;
        T& self = static_cast<T&>(*this);
        return InvokeEntry(
            e->name, e->kind, e->result, e->params, static_cast<bool>(e->setter),
            [&](const Variant* a) { return e->call(self, a); },
            [&](const Variant* a) { return e->setter(self, a); }, flags, args, nArgs, result, ex);
    }
    MemberKind GetMemberKind(DISPID id) override
    {
        const auto* e = T::Map().At(id);
        return e ? e->kind : MemberKind::Unknown;
    }
    int GetParamCount(DISPID id) override
    {
        const auto* e = T::Map().At(id);
        return e ? static_cast<int>(e->params.size()) : -1;
    }
    std::vector<QString> GetMemberNames() override
    {
        std::vector<QString> names;
        for (const auto& e : T::Map().Entries()) names.push_back(e.name);
        return names;
    }

};

// Base of an object whose members are found along a chain of tables: its own table first, then
// each base class's. A member's DISPID is its position in the table that holds it (from 1) with
// that table's depth in the chain in the upper 16 bits, so a name of a base table keeps one id
// in every class derived from it. T is the type every table's calls take (the chain's root
// class); Chain() is the most derived class's.
template <class T> class ChainedDispatchObject : public IDispatch {
public:
    using Map = DispatchMap<T>;
    using Levels = std::vector<const Map*>;
    static constexpr DISPID Id(std::size_t depth, DISPID position) { return DISPID(depth << 16) | position; }

    virtual const Levels& Chain() const = 0;

    HRESULT GetIDsOfNames(const QString& name, DISPID& id) override
    {
        const Levels& levels = Chain();
        for (std::size_t d = 0; d < levels.size(); ++d) {
            if (const DISPID pos = levels[d]->Find(name)) {
                id = Id(d, pos);
                return S_OK;
            }
        }
        id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, std::uint16_t flags, const Variant* args, int nArgs, Variant* result,
                   ExcepInfo* ex) override
    {
        const auto* e = At(id);
        if (!e) return DISP_E_MEMBERNOTFOUND;
        T& self = static_cast<T&>(*this);
        return InvokeEntry(
            e->name, e->kind, e->result, e->params, static_cast<bool>(e->setter),
            [&](const Variant* a) { return e->call(self, a); },
            [&](const Variant* a) { return e->setter(self, a); }, flags, args, nArgs, result, ex);
    }
    MemberKind GetMemberKind(DISPID id) override
    {
        const auto* e = At(id);
        return e ? e->kind : MemberKind::Unknown;
    }
    int GetParamCount(DISPID id) override
    {
        const auto* e = At(id);
        return e ? static_cast<int>(e->params.size()) : -1;
    }
    // Every table's names, own table first; a name that a nearer table holds too is found there
    std::vector<QString> GetMemberNames() override
    {
        std::vector<QString> names;
        for (const Map* m : Chain())
            for (const auto& e : m->Entries()) names.push_back(e.name);
        return names;
    }
    const typename Map::Entry* At(DISPID id) const
    {
        const Levels& levels = Chain();
        const auto depth = static_cast<std::size_t>(static_cast<std::uint32_t>(id) >> 16);
        return id > 0 && depth < levels.size() ? levels[depth]->At(id & 0xFFFF) : nullptr;
    }
};

// The count of live automation objects that keeps the application from ending (the hosts take
// one lock each while they live, per class level for the factory-only ones).
void LockApp();
void UnlockApp();
long AppLockCount();

// Convenience for engines and tests: name lookup plus invoke with error detail.
HRESULT CallByName(IDispatch* obj, const QString& name, std::uint16_t flags, const std::vector<Variant>& args,
                   Variant* result, ExcepInfo* ex = nullptr);

} // namespace automation
