#include "platform/odbc/OdbcInstaller.h"

#include "platform/odbc/OdbcInternal.h"


#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

namespace odbc {

namespace {

std::atomic<int> g_busyTimeout{3000};
std::mutex g_iniLock;

struct InstallerErrorState {
    DWORD code = 0;
    CString message;
    bool set = false;
};
thread_local InstallerErrorState t_error;

BOOL Fail(DWORD code, const char* message)
{
    t_error.code = code;
    t_error.message = message;
    t_error.set = true;
    return FALSE;
}
void ClearError() { t_error = InstallerErrorState(); }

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

// An INI file kept in its order, comments included
struct IniEntry {
    std::string key; // empty for a comment or blank line
    std::string value;
    std::string raw;
};
struct IniSection {
    std::string name;
    std::vector<IniEntry> entries;
};
struct IniFile {
    std::vector<IniEntry> head; // lines before the first section
    std::vector<IniSection> sections;

    IniSection* Find(const std::string& name)
    {
        for (auto& s : sections)
            if (SameNoCase(s.name, name))
                return &s;
        return nullptr;
    }
    IniSection& Get(const std::string& name)
    {
        if (IniSection* s = Find(name))
            return *s;
        sections.push_back(IniSection{name, {}});
        return sections.back();
    }
    void Remove(const std::string& name)
    {
        for (size_t i = 0; i < sections.size(); ++i)
            if (SameNoCase(sections[i].name, name)) {
                sections.erase(sections.begin() + long(i));
                return;
            }
    }
};

void SetKey(IniSection& s, const std::string& key, const std::string& value)
{
    for (auto& e : s.entries)
        if (!e.key.empty() && SameNoCase(e.key, key)) {
            e.value = value;
            return;
        }
    s.entries.push_back(IniEntry{key, value, std::string()});
}
void RemoveKey(IniSection& s, const std::string& key)
{
    for (size_t i = 0; i < s.entries.size(); ++i)
        if (!s.entries[i].key.empty() && SameNoCase(s.entries[i].key, key)) {
            s.entries.erase(s.entries.begin() + long(i));
            return;
        }
}
const std::string* GetKey(const IniSection& s, const std::string& key)
{
    for (auto& e : s.entries)
        if (!e.key.empty() && SameNoCase(e.key, key))
            return &e.value;
    return nullptr;
}

IniFile ReadIni(const std::string& path)
{
    IniFile f;
    std::ifstream in(path);
    std::string line;
    IniSection* cur = nullptr;
    while (std::getline(in, line)) {
        std::string t = Trimmed(line);
        if (!t.empty() && t.front() == '[' && t.back() == ']') {
            f.sections.push_back(IniSection{t.substr(1, t.size() - 2), {}});
            cur = &f.sections.back();
            continue;
        }
        IniEntry e;
        size_t eq = t.find('=');
        if (!t.empty() && t[0] != '#' && t[0] != ';' && eq != std::string::npos && eq > 0) {
            e.key = Trimmed(t.substr(0, eq));
            e.value = Trimmed(t.substr(eq + 1));
        } else {
            e.raw = line;
        }
        (cur ? cur->entries : f.head).push_back(std::move(e));
    }
    return f;
}

bool WriteIni(const std::string& path, const IniFile& f)
{
    std::ostringstream o;
    auto put = [&](const IniEntry& e) {
        if (e.key.empty())
            o << e.raw << '\n';
        else
            o << e.key << " = " << e.value << '\n';
    };
    for (auto& e : f.head)
        put(e);
    for (auto& s : f.sections) {
        o << '[' << s.name << "]\n";
        for (auto& e : s.entries)
            put(e);
    }
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    // A new file is the user's alone: data sources may carry a password
    struct stat old;
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd < 0)
        return false;
    ::fchmod(fd, mode);
    const std::string text = o.str();
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            std::remove(tmp.c_str());
            return false;
        }
        done += size_t(n);
    }
    if (::close(fd) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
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
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '{' && v.back() == '}')))
        v = v.substr(1, v.size() - 2);
    return v;
}

std::vector<std::pair<std::string, std::string>> ParseAttributeList(const char* list)
{
    std::vector<std::pair<std::string, std::string>> out;
    if (!list)
        return out;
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

// Where the DSN of a section points: driver library and database
std::string Target(const IniSection& s)
{
    std::string t;
    if (const std::string* d = GetKey(s, "Driver"))
        t += DriverLibrary(d->c_str()).str();
    t += '|';
    for (const char* k : {"Database", "DBQ", "Servername", "Server", "Port"})
        if (const std::string* v = GetKey(s, k))
            t += std::string(k) + '=' + *v + ';';
    return t;
}

// Characters the driver manager's reader would take for syntax in a section name
constexpr const char* kBadDsnChars = "[]=;{}\r\n";

// Drops a data source's section and its line in the list of sources
void RemoveSource(IniFile& ini, const std::string& dsn)
{
    ini.Remove(dsn);
    if (IniSection* list = ini.Find("ODBC Data Sources"))
        RemoveKey(*list, dsn);
}

BOOL WriteUserIni(const std::string& path, const IniFile& ini)
{
    if (!WriteIni(path, ini))
        return Fail(kInstallerWritingSysinfoFailed, "Cannot write the user's odbc.ini.");
    return TRUE;
}

} // namespace

