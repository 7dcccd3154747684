// The player on a real desktop: the real program on the fixture project (PlantFixture.h)
// under a virtual X server with a window manager (XSession.h), driven as an operator drives it
// and looked at in screenshots. Each session is a table of steps; a failing step names its
// session and number and leaves its screenshot in the test output folder.
//
// The command line and the start-up failures need no display: they run offscreen, with
// nobody to answer, as a service would start the player.
#include "PlantFixture.h"
#include "XSession.h"

#include "../platform/odbc/OdbcTestEnv.h"
#include "app/WorkSpaceObj.h"
#include "database/ODBCAccess.h"
#include "devices/core/CHMIChannelManager.h"
#include "devices/core/CHMISocketChannel.h"
#include "platform/sys/PlayerSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace desktop_test;

namespace {

qmtest::OdbcTestDirCleanup g_odbc;

// ---------------------------------------------------------------------------------------------
// The player as a child process

class Player {
public:
    // The environment of a session: its own home, configuration and runtime folders, the test's
    // ODBC files; no offscreen platform and nobody answering for the operator
    static QProcessEnvironment Environment(const QString& home, const QString& display)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "QUILLMARK_ANSWER", "QUILLMARK_OFFSCREEN_SECONDS", "QUILLMARK_HOME",
                                 "DISPLAY", "WAYLAND_DISPLAY", "JOURNAL_STREAM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        QDir().mkpath(home + QStringLiteral("/run"));
        ::chmod(QFile::encodeName(home + QStringLiteral("/run")).constData(), 0700);
        if (display.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        else
            env.insert(QStringLiteral("DISPLAY"), display);
        return env;
    }

    void Start(const QStringList& args, const QProcessEnvironment& env)
    {
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(QM_PLAYER_EXE), args);
        m_process.waitForStarted(10000);
    }
    qint64 Pid() const { return m_process.processId(); }
    bool Running() { return m_process.state() == QProcess::Running; }
    // The exit code, or -1 while it still runs after the limit (or ended by a signal)
    int Wait(milliseconds limit)
    {
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(int(limit.count())))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    void Signal(int sig)
    {
        if (m_process.state() == QProcess::Running)
            ::kill(pid_t(m_process.processId()), sig);
    }
    // Ends a player a failed step left running
    void Stop()
    {
        Signal(SIGTERM);
        if (Wait(milliseconds(10000)) == -1 && m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QString Errors()
    {
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_errors;
    }
    QString Output() { return QString::fromLocal8Bit(m_process.readAllStandardOutput()); }

private:
    QProcess m_process;
    QString m_errors;
};

// Rows of the project database
int EventCount(const QString& folder, const char* project, const char* name)
{
    CODBCDatabase db;
    BOOL fresh = FALSE;
    const QString file = folder + QLatin1Char('/') + QString::fromLatin1(project) + QStringLiteral(".mdb");
    if (!db.OpenProjectDatabase(project, QFile::encodeName(file).constData(), fresh))
        return -1;
    CString sql;
    sql.Format("SELECT * FROM Events WHERE Name='%s'", name);
    return db.ExecuteQuery(sql);
}

bool ToolsPresent(QString& missing)
{
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "import"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing += QLatin1Char(' ') + QString::fromLatin1(tool);
    return missing.isEmpty();
}

QString OutputFolder()
{
    const QString dir = QStringLiteral(QM_TEST_OUTPUT_DIR "/desktop");
    QDir().mkpath(dir);
    return dir;
}

// ---------------------------------------------------------------------------------------------
// The bundled demo with its device

// A loopback port nobody listens on (the kernel's choice, let go at once)
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// examples/<which> copied into folder, its device channel moved to port (the demo's own port,
// 1502, may be taken on a shared machine)
bool CopyDemo(const char* which, const QString& folder, int port, QString& error)
{
    const QString source = QStringLiteral(QM_SOURCE_DIR "/examples/") + QString::fromLatin1(which);
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.endsWith(QLatin1String(".mdb")))
            continue;
        const QString to = folder + file.mid(source.size());
        QDir().mkpath(QFileInfo(to).path());
        if (!QFile::copy(file, to)) {
            error = QStringLiteral("cannot copy ") + file;
            return false;
        }
    }
    const QByteArray project = QFile::encodeName(folder + QStringLiteral("/Demo.qmp"));
    CWorkSpaceObj ws;
    if (!ws.OpenDocument(project.constData())) {
        error = QString::fromLocal8Bit(ws.GetLastFileError().GetString());
        return false;
    }
    for (auto& channel : ws.GetChannelManager()->m_channels)
        if (auto* tcp = dynamic_cast<CHMISocketChannel*>(channel.get()))
            tcp->m_nPort = port;
    if (!ws.SaveDocument(project.constData())) {
        error = QString::fromLocal8Bit(ws.GetLastFileError().GetString());
        return false;
    }
    return true;
}

