// Shut-down and the application's own commands.
//
// ExitInstance stops and joins both worker timers before anything else: the exit script, the
// emptied lists and the deletions below never overlap a scan tick or a history flush. The
// rows that still wait for the database are written last, once nothing can add to them.
#include "app/Quillmark.h"

#include "database/ExportWorker.h"
#include "platform/base/RunLimit.h"

#include <QtGlobal>

#include <cstdio>

int CQuillmarkApp::ExitInstance()
{
    if (m_bExited)
        return m_nExitCode;
    m_bExited = TRUE;
    // A signal stopped the scripts to get here; the close and exit scripts run again, each
    // within its time limit and all within the signal's grace
    WaitForSignalWatcher();
    if (ShutdownSignalled())
        AllowRunsUntil(ShutdownScriptDeadline());
    else
        AllowRuns();
    SetShutdownStep("stopping the scan and history timers");
    m_scanTimer.Destroy();
    m_flushTimer.Destroy();
    m_fontDefault.DeleteObject();
    m_fontSmall.DeleteObject();
    m_imageListSmall.DeleteImageList();
    m_imageListLarge.DeleteImageList();

    m_observers.clear();
    ForgetWarnedValues();
    SetShutdownStep("running the project's close assignments");
    if (m_pWorkSpace)
        RunAssignmentScript(m_pWorkSpace->strExpClose);
    {
        std::lock_guard g(m_varLock);
        m_simulatedParams.clear();
        m_deviceParams.clear();
        m_bitParams.clear();
        m_opcParams.clear();
        if (m_pCurrentUser && m_pCurrentUser == m_pBuiltInUser) {
            delete m_pBuiltInUser;
            m_pBuiltInUser = nullptr;
        }
        m_pCurrentUser = nullptr;
    }
    {
        auto g = m_database.Lock();
        m_pHistoryRecordset.reset();
    }
    {
        std::lock_guard g(m_varLock);
        m_alarms.RemoveAll();
        m_alarmFeed.clear();
        m_events.RemoveAll();
    }
    SetShutdownStep("closing the screens and running their close and exit scripts");
    m_pHost->DestroyMainFrame();
    // With the dialogs gone, the reads and exports they left stop; one that a driver or the
    // file system still holds is left to end on its own (an export then leaves no file)
    if (const int running = CExportWorker::StopAll(std::chrono::seconds(2)))
        qWarning("%d exports did not stop in time; their files are not written", running);
    m_databaseReader.Shutdown(std::chrono::seconds(2));
    const int code = m_nExitCode;
    SetShutdownStep("releasing the project");
    UnloadDataPlugin();
    {
        std::lock_guard g(m_parserPoolLock);
        m_extraParsers.clear();
    }
    {
        std::lock_guard g(m_varLock);
        delete m_pWorkSpace;
        m_pWorkSpace = nullptr;
    }
    m_drivers.clear();
    // Last: everything collected until now reaches the database while it answers
    SetShutdownStep("writing the rows that wait");
    WriteLastPendingRows();
    if (const size_t left = GetPendingRowCount())
        qWarning("%zu rows could not be written to the database", left);
    if (m_nDroppedRows)
        qWarning("%zu rows were dropped in this run: more than %zu waited for the database", m_nDroppedRows,
                 m_nPendingLimit);
    m_database.Close();
    SetShutdownStep(nullptr);
    // The guard goes last, so that a new player on this folder finds everything written
    ReleaseSingleInstance();
    return code;
}

void CQuillmarkApp::OnAppExit()
{
    if (m_pCurrentUser && !m_pCurrentUser->m_bCanExit)
        return;
    // The main frame asks; the event is logged only once the operator has said Yes, so a No
    // leaves no exit in the log
    m_pHost->CloseMainFrame(*this);
}

void CQuillmarkApp::OnExitConfirmed()
{
    if (m_bExitLogged || !m_pCurrentUser)
        return;
    m_bExitLogged = true;
    LogEvent("Exit Application", COleDateTime::GetCurrentTime(), QM_EVENT_OPERATOR, "Exit by" + GetCurrentUserName());
}

void CQuillmarkApp::OnAppAbout() { m_pHost->ShowAbout(); }

void CQuillmarkApp::OnOpenWindow()
{
    CString name;
    if (!m_pHost->ChooseScreenToOpen(*this, name) || name.IsEmpty() || !IsScreenFile(name))
        return;
    const CString path = GetScreenFolder() + name;
    if (m_strProjectFile.IsEmpty() || !m_pWorkSpace || m_pWorkSpace->strMainApp.IsEmpty())
        return;
    m_strCurrentScreen = name;
    if (!FileExists(path) || !CheckPageAccess(name))
        return;
    OpenOrReactivateScreen(path);
}

void CQuillmarkApp::OnCloseWindow()
{
    std::vector<CString> names;
    GetOpenScreenNames(names);
    CString name;
    if (!m_pHost->ChooseScreenToClose(*this, names, name) || name.IsEmpty())
        return;
    CloseScreen(name);
}
