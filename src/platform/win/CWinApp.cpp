#include "platform/win/CWinApp.h"

#include "platform/win/CWnd.h"
#include "platform/win/Cursor.h"
#include "platform/win/DocView.h"
#include "platform/win/FileDialog.h"
#include "platform/win/ModalLoop.h"

#include "res/Res.h"

#include <QApplication>
#include <QIcon>

#include <map>
#include <mutex>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

static CWinApp* g_pApp = nullptr;

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    g_pApp = this;
    if (lpszAppName)
        m_strAppName = lpszAppName;
    else if (auto title = res::FindString(128))
        m_strAppName = res::StringPart(128, 0);
    m_pszAppName = m_strAppName.GetString();
}

CWinApp::~CWinApp()
{
    m_templates.clear();
    if (g_pApp == this)
        g_pApp = nullptr;
}

CWinApp* AfxGetApp() { return g_pApp; }
CWnd* AfxGetMainWnd() { return g_pApp ? g_pApp->m_pMainWnd : nullptr; }

int CWinApp::Run()
{
    if (qApp) {
        qApp->setQuitOnLastWindowClosed(false);
        m_nExitCode = QCoreApplication::exec();
    }
    return ExitInstance();
}

BOOL CWinApp::WalkPreTranslateTree(CWnd* pTarget, MSG* pMsg)
{
    // From the window the message is for, up through its parents and owners
    for (CWnd* w = pTarget; w; w = w->GetParent()) {
        HWND h = w->m_hWnd;
        if (w->PreTranslateMessage(pMsg))
            return TRUE;
        if (!IsWindow(h))
            return TRUE; // the handler destroyed the window: nothing left to deliver to
    }
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) { return WalkPreTranslateTree(CWnd::FromHandle(pMsg->hwnd), pMsg); }

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate)
        m_templates.emplace_back(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_templates.empty() ? nullptr : reinterpret_cast<POSITION>(UINT_PTR(1));
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    UINT_PTR i = reinterpret_cast<UINT_PTR>(pos);
    if (i == 0 || i > m_templates.size()) {
        pos = nullptr;
        return nullptr;
    }
    CDocTemplate* t = m_templates[i - 1].get();
    pos = i < m_templates.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
    return t;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(lpszFileName, TRUE);
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (auto& t : m_templates)
        t->CloseAllDocuments(bEndSession);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    // Icons are shared and live as long as the program
    static std::mutex mutex;
    static std::map<UINT, QIcon*> icons;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = icons.find(nIDResource);
    if (it != icons.end())
        return it->second;
    if (!res::Exists(res::Kind::Icon, nIDResource))
        return nullptr;
    auto* icon = new QIcon(QPixmap::fromImage(res::Icon(nIDResource)));
    icons[nIDResource] = icon;
    return icon;
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(nullptr, lpszCursorName); }
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return ::LoadCursor(nullptr, MAKEINTRESOURCE(nIDResource)); }

void CWinApp::DoWaitCursor(int nCode)
{
    if (nCode > 0)
        AfxBeginWaitCursor();
    else if (nCode < 0)
        AfxEndWaitCursor();
    else
        AfxRestoreWaitCursor();
}

void CWinApp::OnFileOpen()
{
    CFileDialog dlg(TRUE);
    if (dlg.DoModal() == IDOK)
        OpenDocumentFile(dlg.GetPathName());
}

void CWinApp::OnFilePrintSetup() {}

int AfxWinMain(int argc, char** argv)
{
    std::unique_ptr<QApplication> ownApp;
    if (!qApp)
        ownApp = std::make_unique<QApplication>(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