// tools/demo-device on a port, as scripts/demo runs it
class DemoDevice {
public:
    explicit DemoDevice(int port)
    {
        m_process.start(QStringLiteral(QM_DEMO_DEVICE_EXE), {QString::number(port)});
        WaitUntil(
            [&] {
                m_process.waitForReadyRead(100);
                m_said += m_process.readAllStandardOutput();
                return m_said.contains("serving") || m_process.state() == QProcess::NotRunning;
            },
            milliseconds(10000));
    }
    ~DemoDevice()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    bool Serving() const { return m_said.contains("serving"); }

private:
    QProcess m_process;
    QByteArray m_said;
};

// ---------------------------------------------------------------------------------------------
// The sessions

enum class Op {
    Start,           // the player on the fixture; waits for the main frame (and Alpha unless arg is "-")
    ExpectFront,     // Alpha and Beta show their own colours in a screenshot
    ClickMain,       // a click on the main frame's empty area
    OpenPopup,       // a click on Alpha's link; the popup shows in its colour in front
    ClosePopup,      // the popup's close button
    Menu,            // the main frame active, then the keys of arg ("alt+f w")
    Escape,          // Escape to the main frame
    ExpectFullScreen,  // n = 1: the main frame covers the screen; 0: it does not
    CloseByTitleBar, // the close button of the window titled arg (the main frame when empty)
    AltF4,           // Alt+F4 to the window titled arg (the main frame when empty)
    Answer,          // the box titled "Quillmark" answered with the key arg ("alt+y", "alt+n", "Return")
    ExpectWindow,    // a window titled arg shows
    ExpectGone,      // no window titled arg shows
    ExpectNoBox,     // no message box comes within a second and a half; the player runs on
    Login,           // the login dialog answered with "user password" of arg
    Keys,            // keys of arg to the active window
    ClickCalculator, // a click on the button at arg ("Window x y" in its page; Alpha's by
                     // default): the calculator comes (a window without a title takes the focus)
    ExpectNoCalculator,
    Mark,            // remember how a part of a window looks (arg "Window x y w h"; Alpha's
                     // Level label by default)
    ExpectChanged,   // n = 1: that part looks different now; 0: it looks the same
    ExpectIdle,      // while nothing happens the player takes at most n percent of a core
    Signal,          // SIGTERM
    ExpectExit,      // the player ends with status n
    ExpectEvents,    // n rows named arg in the Events table
};

struct Step {
    Op op;
    const char* arg = "";
    int n = 0;
};

