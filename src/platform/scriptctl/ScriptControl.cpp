/*
 * Passes script calls to one language engine and keeps what must outlive it: the language name,
 * the settings and the last error. Rebuild makes the engine from the stored values, so a setter
 * both stores its value and hands it to a live engine. Calls that enter the engine take a Hold
 * first, which keeps the control alive and makes SetLanguage and Reset refuse to replace the
 * engine until they return. A failing call copies its error; a later success leaves that copy in
 * place.
 */
#include "platform/scriptctl/ScriptControl.h"

#include "platform/scriptctl/ScriptLanguages.h"

namespace scriptctl {

struct CScriptControl::Hold {
    explicit Hold(CScriptControl* c) : c(c)
    {
        c->AddRef();
        ++c->m_busy;
    }
    ~Hold()
    {
        // The count drops before Release, because Release may delete the control and m_busy with
        // it.
        --c->m_busy;
        c->Release();
    }
    CScriptControl* c;
};

CScriptControl* CScriptControl::Create() { return new CScriptControl(); }

CScriptControl::CScriptControl() { Rebuild(); }

CScriptControl::~CScriptControl() = default;

void CScriptControl::Release()
{
    if (--m_refs == 0) delete this;
}

void CScriptControl::Rebuild()
{
    // The old engine goes before the new one is made, and the procedure list that described its
    // code goes with it. m_error stays as it was.
    m_engine.reset();
    m_procedures.clear();
    m_engine = CreateScriptEngine(m_language);
    if (m_engine) {
        m_engine->SetTimeout(m_timeout);
        m_engine->SetAllowUI(m_allowUI);
        m_engine->SetMemoryLimit(m_memoryLimit);
    }
}

void CScriptControl::SetMemoryLimit(std::int64_t bytes)
{
    m_memoryLimit = bytes;
    if (m_engine) m_engine->SetMemoryLimit(bytes);
}

void CScriptControl::SetAllowUI(bool b)
{
    m_allowUI = b;
    if (m_engine) m_engine->SetAllowUI(b);
}

bool CScriptControl::SetLanguage(const QString& language)
{
    if (m_busy) return false; // the running engine cannot be replaced under its own call
    m_language = language.left(40);
    Rebuild();
    return m_engine != nullptr;
}

void CScriptControl::Reset()
{
    if (m_busy) return;
    Rebuild();
}

void CScriptControl::SetTimeout(int ms)
{
    m_timeout = ms;
    if (m_engine) m_engine->SetTimeout(ms);
}

void CScriptControl::RefreshProcedures()
{
    if (m_engine) m_procedures = m_engine->Procedures();
}

bool CScriptControl::AddObject(const QString& name, const automation::DispatchPtr& obj, bool addMembers)
{
    if (!m_engine) return false;
    Hold h(this);
    ScriptError e;
    if (m_engine->AddObject(name, obj, addMembers, e)) return true;
    m_error = e;
    return false;
}

bool CScriptControl::AddCode(const QString& code)
{
    if (!m_engine) return false;
    Hold h(this);
    ScriptError e;
    const bool ok = m_engine->AddCode(code, e);
    // Done after a failure as well, since the list is read from the engine and not worked out from
    // ok.
    RefreshProcedures();
    if (!ok) m_error = e;
    return ok;
}

bool CScriptControl::ExecuteStatement(const QString& code)
{
    if (!m_engine) return false;
    Hold h(this);
    ScriptError e;
    const bool ok = m_engine->ExecuteStatement(code, e);
    RefreshProcedures();
    if (!ok) m_error = e;
    return ok;
}

bool CScriptControl::Eval(const QString& expr, automation::Variant& result)
{
    if (!m_engine) return false;
    Hold h(this);
    ScriptError e;
    const bool ok = m_engine->Eval(expr, result, e);
    if (!ok) m_error = e;
    return ok;
}

bool CScriptControl::Run(const QString& procName, const std::vector<automation::Variant>& args,
                         automation::Variant& result)
{
    if (!m_engine) return false;
    Hold h(this);
    ScriptError e;
    const bool ok = m_engine->Run(procName, args, result, e);
    if (!ok) m_error = e;
    return ok;
}

} // namespace scriptctl
