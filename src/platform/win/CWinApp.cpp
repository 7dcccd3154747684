#include "platform/win/CWinApp.h"

#include "platform/win/CDialog.h"
#include "platform/win/CWnd.h"
#include "platform/win/Cursor.h"
#include "platform/win/DocView.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Icon.h"
#include "platform/win/ModalLoop.h"

#include "platform/win/Res.h"

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>

#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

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

namespace {

// A signal handler may only write to a pipe; the loop reads it and calls the application.
int g_signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

class ShutdownSignals {
public:
    explicit ShutdownSignals(CWinApp* app)
    {
        // A program that handles the signals itself keeps its own handling
        struct sigaction current {};
        ::sigaction(SIGTERM, nullptr, &current);
        if (current.sa_handler != SIG_DFL)
            return;
        if (::pipe(g_signalPipe) != 0)
            return;
        ::fcntl(g_signalPipe[0], F_SETFD, FD_CLOEXEC);
        ::fcntl(g_signalPipe[1], F_SETFD, FD_CLOEXEC);
        m_notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [app] {
            char buf[16];
            [[maybe_unused]] ssize_t n = ::read(g_signalPipe[0], buf, sizeof buf);
            app->OnShutdownSignal();
        });
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &sa, &m_oldTerm);
        ::sigaction(SIGINT, &sa, &m_oldInt);
        m_installed = true;
    }
    ~ShutdownSignals()
    {
        if (m_installed) {
            ::sigaction(SIGTERM, &m_oldTerm, nullptr);
            ::sigaction(SIGINT, &m_oldInt, nullptr);
        }
        m_notifier.reset();
        for (int& fd : g_signalPipe)
            if (fd >= 0) {
                ::close(fd);
                fd = -1;
            }
    }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_oldTerm {}, m_oldInt {};
    bool m_installed = false;
};

} // namespace

void CWinApp::OnShutdownSignal() { AfxPostQuitMessage(0); }

int CWinApp::Run()
{
    // A question nobody could answer during start-up has ended the run already
    if (qApp && !win::RunEndedUnanswered()) {
        qApp->setQuitOnLastWindowClosed(false);
        ShutdownSignals guard(this);
        m_nExitCode = QCoreApplication::exec();
    }
    return ExitInstance();
}

BOOL CWinApp::WalkPreTranslateTree(CWnd* pTarget, MSG* pMsg)
{
    // From the window the message is for, up through its parents and owners. A dialog ends the
    // walk: it takes its own keys (Escape cancels it, Enter presses its default button), as the
    // dialog manager does, and its owner's key handling (the main frame swallows Escape) is
    // not asked.
    for (CWnd* w = pTarget; w; w = w->GetParent()) {
        HWND h = w->m_hWnd;
        if (w->PreTranslateMessage(pMsg))
            return TRUE;
        if (!IsWindow(h))
            return TRUE; // the handler destroyed the window: nothing left to deliver to
        if (w->IsKindOf(RUNTIME_CLASS(CDialog)))
            return FALSE;
    }
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) { return WalkPreTranslateTree(CWnd::FromHandle(pMsg->hwnd), pMsg); }

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate)
        m_templates.emplace_back(pTemplate);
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
    // Icons are shared and live as long as the program, as the system's do: the map is never
    // destroyed, so they stay reachable at exit and no pixmap is freed after the application
    static std::mutex mutex;
    static auto* icons = new std::map<UINT, QIcon*>;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = icons->find(nIDResource);
    if (it != icons->end())
        return it->second;
    if (!res::Exists(res::Kind::Icon, nIDResource))
        return nullptr;
    auto* icon = new QIcon(QPixmap::fromImage(res::Icon(nIDResource)));
    (*icons)[nIDResource] = icon;
    QmRegisterIcon(icon);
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
    // Qt has just set the process locale from the environment; numbers that the C library
    // writes and reads (printf, strtod) go into SQL, XML, CSV and scripts, with a point
    std::setlocale(LC_NUMERIC, "C");
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    int code = 0;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        code = app->ExitInstance();
    } else {
        code = app->Run();
    }
    return win::RunEndedUnanswered() ? win::kExitNobodyToAnswer : code;
}
