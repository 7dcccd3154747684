/*
 * Runs the page and shape scripts of a view through one script control and turns its errors into
 * lines the user can find. RunEventScript takes a bare body, wraps it as a procedure, loads the
 * global script and the body when they differ from what was loaded last, then runs the procedure
 * and reports how it went. The state behind the engine is shared, because a run holds its own
 * reference to it and so outlives the engine object. Objects added with AddObject are remembered
 * there, since a restart empties the control and has to hand them over again.
 */
#include "script/HMIScriptEngine.h"

#include "app/WorkSpaceObj.h"
#include "platform/codepage/CodePage.h"
#include "platform/scriptctl/HMIScriptObject.h"

#include <QStringList>
#include <algorithm>
#include <vector>

using automation::DispatchPtr;
using automation::Variant;
using scriptctl::ScriptError;

// What one engine knows about its control: the objects to give back after a restart, the texts
// loaded last and the bytes loaded so far. globalLoaded and lastBody must match what the control
// really holds, or a needed load is skipped.
struct CHMIScriptEngine::State {
    std::unique_ptr<CHMIScriptObject> engine = std::make_unique<CHMIScriptObject>();
    BOOL vb = FALSE;
    struct Named {
        CString name;
        DispatchPtr obj;
        BOOL members;
    };
    std::vector<Named> objects;
    CString globalLoaded;
    CString lastBody;
    size_t loadedBytes = 0;
    size_t codeLimit = CHMIScriptEngine::kCodeLimit;
    int restarts = 0;

    scriptctl::CScriptControl* Control() const { return engine->Control(); }
    // Only code that loaded counts towards the limit; a failed load adds nothing.
    BOOL Add(const CString& code)
    {
        const BOOL ok = engine->AddScript(code);
        if (ok) loadedBytes += static_cast<size_t>(code.GetLength());
        return ok;
    }
    // Clears the control and gives it the remembered objects again. Both remembered texts are
    // emptied with it, so that the next run loads them anew. While the control is busy nothing
    // happens, and the next event run tries again.
    void Restart()
    {
        if (!Control() || Control()->Busy()) return; // never under a running call
        engine->ResetEngine();
        for (const auto& o : objects) engine->AddObject(o.name, o.obj.get(), o.members);
        globalLoaded.Empty();
        lastBody.Empty();
        loadedBytes = 0;
        ++restarts;
    }
};

namespace {

CString ErrorLine(const ScriptError& e, int line) { return CHMIScriptObject::FormatErrorLine(e, line); }

constexpr int kHeaderLines = 2; // the procedure's first two lines come before the body

} // namespace

CHMIScriptEngine::CHMIScriptEngine(BOOL bVBScript) : m_p(std::make_shared<State>())
{
    m_p->vb = bVBScript;
    m_p->engine->SetLanguage(bVBScript ? "VBScript" : "JScript");
}

CHMIScriptEngine::~CHMIScriptEngine() = default;

BOOL CHMIScriptEngine::AddObject(const char* name, const DispatchPtr& object, BOOL addMembers)
{
    if (!name || !object) return FALSE;
    if (!m_p->engine->AddObject(name, object.get(), addMembers)) return FALSE;
    // Remembered only after the control accepted it, so a restart repeats only additions that
    // worked.
    m_p->objects.push_back({CString(name), object, addMembers});
    return TRUE;
}

BOOL CHMIScriptEngine::IsVBScript() const { return m_p->vb; }
BOOL CHMIScriptEngine::ProjectUsesVBScript(const CWorkSpaceObj* workspace)
{
    return workspace && workspace->m_bWithBasic ? TRUE : FALSE;
}
CHMIScriptObject& CHMIScriptEngine::Object() { return *m_p->engine; }
size_t CHMIScriptEngine::GetLoadedCodeSize() const { return m_p->loadedBytes; }
void CHMIScriptEngine::SetCodeLimit(size_t bytes) { m_p->codeLimit = bytes; }
int CHMIScriptEngine::GetRestartCount() const { return m_p->restarts; }

