#pragma once
// CHMIScriptObject: one script control with its language, named objects, code and procedure
// list, and the one-line error text of its last failure. CHMISafeArray: the argument array of
// one run.
//
// Lifetime: an engine may be deleted from inside a call of its own script (a script that adds
// or deletes a variable makes its view close every engine). All state lives in a shared block
// that each running call keeps alive, so the call finishes on that block and the control is
// freed only after the outermost call has returned.
//
// Event scripts (RunEventScript): the view hands over the bare body of a page or shape script;
// the engine wraps it as the procedure "main" of the project's language and runs it. Code does
// not pile up: the global script is loaded once per engine (again only when its text changes),
// an event body is loaded only when it differs from the last one loaded, and an engine whose
// loaded code passes a bound starts afresh with its named objects.
#include "platform/automation/Variant.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <memory>
#include <vector>

namespace automation { class DispatchPtr; }

class CHMISafeArray {
public:
    CHMISafeArray() = default;
    ~CHMISafeArray() = default;
    CHMISafeArray(const CHMISafeArray&) = delete;
    CHMISafeArray& operator=(const CHMISafeArray&) = delete;

    // Element type is always a variant here; with one dimension a vector of count elements
    // from lBound, with more each dimension gets the same bounds.
    void Create(VARTYPE vt, int nDims, LONG lBound, LONG nCount);
    std::shared_ptr<automation::SafeArray>& GetSafeArray() { return m_p; }
    void PutElement(LONG index, const automation::Variant& v);
    void GetElement(LONG index, automation::Variant& v) const;
    void Destroy() { m_p.reset(); }
    void Attach(std::shared_ptr<automation::SafeArray> p)
    {
        if (p) m_p = std::move(p);
    }
    std::shared_ptr<automation::SafeArray> Detach() { return std::move(m_p); }
    void AttachFromVariant(const automation::Variant& v)
    {
        if (v.IsArray()) Attach(v.arrVal());
    }
    automation::Variant AsVariant() const { return m_p ? automation::Variant::Array(m_p) : automation::Variant(); }
    int GetDim() const { return m_p ? m_p->GetDim() : 0; }

private:
    std::shared_ptr<automation::SafeArray> m_p;
};

class CHMIScriptObject {
public:
    // What RunEventScript did
    enum EventResult {
        EventRan = 0,       // main ran to its end
        EventEmpty,         // blank script: nothing to do
        EventLoadFailed,    // the code did not load (syntax error): nothing ran
        EventNoProcedure,   // the code defines nothing to run
        EventRunFailed,     // the run raised an error that the script did not catch
        EventNoEngine,      // no script control
    };

    CHMIScriptObject();
    ~CHMIScriptObject();
    CHMIScriptObject(const CHMIScriptObject&) = delete;
    CHMIScriptObject& operator=(const CHMIScriptObject&) = delete;

    void SetLanguage(const char* language);
    CString GetLanguage() const;
    BOOL AddObject(const char* name, const automation::DispatchPtr& object, BOOL addMembers);
    BOOL AddScript(const char* code);
    int GetProcedureCount() const;
    CString GetProcedureName(int index) const;
    CString FindProcedure(const char* name) const;
    BOOL RunProcedure(const char* name, std::shared_ptr<automation::SafeArray>& args, automation::Variant& result);
    // "Error: <description>, <source line>; in line <n>", at most 256 bytes (never cutting a
    // character in two); clears the error. Empty when there is none.
    CString GetErrorString();
    BOOL SetTimeout(LONG ms);
    BOOL RefreshProcedureList();
    void ResetEngine();
    BOOL ExecuteStatement(const char* statement);
    BOOL LoadScriptFile(const char* path);

    int m_nEventID = -1;

    // ---- event scripts ----
    // bVBScript picks the wrapping; the engine's language must match it. globalScript may be
    // empty. On any result other than EventRan/EventEmpty, strError holds the line to show
    // (for a load or run error with the line counted in the text the user wrote: the body, or
    // the global script when the error is there).
    EventResult RunEventScript(const CString& body, const CString& globalScript, const CString& key, LONG shape,
                               CString& strError);
    // The wrapped procedure text of a body (each line ends with CR LF)
    static CString WrapEventBody(const CString& body, BOOL bVBScript);
    // Code loaded since the engine last started afresh, in bytes (for tests and limits)
    size_t GetLoadedCodeSize() const;
    static constexpr size_t kCodeLimit = 512 * 1024;
    // Number of calls of this engine running right now
    int Busy() const;

private:
    struct State;
    std::shared_ptr<State> m_p;
};
