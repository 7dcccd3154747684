#pragma once
// CHMIScriptEngine: the script engine a screen view keeps for one kind of event, over the
// platform's engine wrapper (CHMIScriptObject). It remembers the named objects it was given
// and runs event scripts:
//
// - the view hands over the bare body of a page or shape script; the engine wraps it as the
//   procedure "main" (strShapeKey1, shape) of the engine's language and runs it. Every body is
//   loaded, whatever words it contains: a body that is not valid code fails to load and the
//   failure is reported with its line, instead of the script being dropped unseen;
// - code does not pile up: the global script is loaded once per engine (again only when its
//   text changes), a body is loaded only when it differs from the body loaded last, and an
//   engine whose loaded code passes a bound starts afresh with its named objects;
// - a body that fails to load never runs: the main of an earlier load stays unrun;
// - error lines count in the text the user wrote (the body, or the global script when the
//   error is there), in the line form "Error: <description>, <source line>; in line <n>", or
//   "Error: <description>" for an error that names no statement (a JScript time-out).
//
// An engine may be deleted from inside a run of its own script (a script adds or deletes a
// variable and the view closes its engines): the run finishes on state it keeps alive itself.
#include "platform/automation/Dispatch.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <memory>

class CHMIScriptObject;
class CWorkSpaceObj;

class CHMIScriptEngine {
public:
    enum EventResult {
        EventRan = 0,      // main ran to its end
        EventEmpty,        // a blank script: nothing to do
        EventLoadFailed,   // the code did not load (syntax error): nothing ran
        EventNoProcedure,  // the code defines nothing to run
        EventRunFailed,    // the run raised an error that the script did not catch
        EventNoEngine,     // no script control
    };

    // bVBScript: VBScript, else JScript (the project's m_bWithBasic)
    explicit CHMIScriptEngine(BOOL bVBScript);
    ~CHMIScriptEngine();
    CHMIScriptEngine(const CHMIScriptEngine&) = delete;
    CHMIScriptEngine& operator=(const CHMIScriptEngine&) = delete;

    BOOL AddObject(const char* name, const automation::DispatchPtr& object, BOOL addMembers);
    // strError: the line to show for any result but EventRan and EventEmpty
    EventResult RunEventScript(const CString& body, const CString& globalScript, const CString& key, LONG shape,
                               CString& strError);
    // The wrapped procedure text of a body (each line ends with CR LF)
    static CString WrapEventBody(const CString& body, BOOL bVBScript);

    BOOL IsVBScript() const;
    // The language of a project's scripts: VBScript when its m_bWithBasic is set (the default
    // of a new project), JScript otherwise and without a project
    static BOOL ProjectUsesVBScript(const CWorkSpaceObj* workspace);
    int m_nEventID = -1;
    // The platform wrapper underneath (procedure list, plain AddScript and RunProcedure)
    CHMIScriptObject& Object();

    // Code loaded since the engine last started afresh, in bytes
    size_t GetLoadedCodeSize() const;
    static constexpr size_t kCodeLimit = 512 * 1024;
    void SetCodeLimit(size_t bytes);
    // Times the engine started afresh because of the bound
    int GetRestartCount() const;

    struct State;

private:
    std::shared_ptr<State> m_p;
};
