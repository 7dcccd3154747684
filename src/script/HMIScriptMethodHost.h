#pragma once
// CHMIScriptMethodHost: the script object "app" of one screen view. Its dispatch map has 598
// methods whose DISPIDs are their positions. The run-time entries (variables, refresh, shape
// values, screens, timers, users, sounds, folders, messages, events: 520-598) work here; the
// entries that drive the diagram library's editing and drawing (1-519) and the report dialogs
// 551-553 keep their places and raise an error that names them.
#include "app/Quillmark.h"
#include "platform/automation/Dispatch.h"
#include "script/ScriptViewLink.h"

#include <vector>

class CQZDrawShape;

class CHMIScriptMethodHost : public automation::DispatchObject<CHMIScriptMethodHost> {
public:
    static constexpr const char* kProgID = "Marrowgate.HMIScriptMethodHost";
    static constexpr int kEntryCount = 598;

    CHMIScriptMethodHost() = default;
    static const automation::DispatchMap<CHMIScriptMethodHost>& Map();
    QString GetTypeName() override { return QStringLiteral("CHMIScriptMethodHost"); }

    // The view binds the object before every run; null unbinds
    void Bind(CScriptViewLink* view)
    {
        m_pView = view;
        m_pModel = view ? view->GetModel() : nullptr;
    }
    BOOL IsBound() const { return m_pView != nullptr; }
    // The application (the running one unless a test sets another)
    void SetApplication(CQuillmarkApp* app) { m_pApp = app; }
    CQuillmarkApp* App() const { return m_pApp ? m_pApp : GetQuillmarkApp(); }

    // Handles: a shape of the bound screen, a variable of the project
    CQZDrawShape* ResolveShape(LONG handle) const;
    LONG ShapeHandle(CQZDrawShape* shape) const;
    CParamObj* ResolveVariable(LONG handle) const;
    static LONG VariableHandle(CParamObj* param);

    CQZDataModel* m_pModel = nullptr;
    CScriptViewLink* m_pView = nullptr;
    std::vector<POINT> m_arPoints;

    // ---- variables ----
    double GetVarValue(const CString& name);
    CString GetVarValue2(const CString& name);
    double GetGVarValue(const CString& name);
    void SetGVarValue(const CString& name, double value);
    double EvaluateExp(const CString& text);
    void SetTag(CParamObj* p, double x, int kind);
    void SetTagText(CParamObj* p, const CString& text, int kind);
    CParamObj* FindByName(const CString& name) const;
    CParamObj* FindById(int id) const;
    BOOL AddTag(const CString& name, int id, int valueType, double init, int kind);
    BOOL DeleteTag(CParamObj* p);
    // ---- refresh ----
    void UpdatePlayer();
    // ---- screens ----
    void ShowYjgWindow(const CString& name);
    // ---- users ----
    void LogonWith(const CString& name, const CString& password);
    void MsgBox(const CString& text, int kind);

private:
    CQuillmarkApp* m_pApp = nullptr;
};
