/*
 * Loads script code into one script control, runs its procedures and turns a failure into one line
 * of text. The control and its bookkeeping sit in a State block, which running calls hold through
 * their own shared pointer. Code goes in through State::Add, which also reads the procedure list
 * again; the run methods look names up in that list. RunEventScript compares the global script and
 * the wrapped body with the texts last loaded and skips a load that would change nothing, which is
 * why AddScript and the resets empty the remembered body.
 */
#include "script/HMIScriptObject.h"

#include "platform/automation/Dispatch.h"
#include "platform/codepage/CodePage.h"
#include "platform/scriptctl/ScriptControl.h"

#include <QFile>
#include <QStringList>

using automation::DispatchPtr;
using automation::SafeArray;
using automation::Variant;
using scriptctl::CScriptControl;
using scriptctl::ScriptError;

// ---------------------------------------------------------------------------------------------
// CHMISafeArray

void CHMISafeArray::Create(VARTYPE, int nDims, LONG lBound, LONG nCount)
{
    m_p.reset();
    if (nDims <= 1) {
        m_p = SafeArray::CreateVector(lBound, nCount);
        return;
    }
    // Each dimension gets its own copy of the same bounds: nDims 3, lBound 0 and nCount 4 give
    // three times {0, 4}.
    std::vector<SafeArray::Bound> bounds(static_cast<size_t>(nDims), SafeArray::Bound{lBound, nCount});
    m_p = SafeArray::Create(bounds);
}

void CHMISafeArray::PutElement(LONG index, const Variant& v)
{
    if (m_p) m_p->PutElement(index, v);
}

void CHMISafeArray::GetElement(LONG index, Variant& v) const
{
    // Without an array v keeps what the caller had in it.
    if (m_p) m_p->GetElement(index, v);
}

// ---------------------------------------------------------------------------------------------
// CHMIScriptObject

struct CHMIScriptObject::State {
    CScriptControl* control = nullptr;
    std::vector<CString> procedures;
    CString language = "JScript";
    CString error;
    struct Named {
        CString name;
        DispatchPtr obj;
        BOOL members;
    };
    std::vector<Named> objects;   // to register again when the engine starts afresh
    CString globalLoaded;         // the global script as last loaded
    CString lastBody;             // the wrapped event code as last loaded
    // Counts only code that Add loaded successfully; RunEventScript holds it against kCodeLimit.
    size_t loadedBytes = 0;
    int busy = 0;

    ~State()
    {
        if (control) control->Release();
    }
    // The list is a snapshot of the control's procedures, so it has to be taken again after
    // whatever may define one. Without a control it ends up empty.
    void Refresh()
    {
        procedures.clear();
        if (!control) return;
        for (const auto& p : control->Procedures()) procedures.push_back(FromQString(p.name));
    }
    BOOL Add(const CString& code)
    {
        if (!control) return FALSE;
        const BOOL ok = control->AddCode(ToQString(code)) ? TRUE : FALSE;
        // Refreshed after a failed load too, so the list shows what the control holds now and not
        // what it held before.
        Refresh();
        if (ok) loadedBytes += static_cast<size_t>(code.GetLength());
        return ok;
    }
    void Restart()
    {
        // A reset during a call would take the code away from under the running script. The byte
        // count then stays over the limit, and a later event run tries again.
        if (!control || control->Busy()) return;
        control->Reset();
        for (const auto& o : objects) control->AddObject(ToQString(o.name), o.obj, o.members != 0);
        procedures.clear();
        // Both remembered texts must go with the code: if they stayed, RunEventScript would take
        // the global script and the body for loaded and skip them.
        globalLoaded.Empty();
        lastBody.Empty();
        loadedBytes = 0;
    }
};

namespace {

// The limit counts bytes after conversion, while the walk goes by whole characters, a surrogate
// pair being one. With 255 bytes taken and a limit of 256, a character of two bytes would make
// 257, so the result ends at 255.
CString CutToBytes(const QString& text, int maxBytes)
{
    CString all = FromQString(text);
    if (all.GetLength() <= maxBytes) return all;
    CString out;
    for (int i = 0; i < text.size();) {
        const int n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const CString piece = FromQString(text.mid(i, n));
        if (out.GetLength() + piece.GetLength() > maxBytes) break;
        out += piece;
        i += n;
    }
    return out;
}

// The line comes separately from e because RunEventScript may have moved it from the wrapped block
// to the body.
QString ErrorLine(const ScriptError& e, int line)
{
    return QStringLiteral("Error: ") + e.description + QStringLiteral(", ") + e.text + QStringLiteral("; in line ") +
           QString::number(line);
}

} // namespace

