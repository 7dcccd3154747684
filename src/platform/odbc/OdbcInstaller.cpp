/*
 * Manages the user's data sources: it checks requests, turns them into odbc.ini entries through
 * unixODBC's installer calls, and builds the connection texts for SQLite files. A configuration
 * request goes from attribute text to a NUL-separated list, then to key/value pairs, which are
 * validated before the entry is read, compared and written. Reads and writes of entries run under
 * g_iniLock, which is not recursive, so the helpers that expect it held must not take it again. A
 * failing request leaves its code and message in a per-thread record that InstallerError hands
 * out. Driver names resolve to library files through the driver manager's list, which is read anew
 * at each lookup.
 */
#include "platform/odbc/OdbcInstaller.h"

#include "platform/odbc/OdbcInternal.h"

#include <odbcinst.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

namespace odbc {

namespace {

// Milliseconds, kept at zero or above by SetSqliteBusyTimeout. It is read when a connection text
// or a data source is put together, so a later change does not reach texts already built.
std::atomic<int> g_busyTimeout{3000};
// Serializes this process's odbc.ini access, so that the read, compare and write steps of one
// request are not interleaved with another's. Driver lookups do not take it, which lets Target
// resolve a driver while the lock is held.
std::mutex g_iniLock;

// The last failure of a request. The flag tells "no failure" apart from a failure, so that no code
// value has to be reserved for it.
struct InstallerErrorState {
    DWORD code = 0;
    CString message;
    bool set = false;
};
// One per thread: a caller has to ask InstallerError on the thread whose request failed, and
// requests on other threads cannot overwrite the answer.
thread_local InstallerErrorState t_error;

// Returns FALSE so that a check can record its error and leave in one statement, "return
// Fail(...)".
BOOL Fail(DWORD code, const char* message)
{
    t_error.code = code;
    t_error.message = message;
    t_error.set = true;
    return FALSE;
}
void ClearError() { t_error = InstallerErrorState(); }

// Strips blanks, tabs and line breaks at both ends. Text made only of these comes back empty,
// which the callers use as the test for a blank entry.
std::string Trimmed(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return std::string();
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

bool SameNoCase(const std::string& a, const std::string& b)
{
    return CString(a.c_str()).CompareNoCase(b.c_str()) == 0;
}

std::string FilePath(const char* file)
{
    if (!file || CString(file).CompareNoCase("ODBC.INI") == 0)
        return UserIniPath().str();
    return file;
}

// A value from the API's attribute forms: quotes and braces around the whole value dropped
std::string Unquote(std::string v)
{
    v = Trimmed(v);
    // Two bytes at least, so that a lone quote is not taken as both its own opening and closing.
    // One pair is removed and blanks inside it stay: " {a b } " gives "a b ".
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '{' && v.back() == '}')))
        v = v.substr(1, v.size() - 2);
    return v;
}

