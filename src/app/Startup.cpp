// Start-up: single instance, the project, the database, the login, the main frame and the
// worker timers; and the signal-driven end of a run.
//
// The single-instance guard is a lock file named after the application class name and the
// program folder (one player per project folder), held with flock for the run, so that a
// crashed player leaves no stale guard behind; beside it a local server of the same name
// through which a second start asks the first to come forward.
#include "app/Quillmark.h"

#include "app/OpcBridge.h"
#include "database/ProjectDataSource.h"
#include "platform/opc/Opc.h"

#include "devices/core/CDevice.h"
#include "devices/drivers/DriverTable.h"
#include "devices/core/DataFormat.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/base/Rand.h"
#include "platform/base/RegularFile.h"
#include "platform/base/RunLimit.h"
#include "platform/codepage/CodePage.h"
#include "platform/sys/Paths.h"
#include "platform/sys/PlayerSettings.h"
#include "platform/sys/ProjectFile.h"
#include "platform/sys/SingleInstance.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Res.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> g_nShutdownSignal{0};
// A signal whose scripts are stopped, for the message loop to take: the loop's shut-down lets
// the close and exit scripts run again, so it must come after the stop
std::atomic<int> g_nSignalToTake{0};
// Signals sent and signals whose scripts the watcher has stopped
std::atomic<int> g_nSignalsSent{0};
std::atomic<int> g_nSignalsTaken{0};
// The handler's way to the watcher thread: a byte per signal
int g_signalPipe[2] = {-1, -1};
std::atomic<bool> g_bStartingUp{false};
// A start-up that a signal did not end by then is held by something no signal ends (a
// connection that waits for its time-out): the player then ends at once
constexpr auto kStartupSignalGrace = std::chrono::seconds(5);

extern "C" void PlayerShutdownSignal(int sig)
{
    g_nShutdownSignal.store(sig);
    regularfile::StopFileWaits();
    if (g_signalPipe[1] >= 0) {
        g_nSignalsSent.fetch_add(1);
        const char c = char(sig);
        [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
    } else {
        g_nSignalToTake.store(sig);
    }
}

// The grace of a shutdown signal (shutdown/grace_ms, read at start) and the moment the first
// signal was taken. Its last part belongs to the rows that wait: the close and exit scripts
// end before it, and a run still going at its start is ended.
std::atomic<int> g_nGraceMs{10000};
std::atomic<long long> g_nSignalAtNs{0};
std::atomic<const char*> g_pShutdownStep{nullptr};
// ExitInstance wrote the last rows and closed the database: nothing is left to write
std::atomic<bool> g_bRowsFinal{false};

std::chrono::milliseconds RowsReserve()
{
    return std::chrono::milliseconds(std::min(2000, g_nGraceMs.load() / 4));
}

std::chrono::steady_clock::time_point SignalTime()
{
    const long long ns = g_nSignalAtNs.load();
    return ns ? std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns)) : std::chrono::steady_clock::now();
}

// The grace is over and the run goes on: something would not stop (a native call of a script,
// a hung plug-in). The rows that wait are written, if their locks can be had in the time left,
// and the process ends.
[[noreturn]] void EndAfterGrace(int sig)
{
    std::string held;
    for (const std::string& name : RunningNow())
        held += (held.empty() ? "" : ", ") + name;
    const char* step = g_pShutdownStep.load();
    if (held.empty())
        held = step ? std::string("the shut-down (") + step + ")" : "the user-interface thread (it did not get back to its message loop)";
    else if (step)
        held += std::string(" (the shut-down was ") + step + ")";
    qCritical("the player did not end within %d ms of signal %d: %s would not stop; the rows that wait are written "
              "and the player ends now",
              g_nGraceMs.load(), sig, held.c_str());
    if (!g_bRowsFinal.load()) {
        struct Outcome {
            std::atomic<bool> done{false};
            std::atomic<size_t> left{0};
        };
        auto outcome = std::make_shared<Outcome>();
        std::thread([outcome] {
            if (CQuillmarkApp* app = GetQuillmarkApp()) {
                app->WriteLastPendingRows();
                outcome->left = app->GetPendingRowCount();
            }
            outcome->done = true;
        }).detach();
        const auto until = std::chrono::steady_clock::now() + RowsReserve();
        while (!outcome->done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!outcome->done)
            qCritical("the rows that wait could not be written in time: the database or the engine lock is held by "
                      "what would not stop");
        else if (outcome->left)
            qCritical("%zu rows could not be written to the database", outcome->left.load());
    }
    std::fflush(nullptr);
    ::_exit(128 + sig);
}

