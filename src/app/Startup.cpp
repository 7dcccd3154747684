// Start-up: single instance, the project, the database, the login, the main frame and the
// worker timers; and the signal-driven end of a run.
//
// The single-instance guard is a lock file named after the application class name and the
// program folder (one player per project folder), held with flock for the run, so that a
// crashed player leaves no stale guard behind; beside it a local server of the same name
// through which a second start asks the first to come forward.
#include "app/Quillmark.h"

#include "app/OpcBridge.h"
#include "platform/opc/Opc.h"

#include "devices/core/CDevice.h"
#include "devices/drivers/DriverTable.h"
#include "devices/core/DataFormat.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/base/Rand.h"
#include "platform/sys/Paths.h"
#include "platform/sys/SingleInstance.h"
#include "platform/win/Res.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::atomic<int> g_nShutdownSignal{0};

extern "C" void PlayerShutdownSignal(int sig) { g_nShutdownSignal.store(sig); }

} // namespace

QString CQuillmarkApp::InstanceName()
{
    const QByteArray folder = QDir::cleanPath(ProgramFolder()).toUtf8();
    return "Quillmark Class-" +
           QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(12));
}

BOOL CQuillmarkApp::CheckSingleInstance()
{
    if (HoldsSingleInstance())
        return TRUE;
    const QString name = InstanceName();
    const QString path = QDir::tempPath() + "/" + SingleInstanceGuard::ServerNameFor(name) + ".lock";
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        // Another player runs here: ask it to come forward. When it listens nowhere (it runs
        // without a Qt application object) there is nobody to ask.
        if (QCoreApplication::instance()) {
            SingleInstanceGuard ask(name);
            if (ask.Acquire())
                ask.Release();
        }
        return FALSE;
    }
    if (QCoreApplication::instance()) {
        auto guard = std::make_unique<SingleInstanceGuard>(name);
        guard->SetActivateHandler([this] { m_pHost->ActivateMainFrame(); });
        if (!guard->Acquire()) {
            if (fd < 0)
                return FALSE;  // without a lock file the guard alone decides
            // The lock is ours, so whatever answered under the name is no player of this folder
            std::fprintf(stderr, "Quillmark: the instance name is taken; a second start cannot call this one\n");
        } else {
            m_pInstanceGuard = std::move(guard);
        }
    }
    if (fd < 0)
        std::fprintf(stderr, "Quillmark: no lock file %s; running without it\n", path.toLocal8Bit().constData());
    m_nInstanceLock = fd;
    return TRUE;
}

void CQuillmarkApp::ReleaseSingleInstance()
{
    m_pInstanceGuard.reset();
    if (m_nInstanceLock >= 0) {
        ::close(m_nInstanceLock);
        m_nInstanceLock = -1;
    }
}

void CQuillmarkApp::CreateFontsAndImageLists()
{
    m_fontDefault.DeleteObject();
    m_fontSmall.DeleteObject();
    LOGFONT lf;
    lf.lfHeight = 18;
    lf.lfWeight = 400;
    lf.lfItalic = 0;  // the menu font is upright here
    lf.lfUnderline = 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    m_fontDefault.CreateFontIndirect(&lf);
    lf.lfHeight = 16;
    m_fontSmall.CreateFontIndirect(&lf);

    // A missing bitmap leaves its list empty: the lists then show rows without images
    const struct {
        CAppImageList& list;
        UINT bitmap;
        int width;
    } lists[] = {{m_imageListSmall, 22906, 16}, {m_imageListLarge, 65, 20}};
    for (const auto& l : lists) {
        try {
            if (!l.list.Create(res::Bitmap(l.bitmap), l.width, 0, 0xFFFFFF))
                std::fprintf(stderr, "Quillmark: bitmap %u is narrower than one image\n", l.bitmap);
        } catch (const res::MissingResource&) {
            std::fprintf(stderr, "Quillmark: bitmap %u is missing; its image list stays empty\n", l.bitmap);
        }
    }
}

void CQuillmarkApp::InstallShutdownSignals()
{
    struct sigaction sa = {};
    sa.sa_handler = &PlayerShutdownSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

void CQuillmarkApp::OnShutdownSignal()
{
    if (m_bQuitRequested)
        return;
    OnExitConfirmed();
    RequestQuit();
}

void CQuillmarkApp::RequestQuit()
{
    m_bQuitRequested = true;
    // exit, not quit: quit would first close the windows, and the main frame's close asks
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                                  Qt::QueuedConnection);
}