// Splits a list of NUL-terminated entries that ends with an empty one. "DSN=x", "PWD=a=b" gives
// (DSN, x) and (PWD, a=b), since only the first '=' divides. Keys are trimmed, values are left for
// Unquote, and order and duplicates are kept.
std::vector<std::pair<std::string, std::string>> ParseAttributeList(const char* list)
{
    std::vector<std::pair<std::string, std::string>> out;
    if (!list)
        return out;
    // The step goes past the entry's own NUL, so the list must end in an extra NUL; a single
    // terminated string without it would be read past its end.
    for (const char* p = list; *p; p += std::strlen(p) + 1) {
        std::string e(p);
        size_t eq = e.find('=');
        if (eq == std::string::npos)
            out.emplace_back(Trimmed(e), std::string());
        else
            out.emplace_back(Trimmed(e.substr(0, eq)), e.substr(eq + 1));
    }
    return out;
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The file name of a data source's driver: its library's when the entry names an installed
// driver (as the player writes it), the file of the path an older entry holds
std::string DriverFile(const char* driver)
{
    // A name that is not installed has no library and gives an empty string.
    // "/usr/lib/libsqlite3odbc.so" gives "libsqlite3odbc.so", so the same library in two
    // directories counts as one driver.
    std::string lib = std::string(driver).find('/') == std::string::npos ? DriverLibrary(driver).str() : driver;
    const size_t slash = lib.rfind('/');
    return slash == std::string::npos ? lib : lib.substr(slash + 1);
}

// Matches at the start of the name, so that whatever follows, such as a list of file patterns in
// parentheses, does not matter.
bool IsAccessDriver(const char* driver)
{
    CString d(driver);
    d.MakeLower();
    return d.Find("microsoft access driver") == 0;
}

bool IsTrue(const std::string& v)
{
    CString s(Unquote(v).c_str());
    return s.CompareNoCase("TRUE") == 0 || s == "1" || s.CompareNoCase("YES") == 0;
}

// Where a data source points: driver library and database
std::string Target(const std::map<std::string, std::string>& attrs)
{
    // Linear search because the map's own order is case-sensitive while keys in the ini file may
    // be spelled in any case. The pointer refers into attrs and is used before the map can go
    // away.
    auto get = [&](const char* key) -> const std::string* {
        for (auto& [k, v] : attrs)
            if (SameNoCase(k, key))
                return &v;
        return nullptr;
    };
    std::string t;
    if (const std::string* d = get("Driver"))
        t += DriverFile(d->c_str());
    t += '|';
    // The fixed key order and spelling make two entries comparable as text whatever case their
    // keys have: driver file libsqlite3odbc.so with database=/a.db gives
    // "libsqlite3odbc.so|Database=/a.db;". User names, time-outs and descriptions are left out, so
    // they may differ without counting as another target.
    for (const char* k : {"Database", "DBQ", "Servername", "Server", "Port"})
        if (const std::string* v = get(k))
            t += std::string(k) + '=' + *v + ';';
    return t;
}

// Characters the installer refuses in a data source's name (SQLValidDSN), and line breaks
constexpr const char* kBadDsnChars = "[]{}(),;?*=!@\\\r\n";

// The installer writes files with the process's umask; the user's file is the user's alone,
// since data sources may carry a password
void CreatePrivately(const std::string& path)
{
    // O_EXCL makes this a no-op for a file that exists: its content and permissions stay. The
    // result is not reported, because the installer call that follows meets the same obstacle and
    // gives the error.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

// The installer's last error as ours, with the given code when it has none
BOOL FailFromInstaller(DWORD code, const char* message)
{
    DWORD native = 0;
    char text[SQL_MAX_MESSAGE_LENGTH] = {};
    WORD len = 0;
    // Takes the text of the installer's first record only and adds it to the caller's message. The
    // code reported stays the caller's.
    if (::SQLInstallerError(1, &native, text, sizeof text, &len) == SQL_SUCCESS && *text) {
        std::string m = std::string(message) + " " + text;
        return Fail(code, m.c_str());
    }
    return Fail(code, message);
}

// Keys and values of one section of the user's and the system's odbc.ini (the installer reads
// both), through the installer's own reader. Held under g_iniLock.
std::map<std::string, std::string> ReadSection(const char* dsn)
{
    // The installer's reader makes a missing file, with the umask's permissions
    CreatePrivately(UserIniPath().str());
    std::map<std::string, std::string> out;
    std::vector<char> keys(8192);
    // A null key asks for the section's key names, each NUL-terminated. The size passed is one
    // less than the buffer, which was zeroed, so a NUL remains behind a list that fills it.
    const int n = ::SQLGetPrivateProfileString(dsn, nullptr, "", keys.data(), int(keys.size()) - 1, "ODBC.INI");
    if (n <= 0)
        return out;
    // Ends at an empty name or after the n bytes reported, whichever comes first. A section
    // without keys returns an empty map, which ConfigDataSource takes as "does not exist".
    for (const char* k = keys.data(); *k && k < keys.data() + n; k += std::strlen(k) + 1) {
        std::vector<char> value(4096);
        ::SQLGetPrivateProfileString(dsn, k, "", value.data(), int(value.size()), "ODBC.INI");
        out[k] = value.data();
    }
    return out;
}

// Writes one key of one section and leaves the section's other keys alone. The caller holds
// g_iniLock, and on failure the error is already recorded.
BOOL WriteUserValue(const std::string& dsn, const std::string& key, const std::string& value)
{
    if (!::SQLWritePrivateProfileString(dsn.c_str(), key.c_str(), value.c_str(), "ODBC.INI"))
        return FailFromInstaller(kInstallerWritingSysinfoFailed, "Cannot write the user's odbc.ini.");
    return TRUE;
}

} // namespace

void SetSqliteBusyTimeout(int ms) { g_busyTimeout = ms < 0 ? 0 : ms; }
int SqliteBusyTimeout() { return g_busyTimeout; }

// Follows the order in which the driver manager finds the user's file: ODBCINI, then the account's
// home. The two must agree, or CreatePrivately would make one file while the installer creates
// another under the umask.
CString UserIniPath()
{
    if (const char* e = std::getenv("ODBCINI"); e && *e)
        return CString(e);
    // The driver manager takes the account's home, not $HOME
    if (struct passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return CString(pw->pw_dir) + "/.odbc.ini";
    if (const char* h = std::getenv("HOME"))
        return CString(h) + "/.odbc.ini";
    return CString(".odbc.ini");
}

CString DriverLibrary(const char* driverName)
{
    // A path is no driver's name: a data source names its driver, never a library
    if (!driverName || !*driverName || std::strchr(driverName, '/') || !IsInstalledDriver(driverName))
        return CString();
    // Stays empty when the driver's entry has no "Driver" key, so callers can treat an empty
    // result as "not installed".
    std::vector<char> lib(4096);
    ::SQLGetPrivateProfileString(driverName, "Driver", "", lib.data(), int(lib.size()), "ODBCINST.INI");
    return CString(lib.data());
}

BOOL SameDriver(const char* a, const char* b)
{
    const std::string fa = DriverFile(a ? a : ""), fb = DriverFile(b ? b : "");
    // Two unknown drivers both resolve to an empty file name; without the first test they would
    // count as the same driver.
    return !fa.empty() && fa == fb;
}

BOOL IsInstalledDriver(const char* name)
{
    if (!name || !*name)
        return FALSE;
    for (const CString& d : InstalledDrivers())
        if (d.CompareNoCase(name) == 0)
            return TRUE;
    return FALSE;
}

// Prefers the driver registered under the usual name, then one registered under another name with
// the known library file. With neither, the usual name is still returned, and DriverLibrary then
// finds nothing for it, which ConfigDataSource reports as not installed.
CString SqliteDriverName()
{
    const std::vector<CString> drivers = InstalledDrivers();
    for (const CString& d : drivers)
        if (d.CompareNoCase(kSqliteDriverName) == 0)
            return d;
    for (const CString& d : drivers)
        if (DriverFile(d) == "libsqlite3odbc.so")
            return d;
    return CString(kSqliteDriverName);
}

CString QuoteConnectValue(const char* value)
{
    std::string v(value ? value : "");
    // Outer blanks force braces too, since an unbraced value may lose them when the text is
    // parsed.
    bool plain = v.find_first_of(";{}=") == std::string::npos && Trimmed(v) == v;
    if (plain)
        return CString(v.c_str());
    // Inside braces a '}' is doubled so that it does not close the value: "a;b}c" becomes
    // "{a;b}}c}".
    std::string r = "{";
    for (char c : v) {
        r.push_back(c);
        if (c == '}')
            r.push_back('}');
    }
    r.push_back('}');
    return CString(r.c_str());
}

// Gives the file as a URI, so that parameters such as "?mode=ro" can be added later. "/a b?.db"
// becomes "file:/a%20b%3F.db". With ';', '=' and braces encoded as well, the URI needs no quoting
// in the connection text.
CString SqliteFileConnectText(const char* file)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char* p = file ? file : ""; *p; ++p) {
        // Unsigned, so that bytes from 0x80 up give table indexes 8 to 15 in the shift below
        // rather than negative ones.
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain || std::strchr("-._~/", c)) {
            uri.push_back(char(c));
        } else {
            uri.push_back('%');
            uri.push_back(kHex[c >> 4]);
            uri.push_back(kHex[c & 15]);
        }
    }
    return "DRIVER=" + QuoteConnectValue(SqliteDriverName()) + ";Database=" + CString(uri.c_str()) +
           ";Timeout=" + CString(std::to_string(SqliteBusyTimeout()).c_str()) + ";";
}