class Desktop : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString missing;
        if (!ToolsPresent(missing)) {
            s_skip = QStringLiteral("not installed:") + missing + QStringLiteral(" (scripts/setup installs them)");
            return;
        }
        s_x = new XSession;
        QString error;
        if (!s_x->Start(1280, 800, error)) {
            s_skip = error;
            delete s_x;
            s_x = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete s_x;
        s_x = nullptr;
    }
    void SetUp() override
    {
        // Under CI (.ci/run sets QM_REQUIRE_DESKTOP) a session that cannot start is a failure: a
        // missing install step must not pass as a skipped test.
        if (!s_x && qEnvironmentVariableIsSet("QM_REQUIRE_DESKTOP"))
            FAIL() << "no desktop session: " << s_skip.toStdString();
        if (!s_x)
            GTEST_SKIP() << s_skip.toStdString();
        ASSERT_TRUE(m_home.isValid());
        // QM_DESKTOP_KEEP=1 leaves the fixture folders behind, to run the player on them by hand
        if (qEnvironmentVariableIsSet("QM_DESKTOP_KEEP")) {
            m_home.setAutoRemove(false);
            std::printf("fixture folders in %s\n", m_home.path().toLocal8Bit().constData());
        }
    }
    void TearDown() override
    {
        if (m_player)
            m_player->Stop();
    }

    // Runs the steps of one session; stops at the first that fails
    void Run(const char* session, const std::vector<Step>& steps, const PlantOptions& options = {})
    {
        Run(session, steps, [&options](const QString& folder, QString& error) { return WritePlant(folder, options, error); });
    }
    // The same on a program folder that prepare makes, whose main frame has that title
    void Run(const char* session, const std::vector<Step>& steps,
             const std::function<bool(const QString& folder, QString& error)>& prepare, const char* mainTitle = "Plant")
    {
        m_session = session;
        m_mainTitle = QString::fromLatin1(mainTitle);
        m_folder = m_home.path() + QLatin1Char('/') + QString::fromLatin1(session);
        QString error;
        ASSERT_TRUE(prepare(m_folder, error)) << error.toStdString();
        for (size_t i = 0; i < steps.size(); ++i) {
            m_step = int(i);
            const std::string failure = Do(steps[i]);
            if (!failure.empty()) {
                const QString shot = QStringLiteral("%1/%2-step%3.png").arg(OutputFolder(), QString::fromLatin1(session)).arg(i);
                s_x->Shot().save(shot);
                FAIL() << session << " step " << i << ": " << failure << " (screen: " << shot.toStdString()
                       << ")\nplayer's log:\n"
                       << (m_player ? m_player->Errors().toStdString() : std::string());
            }
        }
    }

    // One step; empty when it went as it should
    std::string Do(const Step& s)
    {
        const QString arg = QString::fromUtf8(s.arg);
        switch (s.op) {
        case Op::Start: {
            m_player = std::make_unique<Player>();
            m_player->Start({QStringLiteral("--home"), m_folder}, Player::Environment(m_home.path(), s_x->Display()));
            // With "-" a question or the login comes first: the main frame shows after it
            m_main = 0;
            if (arg == QLatin1String("-"))
                return {};
            if (!Main())
                return "no main frame";
            if (!s_x->WaitWindow(QStringLiteral("Alpha")))
                return "no Alpha";
            return {};
        }
        case Op::ExpectFront:
            return ExpectColours({{QStringLiteral("Alpha"), kAlphaColour}, {QStringLiteral("Beta"), kBetaColour}});
        case Op::ClickMain: {
            const Rect g = s_x->Geometry(Main());
            s_x->Click(g.Right() - 40, g.Bottom() - 40);
            return {};
        }
        case Op::OpenPopup: {
            const Rect a = s_x->Geometry(s_x->WaitWindow(QStringLiteral("Alpha")));
            s_x->Click(a.x + kPopupLink.center().x(), a.y + kPopupLink.center().y());
            if (!s_x->WaitWindow(QStringLiteral("Pop")))
                return "no popup";
            return ExpectColours({{QStringLiteral("Pop"), kPopColour}});
        }
        case Op::ClosePopup:
            s_x->ClickCloseButton(s_x->WaitWindow(QStringLiteral("Pop")));
            return s_x->WaitGone(QStringLiteral("Pop")) ? std::string() : "the popup stays";
        case Op::Menu:
            s_x->Activate(Main());
            s_x->Key(arg);
            return {};
        case Op::Escape:
            s_x->Activate(Main());
            s_x->Key(QStringLiteral("Escape"));
            return {};
        case Op::ExpectFullScreen: {
            const bool want = s.n != 0;
            if (!WaitUntil([&] { return s_x->State(Main()).contains(QLatin1String("_NET_WM_STATE_FULLSCREEN")) == want; },
                           kWindowWait))
                return want ? "the main frame is not full screen" : "the main frame stays full screen";
            return {};
        }
        case Op::CloseByTitleBar:
            return s_x->ClickCloseButton(Window(arg)) ? std::string() : "no close button";
        case Op::AltF4:
            s_x->Activate(Window(arg));
            s_x->Key(QStringLiteral("alt+F4"));
            return {};
        case Op::Answer: {
            const qulonglong box = s_x->WaitWindow(QStringLiteral("Quillmark"));
            if (!box)
                return "no message box";
            s_x->Activate(box);
            s_x->Key(arg);
            return s_x->WaitGone(QStringLiteral("Quillmark")) ? std::string() : "the box stays";
        }
        case Op::ExpectWindow:
            return s_x->WaitWindow(arg) ? std::string() : "no window " + arg.toStdString();
        case Op::ExpectGone:
            return s_x->WaitGone(arg) ? std::string() : "the window " + arg.toStdString() + " stays";
        case Op::ExpectNoBox:
            if (s_x->WaitWindow(QStringLiteral("Quillmark"), milliseconds(1500)))
                return "a message box came";
            return m_player->Running() ? std::string() : "the player ended";
        case Op::Login: {
            const QStringList parts = arg.split(QLatin1Char(' '));
            const qulonglong dlg = s_x->WaitWindow(QStringLiteral("Login"));
            if (!dlg)
                return "no login dialog";
            s_x->Activate(dlg);
            // Into each field by a click (the template places the name at dialog units (80, 10)
            // and the password at (80, 31): 6 x 13 pixels per 4 x 8 units)
            const Rect g = s_x->Geometry(dlg);
            s_x->Click(g.x + 140, g.y + 22);
            s_x->Key(QStringLiteral("ctrl+a"));
            s_x->Type(parts.value(0));
            s_x->Click(g.x + 140, g.y + 56);
            s_x->Type(parts.value(1));
            s_x->Key(QStringLiteral("Return"));
            return s_x->WaitGone(QStringLiteral("Login")) ? std::string() : "the login dialog stays";
        }
        case Op::Keys:
            s_x->Key(arg);
            return {};
        case Op::ClickCalculator: {
            // The calculator has no title: it is the window that takes the focus
            const QStringList at = arg.isEmpty() ? QStringList{QStringLiteral("Alpha"), QString::number(kCalculatorButton.center().x()),
                                                               QString::number(kCalculatorButton.center().y())}
                                                 : arg.split(QLatin1Char(' '));
            const qulonglong alpha = s_x->WaitWindow(at.value(0));
            const Rect a = s_x->Geometry(alpha);
            s_x->Click(a.x + at.value(1).toInt(), a.y + at.value(2).toInt());
            m_calculator = 0;
            if (!WaitUntil(
                    [&] {
                        const qulonglong w = s_x->ActiveWindow();
                        m_calculator = w && w != alpha && w != m_main ? w : 0;
                        return m_calculator != 0;
                    },
                    kWindowWait))
                return "no calculator";
            return {};
        }
        case Op::ExpectNoCalculator:
            if (!WaitUntil([&] { return !s_x->Viewable(m_calculator); }, kWindowWait))
                return "the calculator stays";
            return {};
        case Op::Mark:
            m_region = arg.isEmpty() ? QStringLiteral("Alpha %1 %2 %3 %4")
                                           .arg(kLevelLabel.x())
                                           .arg(kLevelLabel.y())
                                           .arg(kLevelLabel.width())
                                           .arg(kLevelLabel.height())
                                     : arg;
            m_marked = RegionImage();
            return m_marked.isNull() ? "nothing to mark" : std::string();
        case Op::ExpectChanged: {
            const bool changed = WaitUntil([&] { return RegionImage() != m_marked; }, s.n ? kWindowWait : milliseconds(1000));
            if (changed != (s.n != 0))
                return (s.n ? "no change in " : "a change in ") + m_region.toStdString();
            return {};
        }
        case Op::ExpectIdle: {
            // CPU time over two seconds, from the kernel's account of the process
            auto cpu = [pid = m_player->Pid()] {
                QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
                if (!f.open(QIODevice::ReadOnly))
                    return -1LL;
                const QByteArray stat = f.readAll();
                const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
                return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1LL;
            };
            const long long before = cpu();
            std::this_thread::sleep_for(std::chrono::seconds(2));
            const long long after = cpu();
            if (before < 0 || after < 0)
                return "the player's CPU time cannot be read";
            const long long percent = (after - before) * 100 / (2 * ::sysconf(_SC_CLK_TCK));
            if (percent > s.n)
                return "the player took " + std::to_string(percent) + " % of a core while it waited";
            return {};
        }
        case Op::Signal:
            m_player->Signal(SIGTERM);
            return {};
        case Op::ExpectExit: {
            const int code = m_player->Wait(kWindowWait);
            if (code != s.n)
                return "exit status " + std::to_string(code) + ", not " + std::to_string(s.n);
            return {};
        }
        case Op::ExpectEvents: {
            const int n = EventCount(m_folder, "Plant", s.arg);
            if (n != s.n)
                return std::to_string(n) + " events " + arg.toStdString() + ", not " + std::to_string(s.n);
            return {};
        }
        }
        return "unknown step";
    }

    qulonglong Main()
    {
        if (!m_main)
            m_main = s_x->WaitWindow(m_mainTitle);
        return m_main;
    }
    qulonglong Window(const QString& title) { return title.isEmpty() ? Main() : s_x->WaitWindow(title); }

    // Each window shows its own colour where its page is empty (the lower right part): nothing
    // lies over it
    std::string ExpectColours(const std::vector<std::pair<QString, QColor>>& windows)
    {
        std::string failure;
        QImage shot;
        const bool ok = WaitUntil(
            [&] {
                shot = s_x->Shot();
                failure.clear();
                for (const auto& [title, colour] : windows) {
                    const qulonglong w = s_x->WaitWindow(title, milliseconds(2000));
                    if (!w) {
                        failure = "no window " + title.toStdString();
                        return false;
                    }
                    const Rect g = s_x->Geometry(w);
                    for (double fx : {0.6, 0.75, 0.9})
                        for (double fy : {0.6, 0.75, 0.9}) {
                            const QColor seen = shot.pixelColor(g.x + int(g.w * fx), g.y + int(g.h * fy));
                            if (std::abs(seen.red() - colour.red()) > 24 || std::abs(seen.green() - colour.green()) > 24 ||
                                std::abs(seen.blue() - colour.blue()) > 24) {
                                failure = title.toStdString() + " is covered: " + seen.name().toStdString() + " where " +
                                          colour.name().toStdString() + " should show";
                                return false;
                            }
                        }
                }
                return true;
            },
            milliseconds(5000));
        // Kept to be looked at: what the operator saw at this step
        if (ok)
            shot.save(QStringLiteral("%1/%2-step%3.png").arg(OutputFolder(), QString::fromLatin1(m_session)).arg(m_step));
        return ok ? std::string() : failure;
    }

    QImage RegionImage() const
    {
        const QStringList r = m_region.split(QLatin1Char(' '));
        const qulonglong w = s_x->WaitWindow(r.value(0));
        if (!w)
            return {};
        const Rect g = s_x->Geometry(w);
        return s_x->Shot().copy(g.x + r.value(1).toInt(), g.y + r.value(2).toInt(), r.value(3).toInt(), r.value(4).toInt());
    }

    static XSession* s_x;
    static QString s_skip;
    QTemporaryDir m_home;
    QString m_folder;
    const char* m_session = "";
    QString m_mainTitle;
    int m_step = 0;
    std::unique_ptr<Player> m_player;
    qulonglong m_main = 0;
    qulonglong m_calculator = 0;
    QString m_region;
    QImage m_marked;
};

