#pragma once
// Helpers for the long dispatch maps of app and xmain: entries read from a table of names and
// types, and entries that keep their place but raise an error naming themselves.
#include "platform/automation/Dispatch.h"
#include "script/ObjectErrors.h"
#include "script/ScriptValues.h"

#include <cstdint>
#include <vector>

namespace dispatchtable {

struct RawEntry {
    const char* name;
    VARTYPE result;
    std::vector<VARTYPE> params;
};

template <class T>
void Add(automation::DispatchMap<T>& m, const char* name, VARTYPE rt, const std::vector<VARTYPE>& p,
         typename automation::DispatchMap<T>::Call fn)
{
    const auto& q = p;
    switch (q.size()) {
    case 0: m.Method(name, rt, {}, fn); break;
    case 1: m.Method(name, rt, {q[0]}, fn); break;
    case 2: m.Method(name, rt, {q[0], q[1]}, fn); break;
    case 3: m.Method(name, rt, {q[0], q[1], q[2]}, fn); break;
    case 4: m.Method(name, rt, {q[0], q[1], q[2], q[3]}, fn); break;
    case 5: m.Method(name, rt, {q[0], q[1], q[2], q[3], q[4]}, fn); break;
    case 6: m.Method(name, rt, {q[0], q[1], q[2], q[3], q[4], q[5]}, fn); break;
    case 7: m.Method(name, rt, {q[0], q[1], q[2], q[3], q[4], q[5], q[6]}, fn); break;
    case 8: m.Method(name, rt, {q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]}, fn); break;
    default: m.Method(name, rt, {q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], q[8]}, fn); break;
    }
}

// An entry that keeps its DISPID and raises "<object>.<name> is not available ..."
template <class T>
void AddUnavailable(automation::DispatchMap<T>& m, const char* object, const RawEntry& e)
{
    const QString name = QString::fromLatin1(e.name);
    Add(m, e.name, e.result, e.params, [object, name](T&, const automation::Variant*) -> automation::Variant {
        scripterrors::RaiseNotAvailable(object, name);
    });
}

// The short forms the entries read their texts and build their results with.
namespace results {
inline CString S(const automation::Variant& v) { return scriptvalues::ToAnsi(v.strVal()); }
inline automation::Variant Str(const CString& s) { return automation::Variant::Str(scriptvalues::FromAnsi(s)); }
inline automation::Variant R8(double d) { return automation::Variant::R8(d); }
inline automation::Variant I2(int n)
{
    return automation::Variant::I2(static_cast<std::int16_t>(static_cast<std::uint16_t>(n)));
}
inline automation::Variant I4(long n) { return automation::Variant::I4(static_cast<std::int32_t>(n)); }
inline automation::Variant B(BOOL b) { return automation::Variant::Bool(b != 0); }
inline automation::Variant None() { return automation::Variant(); }
} // namespace results

} // namespace dispatchtable
