#pragma once
// Helpers of the alarm tests: the application object with one alarmed variable, its project
// database (SQLite through the driver manager), and a running screen with alarm tables on it.
#include "../database/DbTestEnv.h"
#include "../database/DatabaseReads.h"
#include "ListsTestSupport.h"

#include "app/Quillmark.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZPCanvasCore.h"
#include "lists/HMIWarningWnd.h"
#include "lists/shape/HMIAlarmListShape.h"
#include "platform/sys/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lists_test {

// The application with variable "Boiler1" (id 1501) alarmed above 80 and 90
struct AlarmApp {
    CQuillmarkApp app;
    CParamObj* v = nullptr;
    double next = 81;

    explicit AlarmApp(const char* tag)
    {
        static int n = 0;
        const std::string dir = qmtest::OdbcTestDir() + "/" + tag + std::to_string(++n);
        std::filesystem::create_directories(dir);
        SetProgramFolder(QString::fromStdString(dir));
        v = new CParamObj;
        v->strName = "Boiler1";
        v->m_nUniqueID = 1501;
        v->m_varType = PARAM_TYPE_DEVICE;
        v->m_value = QZ_VALUE(0);
        v->m_dMax = 1e9;
        v->m_bWarning = v->m_bWarningHigh = v->m_bWarningHighHigh = 1;
        v->m_dHighValue = 80;
        v->m_dHighHighValue = 1e8;
        v->strOther = "Boiler hot";
        app.m_pWorkSpace->AddParam(v);
        app.PrepareVariableLists();
    }
    void OpenDatabase(const char* project)
    {
        app.m_strProjectFile = project;
        ASSERT_TRUE(app.OpenProjectDatabase()) << app.m_database.GetErrorMessage().GetString();
    }
    // One alarm from the real alarm check, each with a value of its own
    void Raise()
    {
        v->dPrevValue = v->dCurValue;
        v->dCurValue = next;
        v->m_value.m_nValue = int(next);
        next += 1;
        app.CheckAlarms(v);
    }
    int Rows(const char* sql) { return app.m_database.ExecuteQuery(sql); }
    CString Col(int row, const char* col)
    {
        CString s;
        if (const CODBCRow* r = app.m_database.GetRow(row))
            if (const CDBVariant* x = r->Lookup(col))
                CODBCDatabase::DBVariantToString(*x, s);
        return s;
    }
};

// A running screen (a model on a canvas with a window) with alarm tables
struct AlarmScreen {
    CWnd parent;
    CQZDataModel model;
    CQZPCanvasCore canvas;
    explicit AlarmScreen(int cx = 1100, int cy = 500)
    {
        parent.CreateEx(0, nullptr, "alarms", WS_OVERLAPPEDWINDOW, CRect(0, 0, cx, cy), nullptr, 0);
        parent.ShowWindow(SW_SHOWNORMAL);
        canvas.SetCanvasWnd(&parent);
        canvas.SetCurrentModel(&model);
    }
    ~AlarmScreen()
    {
        canvas.SetCurrentModel(nullptr);
        parent.DestroyWindow();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CHMIAlarmListShape* Add(const QZPRect& rc = QZPRect(0, 0, 1080, 480))
    {
        auto* s = new CHMIAlarmListShape;
        s->Create(rc, "");
        model.InsertShape(s);
        return s;
    }
};

} // namespace lists_test
