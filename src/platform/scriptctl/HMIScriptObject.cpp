#include "platform/scriptctl/HMIScriptObject.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/RegularFile.h"
#include "platform/codepage/CodePage.h"

using automation::SafeArray;
using automation::Variant;

// ---- CHMISafeArray ----
void CHMISafeArray::Create(VARTYPE, int nDims, LONG lBound, LONG nElements)
{
    m_array.reset();
    if (nDims < 1) nDims = 1;
    std::vector<SafeArray::Bound> b(static_cast<std::size_t>(nDims), SafeArray::Bound{lBound, nElements});
    m_array = SafeArray::Create(b);
}

void CHMISafeArray::PutElement(LONG index, const Variant& v)
{
    if (m_array && m_array->GetDim() == 1) m_array->PutElement(index, v);
}

void CHMISafeArray::GetElement(LONG index, Variant& v) const
{
    if (m_array && m_array->GetDim() == 1) m_array->GetElement(index, v);
}

void CHMISafeArray::Attach(std::shared_ptr<SafeArray> a)
{
    if (a) m_array = std::move(a);
}

void CHMISafeArray::AttachFromVariant(const Variant& v)
{
    if (v.IsArray() && v.arrVal()) m_array = v.arrVal();
}

Variant CHMISafeArray::AsVariant() const { return m_array ? Variant::Array(m_array) : Variant(); }

// ---- CHMIScriptObject ----
CHMIScriptObject::CHMIScriptObject()
{
    m_control = scriptctl::CScriptControl::Create();
    m_control->SetAllowUI(false);
    m_control->SetLanguage(ToQString(m_language));
}

CHMIScriptObject::~CHMIScriptObject()
{
    // a run of this engine may still be on the stack (a host closed its engines from inside a
    // script): the control goes when that run returns
    *m_alive = false;
    if (m_control) m_control->Release();
}

void CHMIScriptObject::SetLanguage(const char* language)
{
    CString l(language ? language : "");
    if (l.GetLength() > 40) l = l.Left(40);
    m_language = l;
    if (!m_control) return;
    m_control->SetLanguage(ToQString(l));
    m_procedures.clear();
}

BOOL CHMIScriptObject::AddObject(const char* name, automation::IDispatch* obj, BOOL addMembers)
{
    if (!m_control || !obj || !name) return FALSE;
    return m_control->AddObject(ToQString(name), automation::DispatchPtr(obj), addMembers != 0) ? TRUE : FALSE;
}

BOOL CHMIScriptObject::AddScript(const char* code)
{
    if (!m_control || !code) return FALSE;
    // The control holds itself through its own call; this object may go during it.
    const std::shared_ptr<bool> alive = m_alive;
    const bool ok = m_control->AddCode(ToQString(code));
    if (*alive) RefreshProcedureList(); // a failed addition leaves the list as it was; a run-time error may not
    return ok ? TRUE : FALSE;
}

CString CHMIScriptObject::GetProcedureName(int index) const
{
    if (index < 0 || index >= GetProcedureCount()) return CString();
    return m_procedures[static_cast<std::size_t>(index)];
}

CString CHMIScriptObject::FindProcedure(const char* name) const
{
    if (!name) return CString();
    for (const auto& p : m_procedures)
        if (p == name) return p;
    return CString();
}

BOOL CHMIScriptObject::RefreshProcedureList()
{
    if (!m_control) return FALSE;
    m_procedures.clear();
    for (const auto& p : m_control->Procedures()) m_procedures.push_back(FromQString(p.name));
    return TRUE;
}

void CHMIScriptObject::ResetEngine()
{
    if (!m_control) return;
    m_control->Reset();
    m_procedures.clear();
}

BOOL CHMIScriptObject::RunProcedure(const char* name, std::shared_ptr<SafeArray>& args, Variant& result)
{
    if (!m_control || !name) return FALSE;
    const CString stored = FindProcedure(name);
    if (stored.IsEmpty()) return FALSE; // never passed to the control
    std::vector<Variant> a;
    if (args) a = args->Data();
    Variant r;
    const bool ok = m_control->Run(ToQString(stored), a, r);
    if (ok) result = r;
    return ok ? TRUE : FALSE;
}

namespace {
// The text's first bytes in the code page, at most maxBytes, never cut through a character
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
} // namespace

CString CHMIScriptObject::FormatErrorLine(const scriptctl::ScriptError& e, int line)
{
    // An error that no statement can be named for (a JScript run stopped from outside at its
    // time limit) leaves out the statement text and line rather than showing "; in line 0"
    if (line <= 0 && e.text.isEmpty()) return CutToBytes(QStringLiteral("Error: ") + e.description, 256);
    return CutToBytes(QStringLiteral("Error: %1, %2; in line %3").arg(e.description, e.text).arg(line), 256);
}

CString CHMIScriptObject::GetErrorString()
{
    m_errorText.Empty();
    if (!m_control) return m_errorText;
    const scriptctl::ScriptError& e = m_control->Error();
    if (!e.set) return m_errorText;
    m_errorText = FormatErrorLine(e, e.line);
    m_control->ClearError();
    return m_errorText;
}

BOOL CHMIScriptObject::SetTimeout(LONG ms)
{
    if (!m_control) return FALSE;
    m_control->SetTimeout(ms);
    return TRUE;
}

BOOL CHMIScriptObject::SetMemoryLimitMB(LONG mb)
{
    if (!m_control) return FALSE;
    m_control->SetMemoryLimit(static_cast<std::int64_t>(std::max<LONG>(mb, 0)) * 1024 * 1024);
    return TRUE;
}

BOOL CHMIScriptObject::ExecuteStatement(const char* statement)
{
    if (!m_control || !statement) return FALSE;
    return m_control->ExecuteStatement(ToQString(statement)) ? TRUE : FALSE;
}

BOOL CHMIScriptObject::LoadScriptFile(const char* path)
{
    if (!path) return FALSE;
    std::string text;
    // A regular file only: a FIFO in a script's place must not hold the player
    if (!regularfile::ReadAll(path, text)) return FALSE;
    return AddScript(text.c_str());
}