CHMIScriptObject::CHMIScriptObject() : m_p(std::make_shared<State>())
{
    m_p->control = CScriptControl::Create();
    m_p->control->SetAllowUI(false);
    m_p->control->SetLanguage(QStringLiteral("JScript"));
}

CHMIScriptObject::~CHMIScriptObject() = default; // a running call keeps its own reference

// Leaves the engine with nothing registered: the caller has to add its named objects again,
// because Restart replays only those in the list. A null name counts as an empty one, and the name
// is kept even without a control.
void CHMIScriptObject::SetLanguage(const char* language)
{
    auto s = m_p;
    CString name(language ? language : "");
    if (name.GetLength() > 40) name = name.Left(40);
    s->language = name;
    if (!s->control) return;
    s->control->SetLanguage(ToQString(name));
    s->procedures.clear();
    s->objects.clear();
    s->globalLoaded.Empty();
    s->lastBody.Empty();
    s->loadedBytes = 0;
}

CString CHMIScriptObject::GetLanguage() const { return m_p->language; }

BOOL CHMIScriptObject::AddObject(const char* name, const DispatchPtr& object, BOOL addMembers)
{
    auto s = m_p;
    if (!s->control || !name || !object) return FALSE;
    if (!s->control->AddObject(ToQString(CString(name)), object, addMembers != 0)) return FALSE;
    // Listed only once the control has accepted it, so Restart never replays an object that was
    // refused.
    s->objects.push_back({CString(name), object, addMembers});
    return TRUE;
}

BOOL CHMIScriptObject::AddScript(const char* code)
{
    auto s = m_p;
    s->lastBody.Empty(); // whatever main was, it may be redefined now
    return s->Add(CString(code ? code : ""));
}

int CHMIScriptObject::GetProcedureCount() const { return static_cast<int>(m_p->procedures.size()); }

CString CHMIScriptObject::GetProcedureName(int index) const
{
    if (index < 0 || index >= GetProcedureCount()) return CString();
    return m_p->procedures[static_cast<size_t>(index)];
}

// Case counts here, unlike in RunEventScript's search for main. An empty result means not found,
// and RunProcedure relies on that.
CString CHMIScriptObject::FindProcedure(const char* name) const
{
    const CString n(name ? name : "");
    for (const auto& p : m_p->procedures)
        if (p == n) return p;
    return CString();
}

BOOL CHMIScriptObject::RunProcedure(const char* name, std::shared_ptr<SafeArray>& args, Variant& result)
{
    auto s = m_p;
    if (!s->control) return FALSE;
    const CString proc = FindProcedure(name);
    if (proc.IsEmpty()) return FALSE;
    std::vector<Variant> list;
    // The run gets its own list; nothing is written back to args, and a null args means no
    // arguments.
    if (args) list = args->Data();
    ++s->busy;
    const bool ok = s->control->Run(ToQString(proc), list, result);
    --s->busy;
    return ok ? TRUE : FALSE;
}

CString CHMIScriptObject::GetErrorString()
{
    auto s = m_p;
    s->error.Empty();
    if (!s->control) return s->error;
    const ScriptError& e = s->control->Error();
    if (!e.set) return s->error;
    // The text is built before ClearError because e refers to the control's error. The error can
    // be fetched once: a second call finds none and returns an empty string.
    s->error = CutToBytes(ErrorLine(e, e.line), 256);
    s->control->ClearError();
    return s->error;
}

BOOL CHMIScriptObject::SetTimeout(LONG ms)
{
    if (!m_p->control) return FALSE;
    m_p->control->SetTimeout(static_cast<int>(ms));
    return TRUE;
}

BOOL CHMIScriptObject::RefreshProcedureList()
{
    if (!m_p->control) return FALSE;
    m_p->Refresh();
    return TRUE;
}

// Unlike Restart this also forgets the named objects, so the caller must add them again before
// running code that uses them.
void CHMIScriptObject::ResetEngine()
{
    auto s = m_p;
    if (!s->control) return;
    s->control->Reset();
    s->procedures.clear();
    s->objects.clear();
    s->globalLoaded.Empty();
    s->lastBody.Empty();
    s->loadedBytes = 0;
}

BOOL CHMIScriptObject::ExecuteStatement(const char* statement)
{
    auto s = m_p;
    if (!s->control) return FALSE;
    const bool ok = s->control->ExecuteStatement(ToQString(CString(statement ? statement : "")));
    // A statement can define procedures, and may have done so before it failed, so the list is
    // read again either way.
    s->Refresh();
    return ok ? TRUE : FALSE;
}

