#pragma once
// The progress dialog of one export (template 144) and the process-wide registry that keeps the
// running ones. Each dialog owns a CExportWorker (database/ExportWorker.h), which reads the
// export's records itself through the application's database reader (or takes a copy of rows
// given); the worker runs while the dialog's window is open. Closing the window (Cancel, or
// the worker's end) asks the worker to stop, cancelling its read, and waits for nothing: the
// screens go on while a stopped worker finishes on its own, and it leaves no file.
//
// When the window is gone the dialog posts WM_EXPORT_FINISHED (first parameter: the dialog) to
// its owner, which then looks at the result (the file is complete only now, so only now may it
// be opened) and hands the dialog back to the registry with RemoveFinished. An export that
// failed says why in a message box before its window closes.
#include "database/ExportWorker.h"
#include "platform/win/CDialog.h"
#include "platform/win/Controls.h"

#include <memory>
#include <vector>

constexpr UINT WM_EXPORT_FINISHED = 0x8002;

class CExportTaskRegistry;

class CExportThreadDlg : public CDialog {
public:
    enum { IDD = 144 };
    CExportThreadDlg(const CString& strFile, const CString& strTitle, std::unique_ptr<CExportWorker> worker);
    ~CExportThreadDlg() override;

    CProgressCtrl m_progress;
    CString m_strTotal;
    CString m_strRemain;
    CString m_strFile;
    CString m_strTitle;
    CExportTaskRegistry* m_pRegistry = nullptr;
    int m_nRemain = 0;
    int m_nTotal = 0;
    int m_nDone = 0;

    CExportWorker& GetWorker() { return *m_pWorker; }
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;
    void OnOK() override { DestroyWindow(); }
    void OnCancel() override { DestroyWindow(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    static constexpr UINT WM_WORKER_ENDED = WM_APP + 0x101;
    std::unique_ptr<CExportWorker> m_pWorker;
    CWnd* m_pOwner = nullptr;
    friend class CExportTaskRegistry;
};

class CExportTaskRegistry {
public:
    // The one registry, made on first use; every Acquire is matched by a Release, and the last
    // Release deletes it (with the dialogs still listed)
    static CExportTaskRegistry* Acquire();
    static void Release(CExportTaskRegistry* pRegistry);
    // Reference count, for tests
    static int References();

    // Starts an export of the records a statement reads from the project database
    CExportThreadDlg* StartExport(const CString& strFile, CWnd* pOwner, const CString& strTitle, const CString& strSQL);
    // ... or of the rows given
    CExportThreadDlg* StartExport(const CString& strFile, CWnd* pOwner, const CString& strTitle,
                                  std::vector<CODBCRow> rows);
    void RemoveFinished(CExportThreadDlg* pDlg);
    int GetTaskCount() const { return int(_Tasks.size()); }

private:
    CExportThreadDlg* Start(const CString& strFile, CWnd* pOwner, const CString& strTitle,
                            std::unique_ptr<CExportWorker> worker);
    CExportTaskRegistry() = default;
    ~CExportTaskRegistry();
    std::vector<std::unique_ptr<CExportThreadDlg>> _Tasks;
};