// Beside the user-interface thread, which a looping script or a wait may hold: a signal stops
// every script that runs (and any that would start) so that the thread gets back to the message
// loop, where the shut-down runs in order and lets the close and exit scripts run again.
void WatchShutdownSignals()
{
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(g_signalPipe[0], &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        RefuseRuns();
        g_nSignalsTaken.fetch_add(1);
        g_nSignalToTake.store(int(c));
        qInfo("signal %d: stopping the scripts and shutting down", int(c));
        long long none = 0;
        if (g_nSignalAtNs.compare_exchange_strong(
                none, std::chrono::steady_clock::now().time_since_epoch() / std::chrono::nanoseconds(1))) {
            // The first signal starts the grace
            const int sig = int(c);
            std::thread([sig] {
                std::this_thread::sleep_until(SignalTime() + std::chrono::milliseconds(g_nGraceMs.load()) - RowsReserve());
                EndAfterGrace(sig);
            }).detach();
        }
        const auto until = std::chrono::steady_clock::now() + kStartupSignalGrace;
        while (g_bStartingUp && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (g_bStartingUp) {
            qWarning("start-up did not end within %d s of the signal; ending now", int(kStartupSignalGrace.count()));
            ::_exit(128 + int(c));
        }
    }
}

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
    // In the user's runtime folder, which the session empties, and removed again at the end of
    // the run (ReleaseSingleInstance)
    const QString path = RuntimeFolder() + "/" + SingleInstanceGuard::ServerNameFor(name) + ".lock";
    const QByteArray native = QFile::encodeName(path);
    int fd = -1;
    for (int attempt = 0; attempt < 5; ++attempt) {
        fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            break;
        // A player that ended between our open and our lock has removed the file: a lock on
        // it would guard nothing, so take the file that is there now
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(native.constData(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev)
            break;
        ::close(fd);
        fd = -1;
    }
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
            qWarning("the instance name is taken; a second start cannot call this one");
        } else {
            m_pInstanceGuard = std::move(guard);
        }
    }
    if (fd < 0)
        qWarning("no lock file %s; running without it", native.constData());
    m_nInstanceLock = fd;
    return TRUE;
}

void CQuillmarkApp::ReleaseSingleInstance()
{
    m_pInstanceGuard.reset();
    if (m_nInstanceLock >= 0) {
        // The file goes while the lock is held; the descriptor names it (it may have moved
        // since: the program folder is process-wide and a test may have set another)
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", m_nInstanceLock);
        char target[4096];
        const ssize_t n = ::readlink(link, target, sizeof target - 1);
        struct stat held {}, named {};
        if (n > 0) {
            target[n] = '\0';
            if (::fstat(m_nInstanceLock, &held) == 0 && ::stat(target, &named) == 0 && held.st_ino == named.st_ino &&
                held.st_dev == named.st_dev)
                ::unlink(target);
        }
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
        CImageList& list;
        UINT bitmap;
        int width;
    } lists[] = {{m_imageListSmall, 22906, 16}, {m_imageListLarge, 65, 20}};
    for (const auto& l : lists) {
        try {
            if (!l.list.Create(res::Bitmap(l.bitmap), l.width, 0, 0xFFFFFF))
                qWarning("bitmap %u is narrower than one image", l.bitmap);
        } catch (const res::MissingResource&) {
            qWarning("bitmap %u is missing; its image list stays empty", l.bitmap);
        }
    }
}

void CQuillmarkApp::InstallShutdownSignals()
{
    g_nGraceMs = int(std::clamp<long long>(playersettings::Number("shutdown/grace_ms"), 500, 3600000));
    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC) == 0) {
        ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
        std::thread(&WatchShutdownSignals).detach();
    }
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

