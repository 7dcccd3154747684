/*
 * Decides which folder holds the project and turns paths written in project data into names that
 * open on this disk. InitProgramFolder picks the folder, SetProgramFolder stores it under a mutex,
 * and ProgramFolder makes the choice itself when nothing was stored before. Project paths go
 * through ToNativePath and ResolvePathCase, which ask the disk for the real letter case;
 * ResolveInsideProgramFolder builds on both and compares the result with the program folder. The
 * functions near the end that split and join paths work on text alone.
 */
#include "platform/sys/Paths.h"

#include "platform/base/RegularFile.h"
#include "platform/codepage/CodePage.h"
#include "platform/sys/PlayerSettings.h"
#include "platform/sys/ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

struct FolderSetting {
    std::mutex mutex;
    QString folder;
    bool set = false;
};

FolderSetting& Setting()
{
    static FolderSetting s;
    return s;
}

QString ExecutablePath()
{
    QFileInfo exe(QStringLiteral("/proc/self/exe"));
    QString target = exe.symLinkTarget();
    return target;
}

QString Clean(const QString& dir)
{
    // A relative folder is fixed against the current folder at this moment, so a later change of
    // directory does not move it. cleanPath then turns "/srv/a/../plant/" into "/srv/plant".
    QString abs = QDir(dir).absolutePath();
    return QDir::cleanPath(abs);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

int LastSeparator(const CString& path)
{
    for (int i = path.GetLength() - 1; i >= 0; --i)
        if (IsSeparator(path.GetAt(i)))
            return i;
    return -1;
}

// dir/name with one separator; an empty dir leaves name as it is
QString Child(const QString& dir, const QString& name)
{
    return dir.isEmpty() ? name : (dir.endsWith(u'/') ? dir + name : dir + u'/' + name);
}

// One component: the name as written when it exists, else the first entry (by name) that
// matches it without regard to case, else nothing.
QString MatchEntry(const QString& dir, const QString& name)
{
    QFileInfo fi(Child(dir, name));
    // exists() follows links and is false for one whose target is gone; isSymLink keeps that name
    // as found, so that ResolveInsideProgramFolder can still recognise it as dangling.
    if (fi.exists() || fi.isSymLink())
        return name;
    QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    // System brings in dangling links and special files, Hidden the dot files. Sorting by name
    // settles which entry wins when two differ only in letter case.
    const QStringList entries =
        d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return QString();
}

} // namespace

namespace {
ProgramFolderSource g_folderSource = ProgramFolderSource::Executable;
}  // namespace

void InitProgramFolder(int argc, char** argv)
{
    QString folder;
    ProgramFolderSource source = ProgramFolderSource::CommandLine;
    for (int i = 1; argv && i < argc; ++i) {
        if (!argv[i])
            continue;
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc && argv[i + 1]) {
            folder = QString::fromLocal8Bit(argv[i + 1]);
            ++i;
        } else if (std::strncmp(argv[i], "--home=", 7) == 0) {
            folder = QString::fromLocal8Bit(argv[i] + 7);
        }
    }
    // An empty value, as from "--home=", falls through to the next source just like a missing
    // option.
    if (folder.isEmpty()) {
        folder = playersettings::Text("player/home").trimmed();
        // Text() does not tell whether the environment or the file answered, so the variable is
        // tested separately.
        source = qEnvironmentVariableIsSet("QUILLMARK_HOME") ? ProgramFolderSource::Environment
                                                              : ProgramFolderSource::SettingsFile;
    }
    if (folder.isEmpty()) {
        folder = QFileInfo(ExecutablePath()).absolutePath();
        source = ProgramFolderSource::Executable;
    }
    // SetProgramFolder marks the source as CommandLine, so the real one has to be written after
    // it.
    SetProgramFolder(folder);
    g_folderSource = source;
}

ProgramFolderSource GetProgramFolderSource() { return g_folderSource; }

// Changes the label only, not the folder. Call it after SetProgramFolder, which resets the source.
void SetProgramFolderSource(ProgramFolderSource source) { g_folderSource = source; }

