// The export progress dialog and the export task registry.
#include "database/reports/ExportThreadDlg.h"

#include "app/Quillmark.h"
#include "platform/win/MessageBox.h"

#include <algorithm>

namespace {

constexpr int IDC_TOTAL = 2012, IDC_PROGRESS = 2013, IDC_REMAIN = 2014;
constexpr UINT_PTR kProgressTimer = 1;

// Set exactly while g_nReferences is above zero. Each dialog holds a reference of its own, besides
// those taken by other callers of Acquire.
CExportTaskRegistry* g_pRegistry = nullptr;
int g_nReferences = 0;

} // namespace

CExportThreadDlg::CExportThreadDlg(const CString& strFile, const CString& strTitle,
                                   std::unique_ptr<CExportWorker> worker)
    : CDialog(IDD, nullptr), m_strFile(strFile), m_strTitle(strTitle), m_pWorker(std::move(worker))
{
    m_pRegistry = CExportTaskRegistry::Acquire();
}

CExportThreadDlg::~CExportThreadDlg()
{
    // The window goes before the worker, because OnDestroy still calls m_pWorker->RequestStop().
    if (GetSafeHwnd())
        DestroyWindow();
    m_pWorker.reset(); // a worker still running is asked to stop, and ends on its own
    // Last: the registry may go with this reference
    CExportTaskRegistry::Release(m_pRegistry);
}

void CExportThreadDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Text(pDX, IDC_TOTAL, m_strTotal);
    DDX_Text(pDX, IDC_REMAIN, m_strRemain);
}

BOOL CExportThreadDlg::OnInitDialog()
{
    // The base class runs DoDataExchange here, which attaches m_progress before the first timer
    // tick uses it.
    CDialog::OnInitDialog();
    const HWND self = GetSafeHwnd();
    // The callback keeps the window handle and not the dialog, since a stopped worker may outlive
    // the dialog. Posting returns at once, and WindowProc does the rest on the window's own
    // thread.
    m_pWorker->Start([self] { ::PostMessage(self, WM_WORKER_ENDED, 0, 0); });
    SetWindowText(m_strTitle);
    SetTimer(kProgressTimer, 300);
    return TRUE;
}

void CExportThreadDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kProgressTimer)
        return;
    int total = 0, done = 0;
    m_pWorker->GetProgress(total, done);
    m_nTotal = total;
    m_nDone = done;
    m_nRemain = total - done;
    m_progress.SetRange32(0, 100);
    // A total of 0 shows as 0 percent instead of dividing by zero; 150 of 600 gives 25. The
    // product is taken in long long because 30,000,000 * 100 no longer fits an int.
    m_progress.SetPos(total ? int(static_cast<long long>(done) * 100 / total) : 0);
    // The template has fields for the counts; they are filled so the operator sees them
    if (m_pWorker->IsReading()) {
        m_strTotal = "reading";
        m_strRemain.Empty();
    } else {
        m_strTotal.Format("%d", total);
        m_strRemain.Format("%d", m_nRemain);
    }
    UpdateData(FALSE);
}

LRESULT CExportThreadDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WORKER_ENDED) {
        if (m_pWorker->GetResult() == CExportWorker::Result::Failed)
            AfxMessageBox(m_pWorker->GetError(), MB_ICONEXCLAMATION);
        // The message box handles messages while it is open, so the window may already be closed
        // when it returns.
        if (GetSafeHwnd())
            DestroyWindow();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Every way of closing ends here: OK, Cancel, the worker's end and the destructors.
void CExportThreadDlg::OnDestroy()
{
    KillTimer(kProgressTimer);
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->PostMessage(WM_EXPORT_FINISHED, WPARAM(this), 0);
    // Cooperative and not waited for: the worker's read is cancelled, it stops after the row it
    // is writing, and it is never ended by force
    m_pWorker->RequestStop();
    CDialog::OnDestroy();
}

CExportTaskRegistry* CExportTaskRegistry::Acquire()
{
    if (!g_pRegistry)
        g_pRegistry = new CExportTaskRegistry;
    ++g_nReferences;
    return g_pRegistry;
}

void CExportTaskRegistry::Release(CExportTaskRegistry* pRegistry)
{
    // Compares the pointer without following it, so a dialog deleted along with the registry can
    // still pass its old pointer here.
    if (!pRegistry || pRegistry != g_pRegistry || g_nReferences <= 0)
        return;
    if (--g_nReferences == 0) {
        // The dialogs it deletes release their references to it: they find it gone already
        CExportTaskRegistry* r = g_pRegistry;
        g_pRegistry = nullptr;
        delete r;
    }
}

int CExportTaskRegistry::References() { return g_nReferences; }

CExportTaskRegistry::~CExportTaskRegistry()
{
    for (auto& dlg : _Tasks)
        if (dlg->GetSafeHwnd())
            dlg->DestroyWindow();
    // The list is emptied before the dialogs are deleted, so nothing that runs during their
    // destruction meets a half-destroyed entry in _Tasks.
    std::vector<std::unique_ptr<CExportThreadDlg>> tasks = std::move(_Tasks);
    tasks.clear();
}

CExportThreadDlg* CExportTaskRegistry::StartExport(const CString& strFile, CWnd* pOwner, const CString& strTitle,
                                                   const CString& strSQL)
{
    CQuillmarkApp* app = GetQuillmarkApp();
    // Without the application there is no database reader; the export still runs, with no records.
    if (!app)
        return StartExport(strFile, pOwner, strTitle, std::vector<CODBCRow>());
    return Start(strFile, pOwner, strTitle, std::make_unique<CExportWorker>(strFile, app->m_databaseReader, strSQL));
}

CExportThreadDlg* CExportTaskRegistry::StartExport(const CString& strFile, CWnd* pOwner, const CString& strTitle,
                                                   std::vector<CODBCRow> rows)
{
    return Start(strFile, pOwner, strTitle, std::make_unique<CExportWorker>(strFile, std::move(rows)));
}

// The owner is set and the dialog listed before Create, because Create runs OnInitDialog and so
// starts the worker. The pointer returned belongs to the registry and is valid until
// RemoveFinished.
CExportThreadDlg* CExportTaskRegistry::Start(const CString& strFile, CWnd* pOwner, const CString& strTitle,
                                             std::unique_ptr<CExportWorker> worker)
{
    auto dlg = std::make_unique<CExportThreadDlg>(strFile, strTitle, std::move(worker));
    dlg->m_pOwner = pOwner;
    CExportThreadDlg* p = dlg.get();
    _Tasks.push_back(std::move(dlg));
    p->Create(CExportThreadDlg::IDD, pOwner);
    p->ShowWindow(SW_SHOWNORMAL);
    p->UpdateWindow();
    return p;
}

void CExportTaskRegistry::RemoveFinished(CExportThreadDlg* pDlg)
{
    // The address is only compared, so a dialog that is no longer listed is ignored.
    auto it = std::find_if(_Tasks.begin(), _Tasks.end(), [pDlg](const auto& d) { return d.get() == pDlg; });
    if (it == _Tasks.end())
        return;
    std::unique_ptr<CExportThreadDlg> dlg = std::move(*it);
    _Tasks.erase(it);
    // Must stay the last step: the dialog's destructor releases its reference, and if that was the
    // last one this registry is deleted too. The entry is therefore erased from _Tasks beforehand.
    dlg.reset();
}