XSession* Desktop::s_x = nullptr;
QString Desktop::s_skip;

TEST_F(Desktop, TenStartsScreensInFrontClosedByTitleBarAndAltF4)
{
    std::vector<Step> steps;
    for (int i = 0; i < 10; ++i) {
        steps.insert(steps.end(), {{Op::Start}, {Op::ExpectFront}, {Op::ClickMain}, {Op::ExpectFront}});
        if (i % 2 == 0)
            steps.insert(steps.end(), {{Op::OpenPopup}, {Op::ClosePopup}, {Op::ExpectFront}});
        else
            steps.insert(steps.end(), {{Op::Menu, "alt+v s"},
                                       {Op::ExpectFullScreen, "", 1},
                                       {Op::ExpectFront},
                                       {Op::Escape},
                                       {Op::ExpectFullScreen, "", 0},
                                       {Op::ExpectFront}});
        if (i % 5 == 2)
            // Save As (File > Export to Web), then its Cancel
            steps.insert(steps.end(), {{Op::Menu, "alt+f Down Down Return"}, {Op::ExpectWindow, "Save As"},
                                       {Op::Keys, "Escape"}, {Op::ExpectGone, "Save As"}, {Op::ExpectFront}});
        const Op close = i % 2 == 0 ? Op::CloseByTitleBar : Op::AltF4;
        steps.insert(steps.end(), {{close}, {Op::Answer, "alt+n"}, {Op::ExpectNoBox}, {Op::ExpectFront}, {close},
                                   {Op::Answer, "alt+y"}, {Op::ExpectExit, "", 0},
                                   {Op::ExpectEvents, "Exit Application", i + 1}});
    }
    Run("front", steps);
}

