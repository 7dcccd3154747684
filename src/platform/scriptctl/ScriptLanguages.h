#pragma once
// The languages a script control can speak, by name ("JScript", "VBScript"). Each engine
// registers itself from a static initialiser beside its class, so that the control knows only
// this interface and a language lives in its own library:
//     static scriptctl::ScriptLanguageRegistration reg("VBScript", [] { return std::make_unique<Interpreter>(); });
#include <QString>
#include <functional>
#include <memory>

#include "platform/scriptctl/ScriptEngine.h"

namespace scriptctl {

using ScriptEngineFactory = std::function<std::unique_ptr<ScriptEngine>()>;

// false when the name (matched case-blind) is already taken; the first one stays
bool RegisterScriptLanguage(const QString& name, ScriptEngineFactory f);
// null when no language has the name; a factory that throws yields null as well
std::unique_ptr<ScriptEngine> CreateScriptEngine(const QString& name);

struct ScriptLanguageRegistration {
    ScriptLanguageRegistration(const char* name, ScriptEngineFactory f)
    {
        RegisterScriptLanguage(QString::fromLatin1(name), std::move(f));
    }
};

} // namespace scriptctl
