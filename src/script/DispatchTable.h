#pragma once
// The dispatch maps of the script objects as tables of rows, one row a member, DISPIDs by
// position from 1:
//
//     static const auto map = dispatchtable::Table<H>("app", {
//         {"Test", VT_I4, {VT_BSTR}},                                  // not available here
//         {"GetVarValue", VT_R8, {VT_BSTR}, &H::GetVarValue},          // a method
//         {"value", VT_R8, &H::GetValue, &H::SetValue},                // a property
//         {"HasRight", VT_BOOL, &H::GetHasRight},                      // a read-only property
//         {"QZEnableSnap1", VT_EMPTY, {VT_BOOL}, &QZEnableSnap},       // a function of a library
//     });
//
// A row without member keeps its DISPID and raises "<object>.<name> is not available in the
// run-time player". A member takes its arguments as C++ values: CString (the script's text in
// the project code page), QString, double, COleDateTime, bool, the integer types (a BOOL
// argument reads as TRUE or FALSE) or the Variant itself. Its result becomes the row's
// declared type: an I2 result is cut to 16 bits as the objects' integers have always been, a
// BOOL result is any non-zero value, a text goes back from the project code page.
#include "platform/automation/Dispatch.h"
#include "platform/base/COleDateTime.h"
#include "script/ObjectErrors.h"
#include "script/ScriptValues.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace dispatchtable {

namespace detail {

using automation::Variant;

template <class P>
std::decay_t<P> Arg(const Variant& v)
{
    using D = std::decay_t<P>;
    if constexpr (std::is_same_v<D, Variant>)
        return v;
    else if constexpr (std::is_same_v<D, CString>)
        return scriptvalues::ToAnsi(v.strVal());
    else if constexpr (std::is_same_v<D, QString>)
        return v.ToString();
    else if constexpr (std::is_same_v<D, COleDateTime>)
        return COleDateTime(v.dblVal());
    else if constexpr (std::is_same_v<D, bool>)
        return v.boolVal();
    else if constexpr (std::is_floating_point_v<D>)
        return static_cast<D>(v.ToDouble());
    else if constexpr (std::is_integral_v<D>)
        return v.vt() == VT_BOOL ? D(v.boolVal() ? 1 : 0) : static_cast<D>(v.ToLong());
    else
        static_assert(sizeof(D) == 0, "unsupported argument type");
}

template <class R>
Variant Result(R&& r, VARTYPE type)
{
    using D = std::decay_t<R>;
    if (type == VT_EMPTY)
        return Variant();
    if constexpr (std::is_same_v<D, Variant>)
        return std::forward<R>(r);
    else if constexpr (std::is_same_v<D, CString>)
        return Variant::Str(scriptvalues::FromAnsi(r));
    else if constexpr (std::is_same_v<D, QString>)
        return Variant::Str(r);
    else if constexpr (std::is_arithmetic_v<D>) {
        switch (type) {
        case VT_I2: return Variant::I2(static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<int>(r))));
        case VT_I4: return Variant::I4(static_cast<std::int32_t>(r));
        case VT_BOOL: return Variant::Bool(r != 0);
        case VT_R4: return Variant::R4(static_cast<float>(r));
        case VT_DATE: return Variant::Date(static_cast<double>(r));
        default: return Variant::R8(static_cast<double>(r));
        }
    } else
        static_assert(sizeof(D) == 0, "unsupported result type");
}

template <class R, class... P, std::size_t... I>
Variant ApplyFree(R (*fn)(P...), VARTYPE type, const Variant* a, std::index_sequence<I...>)
{
    if constexpr (std::is_void_v<R>) {
        fn(Arg<P>(a[I])...);
        return Variant();
    } else {
        return Result(fn(Arg<P>(a[I])...), type);
    }
}

template <class T, class F, class R, class... P, std::size_t... I>
Variant Apply(T& self, F fn, VARTYPE type, const Variant* a, std::index_sequence<I...>)
{
    if constexpr (std::is_void_v<R>) {
        (self.*fn)(Arg<P>(a[I])...);
        return Variant();
    } else {
        return Result((self.*fn)(Arg<P>(a[I])...), type);
    }
}

// A member whose C++ parameters do not match its declared ones would read past the arguments:
// such a table is a programming error, refused at the first use of the object.
inline void CheckArity(const char* name, std::size_t declared, std::size_t taken)
{
    if (declared == taken)
        return;
    std::fprintf(stderr, "dispatch row %s declares %zu parameters, its member takes %zu\n", name, declared, taken);
    std::abort();
}

} // namespace detail

template <class T>
struct Row {
    using Call = typename automation::DispatchMap<T>::Call;

    const char* name = nullptr;
    automation::MemberKind kind = automation::MemberKind::Method;
    VARTYPE type = VT_EMPTY;  // the result of a method, the type of a property
    std::vector<VARTYPE> params;
    Call call;  // method or property get; empty: not available in this player
    Call put;   // property put; empty: read-only

    // A member that is not available in the run-time player
    Row(const char* n, VARTYPE result, std::initializer_list<VARTYPE> p) : name(n), type(result), params(p) {}

    template <class R, class... P>
    Row(const char* n, VARTYPE result, std::initializer_list<VARTYPE> p, R (T::*fn)(P...)) : Row(n, result, p)
    {
        detail::CheckArity(n, params.size(), sizeof...(P));
        call = [fn, result](T& self, const automation::Variant* a) {
            return detail::Apply<T, decltype(fn), R, P...>(self, fn, result, a, std::index_sequence_for<P...>{});
        };
    }

    // A function outside the object (a library-wide setting): the object only carries it
    template <class R, class... P>
    Row(const char* n, VARTYPE result, std::initializer_list<VARTYPE> p, R (*fn)(P...)) : Row(n, result, p)
    {
        detail::CheckArity(n, params.size(), sizeof...(P));
        call = [fn, result](T&, const automation::Variant* a) {
            return detail::ApplyFree<R, P...>(fn, result, a, std::index_sequence_for<P...>{});
        };
    }

    template <class R>
    Row(const char* n, VARTYPE t, R (T::*get)()) : name(n), kind(automation::MemberKind::Property), type(t)
    {
        call = [get, t](T& self, const automation::Variant*) { return detail::Result((self.*get)(), t); };
    }

    template <class R, class P>
    Row(const char* n, VARTYPE t, R (T::*get)(), void (T::*set)(P)) : Row(n, t, get)
    {
        put = [set](T& self, const automation::Variant* a) {
            (self.*set)(detail::Arg<P>(a[0]));
            return automation::Variant();
        };
    }
};

// The map of the rows, in their order; `object` names the object ("app") in the error of a
// row that is not available.
template <class T>
automation::DispatchMap<T> Table(const char* object, std::initializer_list<Row<T>> rows)
{
    automation::DispatchMap<T> m;
    for (const Row<T>& r : rows) {
        typename Row<T>::Call call = r.call;
        if (!call) {
            const QString name = QString::fromLatin1(r.name);
            call = [object, name](T&, const automation::Variant*) -> automation::Variant {
                scripterrors::RaiseNotAvailable(object, name);
            };
        }
        m.Add(r.name, r.kind, r.type, r.params, std::move(call), r.put);
    }
    return m;
}

} // namespace dispatchtable