void SetSqliteBusyTimeout(int ms) { g_busyTimeout = ms < 0 ? 0 : ms; }
int SqliteBusyTimeout() { return g_busyTimeout; }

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
    if (!driverName || !*driverName)
        return CString();
    std::string name(driverName);
    if (name.find('/') != std::string::npos)
        return CString(name.c_str());
    std::vector<std::string> files;
    if (const char* s = std::getenv("ODBCSYSINI"); s && *s)
        files.push_back(std::string(s) + "/" + (std::getenv("ODBCINSTINI") ? std::getenv("ODBCINSTINI") : "odbcinst.ini"));
    files.push_back("/etc/odbcinst.ini");
    const char* libDirs[] = {"/usr/lib/x86_64-linux-gnu/odbc/", "/usr/lib/aarch64-linux-gnu/odbc/", "/usr/lib/odbc/",
                             "/usr/local/lib/odbc/"};
    auto resolve = [&](const std::string& lib) -> std::string {
        if (lib.find('/') != std::string::npos)
            return FileExists(lib) ? lib : std::string();
        for (const char* d : libDirs)
            if (FileExists(d + lib))
                return d + lib;
        return std::string();
    };
    for (const auto& f : files) {
        IniFile ini = ReadIni(f);
        if (IniSection* s = ini.Find(name))
            if (const std::string* d = GetKey(*s, "Driver"))
                if (std::string r = resolve(*d); !r.empty())
                    return CString(r.c_str());
    }
    static const std::pair<const char*, const char*> known[] = {
        {"SQLite3", "libsqlite3odbc.so"},
        {"SQLite3 ODBC Driver", "libsqlite3odbc.so"},
        {"PostgreSQL ANSI", "psqlodbca.so"},
        {"PostgreSQL Unicode", "psqlodbcw.so"},
    };
    for (auto& k : known)
        if (SameNoCase(k.first, name))
            return CString(resolve(k.second).c_str());
    return CString();
}

CString QuoteConnectValue(const char* value)
{
    std::string v(value ? value : "");
    bool plain = v.find_first_of(";{}=") == std::string::npos && Trimmed(v) == v;
    if (plain)
        return CString(v.c_str());
    std::string r = "{";
    for (char c : v) {
        r.push_back(c);
        if (c == '}')
            r.push_back('}');
    }
    r.push_back('}');
    return CString(r.c_str());
}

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
    if (!Trimmed(cur).empty())
        out += cur + '\0';
    out.push_back('\0');
    return out;
}

BOOL ConfigDataSourceText(WORD request, const char* driver, const char* attributesText)
{
    std::string list = AttributeListFromText(attributesText);
    return ConfigDataSource(request, driver, list.c_str());
}

