// Arbitrary text into the VBScript parser; what parses runs under a step budget with small
// array, string and memory limits, and every procedure without parameters is run as well.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/automation/Dispatch.h"
#include "platform/scriptctl/vbscript/VbInterpreter.h"

namespace {
// A small host so that member calls, temporaries, puts and host errors are exercised too.
class Obj : public automation::DispatchObject<Obj> {
public:
    static const automation::DispatchMap<Obj>& Map()
    {
        using automation::Variant;
        static const automation::DispatchMap<Obj> m = automation::DispatchMap<Obj>()
            .Method("Child", VT_DISPATCH, {}, [](Obj&, const Variant*) { return Variant::Dispatch(automation::MakeDispatch<Obj>()); })
            .Method("Add", VT_I4, {VT_I4, VT_I2}, [](Obj&, const Variant* a) { return Variant::I4(a[0].intVal() + a[1].intVal()); })
            .Method("Fail", VT_EMPTY, {VT_BSTR}, [](Obj&, const Variant* a) -> Variant { throw automation::DispatchError(E_FAIL, a[0].strVal()); })
            .Method("List", VT_VARIANT, {VT_I2}, [](Obj&, const Variant* a) {
                auto arr = automation::SafeArray::CreateVector(0, std::clamp(a[0].intVal(), 0, 100));
                return Variant::Array(arr);
            })
            .Property("Value", VT_R8, [](Obj& o, const Variant*) { return Variant::R8(o.value); },
                      [](Obj& o, const Variant* a) { o.value = a[0].dblVal(); return Variant(); })
            .Property("Name", VT_BSTR, [](Obj&, const Variant*) { return Variant::Str("obj"); });
        return m;
    }
    double value = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    vbscript::SetMsgBoxHook([](const QString&, int, const QString&) { return 1; });
    vbscript::Interpreter vb;
    vb.SetStepLimit(20000);
    vb.SetMaxArrayElements(100000);
    vb.SetMaxStringLength(1 << 20);
    vb.SetMaxCallDepth(64);
    vb.SetMemoryLimit(64 << 20);
    scriptctl::ScriptError e;
    vb.AddObject("obj", automation::MakeDispatch<Obj>(), true, e);
    vb.AddCode(text, e);
    for (const auto& p : vb.Procedures()) {
        if (p.numArgs != 0) continue;
        automation::Variant r;
        vb.Run(p.name, {}, r, e);
    }
    automation::Variant r;
    vb.Eval(text, r, e);
    return 0;
}