TEST_F(Desktop, ScreensClosedBeforeTheMainFrameAndASignalUnderAPopup)
{
    Run("order",
        {{Op::Start}, {Op::AltF4, "Alpha"}, {Op::ExpectGone, "Alpha"}, {Op::CloseByTitleBar, "Beta"},
         {Op::ExpectGone, "Beta"}, {Op::ExpectNoBox}, {Op::Menu, "alt+f x"}, {Op::Answer, "alt+y"},
         {Op::ExpectExit, "", 0}, {Op::ExpectEvents, "Exit Application", 1},
         // The run ends in order while a popup waits
         {Op::Start}, {Op::OpenPopup}, {Op::Signal}, {Op::ExpectExit, "", 0}, {Op::ExpectEvents, "Exit Application", 2}});
}

TEST_F(Desktop, EscapeCancelsTheCalculatorAndTheEnteredValueShows)
{
    Run("calculator", {{Op::Start}, {Op::Mark}, {Op::ClickCalculator}, {Op::Keys, "Escape"},
                       {Op::ExpectNoCalculator}, {Op::ExpectChanged, "", 0}, {Op::ClickCalculator},
                       {Op::Keys, "BackSpace BackSpace BackSpace 4 2 Return"}, {Op::ExpectNoCalculator},
                       {Op::ExpectChanged, "", 1}, {Op::Signal}, {Op::ExpectExit, "", 0}});
}

TEST_F(Desktop, MenuCommandsForAUserWithTheRightAndWithout)
{
    PlantOptions login;
    login.login = true;
    login.startScreens = "alpha.yjg";
    Run("rights",
        {{Op::Start, "-"}, {Op::Login, "boss boss1"}, {Op::ExpectWindow, "Alpha"},
         // Help, About
         {Op::Menu, "alt+h a"}, {Op::ExpectWindow, "About Quillmark"}, {Op::Keys, "Return"},
         {Op::ExpectGone, "About Quillmark"},
         // Open Window: the second screen of the list (the screen files by name)
         {Op::Menu, "alt+f w"}, {Op::ExpectWindow, "Windows"}, {Op::Keys, "Home Down Return"},
         {Op::ExpectWindow, "Beta"},
         // Close Window: the first open screen
         {Op::Menu, "alt+f i"}, {Op::ExpectWindow, "Showing YJG Files"}, {Op::Keys, "End Home Return"}, {Op::ExpectGone, "Alpha"},
         // Login as the guest, who may open only alpha and may not exit
         {Op::Menu, "alt+f l"}, {Op::Login, "guest guest1"},
         {Op::Menu, "alt+f w"}, {Op::ExpectWindow, "Windows"}, {Op::Keys, "End Home Return"}, {Op::ExpectWindow, "Alpha"},
         {Op::Menu, "alt+f w"}, {Op::ExpectWindow, "Windows"}, {Op::Keys, "Home Down Return"},
         {Op::Answer, "Return"},  // "You do not have the right to open this page."
         {Op::Menu, "alt+f x"}, {Op::ExpectNoBox}, {Op::AltF4}, {Op::ExpectNoBox},
         // Back to the boss, who may
         {Op::Menu, "alt+f l"}, {Op::Login, "boss boss1"}, {Op::Menu, "alt+f x"}, {Op::Answer, "alt+y"},
         {Op::ExpectExit, "", 0}, {Op::ExpectEvents, "login", 3}, {Op::ExpectEvents, "Exit Application", 1}},
        login);
}

