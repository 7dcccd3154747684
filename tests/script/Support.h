/*
 * Project sets up a temporary program folder, an app whose message boxes and outside actions go to
 * recording objects, and a TestView on that app. TestView::Run fetches or creates the engine for
 * an event id and hands it the script. What the script causes comes back through the
 * CScriptViewLink and CScriptAppLink overrides, many of which only record into public fields for a
 * test to read. Variables have to be in the workspace before the view is built, because its
 * constructor turns them into script objects, and an engine is given those objects only when it is
 * created.
 */
#pragma once
// A small run-time view in the test: it owns its engines (one per event id) and its variable
// objects as the screen view does, binds app and xmain, and runs event scripts through the
// engine wrapper. The project is built through the project model's API.
#include "app/Quillmark.h"
#include "korvane/QZDrawShape.h"
#include "platform/sys/Paths.h"
#include "script/HMIApplicationHostObj.h"
#include "script/HMIScriptMethodHost.h"
#include "platform/scriptctl/HMIScriptObject.h"
#include "script/HMIScriptEngine.h"
#include "script/HMIVarHost.h"

#include <QCoreApplication>
#include <QDir>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace scripttest {

using automation::DispatchPtr;

class TestHost : public CScreenHost {
public:
    int MessageBox(const CString& text, UINT type) override
    {
        // Recorded before onMessage runs, so the callback already finds this text and type at the
        // end of the lists.
        messages.push_back(text);
        types.push_back(type);
        if (onMessage) onMessage(text);
        return 1; // OK
    }
    BOOL LoginDialog(CQuillmarkApp&, CString& name) override
    {
        name = loginName;
        // An empty loginName plays the cancelled dialog: name is overwritten with the empty text
        // and the answer is FALSE.
        return !loginName.IsEmpty();
    }
    BOOL OpenScreen(const CString& path) override
    {
        opened.push_back(path);
        return TRUE;
    }
    std::vector<CString> opened;
    std::vector<CString> messages;
    // Filled in step with messages: types[i] belongs to messages[i].
    std::vector<UINT> types;
    std::function<void(const CString&)> onMessage;
    CString loginName;
};

class TestOutside : public COutsideActions {
public:
    BOOL StartProgram(const std::string& program, const std::vector<std::string>&) override
    {
        started.push_back(program);
        // The attempt is recorded even when result is FALSE, so a test can check both the call and
        // the script's handling of a failure.
        return result;
    }
    BOOL OpenDocument(const std::string& path) override
    {
        opened.push_back(path);
        return result;
    }
    void PlaySoundFile(const std::string&) override {}
    std::vector<std::string> started, opened;
    BOOL result = TRUE;
};

class TestView : public CScriptViewLink, public CScriptAppLink {
public:
    explicit TestView(CQuillmarkApp& app) : m_app(app)
    {
        m_appHost = automation::MakeDispatch<CHMIScriptMethodHost>();
        m_xmain = automation::MakeDispatch<CHMIApplicationHostObj>();
        App().SetApplication(&app);
        App().Bind(this);
        Xmain().SetApplication(&app);
        Xmain().SetAppLink(this);
        // A virtual call in a constructor runs this class's own version; a class derived from
        // TestView would not get its override called here.
        BuildScriptObjects();
    }
    ~TestView() override
    {
        m_engines.clear(); // engines before the objects they were given
        m_vars.clear();
    }
    // The casts here and in Xmain hold because the constructor puts exactly these types behind the
    // two pointers.
    CHMIScriptMethodHost& App() { return *static_cast<CHMIScriptMethodHost*>(m_appHost.get()); }
    CHMIApplicationHostObj& Xmain() { return *static_cast<CHMIApplicationHostObj*>(m_xmain.get()); }