BOOL CQuillmarkApp::CheckStartupFiles(QString& error)
{
    const QString folder = ProgramFolder();
    const QFileInfo folderInfo(folder);
    auto fail = [&error](const QString& text) {
        error = text;
        return FALSE;
    };
    if (!folderInfo.exists())
        return fail(QStringLiteral("the program folder %1 does not exist").arg(folder));
    if (!folderInfo.isDir())
        return fail(QStringLiteral("the program folder %1 is not a folder").arg(folder));
    // Every path the player builds starts from the folder's name in the project code page
    bool exact = true;
    FromNativePath(folder, &exact);
    if (!exact)
        return fail(QStringLiteral("the program folder %1 has a name the project code page %2 cannot write; "
                                   "rename the folder or choose a code page that holds it")
                        .arg(folder, ToQString(GetProjectCodePage())));
    const QString mainDat = ToNativePath(GetAppDirectory() + "main.dat");
    if (!QFileInfo::exists(mainDat))
        return fail(QStringLiteral("there is no main.dat in the program folder %1").arg(folder));
    m_strProjectFile.Empty();
    int why = 0;
    if (!LoadProjectNameFromMainDat(&why)) {
        if (why == EFBIG)
            return fail(QStringLiteral("%1 is longer than %2 bytes; it names the project on one line")
                            .arg(mainDat)
                            .arg(kMaxMainDat));
        return fail(QStringLiteral("%1 cannot be read: %2").arg(mainDat, QString::fromStdString(projectfile::ErrorText(why))));
    }
    if (m_strProjectFile.IsEmpty())
        return fail(QStringLiteral("%1 names no project file").arg(mainDat));

    // Where the name leads, links followed; a name that leads nowhere is placed by its text
    const QString path = ToNativePath(GetAppDirectory() + m_strProjectFile);
    const QFileInfo info(path);
    const bool exists = info.exists();
    const QString resolved = exists ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    const QString root = folderInfo.canonicalFilePath();
    if (!resolved.startsWith(root + QLatin1Char('/')))
        return fail(QStringLiteral("the project file %1 named in %2 lies outside the program folder %3")
                        .arg(exists && resolved != path ? path + QStringLiteral(" (") + resolved + QLatin1Char(')') : path,
                             mainDat, root));
    if (!exists)
        return fail(QStringLiteral("the project file %1 named in %2 does not exist").arg(path, mainDat));
    const int fd = projectfile::OpenNative(resolved, O_RDONLY, &why);
    if (fd < 0 && (why == regularfile::kNotRegular || why == EISDIR))
        return fail(QStringLiteral("the project file %1 is not a regular file").arg(path));
    if (fd < 0)
        return fail(QStringLiteral("the project file %1 cannot be read: %2")
                        .arg(path, QString::fromStdString(projectfile::ErrorText(why))));
    ::close(fd);
    return TRUE;
}

namespace {

// Where a path leads with every link followed, also when its end is not there (yet): a link is
// followed to its target whether or not that exists, and a name that is not there is placed in
// its folder, resolved the same way
QString LeadsTo(const QString& path, int hops = 0)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (info.exists())
        return info.canonicalFilePath();
    if (info.isSymLink() && hops < 40)
        return LeadsTo(info.symLinkTarget(), hops + 1);
    const QString folder = info.absolutePath();
    if (folder == info.absoluteFilePath())
        return folder;  // the root
    return LeadsTo(folder, hops + 1) + QLatin1Char('/') + info.fileName();
}

} // namespace