TEST_F(Desktop, TheLoginDemoServesItsOperatorClocksAndSetPoint)
{
    // A project user sees the values move and may use what the access lists give his areas
    const int port = FreePort();
    DemoDevice device(port);
    ASSERT_TRUE(device.Serving());
    Run(
        "demo-login",
        {{Op::Start, "-"}, {Op::Login, "operator operator"}, {Op::ExpectWindow, "Overview"},
         {Op::Mark, "Overview 420 44 180 22"}, {Op::ExpectChanged, "", 1},    // the clock
         {Op::Mark, "Overview 30 80 80 220"}, {Op::ExpectChanged, "", 1},     // tank 1 of the device
         {Op::Mark, "Overview 180 402 120 24"}, {Op::ClickCalculator, "Overview 95 413"},
         {Op::Keys, "BackSpace BackSpace BackSpace BackSpace 4 2 Return"}, {Op::ExpectNoCalculator},
         {Op::ExpectChanged, "", 1},                                          // the set point shows
         {Op::Menu, "alt+f x"}, {Op::ExpectNoBox},                            // no exit right
         {Op::Signal}, {Op::ExpectExit, "", 0}},
        [port](const QString& folder, QString& error) { return CopyDemo("demo-login", folder, port, error); },
        "Demo.qmp");
}

TEST_F(Desktop, TheScalingQuestionIsARealBox)
{
    PlantOptions other;
    other.designWidth = 1024;
    other.designHeight = 600;
    Run("scaling", {{Op::Start, "-"}, {Op::Answer, "alt+n"}, {Op::ExpectWindow, "Alpha"}, {Op::ExpectFront},
                    {Op::Signal}, {Op::ExpectExit, "", 0}},
        other);
}

// Started from the desktop menu (no --home, no QUILLMARK_HOME) on a folder without a
// project, the player says why in a box and offers a folder; the one chosen starts the
// project and is kept as player/home for the next start, which asks nothing.
TEST_F(Desktop, WithoutAProjectFolderTheReasonIsShownAndAFolderChosen)
{
    const QString folder = m_home.path() + QStringLiteral("/chosen");
    QString error;
    ASSERT_TRUE(WritePlant(folder, {}, error)) << error.toStdString();
    const QProcessEnvironment env = Player::Environment(m_home.path(), s_x->Display());
    const QString settings = m_home.path() + QStringLiteral("/config/quillmark/player.ini");
    QFile::remove(settings);
    m_player = std::make_unique<Player>();
    m_player->Start({}, env);  // the program's own folder holds no main.dat
    const qulonglong box = s_x->WaitWindow(QStringLiteral("Quillmark"));
    ASSERT_TRUE(box) << m_player->Errors().toStdString();
    s_x->Shot().save(OutputFolder() + QStringLiteral("/folder-choice-box.png"));
    s_x->Activate(box);
    s_x->Key(QStringLiteral("alt+y"));
    const qulonglong picker = s_x->WaitWindow(QStringLiteral("Program folder"));
    ASSERT_TRUE(picker) << m_player->Errors().toStdString();
    s_x->Activate(picker);
    s_x->Key(QStringLiteral("ctrl+a"));
    s_x->Type(folder);
    s_x->Key(QStringLiteral("Return"));
    ASSERT_TRUE(s_x->WaitWindow(QStringLiteral("Alpha"))) << m_player->Errors().toStdString();
    m_player->Signal(SIGTERM);
    ASSERT_EQ(m_player->Wait(kWindowWait), 0) << m_player->Errors().toStdString();
    QSettings kept(settings, QSettings::IniFormat);
    EXPECT_EQ(QDir(kept.value(QStringLiteral("player/home")).toString()).canonicalPath(),
              QDir(folder).canonicalPath());
    // The next start from the menu takes the kept folder without a question
    m_player = std::make_unique<Player>();
    m_player->Start({}, env);
    ASSERT_TRUE(s_x->WaitWindow(QStringLiteral("Alpha"))) << m_player->Errors().toStdString();
    m_player->Signal(SIGTERM);
    EXPECT_EQ(m_player->Wait(kWindowWait), 0) << m_player->Errors().toStdString();
}

// A box the page's open script asks (from the page's first paint) waits as any box does: the
// player idles until the operator answers, then the page shows
TEST_F(Desktop, ABoxFromAPageOpenScriptWaitsWithoutSpinning)
{
    PlantOptions asking;
    asking.alphaOpenScript = "xmain.MsgBox('Check the tank before you start');";
    Run("open-box", {{Op::Start, "-"}, {Op::ExpectWindow, "Quillmark"}, {Op::ExpectIdle, "", 25},
                     {Op::Answer, "Return"}, {Op::ExpectWindow, "Alpha"}, {Op::ExpectFront}, {Op::Signal},
                     {Op::ExpectExit, "", 0}},
        asking);
}

