#include "app/Quillmark.h"

#include "devices/core/DataFormat.h"
#include "platform/win/MessageBox.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <thread>

static CQuillmarkApp* g_pQuillmarkApp = nullptr;

CQuillmarkApp* GetQuillmarkApp() { return g_pQuillmarkApp; }

CQuillmarkApp::CQuillmarkApp()
{
    g_pQuillmarkApp = this;
    m_nBinding = CWorkSpaceObj::NextParamVersion();
    m_pWorkSpace = new CWorkSpaceObj;
    m_varLock.Initialize();
    m_random.Seed(0.1f);
    ReadDatabaseSettings();
    MapApplicationCommands();
}

void CQuillmarkApp::MapApplicationCommands()
{
    // The menus reach these through the frames' routing (the active screen's view and
    // document, its frame, the main frame, then this object). Open and Close Window have
    // update handlers that leave the items as they are, so they stay enabled for every user.
    MapCommand(QM_ID_APP_ABOUT, [this] { OnAppAbout(); });
    MapCommand(QM_ID_OPEN_WINDOW, [this] { OnOpenWindow(); });
    MapUpdateCommandUI(QM_ID_OPEN_WINDOW, [](CCmdUI*) {});
    MapCommand(QM_ID_CLOSE_WINDOW, [this] { OnCloseWindow(); });
    MapUpdateCommandUI(QM_ID_CLOSE_WINDOW, [](CCmdUI*) {});
    MapCommand(QM_ID_APP_EXIT, [this] { OnAppExit(); });
    MapCommand(QM_ID_LOGIN, [this] { OnLogin(); });
    MapCommand(QM_ID_FILE_NEW, [this] { OnFileNew(); });
    MapCommand(QM_ID_FILE_OPEN, [this] { OnFileOpen(); });
    MapCommand(QM_ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
}

CQuillmarkApp::~CQuillmarkApp()
{
    // The timers go first: nothing below may be released under a running callback; a sound
    // that still plays uses the outside-actions sink
    m_scanTimer.Destroy();
    m_flushTimer.Destroy();
    while (m_bSoundPlaying.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!m_bExited) {
        UnloadDataPlugin();
        delete m_pBuiltInUser;
        m_pBuiltInUser = nullptr;
        delete m_pWorkSpace;
        m_pWorkSpace = nullptr;
    }
    m_varLock.Delete();
    if (g_pQuillmarkApp == this)
        g_pQuillmarkApp = nullptr;
}

RECT& CQuillmarkApp::ScaleRect(RECT& out, const RECT& in, const BOOL& aboutCentre) const
{
    out = in;
    if (!m_bScaleResolution)
        return out;
    double ox = 0.0, oy = 0.0;
    if (aboutCentre) {
        ox = (in.left + in.right) / 2.0;
        oy = (in.top + in.bottom) / 2.0;
    }
    auto sx = [&](LONG x) { return LONG(ox + (x - ox) * m_dScaleX); };
    auto sy = [&](LONG y) { return LONG(oy + (y - oy) * m_dScaleY); };
    out.left = sx(in.left);
    out.right = sx(in.right);
    out.top = sy(in.top);
    out.bottom = sy(in.bottom);
    return out;
}

int CQuillmarkApp::FunctionKeyIndex(char key)
{
    const int code = static_cast<unsigned char>(key);
    return code >= 0x70 && code <= 0x7B ? code - 0x70 : -1;
}

BOOL CQuillmarkApp::IsNewWarningValue(const int& tagId, double value)
{
    std::lock_guard g(m_varLock);
    return IsNewWarningValueLocked(tagId, value);
}

namespace {
constexpr double kAbsentWarning = -1.1231;   // a stored value that counts as none
}

BOOL CQuillmarkApp::IsNewWarningValueLocked(int tagId, double value)
{
    // A variable keeps its own last value, so the refresh pass needs no lookup; the map serves
    // ids that no variable has
    if (m_pWorkSpace) {
        auto v = m_pWorkSpace->m_mapIdToParam.find(tagId);
        if (v != m_pWorkSpace->m_mapIdToParam.end() && v->second)
            return IsNewWarningValueOf(v->second, value);
    }
    constexpr double kAbsent = kAbsentWarning;
    auto it = m_mapLastWarned.find(tagId);
    if (it == m_mapLastWarned.end()) {
        m_mapLastWarned.emplace(tagId, value);
        return TRUE;
    }
    if (it->second == kAbsent || it->second != value) {
        it->second = value;
        return TRUE;
    }
    return FALSE;
}

BOOL CQuillmarkApp::IsNewWarningValueOf(CParamObj* p, double value)
{
    if (!p->m_bWarned || p->m_dLastWarned == kAbsentWarning || p->m_dLastWarned != value) {
        p->m_bWarned = 1;
        p->m_dLastWarned = value;
        return TRUE;
    }
    return FALSE;
}

void CQuillmarkApp::ForgetWarnedValues()
{
    std::lock_guard g(m_varLock);
    m_mapLastWarned.clear();
    if (m_pWorkSpace)
        for (CParamObj* p : m_pWorkSpace->GetParamList())
            p->m_bWarned = 0;
}

void CQuillmarkApp::ShowWarning(const CString& text, const COLORREF& back, const COLORREF& textColour)
{
    ShowWarningBar(TRUE);
    // The player opens no warning bar; a bar that exists shows the text
    if (m_pWarningBar)
        m_pWarningBar->ShowWarningText(text, back, textColour);
}

void CQuillmarkApp::RegisterDeviceType(int first, int second, const CString& maker, const CString& driver)
{
    m_drivers.push_back({first, second, maker, driver});
}

int CQuillmarkApp::MessageBox(const CString& text, UINT type) { return m_pHost->MessageBox(text, type); }

// ---------------------------------------------------------------------------------------------
// The headless host

CScreenHost::~CScreenHost() { delete m_pRefreshTimer; }

int CScreenHost::MessageBox(const CString& text, UINT type)
{
    // No windows here: nobody could answer a box, so the text goes to the log
    qWarning("%s", text.GetString());
    return DefaultMessageBoxAnswer(type);
}

BOOL CScreenHost::CanShowMessages() { return FALSE; }

BOOL CScreenHost::LoginDialog(CQuillmarkApp&, CString&)
{
    qWarning("this project asks for a login, and no login dialog is available");
    return FALSE;
}

BOOL CScreenHost::SignatureDialog(CQuillmarkApp&, CString&) { return FALSE; }
void CScreenHost::ShowAbout() {}
BOOL CScreenHost::ChooseScreenToOpen(CQuillmarkApp&, CString&) { return FALSE; }
BOOL CScreenHost::ChooseScreenToClose(CQuillmarkApp&, const std::vector<CString>&, CString&) { return FALSE; }

BOOL CScreenHost::CreateMainFrame(CQuillmarkApp& app)
{
    // Without a main frame window, its polling timer still drives the refresh of the values
    if (!QCoreApplication::instance())
        return TRUE;
    delete m_pRefreshTimer;
    m_pRefreshTimer = new QTimer;
    int period = app.m_pWorkSpace ? app.m_pWorkSpace->m_nTimer : 1000;
    if (period < 10)
        period = 10;
    QObject::connect(m_pRefreshTimer, &QTimer::timeout, [&app] { app.RefreshPass(); });
    m_pRefreshTimer->start(period);
    return TRUE;
}

void CScreenHost::ShowMainFrame() {}

void CScreenHost::ActivateMainFrame() {}

void CScreenHost::DestroyMainFrame()
{
    delete m_pRefreshTimer;
    m_pRefreshTimer = nullptr;
}

BOOL CScreenHost::ConfirmExit(CQuillmarkApp& app)
{
    return app.MessageBox("Are you sure you want to exit this application now?", MB_YESNO | MB_ICONQUESTION) == IDYES
               ? TRUE
               : FALSE;
}

void CScreenHost::CloseMainFrame(CQuillmarkApp& app)
{
    if (!ConfirmExit(app))
        return;
    app.OnExitConfirmed();
    app.RequestQuit();
}

void CScreenHost::ConnectOpcServers(CQuillmarkApp&) {}

void CScreenHost::GetScreenSize(int& width, int& height)
{
    width = 1920;
    height = 1080;
}

std::vector<CScreenInfo> CScreenHost::GetOpenScreens() { return {}; }
BOOL CScreenHost::OpenScreen(const CString&) { return FALSE; }
void CScreenHost::ReactivateScreen(void*) {}
void CScreenHost::ClosePage(void*) {}
void CScreenHost::CloseDocument(void*) {}
int CScreenHost::ReadKeepOthersOpen(const CString&) { return 0; }
void CScreenHost::FreshCache() {}

// ---------------------------------------------------------------------------------------------
// Outside actions

COutsideActions::~COutsideActions() = default;

BOOL COutsideActions::StartProgram(const std::string& program, const std::vector<std::string>& args)
{
    QStringList list;
    for (const auto& a : args)
        list << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(program), list) ? TRUE : FALSE;
}

BOOL COutsideActions::OpenDocument(const std::string& pathOrUrl)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(pathOrUrl)}) ? TRUE : FALSE;
}

void COutsideActions::PlaySoundFile(const std::string& path)
{
    // No sound device in the engine; the media layer plays sounds where one exists
    qInfo("sound %s", path.c_str());
}
