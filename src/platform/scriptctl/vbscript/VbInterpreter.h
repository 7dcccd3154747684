#pragma once
// VBScript: a tree-walking interpreter over the automation objects. It keeps the script
// control's model (named objects, code that accumulates, procedures, Run/Eval/Execute) and
// reports every failure as a ScriptError; nothing it runs can throw out of it or crash it.
// Recursion is bounded (error 28, "Out of stack space"), so are array and string sizes and what
// the script's values hold together (error 7), and, when set, the run time (Timeout) and the
// number of steps.
#include <QHash>
#include <chrono>
#include <functional>
#include <memory>

#include "platform/scriptctl/ScriptEngine.h"
#include "platform/scriptctl/vbscript/VbAst.h"

namespace vbscript {

// MsgBox and InputBox go through these (the player's own dialogs, or a test's answers). The
// default MsgBox answers 1 (OK) and the default InputBox the default text, showing nothing.
using MsgBoxHook = std::function<int(const QString& prompt, int buttons, const QString& title)>;
using InputBoxHook = std::function<QString(const QString& prompt, const QString& title, const QString& def)>;
void SetMsgBoxHook(MsgBoxHook h);
void SetInputBoxHook(InputBoxHook h);
int CallMsgBox(const QString& prompt, int buttons, const QString& title);
QString CallInputBox(const QString& prompt, const QString& title, const QString& def);

class Interpreter : public scriptctl::ScriptEngine {
public:
    Interpreter();
    ~Interpreter() override;

    bool AddObject(const QString& name, const automation::DispatchPtr& obj, bool addMembers,
                   scriptctl::ScriptError& e) override;
    bool AddCode(const QString& code, scriptctl::ScriptError& e) override;
    std::vector<scriptctl::ProcedureInfo> Procedures() override;
    bool Run(const QString& name, const std::vector<automation::Variant>& args, automation::Variant& result,
             scriptctl::ScriptError& e) override;
    bool ExecuteStatement(const QString& code, scriptctl::ScriptError& e) override;
    bool Eval(const QString& expr, automation::Variant& result, scriptctl::ScriptError& e) override;
    void SetTimeout(int ms) override { m_timeoutMs = ms; }
    int GetTimeout() const { return m_timeoutMs; }
    void SetAllowUI(bool b) override;

    // 0: unlimited. Counted over each outermost call.
    void SetStepLimit(std::int64_t steps) { m_stepLimit = steps; }
    void SetMaxCallDepth(int n) { m_maxDepth = n; }
    void SetMaxArrayElements(std::int64_t n) { m_maxArray = n; }
    void SetMaxStringLength(int n) { m_maxString = n; }
    // What the script's values may hold at once, in bytes
    void SetMemoryLimit(std::int64_t bytes) override { m_memoryLimit = bytes; }
    std::int64_t GetMemoryLimit() const { return m_memoryLimit; }

    struct Impl;

private:
    std::unique_ptr<Impl> d;
    int m_timeoutMs = -1;
    std::int64_t m_stepLimit = 0;
    int m_maxDepth = 200;
    std::int64_t m_maxArray = 4 * 1024 * 1024;
    int m_maxString = 64 * 1024 * 1024;
    std::int64_t m_memoryLimit = std::int64_t(512) * 1024 * 1024;
};

} // namespace vbscript
