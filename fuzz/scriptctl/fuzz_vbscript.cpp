// Arbitrary text into the VBScript parser; what parses runs under a step budget with small
// array and string limits, and every procedure without parameters is run as well.
#include <cstddef>
#include <cstdint>

#include "platform/scriptctl/vbscript/VbInterpreter.h"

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
    scriptctl::ScriptError e;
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
