/*
 * Runs the player's screens inside one main frame: it makes the frame and the document template,
 * opens screens as documents of that template, and lists, closes and exports them. CreateMainFrame
 * has to come first, because opening, listing and closing all go through the template it makes.
 * Screens are handed to callers as untyped document handles, and a handle coming back is matched
 * against the template's current documents before it is used. The frame can go away with its own
 * window, so methods ask GetMainFrame each time and allow for null.
 */
#include "screens/FrameScreenHost.h"
#include "platform/sys/PlayerSettings.h"
#include "screens/HMILoginDlgApp.h"

#include "app/Quillmark.h"
#include "platform/sys/Paths.h"
#include "platform/win/CDialog.h"
#include "platform/win/CWinApp.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModalLoop.h"
#include "screens/ExtDataModel.h"
#include "screens/MainFrame.h"
#include "screens/PropIds.h"
#include "screens/QuillmarkDoc.h"
#include "screens/QuillmarkView.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr UINT QM_IDD_ABOUT = 100;

// Qt's offscreen platform draws into memory and shows no window, so CreateMainFrame can offer a
// timed export there instead.
bool IsOffscreen()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

} // namespace

CFrameScreenHost::CFrameScreenHost() = default;

CFrameScreenHost::~CFrameScreenHost() = default;

BOOL CFrameScreenHost::CreateMainFrame(CQuillmarkApp& app)
{
    // DestroyMainFrame leaves the template in place, so a later call makes a new frame but does
    // not register a second template with the application.
    if (!m_pTemplate) {
        m_pTemplate = new CMultiDocTemplate(129, RUNTIME_CLASS(CQuillmarkDoc), RUNTIME_CLASS(CChildFrame),
                                            RUNTIME_CLASS(CQuillmarkView));
        app.AddDocTemplate(m_pTemplate);
    }
    auto* frame = new CMainFrame;
    // Taken before LoadFrame, because afterwards the frame may already be deleted and could not be
    // asked for it.
    const std::weak_ptr<int> life = frame->GetLifeToken();
    if (!frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        // A frame whose window was made and then failed has deleted itself with it
        if (!life.expired())
            delete frame;
        return FALSE;
    }
    m_pMainFrame = frame;
    // Kept beside the raw pointer, so that a frame deleted along with its window can be recognised
    // without touching it.
    m_mainFrameLife = frame->GetLifeToken();
    app.m_pMainWnd = frame;

    if (IsOffscreen()) {
        // Zero or a negative number means no timed export, and the program keeps running; 5
        // exports after 5000 ms and then quits.
        const int seconds = int(playersettings::Number("offscreen/seconds"));
        if (seconds > 0) {
            // Runs later from the event loop, so it exports the screens open at that moment, not
            // those open when the frame is made.
            QTimer::singleShot(seconds * 1000, [this, &app] {
                QString dir = playersettings::Text("offscreen/export_dir").trimmed();
                if (dir.isEmpty())
                    dir = ProgramFolder() + QStringLiteral("/export");
                const std::vector<CString> files = ExportOpenScreens(FromNativePath(dir));
                std::printf("Quillmark: no display; wrote %zu files of the open screens into %s\n", files.size(),
                            qUtf8Printable(dir));
                for (const CString& f : files)
                    std::printf("  %s\n", qUtf8Printable(ToNativePath(f)));
                std::fflush(stdout);
                app.RequestQuit();
            });
        }
    }
    return TRUE;
}

void CFrameScreenHost::ActivateMainFrame()
{
    CMainFrame* main = GetMainFrame();
    if (!main)
        return;
    // SW_SHOW alone would leave a minimised window minimised, so it is restored first.
    if (main->IsIconic())
        main->ShowWindow(SW_RESTORE);
    ShowMainFrame();
    main->SetForegroundWindow();
    main->SetActiveWindow();
}

void CFrameScreenHost::ShowMainFrame()
{
    CMainFrame* main = GetMainFrame();
    if (!main)
        return;
    main->ShowWindow(SW_SHOW);
    main->UpdateWindow();
    // The screens are owned by the main frame, so the window manager keeps them in front of
    // it; the active one comes forward
    if (CHMIChildWnd* active = main->GetActiveChild(); active && active->IsWindowVisible())
        active->BringWindowToTop();
}