BOOL ConfigDataSource(WORD request, const char* driver, const char* attributes)
{
    ClearError();
    if (request < kAddDsn || request > kRemoveSysDsn)
        return Fail(kInstallerInvalidRequestType, "Invalid type of request.");
    if (!driver || !*driver)
        return Fail(kInstallerInvalidName, "Invalid driver or translator name.");
    const bool access = IsAccessDriver(driver);
    std::string lib = access ? DriverLibrary(kSqliteDriverName).str() : DriverLibrary(driver).str();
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
            if (!t.empty() && t.front() == '"') {
                size_t end = t.find('"', 1);
                createDb = t.substr(1, end == std::string::npos ? std::string::npos : end - 1);
            } else {
                createDb = t.substr(0, t.find(' '));
            }
        } else if (access && SameNoCase(k, "DBQ")) {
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
    // The driver manager's reader of odbc.ini ends a value at ';' or '#' (a comment): such a
    // value would be read back cut short, a path pointing at another file
    for (auto& a : attrs)
        if (a.second.find_first_of("\r\n;#") != std::string::npos || a.first.find_first_of("[]=;#\r\n") != std::string::npos)
            return Fail(kInstallerInvalidKeywordValue, "Invalid keyword-value pairs.");
    if (dsn.find_first_of(kBadDsnChars) != std::string::npos)
        return Fail(kInstallerInvalidDsn, "Invalid DSN.");

    if (!createDb.empty()) {
        if (FileExists(createDb))
            return Fail(kInstallerCreateDsnFailed, "The database file exists already.");
        // An empty file is an empty SQLite database
        int fd = ::open(createDb.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return Fail(kInstallerInvalidPath, "Cannot create the database file.");
        ::close(fd);
        if (dsn.empty())
            return TRUE;
    }
    if (dsn.empty())
        return Fail(kInstallerInvalidDsn, "Invalid DSN.");

    std::lock_guard g(g_iniLock);
    std::string path = UserIniPath().str();
    IniFile ini = ReadIni(path);
    const bool remove = request == kRemoveDsn || request == kRemoveSysDsn;
    if (remove) {
        if (!ini.Find(dsn))
            return Fail(kInstallerRequestFailed, "The data source is not a user data source.");
        RemoveSource(ini, dsn);
        return WriteUserIni(path, ini);
    }

    IniSection fresh{dsn, {}};
    SetKey(fresh, "Driver", lib);
    for (auto& [k, v] : attrs)
        SetKey(fresh, k, v);
    if (lib.find("sqlite") != std::string::npos && !GetKey(fresh, "Timeout"))
        SetKey(fresh, "Timeout", std::to_string(SqliteBusyTimeout()));

    IniSection* existing = ini.Find(dsn);
    const bool add = request == kAddDsn || request == kAddSysDsn;
    if (add && existing && Target(*existing) != Target(fresh))
        return Fail(kInstallerRequestFailed, "A data source of that name exists and points elsewhere.");
    if (!add && !existing)
        return Fail(kInstallerInvalidDsn, "The data source does not exist.");
    if (existing) {
        for (auto& e : fresh.entries)
            SetKey(*existing, e.key, e.value);
    } else {
        ini.sections.push_back(fresh);
    }
    SetKey(ini.Get("ODBC Data Sources"), dsn, access ? kAccessDriverName : driver);
    return WriteUserIni(path, ini);
}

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

BOOL WriteDSNToIni(const char* dsn, const char* driver)
{
    ClearError();
    if (!dsn || !*dsn || std::string(dsn).find_first_of(kBadDsnChars) != std::string::npos)
        return Fail(kInstallerInvalidDsn, "Invalid DSN.");
    std::string lib = DriverLibrary(IsAccessDriver(driver) ? kSqliteDriverName : driver).str();
    if (lib.empty())
        return Fail(kInstallerInvalidName, "The driver is not installed.");
    std::lock_guard g(g_iniLock);
    std::string path = UserIniPath().str();
    IniFile ini = ReadIni(path);
    ini.Remove(dsn);
    IniSection& s = ini.Get(dsn);
    SetKey(s, "Driver", lib);
    SetKey(ini.Get("ODBC Data Sources"), dsn, driver);
    return WriteUserIni(path, ini);
}

BOOL RemoveDSNFromIni(const char* dsn)
{
    ClearError();
    if (!dsn || !*dsn)
        return Fail(kInstallerInvalidDsn, "Invalid DSN.");
    std::lock_guard g(g_iniLock);
    std::string path = UserIniPath().str();
    IniFile ini = ReadIni(path);
    RemoveSource(ini, dsn);
    return WriteUserIni(path, ini);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file)
{
    ClearError();
    if (!section || !*section)
        return Fail(kInstallerInvalidName, "Invalid section name.");
    auto bad = [](const char* s) { return s && std::string(s).find_first_of("\r\n") != std::string::npos; };
    if (bad(section) || bad(key) || bad(value) || (key && std::string(key).find('=') != std::string::npos))
        return Fail(kInstallerInvalidKeywordValue, "Invalid keyword-value pairs.");
    std::lock_guard g(g_iniLock);
    std::string path = FilePath(file);
    IniFile ini = ReadIni(path);
    if (!key)
        ini.Remove(section);
    else if (!value) {
        if (IniSection* s = ini.Find(section))
            RemoveKey(*s, key);
    } else
        SetKey(ini.Get(section), key, value);
    if (!WriteIni(path, ini))
        return Fail(kInstallerWritingSysinfoFailed, "Cannot write the file.");
    return TRUE;
}

CString GetPrivateProfileString(const char* section, const char* key, const char* def, const char* file)
{
    std::lock_guard g(g_iniLock);
    IniFile ini = ReadIni(FilePath(file));
    if (IniSection* s = ini.Find(section ? section : ""))
        if (const std::string* v = GetKey(*s, key ? key : ""))
            return CString(v->c_str());
    return CString(def ? def : "");
}

std::map<std::string, std::string> DataSourceAttributes(const char* dsn)
{
    std::map<std::string, std::string> out;
    std::lock_guard g(g_iniLock);
    IniFile ini = ReadIni(UserIniPath().str());
    if (IniSection* s = ini.Find(dsn ? dsn : ""))
        for (auto& e : s->entries)
            if (!e.key.empty())
                out[e.key] = e.value;
    return out;
}

std::vector<DataSourceInfo> ListDataSources(bool* ok)
{
    std::vector<DataSourceInfo> out;
    if (ok)
        *ok = false;
    SQLHENV env = SQL_NULL_HENV;
    // A fresh environment: the driver manager reads the ini files when it lists
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return out;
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

BOOL DataSourceExists(const char* dsn)
{
    if (!dsn || !*dsn)
        return FALSE;
    for (auto& d : ListDataSources())
        if (d.name.CompareNoCase(dsn) == 0)
            return TRUE;
    return FALSE;
}

} // namespace odbc
