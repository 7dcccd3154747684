#pragma once
// A Qt application for the whole suite, and a fixture with a running application object, a
// project with a few variables, the frame host with its main frame, and screen files written
// through the model's own save into a temporary program folder.
#include "app/Quillmark.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZRectShape.h"
#include "platform/sys/Paths.h"
#include "screens/ExtDataModel.h"
#include "screens/FrameScreenHost.h"
#include "screens/Frames.h"
#include "screens/MainFrame.h"
#include "screens/MotionShapes.h"
#include "screens/PropIds.h"
#include "screens/QuillmarkDoc.h"
#include "screens/QuillmarkView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace view_test {

// Lets the event loop run for about ms milliseconds (timers fire, queued calls run).
inline void QTest_Wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
}

using namespace screen_props;

inline CParamObj* AddVar(CQuillmarkApp& app, const char* name, double value, int id = 0)
{
    auto* p = new CParamObj;
    p->strName = name;
    if (id)
        p->m_nUniqueID = id;
    p->m_varType = 101;
    p->m_value = QZ_VALUE(value);
    p->dCurValue = value;
    p->m_dMax = 1e9;
    app.m_pWorkSpace->AddParam(p);
    app.BindVariablesInAllParsers();
    return p;
}

inline void SetVar(CParamObj* p, double d)
{
    p->dCurValue = d;
    p->m_value = QZ_VALUE(d);
}

template <class T>
T* AddShape(CExtDataModel& m, const char* key, QZPRect rc)
{
    auto* s = new T;
    s->Create(rc, key);
    s->SetKeyId1(key);
    m.InsertShape(s);
    return s;
}

inline void Bind(CQZDrawShape* s, const char* expr)
{
    s->PutPropBoolValue(PID_VALUE_BOUND, TRUE);
    s->PutPropStringValue(PID_FIRST_VALUE_EXPR, expr);
    s->SetKeyId3(expr);
}

struct ScriptLog {
    std::vector<CScreenScriptRun> runs;
    int Count(int eventId) const
    {
        int n = 0;
        for (const auto& r : runs)
            n += r.nEventId == eventId;
        return n;
    }
};

class ViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetProgramFolder(dir.path());
        QDir(dir.path()).mkpath("YjgFiles");
        CWorkSpaceObj* ws = app.m_pWorkSpace;
        ws->m_bWithFullScreen = 0;
        ws->m_bTitleBar = 1;
        ws->m_bWithMenu = 1;
        ws->m_bAlwaysOnTop = 0;
        ws->m_nTimer = 100000;  // the tests drive the passes themselves
        app.m_strProjectFile = "Test.qmp";
        ws->strMainApp = "main.yjg";
        SetScreenScriptRunner([this](const CScreenScriptRun& r) { scripts.runs.push_back(r); });
        ASSERT_TRUE(host.CreateMainFrame(app));
        app.SetScreenHost(&host);
    }
    void TearDown() override
    {
        host.DestroyMainFrame();
        app.SetScreenHost(nullptr);
        SetScreenScriptRunner(nullptr);
        QCoreApplication::processEvents();
    }

    CString ScreenPath(const char* name) const
    {
        return FromNativePath(QDir(dir.path()).filePath(QString("YjgFiles/") + name));
    }
    CString Save(CExtDataModel& m, const char* name)
    {
        const CString path = ScreenPath(name);
        EXPECT_TRUE(m.SaveDocument(path)) << m.GetLastError().GetString();
        return path;
    }
    // Opens a screen and paints it once, as the first paint opens the page.
    CQuillmarkView* Open(const CString& path)
    {
        const size_t before = host.GetDocuments().size();
        if (!host.OpenScreen(path))
            return nullptr;
        auto docs = host.GetDocuments();
        if (docs.size() != before + 1)
            return nullptr;
        CQuillmarkView* v = docs.back()->GetRuntimeView();
        if (v && v->IsPageOpenPending())
            v->RenderPage();
        return v;
    }
    static CFrameWnd* Frame(CQuillmarkView* v) { return v->GetParentFrame(); }

    QTemporaryDir dir;
    CQuillmarkApp app;
    CFrameScreenHost host;
    ScriptLog scripts;
};

} // namespace view_test
