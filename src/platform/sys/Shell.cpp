/*
 * Opens addresses, files and mail drafts and starts programs, all through one replaceable
 * ShellSink. ShellExecute sorts its target: text with a scheme goes to OpenUrl, an executable file
 * to StartDetached, and any other existing file or folder to OpenUrl as a file URL. Arguments
 * travel as a list, never as a command line for a shell. AllowedProgram starts nothing and
 * StartProgram does not consult it, so the list of allowed programs applies only where a caller
 * passes AllowedProgram's result on.
 */
#include "platform/sys/Shell.h"

#include "platform/codepage/CodePage.h"
#include "platform/sys/Paths.h"
#include "platform/sys/PlayerSettings.h"
#include "platform/sys/Threads.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QUrlQuery>

// Notes the launch instead of making it. An entry with an empty program is an address;
// StartDetached leaves the URL empty instead.
bool RecordingShellSink::OpenUrl(const QUrl& url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_launches.push_back({QString(), {}, QString(), url});
    return m_bResult;
}

bool RecordingShellSink::StartDetached(const QString& program, const QStringList& args, const QString& workDir)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_launches.push_back({program, args, workDir, QUrl()});
    return m_bResult;
}

// Returns a copy made under the lock, so the caller can go through it while other threads add
// launches.
std::vector<RecordingShellSink::Launch> RecordingShellSink::Launches() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_launches;
}

namespace {

class DesktopShellSink : public ShellSink {
public:
    bool OpenUrl(const QUrl& url) override
    {
        // QDesktopServices needs a QGuiApplication. The cast also gives null when there is no
        // application object at all.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return QDesktopServices::openUrl(url);
        // Without a desktop session object, the desktop's own opener (an argument list again)
        return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
    }
    bool StartDetached(const QString& program, const QStringList& args, const QString& workDir) override
    {
        // True means the process was started; its exit code is not known here.
        return QProcess::startDetached(program, args, workDir);
    }
};

DesktopShellSink g_desktop;
std::atomic<ShellSink*> g_sink{nullptr};

bool HasScheme(const QString& s)
{
    // "C:\x" is a drive, not a scheme
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return re.match(s).hasMatch();
}

// Follows the Win32 rule that a ShellExecute result above 32 is success: the error codes are
// lower, and the 42 returned below is simply above the limit.
INT_PTR Fail(INT_PTR code)
{
    SetLastError(DWORD(code));
    return code;
}

} // namespace

// The sink is not owned and must outlive its use; null brings back the desktop one.
void SetShellSink(ShellSink* sink) { g_sink = sink; }

ShellSink& GetShellSink()
{
    ShellSink* s = g_sink.load();
    return s ? *s : g_desktop;
}

// Splits by the Windows quoting rules. The text "a b" c\"d "" gives three arguments: a b, then
// c"d, then an empty one. An unclosed quote runs to the end.
QStringList SplitCommandLine(const QString& params)
{
    QStringList out;
    QString cur;
    // "have" tells an empty quoted argument, which is kept, from a mere run of blanks.
    bool inQuotes = false, have = false;
    const int n = int(params.size());
    for (int i = 0; i < n;) {
        QChar c = params[i];
        if (c == '\\') {
            int count = 0;
            while (i < n && params[i] == '\\')
                ++count, ++i;
            if (i < n && params[i] == '"') {
                // Backslashes are special only before a quote. Each pair gives one; an odd one
                // left over makes the quote literal, while after an even count the quote stays for
                // the next pass to open or close quoting.
                cur += QString(count / 2, '\\');
                if (count % 2) {
                    cur += '"';
                    ++i;
                }
            } else {
                cur += QString(count, '\\');
            }
            have = true;
            continue;
        }
        if (c == '"') {
            if (inQuotes && i + 1 < n && params[i + 1] == '"') {
                cur += '"'; // "" inside quotes is one quote
                i += 2;
                continue;
            }
            inQuotes = !inQuotes;
            have = true;
            ++i;
            continue;
        }
        if ((c == ' ' || c == '\t') && !inQuotes) {
            if (have)
                out << cur;
            cur.clear();
            have = false;
            ++i;
            continue;
        }
        cur += c;
        have = true;
        ++i;
    }
    if (have)
        out << cur;
    return out;
}