QString RuntimeFolder()
{
    // systemd names each of a unit's runtime folders, separated by ":"; the first is its own
    const QString service = qEnvironmentVariable("RUNTIME_DIRECTORY").section(QLatin1Char(':'), 0, 0);
    if (!service.isEmpty() && QFileInfo(service).isDir())
        return service;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

void SetProgramFolder(const QString& dir)
{
    // A folder named directly is the caller's choice, as --home is
    g_folderSource = ProgramFolderSource::CommandLine;
    // From here on every refused open is told in the log
    regularfile::SetRefusalReport(&projectfile::ReportRefusal);
    FolderSetting& s = Setting();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.folder = Clean(dir);
    s.set = true;
}

QString ProgramFolder()
{
    FolderSetting& s = Setting();
    {
        // The lock ends with this block: InitProgramFolder reaches SetProgramFolder, which takes
        // the same mutex, and a std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.set)
            return s.folder;
    }
    InitProgramFolder(0, nullptr);
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.folder;
}

CString GetProgramFolder()
{
    QString f = ProgramFolder();
    if (!f.endsWith(u'/'))
        f += u'/';
    return FromNativePath(f);
}

QString ProgramFilePath() { return ExecutablePath(); }

QString ResolvePathCase(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(u'/');
    const bool trailing = path.endsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString cur = absolute ? QStringLiteral("/") : QString();
    int i = 0;
    // Walks from the left, so each folder is corrected before its entries are searched. With
    // /srv/MediaFiles on disk, "/srv/MEDIAFILES/New.bmp" becomes "/srv/MediaFiles/New.bmp" even if
    // New.bmp is yet to be made.
    for (; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString name = (part == u"." || part == u"..") ? part : MatchEntry(cur, part);
        if (name.isEmpty())
            break;
        cur = Child(cur, name);
    }
    // i goes on from the component that found no match; it and the rest are kept as written.
    for (; i < parts.size(); ++i)
        cur = Child(cur, parts[i]);
    if (trailing && !cur.endsWith(u'/'))
        cur += u'/';
    return cur;
}

QString ToNativePath(const CString& path, const QString& base)
{
    QString p = ToQString(path);
    p.replace(u'\\', u'/');
    if (p.isEmpty())
        return p;
    if (!base.isEmpty() && !p.startsWith(u'/')) {
        QString b = base.endsWith(u'/') ? base : base + u'/';
        // base has to be in front while the disk is searched, or the current folder would be
        // searched instead. When base itself is respelled, the prefix no longer fits and the full
        // path is returned.
        QString resolved = ResolvePathCase(b + p);
        // give back the part below base as it was resolved
        return resolved.startsWith(b) ? resolved.mid(b.size()) : resolved;
    }
    return ResolvePathCase(p);
}

std::string ToNativeBytes(const CString& path, const QString& base)
{
    QByteArray b = QFile::encodeName(ToNativePath(path, base));
    return std::string(b.constData(), size_t(b.size()));
}

CString FromNativePath(const QString& path, bool* pExact)
{
    const QByteArray utf8 = path.toUtf8();
    return FromFileSystemName(std::string_view(utf8.constData(), size_t(utf8.size())), pExact);
}

// Makes the path absolute, follows its links as far as it exists, and compares the outcome with
// the folder's own link-free path. resolved is left empty on refusal, so test the result before
// using it.
bool ResolveInsideProgramFolder(const CString& path, const CString& base, QString& resolved)
{
    resolved.clear();
    const QString home = QDir::cleanPath(ProgramFolder());
    const QString homeReal = QFileInfo(home).canonicalFilePath();
    const QString from = base.IsEmpty() ? home : QDir(home).absoluteFilePath(ToNativePath(base, home));
    CString text = path;
    text.Trim();
    // "C:\x" has its colon at index 1. ToNativePath would treat such a text as an ordinary
    // relative name.
    const bool drive = text.GetLength() > 1 && text.GetAt(1) == ':';
    const QString wanted = QDir::cleanPath(text.IsEmpty() ? from : QDir(from).absoluteFilePath(ToNativePath(text, from)));
    // Where the path leads with every link followed. A link inside the folder that points out
    // leads out; a dangling one leads where its target would be made, which cannot be told
    QString probe = wanted;
    QStringList rest;
    bool dangling = false;
    for (;;) {
        // Climbs until something exists, collecting the missing tail in rest. For
        // "/srv/plant/out/a.csv" with no out folder, probe ends at "/srv/plant" and rest holds
        // "out" and "a.csv".
        const QFileInfo info(probe);
        if (info.exists())
            break;
        if (info.isSymLink()) {
            dangling = true;
            break;
        }
        const QString parent = info.absolutePath();
        if (parent == probe)
            break;
        rest.prepend(info.fileName());
        probe = parent;
    }
    QString real = QFileInfo(probe).canonicalFilePath();
    if (!rest.isEmpty())
        real += QLatin1Char('/') + rest.join(QLatin1Char('/'));
    // The added separator matters: without it "/srv/plant2/a" would pass as lying inside
    // "/srv/plant".
    if (drive || dangling || homeReal.isEmpty() || real.isEmpty() ||
        (real != homeReal && !real.startsWith(homeReal + QLatin1Char('/')))) {
        qWarning("refused a path outside the program folder: %s (%s)", qUtf8Printable(ToQString(path)),
                 qUtf8Printable(dangling || real.isEmpty() ? wanted : real));
        return false;
    }
    // Told under the folder's own name (as ProgramFolder gives it), so that paths the gate hands
    // back compare equal to paths built from that name
    resolved = home + real.mid(homeReal.size());
    return true;
}

bool PathFileExists(const CString& path)
{
    // No base is given, so a relative path is looked up from the process's current folder, not
    // from the program folder.
    QString p = ToNativePath(path);
    return !p.isEmpty() && QFileInfo::exists(p);
}

bool PathIsDirectory(const CString& path)
{
    QString p = ToNativePath(path);
    return !p.isEmpty() && QFileInfo(p).isDir();
}

CString PathFileName(const CString& path)
{
    int sep = LastSeparator(path);
    return sep < 0 ? path : path.Mid(sep + 1);
}

CString PathFileExtension(const CString& path)
{
    CString name = PathFileName(path);
    // Searched in the file name alone, so the dot of a folder, as in "a.b\file", is not taken for
    // an extension.
    int dot = name.ReverseFind('.');
    if (dot < 0)
        return CString();
    return name.Mid(dot + 1);
}

CString PathFileBaseName(const CString& path)
{
    CString name = PathFileName(path);
    if (name.Find('.') < 0)
        return name;
    // Only the last extension goes: "a.tar.gz" has 8 characters and an extension of 2, so Left(5)
    // gives "a.tar". "y." gives "y", and ".profile" gives empty text.
    return name.Left(name.GetLength() - PathFileExtension(path).GetLength() - 1);
}

CString PathFileFolder(const CString& path, bool withDrive)
{
    int sep = LastSeparator(path);
    if (sep < 0)
        return CString();
    CString folder = path.Left(sep + 1);
    if (!withDrive) {
        int colon = folder.Find(':');
        if (colon >= 0)
            folder = folder.Mid(colon + 1);
    }
    return folder;
}

CString PathJoin(const CString& folder, const CString& name)
{
    if (folder.IsEmpty())
        return name;
    CString rest = name;
    // Leading separators of name are dropped, so "\b" joined to "C:\a" gives "C:\a\b". With an
    // empty folder, name was already returned above with its separators.
    while (!rest.IsEmpty() && IsSeparator(rest.GetAt(0)))
        rest = rest.Mid(1);
    if (IsSeparator(folder.GetAt(folder.GetLength() - 1)))
        return folder + rest;
    char sep = (folder.Find('\\') >= 0 && folder.Find('/') < 0) ? '\\' : '/';
    return folder + sep + rest;
}