TEST(Demo, StartsWithoutAWarningAndShowsItsStartValueAndTheDevice)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const int port = FreePort();
    DemoDevice device(port);
    ASSERT_TRUE(device.Serving());
    const QString folder = home.path() + QStringLiteral("/demo");
    QString error;
    ASSERT_TRUE(CopyDemo("demo", folder, port, error)) << error.toStdString();
    // The channel's first connection takes a few seconds (its reconnect rhythm); a loaded
    // machine can need more, so a run that saw no device value yet is tried once more, longer.
    QStringList values;
    for (const char* seconds : {"7", "25"}) {
        Player p;
        QProcessEnvironment env = Player::Environment(home.path() + QStringLiteral("/home"), QString());
        env.insert(QStringLiteral("QUILLMARK_OFFSCREEN_SECONDS"), QString::fromLatin1(seconds));
        p.Start({QStringLiteral("--home"), folder}, env);
        ASSERT_EQ(p.Wait(milliseconds(90000)), 0) << p.Errors().toStdString();
        const QString err = p.Errors();
        EXPECT_FALSE(err.contains(QLatin1String(" warning: ")) || err.contains(QLatin1String(" error: "))) << err.toStdString();
        QFile svg(folder + QStringLiteral("/export/main.svg"));
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(svg.readAll());
        values.clear();
        for (const auto& m : QRegularExpression(QStringLiteral(">(\\d+\\.\\d\\d)<")).globalMatch(page))
            values << m.captured(1);
        EXPECT_TRUE(values.contains(QStringLiteral("100.00"))) << "the start-up script's set point: " << values.join(' ').toStdString();
        values.removeAll(QStringLiteral("100.00"));
        if (!values.isEmpty() && values.front() != QLatin1String("0.00"))
            break;
    }
    EXPECT_FALSE(values.isEmpty() || values.front() == QLatin1String("0.00"))
        << "tank 1 from the device: " << values.join(' ').toStdString();
}

// ---------------------------------------------------------------------------------------------
// The command line and the start-up failures, offscreen with nobody to answer

struct StartCase {
    const char* name;
    // Changes the fixture's folder into the case's; returns the arguments after the program
    std::function<QStringList(const QString& folder)> prepare;
    int status;
    const char* said;  // on standard error (or standard output for --help and --version)
    bool answerDefault = false;  // QUILLMARK_ANSWER=default
};

// Every file below the folder, with its size: what a failed start must leave as it was
QStringList Contents(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out << it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().size());
    }
    out.sort();
    return out;
}

void WriteText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text);
}

