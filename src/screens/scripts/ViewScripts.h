#pragma once
// CViewScripts: the script side of one run-time view. It keeps one engine per event id, made
// on first use in the project's language and reused for every later script of that event on
// the page, and the objects every engine knows: "app" and "xform" (bound to this view and the
// model its canvas shows, again before every run), "xmain" and one object per variable marked
// for scripts, under the variable's name, and one per keyed shape of the page whose host class
// is registered (screens/scripts/ShapeHosts.h).
//
// A page or shape script runs as the procedure main(strShapeKey1, shape) after the project's
// global script (system.scp); a failed load or run shows the engine's error line in a message
// box with the information icon and the caller carries on.
//
// The view owns its CViewScripts (made by the script runner on the view's first script), so
// engines and objects go with the view.
#include "screens/QuillmarkView.h"
#include "script/HMIScriptEngine.h"
#include "script/ScriptViewLink.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CHMIScriptMethodHost;
class CHMIApplicationHostObj;
class CHMIWindowHostObj;

class CViewScripts : public CScriptViewLink, public CScriptAppLink {
public:
    explicit CViewScripts(CQuillmarkView* view);
    ~CViewScripts() override;
    CViewScripts(const CViewScripts&) = delete;
    CViewScripts& operator=(const CViewScripts&) = delete;

    // The script side of a view, made when the view has none yet
    static CViewScripts& Of(CQuillmarkView* view);

    // The engine for the event id, made when the view has none for it yet
    CHMIScriptEngine* GetScriptEngine(int nEventId);
    // Runs one page or shape script of the view on the engine of its event
    CHMIScriptEngine::EventResult RunShapeScript(int nEventId, const CString& strKey, CQZDrawShape* pShape,
                                                 const CString& strScript);
    size_t EngineCount() const { return m_engines.size(); }
    const CString& LastError() const { return m_strLastError; }
    CHMIScriptMethodHost& App();
    CHMIApplicationHostObj& Xmain();
    CHMIWindowHostObj& Xform();
    // app and xform see this view and the model its canvas shows now
    void BindScriptObjects();

    // CScriptViewLink
    CQZDataModel* GetModel() override;
    CQZPCanvasCore* GetCanvas() override;
    BOOL IsShapeOnScreen(const CQZDrawShape* shape) override;
    CQZDrawShape* FindRuntimeShape(const CString& key) override;
    CQZDrawShape* FindShapeByID(UINT id) override;
    void OnScreenReplaced() override;
    BOOL ExportSvg(const CString& path) override;
    CString GetWindowFile() override;
    void CloseScriptEngines() override;
    void BuildScriptObjects() override;
    void RefreshFromData() override;
    void UpdateVisibleShapes(const std::vector<CQZDrawShape*>& shapes) override;
    BOOL IsLockUpdate() override;
    void LockUpdate(BOOL lock) override;
    void PrintPage() override;
    void PrintPreview() override;
    void ShowPopupScreen(const CString& path, const CString& title, int cx, int cy) override;
    void CloseParentDialog() override;

    // CScriptAppLink
    BOOL FindShapeOnOpenScreens(const CQZDrawShape* shape, CString& accessList) override;

    // What a run of the event is called in messages and the log ("the page timer 1 script of
    // main.yjg", "the click script of shape 'pump' on main.yjg")
    std::string ScriptName(int nEventId, const CString& strKey) const;

private:
    void UnbindShapeHosts();
    // A timer's script that took most of its timer's period is told in the log, once
    void ReportSlowTimer(int nEventId, const std::string& name, std::chrono::steady_clock::duration took);
    std::set<int> m_slowReported;
    CQuillmarkView* m_pView;
    automation::DispatchPtr m_app, m_xform, m_xmain;
    // The named objects every engine of the view knows besides app and xmain: variables, then
    // shapes, in the order they were made
    struct NamedHost {
        CString strName;
        automation::DispatchPtr pObject;
    };
    std::vector<NamedHost> m_hosts;
    std::vector<std::unique_ptr<CHMIScriptEngine>> m_engines;
    CString m_strLastError;
};

// Routes the scripts of every run-time view through its engines (SetScreenScriptRunner)
void InstallViewScripts();
