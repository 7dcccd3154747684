#pragma once
// The fixture of the script tests over real screens: the real application object with the
// variables x and y, a main frame whose message boxes are recorded, the view scripts
// installed, and screens opened from files written by the screen model.
#include "app/Quillmark.h"
#include "platform/sys/Paths.h"
#include "platform/win/WinDefs.h"
#include "screens/ExtDataModel.h"
#include "screens/FrameScreenHost.h"
#include "screens/QuillmarkDoc.h"
#include "screens/QuillmarkView.h"
#include "screens/scripts/ViewScripts.h"
#include "script/HMIVarHost.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace screentest {

// Runs the event loop until f holds (up to 15 s on a busy machine)
template <class F>
bool Until(F f)
{
    QDeadlineTimer deadline(15000);
    while (!f()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

class RecordingHost : public CFrameScreenHost {
public:
    int MessageBox(const CString& text, UINT type) override
    {
        messages.push_back(text);
        types.push_back(type);
        return IDOK;
    }
    std::vector<CString> messages;
    std::vector<UINT> types;
};

class ScreenScriptFixture {
protected:
    // A project of two variables x and y, its main frame and the view scripts installed
    void SetUpScreens(BOOL vb)
    {
        ASSERT_TRUE(dir.isValid());
        SetProgramFolder(dir.path());
        QDir(dir.path()).mkpath("YjgFiles");
        CWorkSpaceObj* ws = app.m_pWorkSpace;
        ws->m_bWithFullScreen = 0;
        ws->m_bTitleBar = 1;
        ws->m_bWithMenu = 1;
        ws->m_nTimer = 100000; // the tests drive the refresh passes themselves
        ws->m_bWithBasic = vb;
        app.m_strProjectFile = "Test.qmp";
        ws->strMainApp = "main.yjg";
        x = AddVar("x");
        y = AddVar("y");
        InstallViewScripts();
        ASSERT_TRUE(host.CreateMainFrame(app));
        app.SetScreenHost(&host);
    }
    void TearDownScreens()
    {
        host.DestroyMainFrame();
        app.SetScreenHost(nullptr);
        SetScreenScriptRunner(nullptr);
        QCoreApplication::processEvents();
    }
    CParamObj* AddVar(const char* name)
    {
        auto* p = new CParamObj;
        p->strName = name;
        p->m_varType = 101;
        p->m_value = QZ_VALUE(0.0);
        p->m_dMax = 1e9;
        p->m_dMin = -1e9;
        p->AsScriptObj = TRUE;
        app.m_pWorkSpace->AddParam(p);
        return p;
    }
    static double Value(CParamObj* p)
    {
        CHMIVarHost h;
        h.SetTag(p);
        return h.GetValue();
    }
    static void SetValue(CParamObj* p, double d)
    {
        CHMIVarHost h;
        h.SetTag(p);
        h.SetValue(d);
    }
    CQuillmarkView* Open(CExtDataModel& m, const char* name = "main.yjg")
    {
        m.SetCanvasSize(CSize(300, 200));
        m.SetPagePosition(QZPRect(0, 0, 300, 200));
        const CString path = FromNativePath(QDir(dir.path()).filePath(QString("YjgFiles/") + name));
        EXPECT_TRUE(m.SaveDocument(path)) << m.GetLastError().GetString();
        if (!host.OpenScreen(path) || host.GetDocuments().empty())
            return nullptr;
        CQuillmarkView* v = host.GetDocuments().back()->GetRuntimeView();
        if (v && v->IsPageOpenPending())
            v->RenderPage();
        return v;
    }

    QTemporaryDir dir;
    CQuillmarkApp app;
    RecordingHost host;
    CParamObj* x = nullptr;
    CParamObj* y = nullptr;
};

} // namespace screentest
