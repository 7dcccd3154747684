#pragma once
// The script control: one language engine with its named objects, accumulated code and
// procedure list, the error of the last failure, and the Timeout and UseSafeSubset settings.
//
// A control is reference counted: its owner holds the first reference and "deletes" it with
// Release(); every call into it (Run, AddCode, ...) holds a reference of its own while it runs,
// so an owner that lets go from inside a script's host call (closing its engines) frees the
// control only after that call has returned.
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/scriptctl/ScriptEngine.h"

namespace scriptctl {

class CScriptControl {
public:
    static CScriptControl* Create(); // first reference belongs to the caller
    void AddRef() { ++m_refs; }
    void Release();

    // "JScript" (the default) or "VBScript", any letter case. Resets the control; false for a
    // language we do not have (the control then has no engine and every call fails).
    bool SetLanguage(const QString& language);
    QString GetLanguage() const { return m_language; }

    bool AddObject(const QString& name, const automation::DispatchPtr& obj, bool addMembers = false);
    bool AddCode(const QString& code);
    bool ExecuteStatement(const QString& code);
    bool Eval(const QString& expr, automation::Variant& result);
    bool Run(const QString& procName, const std::vector<automation::Variant>& args, automation::Variant& result);
    // Drops code, named objects and procedures; keeps the language and settings
    void Reset();

    const std::vector<ProcedureInfo>& Procedures() const { return m_procedures; }

    // The last failure; stays until ClearError or the next failure
    const ScriptError& Error() const { return m_error; }
    void ClearError() { m_error.Clear(); }

    // -1 = no limit (as the player sets it); otherwise milliseconds per call
    void SetTimeout(int ms);
    int GetTimeout() const { return m_timeout; }
    void SetUseSafeSubset(bool b) { m_safeSubset = b; }
    bool GetUseSafeSubset() const { return m_safeSubset; }
    void SetAllowUI(bool b);
    bool GetAllowUI() const { return m_allowUI; }
    // What the engine's script may hold in memory, in bytes (0: no bound)
    void SetMemoryLimit(std::int64_t bytes);

    // Number of calls into this control running right now (re-entrant calls count)
    int Busy() const { return m_busy; }

private:
    CScriptControl();
    ~CScriptControl();
    struct Hold; // reference + busy count for one call
    void RefreshProcedures();
    void Rebuild();

    std::atomic<long> m_refs{1};
    int m_busy = 0;
    QString m_language = QStringLiteral("JScript");
    std::unique_ptr<ScriptEngine> m_engine;
    std::vector<ProcedureInfo> m_procedures;
    ScriptError m_error;
    int m_timeout = 10000;
    bool m_safeSubset = false;
    bool m_allowUI = true;
    std::int64_t m_memoryLimit = std::int64_t(512) * 1024 * 1024;
};

} // namespace scriptctl
