/*
 * Looks up the player's settings in a fixed order: an environment variable, the INI file, then the
 * default in the table below. Text() does that lookup; Number() and Flag() call it, convert the
 * result and turn to the declared default when it does not parse. The path of the file and the
 * keys already reported as bad are shared state behind one mutex. Store() writes to the file only.
 */
#include "platform/sys/PlayerSettings.h"

#include <QDebug>
#include <QSettings>
#include <QStandardPaths>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace playersettings {
namespace {

// Keep this table sorted by group; --help prints it as it stands.
const std::vector<Setting> kSettings = {
    {"database/connection", "",
     "ODBC connection text of the database for alarms, events and history (empty: the SQLite file beside the project)"},
    {"database/queue_limit", "100000", "rows that may wait for the database; past it the oldest are dropped and counted"},
    {"database/reopen_max_ms", "30000", "longest wait in milliseconds between two tries to open a lost database again"},
    {"database/reopen_ms", "1000", "first wait in milliseconds before a lost database is opened again (it doubles)"},
    {"database/write_ms", "1000",
     "waiting rows are written at least this often, in milliseconds (the project's history period if shorter)"},
    {"lists/alarm_rows", "10000",
     "rows an alarm table keeps, newest first; older ones leave it, and the log says how many"},
    {"log/debug", "0", "write the debug lines of the player and of the libraries it uses to the log too"},
    {"offscreen/export_dir", "",
     "without a display: where the open screens are written (empty: export/ in the program folder)",
     "QUILLMARK_EXPORT_DIR"},
    {"offscreen/seconds", "5", "without a display: seconds to run before the open screens are written out (0 runs on)",
     "QUILLMARK_OFFSCREEN_SECONDS"},
    {"player/admin_user_type", "1", "the lowest user type that counts as administrator for scripts",
     "QUILLMARK_ADMIN_USER_TYPE"},
    {"player/builtin_user", "VANTOR", "the name of the built-in user of a project without login",
     "QUILLMARK_BUILTIN_USER"},
    {"player/home", "",
     "the program folder when --home is not given (empty: the folder of the program); a folder chosen after a "
     "start that found none usable is kept here",
     "QUILLMARK_HOME"},
    {"print/dir", "", "printing writes PDF files into this folder instead of to a printer, each print a file of its own "
     "(empty: to the printer)",
     "QUILLMARK_PRINT_DIR"},
    {"project/code_page", "windows-1252",
     "code page of the project's texts and names (an iconv name or a Windows number: 1252, 936, 932, 65001 for UTF-8)"},
    {"project/default_password", "",
     "the password of project files saved without one of their own (empty: the designer's built-in one)",
     "QUILLMARK_DEFAULT_PROJECT_PASSWORD"},
    {"script/memory_limit_mb", "512",
     "what one screen's script engine may hold, in megabytes (JScript: what the player grows by during one run); "
     "past it the run fails with \"Out of memory\"; 0: no bound"},
    {"script/time_limit_ms", "5000",
     "longest run of one project script in milliseconds (waits for the operator not counted); 0: no limit"},
    {"shell/allowed_programs", "",
     "programs outside the program folder that scripts may start (xmain.ShellExecuteApp): full paths or names on "
     "PATH, separated by commas (empty: none)"},
    {"shutdown/grace_ms", "10000",
     "after SIGTERM or SIGINT the player ends within this many milliseconds whatever a script or a call is doing: "
     "the close and exit scripts are stopped 4 s before its end, and if the run still goes on 2 s before it (a "
     "half and a quarter of a grace under 8 s) the rows that wait are written and the player exits with status "
     "128 + signal, naming what would not stop"},
    {"tcp/allowed_peers", "", "IPv4 addresses a TCP server channel accepts, separated by commas (empty: any)"},
    {"tcp/bind_address", "127.0.0.1", "address a TCP server channel listens on (0.0.0.0: every interface)"},
    {"tcp/idle_seconds", "60",
     "a TCP server channel closes a peer that sends no whole frame (a reply its device takes) for this long (0: never)"},
    {"tcp/max_peers", "10", "peers a TCP server channel takes at once (1 to 1000); one more is refused"},
    {"trace/database", "0", "log the database layer's steps: data sources, connections, statements that fail"},
    {"trace/edit", "0", "log how the screens' edit boxes are set up"},
    {"trace/lists", "0", "log the report lists' and alarm windows' diagnostic messages"},
    {"trace/scripts", "0", "log the screen scripts that could not run for want of a script engine"},
    {"trace/xml", "0", "log the project XML reader's failures (the automation error codes)"},
};

// These rows are for listing only. Find() searches kSettings alone, so a name from here is not a
// key for Text().
const std::vector<EnvironmentSwitch> kEnvironment = {
    {"QUILLMARK_ANSWER", "\"default\": message boxes and file dialogs take their default answer at once and are "
                         "logged (for unattended and test runs); without a display, a dialog that has no default "
                         "answer (the login) still ends the run"},
    {"ODBCINI", "the user's ODBC data sources (default ~/.odbc.ini), where the project's data source is registered"},
    {"DISPLAY, WAYLAND_DISPLAY", "the display; without either the player runs offscreen (QT_QPA_PLATFORM)"},
    {"RUNTIME_DIRECTORY, XDG_RUNTIME_DIR", "the runtime folder (the service's own, which systemd sets, else the "
                                           "user's), where the lock and socket of each program folder live"},
    {"JOURNAL_STREAM", "set by systemd: log lines carry the journal's priority prefix"},
};

// mutex guards both other members. An empty file means the default location; warned holds the keys
// that WarnOnce has reported.
struct State {
    std::mutex mutex;
    QString file;
    std::set<std::string> warned;
};

State& TheState()
{
    static State s;
    return s;
}

// A plain scan with an exact, case-sensitive comparison. The pointer leads into the constant
// table, so it is not to be freed; an unknown key gives null, which callers have to test.
const Setting* Find(const char* key)
{
    for (const Setting& s : kSettings)
        if (std::strcmp(s.key, key) == 0)
            return &s;
    return nullptr;
}

void WarnOnce(const char* key, const QString& text)
{
    State& st = TheState();
    {
        std::lock_guard<std::mutex> lock(st.mutex);
        // insert reports false for a key that is already there. The key alone counts: another bad
        // value for the same key stays unreported until SetFilePath clears the set.
        if (!st.warned.insert(key).second)
            return;
    }
    // Logged after the lock is released, so that a message handler that reads a setting does not
    // wait for a mutex its own thread holds.
    qWarning().noquote() << QStringLiteral("setting %1: \"%2\" is not valid; the default is used")
                                .arg(QString::fromLatin1(key), text);
}

} // namespace