BOOL CQuillmarkApp::InitInstance()
{
    // A signal ends the run as the Exit command does, without asking
    if (QCoreApplication::instance()) {
        auto* watch = new QTimer(QCoreApplication::instance());
        QObject::connect(watch, &QTimer::timeout, [this] {
            if (g_nShutdownSignal.exchange(0))
                OnShutdownSignal();
        });
        watch->start(50);
    }
    if (!CheckSingleInstance()) {
        std::fprintf(stderr, "Quillmark: another player runs on this program folder\n");
        return FALSE;
    }
    m_arrDataFormatNames.assign(kDataFormatNames, kDataFormatNames + kDataFormatCount);
    // The driver registry is process-wide: a second start in one process (tests) finds it filled
    if (GetDriverList().empty())
        RegisterStandardDevices();
    for (const DriverInfo& d : GetDriverList())
        RegisterDeviceType(d.m_nMakerProtocol, d.m_nAltFraming, d.m_strGroup, d.m_strDriver);
    CreateFontsAndImageLists();
    if (!GetOpcServerCreator())
        SetOpcServerCreator(&CreateOpcServer);
    crt_srand(unsigned(std::time(nullptr)));
    // The drawing library draws through the GDI+ visual proxy. Its class is found by its record:
    // the program links it in, the engine alone (and its tests) runs with the library's own.
    if (CRuntimeClass* proxy = CRuntimeClass::FromName("CNewVisualProxy")) {
        QZInit(proxy, QZ_GUI_GDIPLUS);
        gfxData.m_bTextGDIPlus = TRUE;
    } else {
        gfxData.InitGUIType(1);
    }
    int w = 0, h = 0;
    m_pHost->GetScreenSize(w, h);
    gfxData.m_nScreenWidth = w;
    gfxData.m_nScreenHeight = h;
    m_dScreenWidth = gfxData.m_nScreenWidth;
    m_dScreenHeight = gfxData.m_nScreenHeight;
    for (HMICalcParser& parser : m_parsers)
        InitParser(parser);

    LoadProjectNameFromMainDat();
    m_strSystemScript = ReadSystemScript("system.scp");
    m_strSystemScript.Trim();
    if (!m_strSystemScript.IsEmpty())
        m_strSystemScript += "\r\n";

    if (!m_strProjectFile.IsEmpty()) {
        const CString path = GetAppDirectory() + m_strProjectFile;
        if (FileExists(path)) {
            if (!m_pWorkSpace->OpenDocument(path)) {
                std::fprintf(stderr, "Quillmark: %s\n", m_pWorkSpace->GetLastFileError().GetString());
                MessageBox("Failed to open media data file!", MB_ICONSTOP);
                return FALSE;
            }
            gfxData.m_bWithPort = m_pWorkSpace->m_bWithPort;
            gfxData.m_strMediaPath = FromNativePath(ProgramFolder() + "/MediaFiles");
            PrepareVariableLists();
            BindVariablesInAllParsers();
            RunAssignmentScript(m_pWorkSpace->strExpOpen);
        }
    }

    // Failures here are not reported: without a connection the rows wait (History.cpp)
    OpenProjectDatabase();

    gfxData.m_strPluginPath = FromNativePath(ProgramFolder() + "/ExtendLib");

    if (!LoginAtStart())
        return FALSE;

    if (m_pWorkSpace->m_nDesignScreenWidth > 0 && m_pWorkSpace->m_nDesignScreenHeight > 0 &&
        (w != m_pWorkSpace->m_nDesignScreenWidth || h != m_pWorkSpace->m_nDesignScreenHeight)) {
        CString text;
        text.Format("This project was designed for a screen of %d x %d pixels; this screen has %d x %d. Scale the "
                    "screens to fit?",
                    m_pWorkSpace->m_nDesignScreenWidth, m_pWorkSpace->m_nDesignScreenHeight, w, h);
        if (auto s = res::FindString(7713)) {
            text.Format(s->GetString(), m_pWorkSpace->m_nDesignScreenWidth, m_pWorkSpace->m_nDesignScreenHeight, w, h);
        }
        if (MessageBox(text, MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
            m_bScaleResolution = 1;
            m_dScaleX = double(w) / m_pWorkSpace->m_nDesignScreenWidth;
            m_dScaleY = double(h) / m_pWorkSpace->m_nDesignScreenHeight;
        }
    }

    if (!m_pHost->CreateMainFrame(*this))
        return FALSE;

    if (!m_strProjectFile.IsEmpty() && !m_pWorkSpace->strMainApp.IsEmpty()) {
        std::vector<CString> names;
        for (const CString& n : SplitProjectText(m_pWorkSpace->strMainApp, "&"))
            if (!n.IsEmpty())
                names.push_back(n);
        for (const CString& name : names) {
            const CString path = GetScreenFolder() + name;
            m_strCurrentScreen = name;
            if (FileExists(path) && CheckPageAccess(name)) {
                m_pHost->OpenScreen(path);
                UpdateTagValues();
            }
        }
    }
    m_pHost->ShowMainFrame();
    m_pHost->ConnectOpcServers(*this);

    StartScanTimer(1425, m_pWorkSpace->m_nTimerRefresh);
    const int minutes = m_pWorkSpace->m_nHistoryPeriod < 1 ? 1 : m_pWorkSpace->m_nHistoryPeriod;
    StartFlushTimer(1427, minutes * 60000);
    ShowWarning("HMI", 0x0E42FF, 0x00FFFF);

    return TRUE;
}