    // The returned pointer survives growth of m_engines, since the vector moves only the owning
    // pointers, but it dangles once CloseScriptEngines has run.
    CHMIScriptEngine* GetScriptEngine(int id)
    {
        for (auto& e : m_engines)
            if (e->m_nEventID == id) return e.get();
        // The language is taken from the workspace when the engine is made, so m_bWithBasic must
        // be set before the first run of an event id.
        auto e = std::make_unique<CHMIScriptEngine>(CHMIScriptEngine::ProjectUsesVBScript(m_app.m_pWorkSpace));
        e->AddObject("app", m_appHost, TRUE);
        e->AddObject("xmain", m_xmain, TRUE);
        for (auto& v : m_vars) e->AddObject(static_cast<CHMIVarHost*>(v.get())->m_strScriptName, v, TRUE);
        e->Object().SetTimeout(-1);
        e->m_nEventID = id;
        m_engines.push_back(std::move(e));
        return m_engines.back().get();
    }
    CHMIScriptEngine::EventResult Run(const CString& body, int eventId = 1001, LONG shape = 0)
    {
        App().Bind(this);
        CHMIScriptEngine* e = GetScriptEngine(eventId);
        // globalScript is read on each run, so a test may change it between two runs; lastError is
        // handed over for the engine to fill.
        return e->RunEventScript(body, globalScript, "key1", shape, lastError);
    }

    // CScriptViewLink
    void CloseScriptEngines() override
    {
        ++closes;
        // The next Run builds a new engine, which then receives the variable objects present at
        // that time.
        m_engines.clear();
    }
    void BuildScriptObjects() override
    {
        // Engines that already exist are not given the new objects; they have to be closed for a
        // later run to see them.
        m_vars.clear();
        std::vector<CString> names;
        for (CParamObj* p : m_app.m_pWorkSpace->GetParamList()) {
            if (!p->AsScriptObj) continue;
            CString key = p->strName;
            key.Trim();
            bool taken = false;
            // Names are compared trimmed and without regard to case, and the first one wins: after
            // "Pump", a variable " pump " gets no object of its own.
            for (const auto& n : names) taken = taken || n.CompareNoCase(key) == 0;
            if (taken) continue;
            names.push_back(key);
            DispatchPtr h = automation::MakeDispatch<CHMIVarHost>();
            auto* vh = static_cast<CHMIVarHost*>(h.get());
            vh->SetTag(p);
            vh->m_strScriptName = p->strName;
            m_vars.push_back(h);
        }
    }
    BOOL IsShapeOnScreen(const CQZDrawShape* shape) override
    {
        // Only addresses are compared and the argument is never dereferenced, so a shape that is
        // already gone can be asked about.
        for (auto* s : shapes)
            if (s == shape) return TRUE;
        return FALSE;
    }
    CQZDrawShape* FindRuntimeShape(const CString& key) override
    {
        // The wanted key is trimmed and lower-cased, the map's keys are not: " Tank " finds an
        // entry "tank", while an entry stored as "Tank" is never found.
        CString k = key;
        k.Trim();
        k.MakeLower();
        auto it = keys.find(k);
        return it == keys.end() ? nullptr : it->second;
    }
    CQZDrawShape* FindShapeByID(UINT id) override
    {
        for (auto* s : shapes)
            if (s->GetShapeID() == id) return s;
        return nullptr;
    }
    void UpdateShapesForTag(CParamObj* param, std::vector<CQZDrawShape*>& changed) override
    {
        tagRefreshes.push_back(param->strName);
        // Reports every listed shape whatever the variable is, so redraw counts depend on shapes
        // alone.
        changed = shapes;
    }
    void UpdateVisibleShapes(const std::vector<CQZDrawShape*>& list) override
    {
        redrawn += static_cast<int>(list.size());
        // Keeps the lock state at the moment of the redraw, which the script may change again
        // before the test looks.
        lockedWhileRedrawing = locked;
    }
    BOOL IsLockUpdate() override { return locked; }
    void LockUpdate(BOOL b) override { locked = b; }
    int GetTimer1Runs() override { return timer1Runs; }
    void SetTimer1Runs(int n) override { timer1Runs = n; }
    double GetTimer1Step() override { return timer1Step; }
    void SetTimer1Step(double d) override { timer1Step = d; }

    // CScriptAppLink
    void WriteVarValue(const CString& name, double value) override { writes.emplace_back(name, value); }