// Turns a SQLite file text into one for a read-only connection with its own time-out; a text of
// another form comes back unchanged. With 50 ms,
// "DRIVER=SQLite3;Database=file:/a.db;Timeout=3000;" becomes
// "Timeout=50;DRIVER=SQLite3;Database=file:/a.db?mode=ro;Timeout=3000;".
CString ReaderConnectText(const CString& connect, int busyMs)
{
    // Our own file text: "DRIVER=...;Database=file:<percent-encoded path>;Timeout=...;", whose
    // path holds no raw '?' or ';'
    constexpr const char* kFile = ";Database=file:";
    const int at = connect.Find(kFile);
    if (at < 0 || connect.Left(at).MakeLower().Find("sqlite") < 0)
        return connect;
    // The search starts behind the marker, which itself begins with ';'. A URI that already has a
    // '?' carries its own parameters and is left as it is.
    const int end = connect.Find(';', at + int(std::strlen(kFile)));
    if (end < 0 || connect.Mid(at, end - at).Find('?') >= 0)
        return connect;
    CString text;
    text.Format("Timeout=%d;", busyMs < 0 ? 0 : busyMs);
    // The new time-out goes in front because the first of a repeated keyword counts in a
    // connection string; the old one can then stay where it is.
    return text + connect.Left(end) + "?mode=ro" + connect.Mid(end);
}