void CFrameScreenHost::ConnectOpcServers(CQuillmarkApp& app)
{
    if (CMainFrame* main = GetMainFrame())
        main->ConnectOPCServers(app);
}

void CFrameScreenHost::DestroyMainFrame()
{
    // The screens close while the frame that owns their windows still exists.
    if (m_pTemplate)
        m_pTemplate->CloseAllDocuments(TRUE);
    // The frame is fetched before the members are cleared, and they are cleared before
    // DestroyWindow, so code that runs during the destruction no longer finds the dying frame
    // through this host.
    CMainFrame* f = GetMainFrame();
    m_pMainFrame = nullptr;
    m_mainFrameLife.reset();
    if (f) {
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == f)
            app->m_pMainWnd = nullptr;
        f->DestroyWindow();
    }
}

void CFrameScreenHost::CloseMainFrame(CQuillmarkApp& app)
{
    // Goes through the window's own close handling, as when the operator closes it; without a
    // frame the base class takes over.
    if (CMainFrame* main = GetMainFrame())
        main->SendMessage(WM_CLOSE);
    else
        CScreenHost::CloseMainFrame(app);
}

int CFrameScreenHost::MessageBox(const CString& text, UINT type)
{
    return QmMessageBox(nullptr, text, nullptr, type);
}

BOOL CFrameScreenHost::CanShowMessages() { return win::HasDisplay() ? TRUE : FALSE; }

void CFrameScreenHost::ShowAbout()
{
    CDialog about(QM_IDD_ABOUT);
    about.DoModal();
}

void CFrameScreenHost::GetScreenSize(int& width, int& height)
{
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0)
        CScreenHost::GetScreenSize(width, height);
}

std::vector<CQuillmarkDoc*> CFrameScreenHost::GetDocuments() const
{
    std::vector<CQuillmarkDoc*> docs;
    // The result is a separate list of pointers, so closing a document does not disturb a caller's
    // loop, though the pointer to the closed one must not be used again.
    if (!m_pTemplate)
        return docs;
    for (POSITION pos = m_pTemplate->GetFirstDocPosition(); pos;)
        if (auto* d = dynamic_cast<CQuillmarkDoc*>(m_pTemplate->GetNextDoc(pos)))
            docs.push_back(d);
    return docs;
}

std::vector<CScreenInfo> CFrameScreenHost::GetOpenScreens()
{
    std::vector<CScreenInfo> out;
    for (CQuillmarkDoc* d : GetDocuments()) {
        CScreenInfo info;
        info.hDocument = d;
        info.strPath = d->GetPathName();
        CQuillmarkView* v = d->GetRuntimeView();
        info.bVisible = v && v->IsPageVisible();
        // Stands as the answer unless the page's property overwrites it.
        BOOL givesWay = TRUE;
        d->GetModel()->GetPropBoolValue(givesWay, screen_props::PID_PAGE_GIVES_WAY);
        info.bGivesWay = givesWay;
        out.push_back(info);
    }
    return out;
}

BOOL CFrameScreenHost::OpenScreen(const CString& path)
{
    if (!m_pTemplate)
        return FALSE;
    // ReadKeepOthersOpen converts its path in the same way, so both reach the same file for the
    // same name.
    const CString native = FromNativePath(ResolvePathCase(ToNativePath(path)));
    CDocument* doc = m_pTemplate->OpenDocumentFile(native, TRUE);
    return doc ? TRUE : FALSE;
}

namespace {
CQuillmarkView* ViewOf(void* h)
{
    auto* d = static_cast<CQuillmarkDoc*>(h);
    return d ? d->GetRuntimeView() : nullptr;
}
} // namespace

void CFrameScreenHost::ReactivateScreen(void* hDocument)
{
    // The handle is only compared, never dereferenced, until it matches an open document; one
    // whose screen has closed matches nothing and the call does nothing.
    for (CQuillmarkDoc* d : GetDocuments())
        if (d == hDocument)
            if (CQuillmarkView* v = ViewOf(d))
                v->ReactivatePage();
}