TEST(CommandLine, FailuresSayWhatAndWhereAndMakeNothing)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString outside = home.path() + QStringLiteral("/outside.qmp");
    const StartCase cases[] = {
        {"missing folder", [](const QString& f) { return QStringList{QStringLiteral("--home"), f + QStringLiteral("/none")}; },
         1, "the program folder %1/none does not exist"},
        {"no main.dat", [](const QString& f) { QFile::remove(f + QStringLiteral("/main.dat")); return QStringList{QStringLiteral("--home"), f}; },
         1, "there is no main.dat in the program folder %1"},
        {"main.dat names nothing", [](const QString& f) { WriteText(f + QStringLiteral("/main.dat"), "\r\n\n"); return QStringList{QStringLiteral("--home"), f}; },
         1, "%1/main.dat names no project file"},
        {"a main.dat above a megabyte", [](const QString& f) {
             // The project's name on its last line: too far to be read
             WriteText(f + QStringLiteral("/main.dat"), QByteArray(1024 * 1024, '\n') + "Plant.qmp\n");
             return QStringList{QStringLiteral("--home"), f}; },
         1, "%1/main.dat is longer than 1048576 bytes"},
        {"missing project", [](const QString& f) { WriteText(f + QStringLiteral("/main.dat"), "Gone.qmp\n"); return QStringList{QStringLiteral("--home"), f}; },
         1, "the project file %1/Gone.qmp named in %1/main.dat does not exist"},
        {"project above the folder", [](const QString& f) { WriteText(f + QStringLiteral("/main.dat"), "../outside.qmp\n"); return QStringList{QStringLiteral("--home"), f}; },
         1, "lies outside the program folder %1"},
        {"link out of the folder", [&](const QString& f) {
             QFile::copy(f + QStringLiteral("/Plant.qmp"), outside);
             QFile::link(outside, f + QStringLiteral("/Link.qmp"));
             WriteText(f + QStringLiteral("/main.dat"), "Link.qmp\n");
             return QStringList{QStringLiteral("--home"), f}; },
         1, "the project file %1/Link.qmp (" },
        {"a folder", [](const QString& f) { QDir().mkpath(f + QStringLiteral("/Dir.qmp")); WriteText(f + QStringLiteral("/main.dat"), "Dir.qmp\n"); return QStringList{QStringLiteral("--home"), f}; },
         1, "the project file %1/Dir.qmp is not a regular file"},
        {"a fifo", [](const QString& f) { ::mkfifo(QFile::encodeName(f + QStringLiteral("/Pipe.qmp")).constData(), 0600); WriteText(f + QStringLiteral("/main.dat"), "Pipe.qmp\n"); return QStringList{QStringLiteral("--home"), f}; },
         1, "the project file %1/Pipe.qmp is not a regular file"},
        {"a damaged project", [](const QString& f) { WriteText(f + QStringLiteral("/Plant.qmp"), "not a project"); return QStringList{QStringLiteral("--home"), f}; },
         1, "the project file %1/Plant.qmp cannot be loaded: "},
        {"a folder in the database's place", [](const QString& f) { QDir().mkpath(f + QStringLiteral("/Plant.mdb")); return QStringList{QStringLiteral("--home"), f}; },
         1, "the project database %1/Plant.mdb is not a regular file"},
        {"a database file that is not a database", [](const QString& f) { WriteText(f + QStringLiteral("/Plant.mdb"), QByteArray(4096, 'Z')); return QStringList{QStringLiteral("--home"), f}; },
         1, "the project database %1/Plant.mdb cannot be opened: [SQLite]file is not a database"},
        {"a login nobody can give", [](const QString& f) {
             PlantOptions o;
             o.login = true;
             QString e;
             WritePlant(f, o, e);
             return QStringList{QStringLiteral("--home"), f}; },
         3, "the dialog \"Login\" waits for an answer, and without a display nobody can give it"},
        {"a login that default answers do not give", [](const QString& f) {
             PlantOptions o;
             o.login = true;
             QString e;
             WritePlant(f, o, e);
             return QStringList{QStringLiteral("--home"), f}; },
         3, "the dialog \"Login\" waits for an answer", true},
        {"unknown option", [](const QString& f) { return QStringList{QStringLiteral("--home"), f, QStringLiteral("--frobnicate")}; },
         2, "Unknown option 'frobnicate'"},
        {"--version", [](const QString&) { return QStringList{QStringLiteral("--version")}; }, 0, "quillmark 1."},
        {"--help", [](const QString&) { return QStringList{QStringLiteral("--help")}; }, 0, "Program folder:"},
    };
    int n = 0;
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = home.path() + QStringLiteral("/case") + QString::number(++n);
        QString error;
        ASSERT_TRUE(WritePlant(folder, {}, error)) << error.toStdString();
        const QStringList args = c.prepare(folder);
        const QStringList before = Contents(folder);
        // The user's data sources (odbc.ini) have one named after the project
        auto projectSource = [] {
            QFile ini(QString::fromLocal8Bit(qgetenv("ODBCINI")));
            return ini.open(QIODevice::ReadOnly) && ini.readAll().contains("[Plant]");
        };
        const bool sourceBefore = projectSource();
        Player p;
        QProcessEnvironment env = Player::Environment(home.path() + QStringLiteral("/home"), QString());
        if (c.answerDefault)
            env.insert(QStringLiteral("QUILLMARK_ANSWER"), QStringLiteral("default"));
        p.Start(args, env);
        const int status = p.Wait(milliseconds(30000));
        const QString out = p.Output(), err = p.Errors();
        EXPECT_EQ(status, c.status) << err.toStdString();
        QString said = QString::fromUtf8(c.said);
        if (said.contains(QLatin1String("%1")))
            said = said.arg(folder);
        EXPECT_TRUE((c.status == 0 ? out : err).contains(said)) << "want: " << said.toStdString() << "\nstdout:\n"
                                                                 << out.toStdString() << "\nstderr:\n"
                                                                 << err.toStdString();
        if (c.status == 1) {
            EXPECT_EQ(Contents(folder), before) << "nothing made in the folder";
            EXPECT_EQ(projectSource(), sourceBefore) << "no data source";
            // One clear line, time-stamped with its level
            const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral("error: "));
            EXPECT_EQ(lines.size(), 1) << err.toStdString();
        }
    }
    // --help names every player setting and the environment the player reads
    Player help;
    help.Start({QStringLiteral("--help")}, Player::Environment(home.path() + QStringLiteral("/home"), QString()));
    ASSERT_EQ(help.Wait(milliseconds(10000)), 0);
    const QString text = help.Output();
    for (const playersettings::Setting& s : playersettings::All()) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(s.key))) << s.key;
        EXPECT_TRUE(text.contains(playersettings::EnvironmentName(s.key))) << s.key;
    }
    for (const char* env : {"QUILLMARK_HOME", "QUILLMARK_ANSWER", "QUILLMARK_OFFSCREEN_SECONDS", "JOURNAL_STREAM"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(env))) << env;
}

} // namespace