// Turns "A=1;B={x;y};" into "A=1", "B={x;y}", each followed by a NUL, with one more NUL to end the
// list. Quotes and braces are kept for Unquote to drop, and blank entries are skipped, since an
// empty one would end the list early.
std::string AttributeListFromText(const char* text)
{
    std::string out;
    std::string cur;
    char quote = 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        char c = *p;
        if (quote) {
            cur.push_back(c);
            if (c == quote) {
                // A doubled '}' is a literal one: both are copied and the value stays open. A '"'
                // has no such rule here and closes at the next '"'.
                if (quote == '}' && p[1] == '}') {
                    cur.push_back(*++p);
                    continue;
                }
                quote = 0;
            }
        } else if (c == '"') {
            quote = '"';
            cur.push_back(c);
        } else if (c == '{') {
            quote = '}';
            cur.push_back(c);
        } else if (c == ';') {
            if (!Trimmed(cur).empty())
                out += cur + '\0';
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    // The last entry needs no ';' after it. An unclosed quote or brace also ends here, with the
    // rest of the text in its value.
    if (!Trimmed(cur).empty())
        out += cur + '\0';
    out.push_back('\0');
    return out;
}

BOOL ConfigDataSourceText(WORD request, const char* driver, const char* attributesText)
{
    // The local keeps the list alive during the call; c_str() is enough although it holds NULs, as
    // the reader walks to the empty entry.
    std::string list = AttributeListFromText(attributesText);
    return ConfigDataSource(request, driver, list.c_str());
}

// Adds, changes or removes a data source, and for the Access driver can create an empty database
// file. All validation of the list comes before anything is written. The system variants of a
// request take the same branches as the user ones.
BOOL ConfigDataSource(WORD request, const char* driver, const char* attributes)
{
    ClearError();
    // A range test, which relies on the request codes running without gaps from kAddDsn to
    // kRemoveSysDsn.
    if (request < kAddDsn || request > kRemoveSysDsn)
        return Fail(kInstallerInvalidRequestType, "Invalid type of request.");
    if (!driver || !*driver)
        return Fail(kInstallerInvalidName, "Invalid driver or translator name.");
    // The Access driver's files are SQLite files here; any other driver is named as unixODBC's
    // driver list names it, never by a library's path
    const bool access = IsAccessDriver(driver);
    const std::string name = access ? SqliteDriverName().str() : std::string(driver);
    if (!access && std::strchr(driver, '/'))
        return Fail(kInstallerInvalidName, "A driver is named by its name in the driver list, not by a library's path.");
    const std::string lib = DriverLibrary(name.c_str()).str();
    if (lib.empty())
        return Fail(kInstallerInvalidName, "The driver is not installed.");

    std::string dsn;
    std::vector<std::pair<std::string, std::string>> attrs;
    std::string createDb;
    for (auto& [k, v] : ParseAttributeList(attributes)) {
        if (SameNoCase(k, "DSN")) {
            dsn = Unquote(v);
        } else if (access && SameNoCase(k, "CREATE_DB")) {
            // "path" optionally followed by a sort order or General, as the Access driver takes it
            std::string t = Trimmed(v);
            // A quoted path may hold blanks: "\"/a b.mdb\" General" gives "/a b.mdb". Without
            // quotes the path ends at the first blank.
            if (!t.empty() && t.front() == '"') {
                size_t end = t.find('"', 1);
                createDb = t.substr(1, end == std::string::npos ? std::string::npos : end - 1);
            } else {
                createDb = t.substr(0, t.find(' '));
            }
        } else if (access && SameNoCase(k, "DBQ")) {
            // The Access keyword is stored under the name the SQLite driver reads its file from.
            attrs.emplace_back("Database", Unquote(v));
        } else if (access && SameNoCase(k, "READONLY")) {
            attrs.emplace_back("ReadOnly", IsTrue(v) ? "1" : "0");
        } else if (access && SameNoCase(k, "EXCLUSIVE")) {
            attrs.emplace_back("Exclusive", IsTrue(v) ? "1" : "0");
        } else if (SameNoCase(k, "DESCRIPTION")) {
            attrs.emplace_back("Description", Unquote(v));
        } else if (SameNoCase(k, "Driver")) {
            // the driver is the request's
        } else if (!k.empty()) {
            attrs.emplace_back(k, Unquote(v));
        }
    }
    // A line break would end the entry and start another in the file; ';' and '#' inside a
    // value are the installer's to store (it reads them back whole)
    for (auto& a : attrs)
        if (a.second.find_first_of("\r\n") != std::string::npos || a.first.find_first_of("[]=;#\r\n") != std::string::npos)
            return Fail(kInstallerInvalidKeywordValue, "Invalid keyword-value pairs.");
    if (dsn.find_first_of(kBadDsnChars) != std::string::npos)
        return Fail(kInstallerInvalidDsn, "Invalid DSN.");

    if (!createDb.empty()) {
        // Gives the clearer message for the common case; O_EXCL in the open below still refuses a
        // file that appears in between.
        if (FileExists(createDb))
            return Fail(kInstallerCreateDsnFailed, "The database file exists already.");
        // An empty file is an empty SQLite database
        int fd = ::open(createDb.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return Fail(kInstallerInvalidPath, "Cannot create the database file.");
        ::close(fd);
        // CREATE_DB without a DSN is a complete request of its own; other requests without a name
        // fail just below.
        if (dsn.empty())
            return TRUE;
    }
    if (dsn.empty())
        return Fail(kInstallerInvalidDsn, "Invalid DSN.");

    // Held to the end of the function, so the existence and target checks still hold when the
    // entry is written.
    std::lock_guard g(g_iniLock);
    const std::map<std::string, std::string> existing = ReadSection(dsn.c_str());
    const bool exists = !existing.empty();
    const bool remove = request == kRemoveDsn || request == kRemoveSysDsn;
    if (remove) {
        // Checked first so that an unknown name is reported as such rather than as a write
        // failure.
        if (!exists)
            return Fail(kInstallerRequestFailed, "The data source is not a user data source.");
        if (!::SQLRemoveDSNFromIni(dsn.c_str()))
            return FailFromInstaller(kInstallerWritingSysinfoFailed, "Cannot write the user's odbc.ini.");
        ::SQLWritePrivateProfileString("ODBC Data Sources", dsn.c_str(), nullptr, "ODBC.INI");
        return TRUE;
    }

    // Starts from the resolved driver name; a "Driver" attribute was dropped above, so nothing
    // replaces it. When a key is given twice with the same spelling, the later value wins.
    std::map<std::string, std::string> fresh{{"Driver", name}};
    for (auto& [k, v] : attrs)
        fresh[k] = v;
    if (lib.find("sqlite") != std::string::npos) {
        bool timeout = false;
        // Compared without case, so that a caller's "timeout" is respected instead of gaining a
        // second "Timeout" beside it.
        for (auto& [k, v] : fresh)
            timeout = timeout || SameNoCase(k, "Timeout");
        if (!timeout)
            fresh["Timeout"] = std::to_string(SqliteBusyTimeout());
    }
    const bool add = request == kAddDsn || request == kAddSysDsn;
    // Adding again with the same target is allowed and refreshes the entry's values. A different
    // driver file or database is refused, so that an add cannot redirect a name others use; that
    // takes a configure request.
    if (add && exists && Target(existing) != Target(fresh))
        return Fail(kInstallerRequestFailed, "A data source of that name exists and points elsewhere.");
    if (!add && !exists)
        return Fail(kInstallerInvalidDsn, "The data source does not exist.");
    CreatePrivately(UserIniPath().str());
    // Run for a new entry only. An existing one is updated key by key below, so keys the request
    // does not mention keep their values.
    if (!exists && !::SQLWriteDSNToIni(dsn.c_str(), name.c_str()))
        return FailFromInstaller(kInstallerCreateDsnFailed, "Cannot add the data source.");
    for (auto& [k, v] : fresh)
        if (!WriteUserValue(dsn, k, v))
            return FALSE;
    // The list section pairs each name with its driver, so it has to follow when a configure
    // request changes the driver.
    return WriteUserValue("ODBC Data Sources", dsn, name);
}

// Only record 1 exists, as one failure is kept. Reading does not clear it; the next request on
// this thread does. Either output may be null.
short InstallerError(WORD iError, DWORD* pfErrorCode, CString* pMessage)
{
    if (iError != 1 || !t_error.set)
        return kSqlNoData;
    if (pfErrorCode)
        *pfErrorCode = t_error.code;
    if (pMessage)
        *pMessage = t_error.message;
    return kSqlSuccess;
}

// Writes an entry that holds a driver but no database or other attributes. Unlike ConfigDataSource
// it does not look for an existing entry first.
BOOL WriteDSNToIni(const char* dsn, const char* driver)
{
    ClearError();
    if (!dsn || !*dsn || std::string(dsn).find_first_of(kBadDsnChars) != std::string::npos)
        return Fail(kInstallerInvalidDsn, "Invalid DSN.");
    const std::string name = IsAccessDriver(driver) ? SqliteDriverName().str() : std::string(driver ? driver : "");
    if (DriverLibrary(name.c_str()).IsEmpty())
        return Fail(kInstallerInvalidName, "The driver is not installed.");
    std::lock_guard g(g_iniLock);
    CreatePrivately(UserIniPath().str());
    if (!::SQLWriteDSNToIni(dsn, name.c_str()))
        return FailFromInstaller(kInstallerCreateDsnFailed, "Cannot add the data source.");
    return WriteUserValue("ODBC Data Sources", dsn, name);
}

BOOL RemoveDSNFromIni(const char* dsn)
{
    ClearError();
    if (!dsn || !*dsn)
        return Fail(kInstallerInvalidDsn, "Invalid DSN.");
    std::lock_guard g(g_iniLock);
    if (!::SQLRemoveDSNFromIni(dsn))
        return FailFromInstaller(kInstallerWritingSysinfoFailed, "Cannot write the user's odbc.ini.");
    ::SQLWritePrivateProfileString("ODBC Data Sources", dsn, nullptr, "ODBC.INI");
    return TRUE;
}

// A null key stands for the whole section and a null value for removing the key, so both pass the
// checks and go on to the installer as null.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file)
{
    ClearError();
    if (!section || !*section)
        return Fail(kInstallerInvalidName, "Invalid section name.");
    // A line break would split one entry into two lines of the file, and an '=' in the key would
    // move the point where key and value divide.
    auto bad = [](const char* s) { return s && std::string(s).find_first_of("\r\n") != std::string::npos; };
    if (bad(section) || bad(key) || bad(value) || (key && std::string(key).find('=') != std::string::npos))
        return Fail(kInstallerInvalidKeywordValue, "Invalid keyword-value pairs.");
    std::lock_guard g(g_iniLock);
    const std::string path = FilePath(file);
    if (path == UserIniPath().str())
        CreatePrivately(path);
    if (!::SQLWritePrivateProfileString(section, key, value, file && *file ? file : "ODBC.INI"))
        return FailFromInstaller(kInstallerWritingSysinfoFailed, "Cannot write the file.");
    return TRUE;
}

CString GetPrivateProfileString(const char* section, const char* key, const char* def, const char* file)
{
    std::lock_guard g(g_iniLock);
    // Done for a read too, because the installer's reader creates a missing file.
    if (FilePath(file) == UserIniPath().str())
        CreatePrivately(FilePath(file));
    std::vector<char> value(4096);
    ::SQLGetPrivateProfileString(section ? section : "", key ? key : "", def ? def : "", value.data(),
                                 int(value.size()), file && *file ? file : "ODBC.INI");
    return CString(value.data());
}

std::map<std::string, std::string> DataSourceAttributes(const char* dsn)
{
    std::lock_guard g(g_iniLock);
    return ReadSection(dsn ? dsn : "");
}

// Lists what the driver manager reports, name and driver description. A listing that breaks off
// returns the names found so far; `ok` turns true only when the end was reached, which tells an
// empty list from a failed one.
std::vector<DataSourceInfo> ListDataSources(bool* ok)
{
    std::vector<DataSourceInfo> out;
    if (ok)
        *ok = false;
    SQLHENV env = SQL_NULL_HENV;
    // A fresh environment: the driver manager reads the ini files when it lists
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return out;
    // The version has to be set before the environment can be used for listing; otherwise the
    // driver manager answers with a sequence error.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLUSMALLINT dir = SQL_FETCH_FIRST;
    for (;;) {
        SQLCHAR name[SQL_MAX_DSN_LENGTH + 1 + 256] = {};
        SQLCHAR desc[256] = {};
        SQLSMALLINT nl = 0, dl = 0;
        SQLRETURN rc = SQLDataSources(env, dir, name, sizeof name, &nl, desc, sizeof desc, &dl);
        if (rc == SQL_NO_DATA) {
            if (ok)
                *ok = true;
            break;
        }
        if (!SQL_SUCCEEDED(rc))
            break;
        out.push_back(DataSourceInfo{CString(reinterpret_cast<char*>(name)), CString(reinterpret_cast<char*>(desc))});
        dir = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return out;
}

// A failed listing also gives FALSE unless the name came before the break; a caller that must tell
// the two apart uses ListDataSources with `ok`.
BOOL DataSourceExists(const char* dsn)
{
    if (!dsn || !*dsn)
        return FALSE;
    for (auto& d : ListDataSources())
        if (d.name.CompareNoCase(dsn) == 0)
            return TRUE;
    return FALSE;
}

// Any result but success ends the list, so an error and the normal end look alike, and
// IsInstalledDriver then says no. The attributes are fetched because the call takes a buffer for
// them, and are not used.
std::vector<CString> InstalledDrivers()
{
    std::vector<CString> names;
    SQLHENV env = SQL_NULL_HENV;
    // A fresh environment: the driver manager reads its driver list when it lists it
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return names;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    for (SQLUSMALLINT dir = SQL_FETCH_FIRST;; dir = SQL_FETCH_NEXT) {
        SQLCHAR name[512] = {};
        SQLCHAR attrs[2048] = {};
        SQLSMALLINT nl = 0, al = 0;
        if (!SQL_SUCCEEDED(SQLDrivers(env, dir, name, sizeof name, &nl, attrs, sizeof attrs, &al)))
            break;
        names.emplace_back(reinterpret_cast<char*>(name));
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return names;
}

} // namespace odbc