BOOL CQuillmarkApp::CheckDatabaseFile(QString& error) const
{
    if (m_strDatabaseFile.empty())
        return TRUE;
    const QString path = QFile::decodeName(m_strDatabaseFile.c_str());
    const QString root = QFileInfo(ProgramFolder()).canonicalFilePath();
    const QString resolved = LeadsTo(path);
    if (!resolved.startsWith(root + QLatin1Char('/'))) {
        error = QStringLiteral("the project database %1 (a link to %2) lies outside the program folder %3")
                    .arg(path, resolved, root);
        return FALSE;
    }
    struct stat st {};
    if (::stat(m_strDatabaseFile.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = QStringLiteral("the project database %1 is not a regular file").arg(path);
        return FALSE;
    }
    return TRUE;
}

BOOL CQuillmarkApp::OfferProgramFolder(const QString& error)
{
    // A folder that a site, a unit or the command line named is theirs to mend; and without a
    // display nobody could choose.
    const ProgramFolderSource source = GetProgramFolderSource();
    if (source == ProgramFolderSource::CommandLine || source == ProgramFolderSource::Environment ||
        !m_pHost->CanShowMessages())
        return FALSE;
    const CString text = FromQString(QStringLiteral("The player cannot start: %1.\n\nChoose the program folder of a "
                                                    "project (the folder that holds its main.dat)?")
                                         .arg(error));
    if (MessageBox(text, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return FALSE;
    CFolderPickerDialog dlg(FromNativePath(ProgramFolder()));
    dlg.m_strTitle = "Program folder";
    if (dlg.DoModal() != IDOK)
        return FALSE;
    const QString folder = ToNativePath(dlg.GetPathName());
    SetProgramFolder(folder);
    SetProgramFolderSource(ProgramFolderSource::SettingsFile);
    // Kept for the next start, which the menu's entry makes without a folder of its own
    if (playersettings::Store("player/home", ProgramFolder()))
        qInfo("program folder %s chosen; kept as player/home in %s", qUtf8Printable(ProgramFolder()),
              qUtf8Printable(playersettings::FilePath()));
    else
        qWarning("program folder %s chosen; it could not be kept in %s", qUtf8Printable(ProgramFolder()),
                 qUtf8Printable(playersettings::FilePath()));
    return TRUE;
}

BOOL CQuillmarkApp::OpenStartupDatabase()
{
    // The data sources players made for program folders that are gone go first
    for (const CString& gone : projectdsn::RemoveStale())
        qInfo("removed the data source %s: the program folder it was made for is gone", gone.GetString());
    ChooseProjectDatabase();
    const std::string file = m_strDatabaseFile;
    QString error;
    if (!CheckDatabaseFile(error)) {
        qCritical("cannot start: %s", qUtf8Printable(error));
        m_nExitCode = QM_EXIT_START_FAILED;
        return FALSE;
    }
    const CString dsn = m_strDatabaseSource;
    const bool hadFile = !file.empty() && QFileInfo::exists(QFile::decodeName(file.c_str()));
    const bool hadSource = !dsn.IsEmpty() && m_database.DataSourceExists(dsn);
    if (OpenProjectDatabase())
        return TRUE;
    const odbc::Failure failure = m_database.GetLastFailure();
    const CString reason = DatabaseReason();
    // A database that is there but does not answer now is an outage like one later in the
    // run: the screens start, the rows wait and the writer tries again
    if (failure == odbc::Failure::Away) {
        std::lock_guard writer(m_flushMutex);
        DatabaseFailed(reason);
        return TRUE;
    }
    const QString driverReason = ToQString(reason);
    if (!m_strDatabaseConnect.IsEmpty()) {
        // Named without its password: the log is no place for one
        QString shown;
        for (const QString& part : ToQString(m_strDatabaseConnect).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!part.trimmed().startsWith(QLatin1String("PWD="), Qt::CaseInsensitive))
                shown += part + QLatin1Char(';');
        qCritical("cannot start: the project database (database/connection \"%s\") cannot be opened: %s",
                  qUtf8Printable(shown), qUtf8Printable(driverReason));
        m_database.Close();
        m_nExitCode = QM_EXIT_START_FAILED;
        return FALSE;
    }
    // The file the project names, not a passing outage: it is left as it is
    qCritical("cannot start: the project database %s cannot be opened: %s", file.c_str(),
              qUtf8Printable(driverReason));
    // What this start made goes again: a run that could not start leaves nothing behind
    m_database.Close();
    if (!hadSource && !dsn.IsEmpty() && m_database.DataSourceExists(dsn))
        m_database.AddAccessDataSource(2, dsn, file.c_str(), FALSE, "", FALSE, FALSE);
    if (!hadFile && !file.empty())
        QFile::remove(QFile::decodeName(file.c_str()));
    m_nExitCode = QM_EXIT_START_FAILED;
    return FALSE;
}

BOOL CQuillmarkApp::ShutdownSignalled() { return g_nShutdownSignal.load() != 0; }

std::chrono::steady_clock::time_point CQuillmarkApp::ShutdownScriptDeadline()
{
    return SignalTime() + std::chrono::milliseconds(g_nGraceMs.load()) - 2 * RowsReserve();
}

void CQuillmarkApp::SetShutdownStep(const char* step)
{
    g_pShutdownStep = step;
    // past the last step the rows are written and the database closed
    g_bRowsFinal = step == nullptr;
}

void CQuillmarkApp::WaitForSignalWatcher()
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (g_nSignalsTaken.load() < g_nSignalsSent.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

BOOL CQuillmarkApp::InitInstance()
{
    g_bStartingUp = true;
    const BOOL started = StartUp();
    g_bStartingUp = false;
    return started;
}

BOOL CQuillmarkApp::StartUp()
{
    // A signal during start-up ends it at the next step
    auto interrupted = [this] {
        if (!ShutdownSignalled() && !m_bQuitRequested)
            return false;
        qInfo("start-up ended by a signal");
        return true;
    };
    // A signal ends the run as the Exit command does, without asking
    if (QCoreApplication::instance()) {
        auto* watch = new QTimer(QCoreApplication::instance());
        QObject::connect(watch, &QTimer::timeout, [this] {
            if (g_nSignalToTake.exchange(0))
                OnShutdownSignal();
        });
        watch->start(50);
    }
    // The files first: a folder the player cannot run on is told before anything is made
    // (no lock, no database, no data source) or shown
    QString startError;
    while (!CheckStartupFiles(startError)) {
        if (OfferProgramFolder(startError))
            continue;
        qCritical("cannot start: %s", qUtf8Printable(startError));
        m_nExitCode = QM_EXIT_START_FAILED;
        return FALSE;
    }
    if (!CheckSingleInstance()) {
        qCritical("cannot start: another player runs on this program folder; it was asked to come forward");
        m_nExitCode = QM_EXIT_START_FAILED;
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
    // Symbol shapes build their pictures from the program's composite templates.
    QZSetCompositeResourceLoader(&res::CompositeTemplate);
    int w = 0, h = 0;
    m_pHost->GetScreenSize(w, h);
    gfxData.m_nScreenWidth = w;
    gfxData.m_nScreenHeight = h;
    m_dScreenWidth = gfxData.m_nScreenWidth;
    m_dScreenHeight = gfxData.m_nScreenHeight;
    for (HMICalcParser& parser : m_parsers)
        InitParser(parser);

    m_strSystemScript = ReadSystemScript("system.scp");
    m_strSystemScript.Trim();
    if (!m_strSystemScript.IsEmpty())
        m_strSystemScript += "\r\n";

    {
        const CString path = GetAppDirectory() + m_strProjectFile;
        if (!m_pWorkSpace->OpenDocument(path)) {
            qCritical("cannot start: the project file %s cannot be loaded: %s", ToNativeBytes(path).c_str(),
                      qUtf8Printable(ToQString(m_pWorkSpace->GetLastFileError())));
            if (m_pHost->CanShowMessages())
                MessageBox("Failed to open media data file!", MB_ICONSTOP);
            m_nExitCode = QM_EXIT_START_FAILED;
            return FALSE;
        }
        gfxData.m_bWithPort = m_pWorkSpace->m_bWithPort;
        gfxData.m_strMediaPath = FromNativePath(ProgramFolder() + "/MediaFiles");
        PrepareVariableLists();
        BindVariablesInAllParsers();
        RunAssignmentScript(m_pWorkSpace->strExpOpen);
    }
    if (interrupted())
        return FALSE;

    // A database that is away is the writer's to reconnect (DatabaseWriter.cpp); one that is
    // not a database ends the run with the driver's reason
    if (!OpenStartupDatabase())
        return FALSE;

    gfxData.m_strPluginPath = FromNativePath(ProgramFolder() + "/ExtendLib");

    if (interrupted() || !LoginAtStart() || interrupted())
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
            if (interrupted())
                return FALSE;
        }
    }
    m_pHost->ShowMainFrame();
    m_pHost->ConnectOpcServers(*this);

    StartScanTimer(1425, m_pWorkSpace->m_nTimerRefresh);
    const int minutes = m_pWorkSpace->m_nHistoryPeriod < 1 ? 1 : m_pWorkSpace->m_nHistoryPeriod;
    StartFlushTimer(1427, PendingWritePeriodMs(minutes));
    ShowWarning("HMI", 0x0E42FF, 0x00FFFF);

    return TRUE;
}