BOOL CHMIScriptObject::LoadScriptFile(const char* path)
{
    QFile f(QString::fromLocal8Bit(path ? path : ""));
    if (!f.open(QIODevice::ReadOnly)) return FALSE;
    const QByteArray bytes = f.readAll();
    // readAll returns what it got even when reading broke off; without this test half a script
    // could be loaded.
    if (f.error() != QFileDevice::NoError) return FALSE;
    return AddScript(CString(bytes.constData(), static_cast<int>(bytes.size())));
}

size_t CHMIScriptObject::GetLoadedCodeSize() const { return m_p->loadedBytes; }

int CHMIScriptObject::Busy() const { return m_p->control ? m_p->control->Busy() : 0; }

CString CHMIScriptObject::WrapEventBody(const CString& body, BOOL bVBScript)
{
    CString b = body;
    b.Trim();
    CString out;
    if (bVBScript) out = "Function main(strShapeKey1, shape)\r\n\r\n" + b + "\r\nEnd Function\r\n";
    else out = "function main(strShapeKey1, shape)\r\n{\r\n" + b + "\r\n}\r\n";
    return out;
}

CHMIScriptObject::EventResult CHMIScriptObject::RunEventScript(const CString& body, const CString& globalScript,
                                                               const CString& key, LONG shape, CString& strError)
{
    strError.Empty();
    auto s = m_p;
    CString trimmed = body;
    trimmed.Trim();
    // Tested before the control, so a blank script is no error even without an engine.
    if (trimmed.IsEmpty()) return EventEmpty;
    if (!s->control) {
        strError = "Error: the script engine could not be created; in line 0";
        return EventNoEngine;
    }
    const BOOL vb = s->language.CompareNoCase("VBScript") == 0;
    const CString wrapped = WrapEventBody(trimmed, vb);
    constexpr int kHeaderLines = 2;

    // Must come before the comparisons below: Restart empties both remembered texts, which makes
    // the global script and the body load again in this same run.
    if (s->loadedBytes > kCodeLimit) s->Restart();

    CString global = globalScript;
    global.Trim();
    if (!global.IsEmpty() && global != s->globalLoaded) {
        if (!s->Add(global)) {
            const ScriptError& e = s->control->Error();
            strError = CutToBytes(ErrorLine(e, e.line), 256);
            s->control->ClearError();
            return EventLoadFailed;
        }
        // Remembered only after a successful load, so a global script that fails is tried, and
        // reported, on each run.
        s->globalLoaded = global;
        // The global script may define a main of its own, so the body has to be loaded again after
        // it.
        s->lastBody.Empty();
    }
    if (wrapped != s->lastBody) {
        s->lastBody.Empty();
        if (!s->Add(wrapped)) {
            // A syntax error: the main of an earlier load must not run in its place
            const ScriptError& e = s->control->Error();
            strError = CutToBytes(ErrorLine(e, e.line > kHeaderLines ? e.line - kHeaderLines : 1), 256);
            s->control->ClearError();
            return EventLoadFailed;
        }
        s->lastBody = wrapped;
    }
    CString proc;
    for (const auto& p : s->procedures)
        if (p.CompareNoCase("main") == 0) {
            proc = p;
            break;
        }
    // Without a main the first procedure in the list runs instead.
    if (proc.IsEmpty() && !s->procedures.empty()) proc = s->procedures.front();
    if (proc.IsEmpty()) return EventNoProcedure;

    std::vector<Variant> args{Variant::Str(ToQString(key)), Variant::I4(shape)};
    Variant result;
    const CString wrappedCopy = wrapped; // this engine may be closed by the script itself
    ++s->busy;
    // The script may have deleted this object by the time Run returns, so the code after it uses
    // only s and locals, not members.
    const bool ok = s->control->Run(ToQString(proc), args, result);
    --s->busy;
    if (ok) return EventRan;
    const ScriptError& e = s->control->Error();
    int line = e.line;
    // The line is counted in the block it was loaded with: the body's block starts with the
    // procedure's header lines; anything else is in the global script
    const QStringList lines = ToQString(wrappedCopy).split(QStringLiteral("\r\n"));
    if (line > kHeaderLines && line <= lines.size() && lines.at(line - 1).trimmed() == e.text.trimmed())
        line -= kHeaderLines;
    strError = CutToBytes(ErrorLine(e, line), 256);
    s->control->ClearError();
    return EventRunFailed;
}