CString CHMIScriptEngine::WrapEventBody(const CString& body, BOOL bVBScript)
{
    CString b = body;
    b.Trim();
    if (bVBScript) return "Function main(strShapeKey1, shape)\r\n\r\n" + b + "\r\nEnd Function\r\n";
    return "function main(strShapeKey1, shape)\r\n{\r\n" + b + "\r\n}\r\n";
}

CHMIScriptEngine::EventResult CHMIScriptEngine::RunEventScript(const CString& body, const CString& globalScript,
                                                               const CString& key, LONG shape, CString& strError)
{
    strError.Empty();
    const std::shared_ptr<State> s = m_p; // this engine may be deleted by the script it runs
    CString trimmed = body;
    trimmed.Trim();
    if (trimmed.IsEmpty()) return EventEmpty;
    scriptctl::CScriptControl* control = s->Control();
    if (!control) {
        strError = "Error: the script engine could not be created; in line 0";
        return EventNoEngine;
    }
    CString global = globalScript;
    global.Trim();
    // Checked before loading, not after, so the loaded code may pass the limit by one run's texts
    // until the next run.
    if (s->loadedBytes > s->codeLimit) s->Restart();
    // The body's block starts with as many empty lines as the global script has, so that a
    // line number tells which of the two texts it is in, whichever engine reports it
    const int globalLines = global.IsEmpty() ? 0 : ToQString(global).count(QLatin1Char('\n')) + 1;
    CString wrapped;
    for (int i = 0; i < globalLines; ++i) wrapped += "\r\n";
    wrapped += WrapEventBody(trimmed, s->vb);
    const int bodyFirst = globalLines + kHeaderLines + 1;
    const int bodyLines = ToQString(trimmed).count(QLatin1Char('\n')) + 1;
    const QStringList bodyText = ToQString(trimmed).split(QLatin1Char('\n'));
    // The error line in the text the user wrote
    auto userLine = [&](ScriptError& e) {
        if (e.line <= 0 && e.text.trimmed().isEmpty()) return 0; // the error names no statement
        int line = e.line;
        if (line >= bodyFirst) {
            // An error on the closing line of the wrapper lies past the body and is shown as the
            // body's last line.
            line = std::min(line - bodyFirst + 1, bodyLines);
            if (e.text.trimmed().isEmpty()) e.text = bodyText.at(line - 1).trimmed();
        }
        // Lines before the body stay as they are, as they count in the global script.
        return line < 1 ? 1 : line;
    };

    if (!global.IsEmpty() && global != s->globalLoaded) {
        if (!s->Add(global)) {
            const ScriptError& e = control->Error();
            strError = ErrorLine(e, e.line);
            control->ClearError();
            return EventLoadFailed;
        }
        s->globalLoaded = global;
        // A new global script may define its own main, so the body is loaded again on top of it.
        s->lastBody.Empty();
    }
    if (wrapped != s->lastBody) {
        // Emptied before the load, so that a body that fails is tried again next time and not
        // taken for loaded.
        s->lastBody.Empty();
        if (!s->Add(wrapped)) {
            // a syntax error: the main of an earlier load must not run in its place
            ScriptError e = control->Error();
            const int line = userLine(e);
            strError = ErrorLine(e, line);
            control->ClearError();
            return EventLoadFailed;
        }
        s->lastBody = wrapped;
    }
    CHMIScriptObject& eng = *s->engine;
    CString proc;
    for (int i = 0; i < eng.GetProcedureCount(); ++i)
        if (eng.GetProcedureName(i).CompareNoCase("main") == 0) {
            proc = eng.GetProcedureName(i);
            break;
        }
    // Without a main the first procedure in the control's list is run.
    if (proc.IsEmpty() && eng.GetProcedureCount() > 0) proc = eng.GetProcedureName(0);
    if (proc.IsEmpty()) return EventNoProcedure;

    CHMISafeArray args;
    args.Create(VT_VARIANT, 1, 0, 2);
    args.PutElement(0, Variant::Str(ToQString(key)));
    args.PutElement(1, Variant::I4(shape));
    Variant result;
    if (eng.RunProcedure(proc, args.GetSafeArray(), result)) return EventRan;

    // Copied before ClearError, as userLine may fill in its text.
    ScriptError e = control->Error();
    const int line = userLine(e);
    strError = ErrorLine(e, line);
    control->ClearError();
    return EventRunFailed;
}
