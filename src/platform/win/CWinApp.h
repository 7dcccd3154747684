#pragma once
// The application object. One CWinApp-derived object exists per program; its constructor makes
// it the object AfxGetApp answers. AfxWinMain runs it the way the framework does:
// InitInstance, then (when it returned TRUE) the message loop until the main window is
// destroyed, then ExitInstance, whose result is the program's exit code; after a FALSE from
// InitInstance, ExitInstance still runs.
#include "platform/base/CString.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/WinDefs.h"

#include <memory>
#include <vector>

class CWnd;
class CDocument;
class CDocTemplate;
class QApplication;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return m_nExitCode; }
    // The message loop; ends with the main window (or AfxPostQuitMessage), then ExitInstance
    virtual int Run();
    // SIGTERM or SIGINT arrived (on the user-interface thread, from the loop): the player
    // shuts down as its Exit command does, without asking. The default ends the loop. Run
    // installs the handlers only where the program has none of its own.
    virtual void OnShutdownSignal();
    // The message pre-translation: the walk from the target window up to the main window
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    static BOOL WalkPreTranslateTree(CWnd* pTarget, MSG* pMsg);

    CWnd* m_pMainWnd = nullptr;
    CString m_strAppName;
    LPCTSTR m_pszAppName = nullptr;
    int m_nExitCode = 0;

    void AddDocTemplate(CDocTemplate* pTemplate); // owned from here on
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    void CloseAllDocuments(BOOL bEndSession);

    HICON LoadIcon(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    void DoWaitCursor(int nCode); // 1 begin, -1 end, 0 restore

    void OnFileNew() {}
    void OnFileOpen();
    void OnFilePrintSetup();

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Makes a QApplication when there is none yet, then runs the application object
int AfxWinMain(int argc, char** argv);
