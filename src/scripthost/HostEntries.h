#pragma once
// Rows of a host's entry table that act on its bound shape, or on the bound shape seen as one
// kind (a downcast: a member of the host or a function of it): the row's call takes the shape
// and the arguments already coerced to the declared types. Without a shape of that kind the call is skipped and the
// row's empty value comes back (0, FALSE, 0.0, an empty text or no result).
//
//     hostentries::Table<CHMIShapeHostBase> t;
//     t.Property("Left", VT_I4, &H::GetShape, +[](CQZDrawShape& s) { return s.GetSnapRect().left; },
//                +[](CQZDrawShape& s, LONG v) { ... });
//     t.Method("Move", VT_EMPTY, {VT_I4, VT_I4}, &H::GetShape, +[](CQZDrawShape& s, LONG dx, LONG dy) { ... });
//
// Arguments and results convert as the script objects' rows do (script/DispatchTable.h): texts
// as CString in the project code page, dates as COleDateTime, BOOL as any non-zero value.
#include "platform/automation/Dispatch.h"
#include "script/DispatchTable.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace hostentries {

using automation::Variant;

// The value an entry gives when it has nothing to act on
inline Variant Empty(VARTYPE type)
{
    switch (type) {
    case VT_I2: return Variant::I2(0);
    case VT_I4: return Variant::I4(0);
    case VT_BOOL: return Variant::Bool(false);
    case VT_R4: return Variant::R4(0.0f);
    case VT_R8: return Variant::R8(0.0);
    case VT_DATE: return Variant::Date(0.0);
    case VT_BSTR: return Variant::Str(QString());
    case VT_DISPATCH: return Variant::Dispatch(automation::DispatchPtr());
    default: return Variant();
    }
}

template <class H>
class Table {
public:
    using Map = automation::DispatchMap<H>;
    using Call = typename Map::Call;

    template <class Find, class S, class R, class... P>
    static Call OnShape(Find find, R (*fn)(S&, P...), VARTYPE result)
    {
        return [find, fn, result](H& h, const Variant* a) -> Variant {
            S* s = std::invoke(find, static_cast<const H&>(h));
            if (!s)
                return Empty(result);
            return Apply(*s, fn, result, a, std::index_sequence_for<P...>{});
        };
    }

    template <class Find, class S, class R, class... P>
    Table& Method(const char* name, VARTYPE result, std::initializer_list<VARTYPE> params, Find find,
                  R (*fn)(S&, P...))
    {
        dispatchtable::detail::CheckArity(name, params.size(), sizeof...(P));
        m_map.Method(name, result, params, OnShape(find, fn, result));
        return *this;
    }
    // A method of the host itself (its state, or several shapes)
    Table& Method(const char* name, VARTYPE result, std::initializer_list<VARTYPE> params, Call call)
    {
        m_map.Method(name, result, params, std::move(call));
        return *this;
    }
    template <class Find, class S, class R>
    Table& Property(const char* name, VARTYPE type, Find find, R (*get)(S&))
    {
        m_map.Property(name, type, OnShape(find, get, type));
        return *this;
    }
    template <class Find, class S, class R, class P>
    Table& Property(const char* name, VARTYPE type, Find find, R (*get)(S&), void (*put)(S&, P))
    {
        m_map.Property(name, type, OnShape(find, get, type), OnShape(find, put, VT_EMPTY));
        return *this;
    }
    Table& Append(const Map& other)
    {
        m_map.Append(other);
        return *this;
    }
    const Map& Get() const { return m_map; }
    Map Take() { return std::move(m_map); }

private:
    template <class S, class R, class... P, std::size_t... I>
    static Variant Apply(S& s, R (*fn)(S&, P...), VARTYPE result, const Variant* a, std::index_sequence<I...>)
    {
        if constexpr (std::is_void_v<R>) {
            fn(s, dispatchtable::detail::Arg<P>(a[I])...);
            return Variant();
        } else {
            return dispatchtable::detail::Result(fn(s, dispatchtable::detail::Arg<P>(a[I])...), result);
        }
    }
    Map m_map;
};

// A shape handle of the bound shape's screen seen as one kind: null for 0, a handle that is
// stale or of another screen, or a shape of another kind
template <class K, class H>
K* HandleAs(const H& h, const Variant& v)
{
    return dynamic_cast<K*>(h.ResolveShape(v.ToLong()));
}

// Rows whose call takes the bound shape seen as one kind and one or two handles (the row's
// arguments) seen as another: without the shape or any of the handles the call is skipped
// and the row's empty value comes back
template <class H, class Find, class S, class K, class R>
typename Table<H>::Call WithHandle(Find find, VARTYPE result, R (*fn)(S&, K&))
{
    return [find, fn, result](H& h, const Variant* a) -> Variant {
        S* s = std::invoke(find, static_cast<const H&>(h));
        K* k = s ? HandleAs<K>(h, a[0]) : nullptr;
        if (!k)
            return Empty(result);
        if constexpr (std::is_void_v<R>) {
            fn(*s, *k);
            return Variant();
        } else {
            return dispatchtable::detail::Result(fn(*s, *k), result);
        }
    };
}

template <class H, class Find, class S, class K, class R>
typename Table<H>::Call WithHandles(Find find, VARTYPE result, R (*fn)(S&, K&, K&))
{
    return [find, fn, result](H& h, const Variant* a) -> Variant {
        S* s = std::invoke(find, static_cast<const H&>(h));
        K* k1 = s ? HandleAs<K>(h, a[0]) : nullptr;
        K* k2 = k1 ? HandleAs<K>(h, a[1]) : nullptr;
        if (!k2)
            return Empty(result);
        return dispatchtable::detail::Result(fn(*s, *k1, *k2), result);
    };
}

} // namespace hostentries
