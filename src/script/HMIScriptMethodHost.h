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
    void SetTag(CParamObj* p, double x, int kind);
    void SetTagText(CParamObj* p, const CString& text, int kind);
    CParamObj* FindByName(const CString& name) const;
    CParamObj* FindById(int id) const;
    BOOL AddTag(const CString& name, int id, int valueType, double init, int kind);
    BOOL DeleteTag(CParamObj* p);

    // The members of the dispatch table (its rows in HMIScriptMethodHost.cpp), by DISPID.
    // 520-530 shape values and canvas
    double ConvertToMapLog(double value, int n, BOOL flag);
    double GetGaugeCurrentValue(LONG shape);
    void SetGaugeCurrentValue(LONG shape, double value);
    double GetCurrentValue(LONG shape);
    void SetCurrentValue(LONG shape, double value);
    void ShowScrollBar(BOOL horizontal, BOOL vertical);
    LONG GetShapeID(LONG shape);
    void SetShapeID(LONG shape, LONG id);
    LONG FindShapeByID(LONG id);
    void LockUpdate(BOOL lock);
    BOOL IsLockUpdate();
    // 531-544
    double GetVarValue(const CString& name);
    CString GetVarValue2(const CString& name);
    void CloseApp();
    double GetGVarValue(const CString& name);
    void SetGVarValue(const CString& name, double value);
    int GetCurTimerStep();
    void SetCurTimerStep(int n);
    void CloseThisDialog();
    void ShowYjgInDialog(const CString& name);
    double EvaluateExp(const CString& text);
    void TrackNumber(LONG n);
    void TraceText(const CString& text);
    int GetAppTimerCount();
    void SetAppTimerCount(int n);
    // 545-553 screens, timers, reports
    void ShowYjgWindow(const CString& name);
    void CloseYjgWindow(const CString& name);
    int GetCurTimerStep2();
    void SetCurTimerStep2(int n);
    int GetCurTimerStep1();
    void SetCurTimerStep1(int n);
    // 554-565 users, sounds, folders
    void LogonWith(const CString& name, const CString& password);
    CString GetAllUsers();
    void ShowWarnBar(BOOL show);
    BOOL VADAdaySound(const CString& file);
    CString GetAppPath();
    CString GetMediaPath();
    CString GetYjgPath();
    void SetAppPath(const CString& path);
    BOOL InitAppData();
    void StartAutoRun();
    void StopAutoRun();
    void UpdatePlayer();
    // 566-577 tag entries
    void SetDRTag(const CString& name, double value);
    void SetDRTagExt(LONG id, double value);
    void SetSRTag(const CString& name, const CString& text);
    void SetSRTagExt(LONG id, const CString& text);
    void SetDGTag(const CString& name, double value);
    void SetDGTagExt(LONG id, double value);
    void SetSGTag(const CString& name, const CString& text);
    void SetSGTagExt(LONG id, const CString& text);
    double GetDTag(const CString& name);
    double GetDTagExt(LONG id);
    CString GetSTag(const CString& name);
    CString GetSTagExt(LONG id);
    // 578-581 values of run-time shapes
    void SetResDValue(const CString& name, double value);
    void SetResDValueExt(LONG id, double value);
    void SetResSValue(const CString& name, const CString& text);
    void SetResSValueExt(LONG id, const CString& text);
    // 582-585 enumeration
    LONG GetTagSize();
    LONG GetTagAt(LONG index);
    CString GetTagName(LONG handle);
    double GetTagValue(LONG handle);
    // 586-598
    void PlaySound(const CString& file);
    BOOL CanPlaySound();
    void UpdateVarChange();
    BOOL AddGTag(const CString& name, LONG id, int valueType, double init);
    BOOL AddRTag(const CString& name, LONG id, int valueType, double init);
    BOOL DeleteTagWithName(const CString& name);
    BOOL DeleteTagWithId(LONG id);
    void FlashShapeWithName(const CString& name);
    void UpdateRect(LONG left, LONG top, LONG right, LONG bottom);
    void MsgBox(const CString& text, int kind);
    void Beep(int sound);
    void AddEvent(const CString& name, const COleDateTime& time, const CString& description, int type);
    void PrintScreen();

private:
    CQuillmarkApp* m_pApp = nullptr;
};
