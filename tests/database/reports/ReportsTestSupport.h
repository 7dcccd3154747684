#pragma once
// Helpers of the report tests: the application object with a few variables and its project
// database (SQLite through the driver manager) holding real Alarm, Events and RealData rows;
// a dialog run modally and handed to the test once it is up; offscreen grabs as PNG files.
#include "../DbTestEnv.h"
#include "../DatabaseReads.h"

#include "app/Quillmark.h"
#include "database/HMIDatabaseSchema.h"
#include "platform/sys/Paths.h"
#include "database/reports/ExportThreadDlg.h"
#include "database/reports/Graph.h"
#include "database/reports/HMIQueryDlg.h"
#include "platform/win/CDialog.h"
#include "platform/win/ModalLoop.h"
#include "shapes/controls/HMIGridList.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace reports_test {

inline const COleDateTime kDay(2024, 3, 5, 0, 0, 0);

inline QString OutputPath(const char* name)
{
    QDir().mkpath(QM_TEST_OUTPUT_DIR "/reports");
    return QStringLiteral(QM_TEST_OUTPUT_DIR "/reports/%1").arg(name);
}

inline QImage Grab(CWnd& w)
{
    QCoreApplication::processEvents();
    return w.GetWidget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

inline void SavePng(CWnd& w, const char* name) { Grab(w).save(OutputPath(name) + ".png"); }

// The rows every report test finds: alarms of Boiler1 (group 3) and O'Brien (group 5), events,
// and history of "a]b" and O'Brien, all on kDay
inline void FillRecords(CODBCDatabase& db, int nHistory = 40)
{
    for (int i = 0; i < 4; ++i) {
        const bool boiler = i % 2 == 0;
        ASSERT_TRUE(db.ExecuteSQL(hmidb::AlarmInsert(boiler ? "Boiler1" : "O'Brien", kDay + COleDateTimeSpan(0, 8, i, 0),
                                                     1, 81 + i, 80, "too hot", false, boiler ? 3 : 5, 1, "")));
        ASSERT_TRUE(db.ExecuteSQL(hmidb::EventInsert(boiler ? "Start" : "O'Brien", kDay + COleDateTimeSpan(0, 9, i, 0),
                                                     1000 + i, "by operator")));
    }
    std::vector<odbc::SqlLiteral> values;
    for (int i = 0; i < nHistory; ++i)
        hmidb::RealDataValues({i % 2 ? "a]b" : "O'Brien", kDay + COleDateTimeSpan(0, 10, 0, i), i % 2 ? 7 : 8,
                               (i % 20) * 5.0, 1},
                              values);
    ASSERT_TRUE(db.InsertRows("RealData", hmidb::RealDataColumns(), values)) << db.GetDriverError().GetString();
}

// The application with variables Boiler1, O'Brien and a]b, and a hidden one (the application
// keeps variable names in lower case); its database open, in the program folder
struct ReportApp {
    CQuillmarkApp app;
    std::string databaseFile; // the project's SQLite file (unless a station's database is set)
    explicit ReportApp(const char* tag, bool bFill = true)
    {
        static int n = 0;
        const std::string dir = qmtest::OdbcTestDir() + "/" + tag + std::to_string(++n);
        databaseFile = dir + "/" + tag + std::to_string(n) + ".mdb";
        std::filesystem::create_directories(dir);
        SetProgramFolder(QString::fromStdString(dir));
        int id = 1500;
        for (const char* name : {"Boiler1", "O'Brien", "a]b", "Hidden"}) {
            auto* v = new CParamObj;
            v->strName = name;
            v->m_nUniqueID = ++id;
            v->m_varType = CString(name) == "Hidden" ? PARAM_TYPE_HIDDEN : PARAM_TYPE_DEVICE;
            v->m_value = QZ_VALUE(0);
            app.m_pWorkSpace->AddParam(v);
        }
        app.PrepareVariableLists();
        app.m_strProjectFile = (std::string(tag) + std::to_string(n) + ".qmp").c_str();
        EXPECT_TRUE(app.OpenProjectDatabase()) << app.m_database.GetErrorMessage().GetString();
        if (bFill)
            FillRecords(app.m_database);
    }
};

// Samples the first curve (red, the first colour) of a graph where it must be, every 37
// pixels across; its pen is 2 wide, so a pixel around counts. Returns {sampled, found red}.
inline std::pair<int, int> SampleFirstCurve(CGraph& graph)
{
    const QImage img = Grab(graph);
    int sampled = 0, onCurve = 0;
    for (int x = 60; x < img.width() - 60; x += 37) {
        const int row = graph.CurveRowAt(0, x, img.width(), img.height());
        if (row < 0)
            continue;
        ++sampled;
        for (int dy = -2; dy <= 2; ++dy) {
            const QRgb p = img.pixel(x, std::clamp(row + dy, 0, img.height() - 1));
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60) {
                ++onCurve;
                break;
            }
        }
    }
    return {sampled, onCurve};
}

// The heading texts of a report list, in column order
inline std::vector<CString> Headings(CHMIGridList& list)
{
    std::vector<CString> out;
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        LVCOLUMN col{};
        char buf[64] = {};
        col.mask = LVCF_TEXT;
        col.pszText = buf;
        col.cchTextMax = sizeof buf;
        list.GetColumn(c, &col);
        out.emplace_back(buf);
    }
    return out;
}

// Answers the query dialog of the next modal loop: all of kDay, the tag text given, the group
// (-1: none), then OK
inline void QueryNext(const char* tag, int group = -1)
{
    win::OnNextModal([tag, group](CWnd* w) {
        auto* q = static_cast<CHMIQueryDlg*>(w);
        static_cast<CDateTimeCtrl*>(q->GetDlgItem(2018))->SetTime(kDay);
        static_cast<CDateTimeCtrl*>(q->GetDlgItem(2020))->SetTime(kDay + COleDateTimeSpan(1, 0, 0, 0));
        if (group >= 0)
            q->m_comboGroup.ChooseItem(group);
        q->m_comboTag.TypeText(tag);
        q->SendMessage(WM_COMMAND, IDOK, 0);
    });
}

// The owner of exports: notes each finished one's result and hands it back to the registry, as
// the History Report does
class ExportOwner : public CWnd {
public:
    std::vector<CExportWorker::Result> finished;
    ExportOwner() { CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0); }
    ~ExportOwner() override { DestroyWindow(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_EXPORT_FINISHED) {
            auto* dlg = reinterpret_cast<CExportThreadDlg*>(wParam);
            finished.push_back(dlg->GetWorker().GetResult());
            CExportTaskRegistry* r = CExportTaskRegistry::Acquire();
            r->RemoveFinished(dlg);
            CExportTaskRegistry::Release(r);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Until the database reads that dialogs and lists asked for have reached them
inline void Settle()
{
    if (CQuillmarkApp* app = GetQuillmarkApp())
        EXPECT_TRUE(qmtest::WaitForDatabaseReads(app->m_databaseReader)) << "a database read did not end";
}

// Runs a dialog modally and hands it to the test once it is up and its opening rows are there
template <class Dlg>
class Driven : public Dlg {
public:
    using Dlg::Dlg;
    std::function<void(Driven&)> onShow;
    BOOL OnInitDialog() override
    {
        const BOOL r = Dlg::OnInitDialog();
        if (onShow)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this] {
                    Settle();
                    onShow(*this);
                },
                Qt::QueuedConnection);
        return r;
    }
};

} // namespace reports_test
