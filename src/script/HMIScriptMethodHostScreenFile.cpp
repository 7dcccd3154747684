// The entries of "app" on the bound screen as a whole: loading and saving its screen file and
// the modified flag.
//
// A path a script names goes through the gate of script paths: a relative one names a file
// beside the project's screens (YjgFiles/ of the program folder), and none leads out of the
// program folder. Loads replace the screen
// only when the whole file has been read; a file that fails leaves the screen as it was, and
// every failure goes to the log with the model's reason.
#include "script/HMIScriptMethodHost.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZPCanvasCore.h"
#include "platform/sys/Paths.h"
#include "platform/win/Cursor.h"
#include "script/ScriptPaths.h"

namespace {

// What the model's observers hear after a script replaced the screen's content
constexpr LONG kNotifyContentReplaced = 1000;

} // namespace

static CString ScreenFilePath(const char* entry, const CString& path)
{
    return scriptpaths::Inside("app", entry, path, GetProgramFolder() + "YjgFiles");
}

BOOL CHMIScriptMethodHost::LoadYjgFromFile(const CString& path)
{
    CQZPCanvasCore* canvas = Canvas();
    if (!IsBound() || !m_pModel || !canvas)
        return FALSE;
    const CString file = ScreenFilePath("LoadYjgFromFile", path);
    canvas->RemoveAllFromSelection();
    if (!canvas->LoadYjgFromFile(file)) {
        qWarning("app.LoadYjgFromFile: %s", m_pModel->GetLastError().GetString());
        return FALSE;
    }
    m_pView->OnScreenReplaced();
    return TRUE;
}

void CHMIScriptMethodHost::SaveToYjgFile(const CString& path)
{
    CQZPCanvasCore* canvas = Canvas();
    if (!IsBound() || !m_pModel || !canvas)
        return;
    CString given = path;
    given.Trim();
    if (given.IsEmpty()) {
        // The screen saves itself where it came from
        if (m_pModel->GetPathName().IsEmpty())
            qWarning("app.SaveToYjgFile: the screen has no file of its own yet; name one");
        else if (!canvas->SaveYjgFile(m_pModel->GetPathName()))
            qWarning("app.SaveToYjgFile: %s", m_pModel->GetLastError().GetString());
        return;
    }
    // A copy: the screen keeps its own file and its modified state
    const CString file = ScreenFilePath("SaveToYjgFile", path);
    CWaitCursor wait;
    const CString own = m_pModel->GetPathName();
    const BOOL modified = m_pModel->IsModified();
    if (!m_pModel->SaveDocument(file))
        qWarning("app.SaveToYjgFile: %s", m_pModel->GetLastError().GetString());
    m_pModel->SetPathName(own);
    m_pModel->SetModifiedFlag(modified);
}

BOOL CHMIScriptMethodHost::Read(const CString& path)
{
    CQZPCanvasCore* canvas = Canvas();
    if (!IsBound() || !m_pModel || !canvas)
        return FALSE;
    const CString file = ScreenFilePath("Read", path);
    canvas->RemoveAllFromSelection();
    // The model replaces its shapes only once the file has loaded whole
    const BOOL loaded = m_pModel->OpenDocument(file);
    if (!loaded) {
        qWarning("app.Read: %s; the screen stays as it was", m_pModel->GetLastError().GetString());
        return FALSE;
    }
    m_pView->OnScreenReplaced();
    m_pModel->NotifyObserver(kNotifyContentReplaced, nullptr);
    return TRUE;
}

BOOL CHMIScriptMethodHost::Write(const CString& path)
{
    if (!IsBound() || !m_pModel)
        return FALSE;
    // A save that failed leaves the screen modified: its changes are still nowhere else
    const BOOL saved = m_pModel->SaveDocument(ScreenFilePath("Write", path));
    if (!saved)
        qWarning("app.Write: %s", m_pModel->GetLastError().GetString());
    return saved;
}
