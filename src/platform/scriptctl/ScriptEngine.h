#pragma once
// What the script control asks of a language engine. Engines report failures through
// ScriptError and never let a C++ exception out.
#include <QString>
#include <atomic>
#include <chrono>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "platform/scriptctl/ScriptErrors.h"

namespace scriptctl {

class ScriptEngine {
public:
    virtual ~ScriptEngine() = default;
    virtual bool AddObject(const QString& name, const automation::DispatchPtr& obj, bool addMembers, ScriptError& e) = 0;
    virtual bool AddCode(const QString& code, ScriptError& e) = 0;
    virtual std::vector<ProcedureInfo> Procedures() = 0;
    virtual bool Run(const QString& name, const std::vector<automation::Variant>& args, automation::Variant& result,
                     ScriptError& e) = 0;
    virtual bool ExecuteStatement(const QString& code, ScriptError& e) = 0;
    virtual bool Eval(const QString& expr, automation::Variant& result, ScriptError& e) = 0;
    // Milliseconds for each outermost call; -1 or 0: no limit
    virtual void SetTimeout(int ms) = 0;
    // false: the language's own user interface (VBScript's MsgBox and InputBox) is refused
    // with "Permission denied"
    virtual void SetAllowUI(bool) {}
    // What one engine's script may hold in memory, in bytes; past it the run fails with "Out of
    // memory"
    virtual void SetMemoryLimit(std::int64_t) {}
};

} // namespace scriptctl