    CString globalScript;
    CString lastError;
    int closes = 0;
    BOOL locked = FALSE;
    int timer1Runs = 0;
    double timer1Step = 0.0;
    // Writes are only noted here in call order; the variable itself keeps its value.
    std::vector<std::pair<CString, double>> writes;
    std::vector<CQZDrawShape*> shapes;          // not owned
    std::map<CString, CQZDrawShape*> keys;      // lower-cased key
    std::vector<CString> tagRefreshes;
    int redrawn = 0;
    // Starts as TRUE, so a FALSE proves that a redraw took place and that it ran unlocked.
    BOOL lockedWhileRedrawing = TRUE;
    size_t EngineCount() const { return m_engines.size(); }

private:
    // A reference, so the app has to outlive the view.
    CQuillmarkApp& m_app;
    DispatchPtr m_appHost, m_xmain;
    std::vector<DispatchPtr> m_vars;
    std::vector<std::unique_ptr<CHMIScriptEngine>> m_engines;
};

inline CParamObj* AddVar(CQuillmarkApp& app, const char* name, int id, QZ_VALUE value, int kind = PARAM_TYPE_DEVICE,
                         BOOL scriptObject = TRUE)
{
    auto* p = new CParamObj;
    p->strName = name;
    p->m_nUniqueID = id;
    p->m_value = value;
    p->m_varType = kind;
    // With FALSE the variable is in the workspace but BuildScriptObjects passes it over, so
    // scripts have no object for it.
    p->AsScriptObj = scriptObject;
    app.m_pWorkSpace->AddParam(p);
    return p;
}

// The fixture project: variables of every value type and both kinds, two users, one recipe
struct Project {
    explicit Project(bool vb)
    {
        static int n = 0;
        // The process id separates test processes running side by side, the counter separates
        // projects within one process.
        dir = QDir::tempPath() + QStringLiteral("/qm_script_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
        QDir().mkpath(dir);
        SetProgramFolder(dir);
        app.SetScreenHost(&host);
        app.SetOutsideActions(&outside);
        app.m_pWorkSpace->m_bWithBasic = vb ? 1 : 0;
        AddVar(app, "n1", 1001, QZ_VALUE(0.0));
        AddVar(app, "n2", 1002, QZ_VALUE(0.0));
        AddVar(app, "n3", 1003, QZ_VALUE(0.0));
        AddVar(app, "b1", 1004, QZ_VALUE(false));
        AddVar(app, "i1", 1005, QZ_VALUE(5));
        AddVar(app, "f1", 1006, QZ_VALUE(1.5f));
        AddVar(app, "t1", 1007, QZ_VALUE("12abc"));
        AddVar(app, "t2", 1008, QZ_VALUE("x"));
        AddVar(app, "g1", 2001, QZ_VALUE(0.0), PARAM_TYPE_GLOBAL);
        AddVar(app, "gt", 2002, QZ_VALUE("g"), PARAM_TYPE_GLOBAL);
        auto* admin = new CUserObj;
        admin->m_strName = "Admin";
        admin->m_strPassword = "Adm1n";
        admin->m_nType = 1;
        admin->m_arrAreas = {1, 2};
        app.m_pWorkSpace->AddUser(admin);
        auto* op = new CUserObj;
        op->m_strName = "Oper";
        op->m_strPassword = "op";
        op->m_arrAreas = {3};
        app.m_pWorkSpace->AddUser(op);
        auto* r = new CRecipeObj;
        r->RecipeName = "r1";
        r->RecipeExpressionValue = "n2,77";
        app.m_pWorkSpace->AddRecipe(r);
        app.SetCurrentUser(admin);
        // Comes last because the view's constructor walks the parameters added above.
        view = std::make_unique<TestView>(app);
    }
    ~Project()
    {
        // The view goes while the app is still whole; the app itself is destroyed after this body,
        // as a member.
        view.reset();
        QDir(dir).removeRecursively();
    }
    CParamObj* Var(const char* name) { return app.m_pWorkSpace->FindParam(name); }

    QString dir;
    // host and outside are declared before app, so they are destroyed after it and its pointers to
    // them stay valid throughout its life.
    TestHost host;
    TestOutside outside;
    CQuillmarkApp app;
    std::unique_ptr<TestView> view;
};

} // namespace scripttest
