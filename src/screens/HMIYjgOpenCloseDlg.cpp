/*
 * Runs a modal list of screen files and hands the chosen name back to the caller. The two
 * QmChooseScreen functions build a dialog and run it; OnInitDialog calls the virtual FillList,
 * which decides what is listed, and OnOK copies the selection into m_strSelected. That string also
 * works as input: a name put there before the dialog opens is preselected.
 */
#include "screens/HMIYjgOpenCloseDlg.h"

#include "korvane/QZDrawHelper.h"
#include "platform/sys/Paths.h"
#include "screens/HMILoginDlgApp.h"

#include <QDir>

IMPLEMENT_DYNAMIC(CHMIYjgWindowsDlg, CDialog)
IMPLEMENT_DYNAMIC(CHMIYjgOpenDlg, CHMIYjgWindowsDlg)
IMPLEMENT_DYNAMIC(CHMIYjgCloseDlg, CHMIYjgWindowsDlg)

CHMIYjgWindowsDlg::CHMIYjgWindowsDlg(CWnd* pParent, CQuillmarkApp* app)
    : CDialog(kTemplate, pParent), m_pApp(dlgapp::Running(app))
{
    MapNotify(LBN_DBLCLK, kIdList, [this] { OnDblClkList(); });
}

void CHMIYjgWindowsDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, kIdList, m_listWindows); }

BOOL CHMIYjgWindowsDlg::OnInitDialog()
{
    // Must come first: the base initialisation runs the data exchange that attaches m_listWindows
    // to its control, and FillList needs it attached.
    CDialog::OnInitDialog();
    FillList();
    if (!m_strSelected.IsEmpty())
        m_listWindows.SelectString(-1, m_strSelected);
    return TRUE;
}

void CHMIYjgWindowsDlg::OnOK()
{
    const int sel = m_listWindows.GetCurSel();
    // With no selection the index is negative and m_strSelected keeps its value, so OK can end the
    // dialog with an empty name. That is why the choosers test for one as well as for IDOK.
    if (sel >= 0)
        m_listWindows.GetText(sel, m_strSelected);
    m_bHasEnded = TRUE;
    EndDialog(IDOK);
}

void CHMIYjgWindowsDlg::OnCancel()
{
    m_bHasEnded = TRUE;
    CDialog::OnCancel();
}

std::vector<CString> CHMIYjgWindowsDlg::FindFiles(const CString& folder, const char* pattern)
{
    std::vector<CString> names;
    // Qt ignores case in name filters unless QDir::CaseSensitive is given. The entries are bare
    // file names without the folder.
    QDir dir(ToNativePath(folder));
    if (!dir.exists())
        return names;
    // Patterns match without regard to case, as the file search of the projects' home does.
    // Only regular files: a pipe or device named like a screen would block whoever opens it.
    const QStringList found = dir.entryList(QStringList{QString::fromLatin1(pattern)}, QDir::Files | QDir::Hidden,
                                            QDir::Name | QDir::IgnoreCase);
    for (const QString& name : found)
        names.push_back(FromNativePath(name));
    return names;
}

BOOL CHMIYjgWindowsDlg::GetScreenFolder(CString& folder) const
{
    if (!dlgapp::HasProject(m_pApp))
        return FALSE;
    // The folder is filled in even if it turns out not to exist, so only the return value tells
    // whether it can be used.
    folder = dlgapp::ScreenFolder(m_pApp);
    return dlgapp::DirectoryExists(m_pApp, folder);
}

void CHMIYjgWindowsDlg::AddScriptFiles(const CString& folder)
{
    // Appends without clearing, so call it after FillList, which empties the list.
    for (const CString& name : FindFiles(folder, "*.scp"))
        m_listWindows.AddString(name);
}

// ---------------------------------------------------------------------------------------------

CHMIYjgOpenDlg::CHMIYjgOpenDlg(CWnd* pParent, CQuillmarkApp* app) : CHMIYjgWindowsDlg(pParent, app) {}

void CHMIYjgOpenDlg::FillList()
{
    // Cleared before the folder check, so a missing project shows an empty list and no stale
    // names.
    m_listWindows.ResetContent();
    CString folder;
    if (!GetScreenFolder(folder))
        return;
    for (const CString& name : FindFiles(folder, "*.yjg"))
        m_listWindows.AddString(name);
}

CHMIYjgCloseDlg::CHMIYjgCloseDlg(CWnd* pParent, CQuillmarkApp* app) : CHMIYjgWindowsDlg(pParent, app) {}

BOOL CHMIYjgCloseDlg::OnInitDialog()
{
    // Calls CDialog directly, because the intermediate class would fill the list and select the
    // name itself.
    CDialog::OnInitDialog();
    SetWindowText(kCaption);
    FillList();
    if (!m_strSelected.IsEmpty())
        m_listWindows.SelectString(-1, m_strSelected);
    return TRUE;
}

void CHMIYjgCloseDlg::FillList()
{
    m_listWindows.ResetContent();
    CString folder;
    if (!GetScreenFolder(folder))
        return;
    std::vector<CString> open;
    // A supplied but empty vector counts as an answer, namely that no screen is open; the
    // application is asked only when nothing was supplied.
    if (m_openNames)
        open = *m_openNames;
    else
        dlgapp::GetOpenScreenNames(App(), open);
    // Looping over the files first keeps their name order: with A, B and C on disk and C, A open,
    // the list shows A, C. An open name without a file is left out, and the break stops a repeated
    // open name from listing its file twice.
    for (const CString& name : FindFiles(folder, "*.yjg"))
        for (const CString& o : open)
            if (CQZDrawHelper::IsTwoStringEq(name, o)) {
                m_listWindows.AddString(name);
                break;
            }
}

BOOL QmChooseScreenToOpen(CQuillmarkApp& app, CString& name, CWnd* pParent)
{
    CHMIYjgOpenDlg dlg(pParent, &app);
    if (dlg.DoModal() != IDOK || dlg.m_strSelected.IsEmpty())
        return FALSE;
    name = dlg.m_strSelected;
    return TRUE;
}

BOOL QmChooseScreenToClose(CQuillmarkApp& app, const std::vector<CString>& openNames, CString& name, CWnd* pParent)
{
    CHMIYjgCloseDlg dlg(pParent, &app);
    // Has to precede DoModal, since the list is filled while the dialog initialises.
    dlg.SetOpenNames(openNames);
    if (dlg.DoModal() != IDOK || dlg.m_strSelected.IsEmpty())
        return FALSE;
    name = dlg.m_strSelected;
    return TRUE;
}