INT_PTR ShellExecute(void*, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory, int)
{
    QString verb = ToQString(lpOperation ? lpOperation : "").trimmed().toLower();
    if (!verb.isEmpty() && verb != "open" && verb != "explore")
        return Fail(SE_ERR_NOASSOC);
    QString file = ToQString(lpFile ? lpFile : "").trimmed();
    if (file.isEmpty())
        return Fail(SE_ERR_FNF);
    // Tested before the disk, so a file name that looks like a scheme is taken as an address.
    if (HasScheme(file)) {
        QUrl url(file, QUrl::TolerantMode);
        if (!url.isValid())
            return Fail(SE_ERR_FNF);
        return GetShellSink().OpenUrl(url) ? 42 : Fail(SE_ERR_NOASSOC);
    }
    const QString home = ProgramFolder();
    // A relative directory is taken from the program folder, and a relative file from that
    // directory.
    QString base = lpDirectory && *lpDirectory ? QDir(home).filePath(ToNativePath(CString(lpDirectory), home)) : home;
    QString path = QDir(base).filePath(ToNativePath(CString(lpFile), base));
    QFileInfo fi(path);
    if (!fi.exists())
        return Fail(SE_ERR_FNF);
    // Without a given directory this stays empty, and the started program inherits the current
    // one.
    QString workDir = lpDirectory && *lpDirectory ? base : QString();
    // Folders usually carry the execute permission too, hence isFile().
    if (fi.isFile() && fi.isExecutable()) {
        QStringList args = SplitCommandLine(ToQString(lpParameters ? lpParameters : ""));
        return GetShellSink().StartDetached(fi.absoluteFilePath(), args, workDir) ? 42 : Fail(SE_ERR_ACCESSDENIED);
    }
    return GetShellSink().OpenUrl(QUrl::fromLocalFile(fi.absoluteFilePath())) ? 42 : Fail(SE_ERR_NOASSOC);
}

bool IsAddress(const QString& text) { return HasScheme(text.trimmed()); }

// Both sides are resolved to canonical paths, so a bare name, a full path and a symbolic link to
// the same file all match. Returns that path, or an empty string if the program is missing or not
// listed.
QString AllowedProgram(const QString& program)
{
    auto where = [](const QString& name) {
        const QString found = name.contains(QLatin1Char('/')) ? name : QStandardPaths::findExecutable(name);
        const QFileInfo info(found);
        return found.isEmpty() || !info.isFile() || !info.isExecutable() ? QString() : info.canonicalFilePath();
    };
    const QString wanted = where(program.trimmed());
    if (wanted.isEmpty())
        return QString();
    const QStringList list = playersettings::Text("shell/allowed_programs").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& entry : list) {
        const QString e = entry.trimmed();
        // A name alone, or a full path: a relative path with folders would depend on where the
        // player was started from
        if (e.isEmpty() || (e.contains(QLatin1Char('/')) && !e.startsWith(QLatin1Char('/'))))
            continue;
        if (where(e) == wanted)
            return wanted;
    }
    return QString();
}

BOOL StartProgram(const QString& program, const QStringList& args, const QString& workDir)
{
    // An empty result from AllowedProgram therefore ends here as FALSE.
    if (program.isEmpty())
        return FALSE;
    return GetShellSink().StartDetached(program, args, workDir) ? TRUE : FALSE;
}

BOOL OpenMailTo(const CString& address, const CString& subject, const CString& body)
{
    QString to = ToQString(address).trimmed();
    if (to.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        to = to.mid(7);
    if (to.isEmpty())
        return FALSE;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(to);
    QUrlQuery q;
    // Encoded beforehand so that the text cannot split the query: "A&B" becomes "A%26B" instead of
    // starting a new item.
    if (!subject.IsEmpty())
        q.addQueryItem(QStringLiteral("subject"), QString(QUrl::toPercentEncoding(ToQString(subject))));
    if (!body.IsEmpty())
        q.addQueryItem(QStringLiteral("body"), QString(QUrl::toPercentEncoding(ToQString(body))));
    if (!q.isEmpty())
        url.setQuery(q);
    return GetShellSink().OpenUrl(url) ? TRUE : FALSE;
}