const std::vector<Setting>& All()
{
    return kSettings;
}

const std::vector<EnvironmentSwitch>& EnvironmentOnly()
{
    return kEnvironment;
}

QString EnvironmentName(const char* key)
{
    // A name in the row wins: "player/home" gives QUILLMARK_HOME, not QUILLMARK_PLAYER_HOME. A key
    // without one, or not in the table at all, gets a name built by the rule below.
    if (const Setting* s = Find(key); s && s->environment)
        return QString::fromLatin1(s->environment);
    QString name = QStringLiteral("QUILLMARK_") + QString::fromLatin1(key).toUpper();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name;
}

// Takes the state's mutex itself, so it must not be called with that mutex held. The default path
// is worked out at each call.
QString FilePath()
{
    State& st = TheState();
    std::lock_guard<std::mutex> lock(st.mutex);
    if (!st.file.isEmpty())
        return st.file;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/quillmark/player.ini");
}

void SetFilePath(const QString& path)
{
    State& st = TheState();
    std::lock_guard<std::mutex> lock(st.mutex);
    st.file = path;
    // The new file may hold bad values of its own, so each key can be reported once more.
    st.warned.clear();
}

QString Text(const char* key)
{
    const Setting* s = Find(key);
    // Checked in debug builds only. In release an unknown key goes on and, with no value in the
    // environment or the file, ends as empty text through the test of s below.
    Q_ASSERT_X(s, "playersettings::Text", key);
    // qgetenv gives a null array for a variable that is not set and an empty one for a variable
    // set to nothing. The second counts as an answer: an empty QUILLMARK_PRINT_DIR hides a folder
    // named in the file.
    const QByteArray env = qgetenv(EnvironmentName(key).toLatin1().constData());
    if (!env.isNull())
        return QString::fromUtf8(env);
    // Read afresh each time: settings are read at start-up and when a channel opens, never
    // on a polling path, and a site may edit the file while the player runs.
    QSettings file(FilePath(), QSettings::IniFormat);
    // The part before "/" is the section: "tcp/max_peers" is max_peers under [tcp]. An unquoted
    // a,b is read as a list of two and leaves this function as "a, b".
    const QVariant v = file.value(QString::fromLatin1(key));
    // An unquoted value with commas comes back from the INI reader as a list, which would
    // read as empty text: a list of addresses would then be no list at all.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    // A key present with nothing after its "=" is valid and yields empty text; the declared
    // default is for a key that is absent.
    if (v.isValid())
        return v.toString();
    return s ? QString::fromUtf8(s->defaultText) : QString();
}

bool Store(const char* key, const QString& value)
{
    Q_ASSERT_X(Find(key), "playersettings::Store", key);
    QSettings file(FilePath(), QSettings::IniFormat);
    file.setValue(QString::fromLatin1(key), value);
    // setValue alone need not reach the disk yet; sync writes now, so that status() can tell
    // whether writing succeeded.
    file.sync();
    return file.status() == QSettings::NoError;
}

// Parses the whole trimmed text as decimal: "250" is taken, "250ms" and "2.5" are not. No range is
// applied, so a negative number reaches the caller as it is.
long long Number(const char* key)
{
    const QString text = Text(key).trimmed();
    bool ok = false;
    const long long n = text.toLongLong(&ok);
    if (ok)
        return n;
    const Setting* s = Find(key);
    // Empty text takes a declared default without a report. It is reported when there is no
    // default to take, and the result is then 0.
    if (!text.isEmpty() || !s || *s->defaultText == '\0')
        WarnOnce(key, text);
    return s ? QString::fromUtf8(s->defaultText).toLongLong() : 0;
}

bool Flag(const char* key)
{
    const QString text = Text(key).trimmed().toLower();
    if (text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes")
        || text == QLatin1String("on"))
        return true;
    // Empty text means off here and is not reported.
    if (text == QLatin1String("0") || text == QLatin1String("false") || text == QLatin1String("no")
        || text == QLatin1String("off") || text.isEmpty())
        return false;
    WarnOnce(key, text);
    const Setting* s = Find(key);
    // Only a default written exactly "1" counts as on; an unknown key gives false.
    return s && std::strcmp(s->defaultText, "1") == 0;
}

} // namespace playersettings