void CFrameScreenHost::ClosePage(void* hDocument)
{
    for (CQuillmarkDoc* d : GetDocuments())
        if (d == hDocument)
            if (CQuillmarkView* v = ViewOf(d))
                v->ClosePage();
}

void CFrameScreenHost::CloseDocument(void* hDocument) { CloseDocumentWhenIdle(hDocument, 0); }

void CFrameScreenHost::CloseDocumentWhenIdle(void* hDocument, int nRetryMs)
{
    for (CQuillmarkDoc* d : GetDocuments())
        if (d == hDocument) {
            // A script or click of the screen's own view that closes its screen (going to
            // another screen) would pull the view out from under the handler still running on
            // it: the screen goes once the handler has returned (looked at again now and then
            // while a dialog the handler opened waits for the operator)
            CQuillmarkView* v = ViewOf(d);
            QWidget* context = GetMainFrame() ? GetMainFrame()->GetWidget() : nullptr;
            if (v && v->IsHandlingEvent() && context) {
                // The handle is looked up afresh on each try, since the document may have closed
                // meanwhile. The first retry waits 0 ms, just long enough for the handler to
                // return, and later ones 50 ms. With the frame's widget as context, Qt drops the
                // pending call when that widget is destroyed.
                QTimer::singleShot(nRetryMs, context, [this, hDocument] { CloseDocumentWhenIdle(hDocument, 50); });
                return;
            }
            d->OnCloseDocument();
            return;
        }
}

int CFrameScreenHost::ReadKeepOthersOpen(const CString& path)
{
    // A temporary model reads the file, so the property is known without opening the screen as a
    // document; a file that cannot be read gives 0.
    CExtDataModel model;
    const CString native = FromNativePath(ResolvePathCase(ToNativePath(path)));
    if (!model.OpenDocument(native))
        return 0;
    int n = 0;
    model.GetPropIntValue(n, screen_props::PID_PAGE_KEEP_OTHERS);
    return n;
}

std::vector<CString> CFrameScreenHost::ExportOpenScreens(const CString& folder)
{
    // Holds just the files that were written: a visible screen "pump" gives up to three, pump.svg,
    // pump.html and pump.png.
    std::vector<CString> files;
    QDir().mkpath(ToNativePath(folder));
    for (CQuillmarkDoc* d : GetDocuments()) {
        CQuillmarkView* v = d->GetRuntimeView();
        if (!v || !v->IsPageVisible())
            continue;
        const CString base = PathJoin(folder, d->GetScreenName());
        const CString svg = base + ".svg";
        if (d->GetModel()->ExportSvg(svg)) {
            files.push_back(svg);
            // The preview page goes to the temporary folder; a copy sits beside the SVG
            const QString html = ToNativePath(base + ".html");
            // QFile::copy refuses to overwrite, so the page of an earlier export has to go first.
            QFile::remove(html);
            if (QFile::copy(ToNativePath(CExtDataModel::GetPreviewPath()), html))
                files.push_back(base + ".html");
        }
        // The picture does not depend on the SVG: it is tried even when ExportSvg fails.
        const QImage image = v->RenderPage();
        if (image.save(ToNativePath(base + ".png")))
            files.push_back(base + ".png");
    }
    return files;
}

CFrameScreenHost& InstallFrameScreenHost(CQuillmarkApp& app)
{
    // The application is given the host's address, so the host is static and lasts until the
    // program ends; a repeated call installs the same one.
    static CFrameScreenHost host;
    app.SetScreenHost(&host);
    return host;
}

BOOL CFrameScreenHost::LoginDialog(CQuillmarkApp& app, CString& userName)
{
    return QmRunLoginDialog(app, userName, GetMainFrame());
}

BOOL CFrameScreenHost::SignatureDialog(CQuillmarkApp& app, CString& userName)
{
    return QmRunSignatureDialog(app, userName, GetMainFrame());
}

BOOL CFrameScreenHost::ChooseScreenToOpen(CQuillmarkApp& app, CString& name)
{
    return QmChooseScreenToOpen(app, name, GetMainFrame());
}

BOOL CFrameScreenHost::ChooseScreenToClose(CQuillmarkApp& app, const std::vector<CString>& openNames, CString& name)
{
    return QmChooseScreenToClose(app, openNames, name, GetMainFrame());
}
