// The player. The command line is read before Qt opens the display, so that --help,
// --version and a mistyped option answer on any terminal; --help lists the options, the
// program folder rule, the environment, every player setting and the exit statuses.
// Without a display the player runs offscreen. SIGTERM and SIGINT end the run in the Exit
// command's order, without asking.
#include "app/Quillmark.h"
#include "platform/codepage/iconv/ProjectCodePage.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"
#include "platform/sys/PlayerSettings.h"
#include "platform/win/CWinApp.h"
#include "platform/win/ModalLoop.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

// The screens' host with real windows, when the screens are linked into the program; without
// them (the engine alone) the application keeps its headless host
class CFrameScreenHost;
CFrameScreenHost& InstallFrameScreenHost(CQuillmarkApp& app) __attribute__((weak));
// The views' script engines, when they are linked in; without them scripts are skipped
void InstallViewScripts() __attribute__((weak));

namespace {

constexpr const char* kVersion = "1.0";
// A command line the player does not understand
constexpr int kExitUsage = 2;

// The words of text in lines of at most 79 columns, each line indented
QString Wrapped(const QString& text, int indent)
{
    QString out, line;
    const QString pad(indent, QLatin1Char(' '));
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > 79) {
            out += pad + line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        out += pad + line + QLatin1Char('\n');
    return out;
}

QString HelpText(QCommandLineParser& parser)
{
    QString text = parser.helpText();
    text.replace(QLatin1String("<executable_name>"), QLatin1String("quillmark"));
    auto section = [&text](const char* title) { text += QLatin1Char('\n') + QLatin1String(title) + QLatin1String(":\n"); };
    auto row = [&text](const QString& name, const QString& help) { text += Wrapped(name, 2) + Wrapped(help, 6); };
    section("Program folder");
    text += QStringLiteral(
        "  The folder given by --home, else QUILLMARK_HOME, else the folder of this program.\n"
        "  It holds main.dat, whose last non-empty line names the project file; the project\n"
        "  file must be a readable regular file inside the folder (its path is taken with\n"
        "  links followed). Beside it: YjgFiles/ (screens), ScriptFiles/, MediaFiles/,\n"
        "  ExtendLib/, and the project database <project>.mdb, which the player makes.\n");
    section("Environment");
    for (const playersettings::EnvironmentSwitch& e : playersettings::EnvironmentOnly())
        row(QString::fromLatin1(e.name), QString::fromUtf8(e.help));
    section("Player settings");
    text += Wrapped(QStringLiteral("Read from %1 (an INI file; absent keys take their defaults); the environment "
                                   "variable named beside each key overrides it.")
                        .arg(playersettings::FilePath()),
                    2);
    for (const playersettings::Setting& s : playersettings::All())
        row(QStringLiteral("%1 (%2), default \"%3\"")
                .arg(QString::fromLatin1(s.key), playersettings::EnvironmentName(s.key), QString::fromUtf8(s.defaultText)),
            QString::fromUtf8(s.help));
    section("Exit status");
    text += QStringLiteral("  0  the run ended normally (the Exit command, the close box, SIGTERM or SIGINT)\n"
                           "  %1  the player could not start: the program folder, main.dat, the project file or\n"
                           "     the project database (the reason is logged with the path)\n"
                           "  %2  the command line was not understood\n"
                           "  %3  a question or dialog waited for an operator, and without a display nobody\n"
                           "     could answer it\n"
                           "  128 + signal  after SIGTERM or SIGINT something would not stop within the grace\n"
                           "     (shutdown/grace_ms): the rows that waited were written and the log names it\n")
                .arg(QM_EXIT_START_FAILED)
                .arg(kExitUsage)
                .arg(win::kExitNobodyToAnswer);
    return text;
}

// Whether the X display named by DISPLAY accepts a connection. Qt's platform plugin aborts the
// program when it does not, so it is asked first, through the X library Qt itself loads. Where
// that library cannot be found the question is left to Qt.
bool XDisplayOpens(const char* display, QString& why)
{
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb)
        return true;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    bool opens = true;
    if (connect && hasError && disconnect) {
        void* connection = connect(display, nullptr);
        const int error = hasError(connection);
        opens = error == 0;
        // The codes of xcb.h: 1 a socket or stream error, 2 an extension, 3 memory, 4 a
        // request, 5 a display name it cannot parse, 6 a screen the display does not have
        why = error == 5 || error == 6 ? QStringLiteral("no such display") : QStringLiteral("no X server answers there");
        disconnect(connection);
    }
    ::dlclose(xcb);
    return opens;
}

} // namespace

int main(int argc, char** argv)
{
    playerlog::Install();
    // Every CString holds the project's code page, the paths built from the program folder too
    const QByteArray page = playersettings::Text("project/code_page").trimmed().toUtf8();
    if (!SetProjectCodePage(page.constData())) {
        qWarning("setting project/code_page: \"%s\" is no code page this system converts; windows-1252 is used",
                 page.constData());
        SetProjectCodePage("windows-1252");
    }

    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quillmark player: runs a Quillmark HMI project."));
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("The program folder that holds the project."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version."));
    parser.addOption(home);
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(args) || !parser.positionalArguments().isEmpty()) {
        const QString error = parser.errorText().isEmpty()
                                  ? QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first())
                                  : parser.errorText();
        qCritical("%s (quillmark --help lists the options)", error.toLocal8Bit().constData());
        return kExitUsage;
    }
    if (parser.isSet(help)) {
        std::fputs(HelpText(parser).toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("quillmark %s\n", kVersion);
        return 0;
    }
    if (parser.isSet(home)) {
        SetProgramFolder(parser.value(home));
        SetProgramFolderSource(ProgramFolderSource::CommandLine);
    } else {
        InitProgramFolder(0, nullptr);
    }

    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(platform && *platform) && !(display && *display) && !(wayland && *wayland))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A display that is named but cannot be opened is one line and a failed start, not the
    // platform plugin's abort
    const bool x11 = platform && *platform ? std::strncmp(platform, "xcb", 3) == 0 : !(wayland && *wayland);
    QString why;
    if (x11 && display && *display && !XDisplayOpens(display, why)) {
        qCritical("cannot start: the display \"%s\" (DISPLAY) cannot be opened: %s; without DISPLAY the player "
                  "runs offscreen",
                  display, qUtf8Printable(why));
        return QM_EXIT_START_FAILED;
    }
    CQuillmarkApp::InstallShutdownSignals();
    win::SetNoTestDrivesDialogs();
    // The application object lives until the program ends; it is made here, not during static
    // initialisation, so that the resources it reads exist already
    static CQuillmarkApp theApp;
    if (&InstallFrameScreenHost != nullptr)
        InstallFrameScreenHost(theApp);
    if (&InstallViewScripts != nullptr)
        InstallViewScripts();
    return AfxWinMain(argc, argv);
}
