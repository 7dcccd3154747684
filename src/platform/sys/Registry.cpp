/*
 * Answers the Reg* calls out of one QSettings object, which Store opens on first use and every
 * handle shares. A handle holds just a group path and its rights, so a call that reads or changes
 * keys takes Store's mutex, has CheckKey vet the handle, and then looks the names up afresh. Names
 * pass through Escape on the way in and Unescape on the way out; data passes through EncodeValue
 * and DecodeValue. Changes end in Sync. The helpers take no lock themselves: the mutex is not
 * recursive, so they must run with it already held.
 */
#include "platform/sys/Registry.h"

#include "platform/codepage/CodePage.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// What an HKEY points to. It stores a path, not an open resource, so a key deleted through one
// handle is noticed by the others at their next call. The rights are fixed when the handle is
// made.
struct HKEY__ {
    QString group; // the key's INI group, in the spelling on disk
    REGSAM access = KEY_ALL_ACCESS;
    bool predefined = false;
};

namespace {

// The predefined roots are recognised by their address in this array, not by their contents. The
// order must match kRootNames and the HKEY_ constants further down.
HKEY__ g_roots[4] = {
    {QString(), KEY_ALL_ACCESS, true},
    {QString(), KEY_ALL_ACCESS, true},
    {QString(), KEY_ALL_ACCESS, true},
    {QString(), KEY_ALL_ACCESS, true},
};
const char* const kRootNames[4] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

// Neither entry name can clash with an escaped one: Escape turns a dot into ".2E", so a value
// really named "." is stored as ".2E" and one named ".." as ".2E.2E".
const QString kKeyMarker = QStringLiteral("..");
const QString kDefaultValue = QStringLiteral(".");

// The state shared by all calls; the mutex guards every field. The set "live" holds the handles
// given out and not yet closed, which is how a closed or foreign pointer is told from a good one
// without dereferencing it.
struct Store {
    std::mutex mutex;
    QString file;
    std::unique_ptr<QSettings> settings;
    std::set<HKEY__*> live;

    // Opens the file on demand, so SetRegistryFile only has to drop the object for the next call
    // to use the new path. Call with the mutex held.
    QSettings& Settings()
    {
        if (!settings) {
            QString path = file;
            if (path.isEmpty())
                path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                       + QStringLiteral("/Quillmark/registry.ini");
            settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        }
        return *settings;
    }
};

Store& TheStore()
{
    static Store store;
    return store;
}

int RootIndex(HKEY h)
{
    for (int i = 0; i < 4; ++i)
        if (h == &g_roots[i])
            return i;
    return -1;
}

// A key's INI group: roots have theirs by name
QString GroupOf(HKEY h)
{
    int i = RootIndex(h);
    return i >= 0 ? QString::fromLatin1(kRootNames[i]) : h->group;
}

// --- name escaping (see the header) ---

QString Escape(std::string_view name)
{
    static const char kHex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(int(name.size()));
    for (char ch : name) {
        // Without the cast, a byte of 0x80 or more could be negative as a char, and b >> 4 would
        // then index outside kHex.
        unsigned char b = static_cast<unsigned char>(ch);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b == '-') {
            out += QChar(b);
        } else {
            out += u'.';
            out += QChar(kHex[b >> 4]);
            out += QChar(kHex[b & 15]);
        }
    }
    return out;
}

// Returns -1 for anything but a hex digit. Both cases are accepted, since names are escaped with
// capitals, data bytes are written in small letters, and a file may be edited by hand.
int HexDigit(QChar c)
{
    ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Reverses Escape: "A.2FB" gives "A/B". A dot not followed by two hex digits is kept as it stands,
// so "a.2" comes back as "a.2".
std::string Unescape(const QString& s)
{
    std::string out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'.' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            out.push_back(char(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2])));
            i += 2;
        } else {
            QByteArray u8 = QString(s[i]).toUtf8();
            out.append(u8.constData(), size_t(u8.size()));
        }
    }
    return out;
}

// Escaped forms are ASCII, and letters are never escaped, so comparing them without regard
// to case compares the names with ASCII case folding.
bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Null and "" both mean the default value. The result is never empty, which lets callers use an
// empty string for "not found".
QString ValueKey(LPCSTR name) { return (!name || !*name) ? kDefaultValue : Escape(name); }

// Splits at backslashes and escapes each part. Empty parts are dropped, so "\A\\B\" gives A and B.
// Null or "" gives no parts, which Resolve and RegCreateKeyEx take as the starting key itself.
std::vector<QString> SplitPath(LPCSTR subKey)
{
    std::vector<QString> parts;
    if (!subKey)
        return parts;
    std::string_view s(subKey);
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find('\\', start);
        if (end == std::string_view::npos)
            end = s.size();
        if (end > start)
            parts.push_back(Escape(s.substr(start, end - start)));
        start = end + 1;
    }
    return parts;
}

// Names that differ only in case, possible in a hand-edited file, are ordered by exact comparison.
// This keeps enumeration indexes stable and makes FindChild and FindValue pick the same one each
// time.
QStringList SortedCaseBlind(QStringList list)
{
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return list;
}

// Lists the direct sub-keys by their escaped names. A group without the marker entry does not
// count as a key, even if the file holds values in it.
QStringList ChildKeys(QSettings& s, const QString& group)
{
    s.beginGroup(group);
    QStringList groups = s.childGroups();
    s.endGroup();
    QStringList keys;
    for (const QString& g : groups)
        if (s.contains(group + u'/' + g + u'/' + kKeyMarker))
            keys << g;
    return SortedCaseBlind(keys);
}

QStringList ValueNames(QSettings& s, const QString& group)
{
    s.beginGroup(group);
    QStringList names = s.childKeys();
    s.endGroup();
    // The marker is bookkeeping and must not show up as a value; the default value's "." stays in
    // the list.
    names.removeAll(kKeyMarker);
    return SortedCaseBlind(names);
}

bool IsRootGroup(const QString& group) { return !group.contains(u'/'); }

// Roots have no marker and always exist. IsRootGroup covers a handle made by opening a root with
// an empty sub-key: it is not predefined, but its group is the bare root name.
bool KeyExists(QSettings& s, HKEY h)
{
    return h->predefined || IsRootGroup(h->group) || s.contains(h->group + u'/' + kKeyMarker);
}

// Returns the name as spelled in the file, not as asked for, because the entry path has to be
// built from the stored spelling. Empty means not found.
QString FindChild(QSettings& s, const QString& group, const QString& escaped)
{
    for (const QString& g : ChildKeys(s, group))
        if (SameName(g, escaped))
            return g;
    return QString();
}

QString FindValue(QSettings& s, const QString& group, const QString& escaped)
{
    for (const QString& k : ValueNames(s, group))
        if (SameName(k, escaped))
            return k;
    return QString();
}

// --- value data (see the header) ---

struct Value {
    DWORD type = REG_NONE;
    std::string data;
};

// Picks the readable form only when DecodeValue can rebuild the same bytes from it; everything
// else is written as hex with its type in decimal.
QString EncodeValue(const Value& v)
{
    // Text must end in its one and only NUL. "ab" with a terminator becomes "sz:ab"; without one
    // it becomes "hex(1):61,62", since decoding "sz:" always adds a terminator.
    if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && !v.data.empty() && v.data.back() == '\0'
        && v.data.find('\0') == v.data.size() - 1) {
        std::string text = v.data.substr(0, v.data.size() - 1);
        std::string utf8 = AnsiToUtf8(text);
        // Text that does not survive the trip to UTF-8 and back would be altered by storing it as
        // text, so it falls through to hex.
        if (Utf8ToAnsi(utf8).str() == text)
            return QString::fromLatin1(v.type == REG_SZ ? "sz:" : "expand_sz:") + QString::fromUtf8(utf8.c_str());
    }
    if (v.type == REG_DWORD && v.data.size() == 4) {
        DWORD d = 0;
        // The bytes are little-endian whatever the host's order: 2a 00 00 00 is read from the last
        // byte down and gives 0x2a, written as "dword:0000002a".
        for (int i = 3; i >= 0; --i)
            d = (d << 8) | static_cast<unsigned char>(v.data[size_t(i)]);
        return QStringLiteral("dword:%1").arg(d, 8, 16, QChar(u'0'));
    }
    QString out = QStringLiteral("hex(%1):").arg(v.type);
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < v.data.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(v.data[i]);
        if (i)
            out += u',';
        out += QChar(kHex[b >> 4]);
        out += QChar(kHex[b & 15]);
    }
    return out;
}

// A value the file does not describe in one of the forms above (written by hand) reads as
// a REG_SZ of its text.
Value DecodeValue(const QString& stored)
{
    Value v;
    // Adds the terminator that EncodeValue left off, so sizes reported to callers include it.
    auto asText = [&v](DWORD type, const QString& text) {
        v.type = type;
        QByteArray u8 = text.toUtf8();
        v.data = Utf8ToAnsi(std::string_view(u8.constData(), size_t(u8.size()))).str();
        v.data.push_back('\0');
    };
    if (stored.startsWith(QLatin1String("sz:"))) {
        asText(REG_SZ, stored.mid(3));
        return v;
    }
    if (stored.startsWith(QLatin1String("expand_sz:"))) {
        asText(REG_EXPAND_SZ, stored.mid(10));
        return v;
    }
    if (stored.startsWith(QLatin1String("dword:"))) {
        bool ok = false;
        uint d = stored.mid(6).toUInt(&ok, 16);
        // A number that does not parse is not an error: "dword:zz" falls through to the end and
        // reads as that text.
        if (ok) {
            v.type = REG_DWORD;
            for (int i = 0; i < 4; ++i)
                v.data.push_back(char((d >> (8 * i)) & 0xFF));
            return v;
        }
    }
    if (stored.startsWith(QLatin1String("hex("))) {
        int close = stored.indexOf(QLatin1String("):"));
        bool ok = false;
        // The type starts at index 4, after "hex(". In "hex(3):01" the "):" is at 5, so one
        // character is taken as the type and the data starts at 7. With no digits between the
        // brackets, ok stays false.
        uint type = close > 4 ? stored.mid(4, close - 4).toUInt(&ok) : 0;
        if (ok) {
            QString hex = stored.mid(close + 2);
            std::string data;
            bool good = true;
            // Splitting an empty string yields one empty part, which would fail the two-digit test
            // below, so a value of zero bytes has to skip the loop.
            if (!hex.isEmpty()) {
                for (const QString& byte : hex.split(u',')) {
                    QString t = byte.trimmed();
                    if (t.size() != 2 || HexDigit(t[0]) < 0 || HexDigit(t[1]) < 0) {
                        // One bad byte rejects the whole list. The bytes are collected apart from
                        // v.data so that the text fallback does not start with half-read data.
                        good = false;
                        break;
                    }
                    data.push_back(char(HexDigit(t[0]) * 16 + HexDigit(t[1])));
                }
            }
            if (good) {
                v.type = DWORD(type);
                v.data = std::move(data);
                return v;
            }
        }
    }
    asText(REG_SZ, stored);
    return v;
}

// QSettings reads an unquoted entry with commas as a list. A hand-written hex(3):01,02,ff arrives
// as three strings, and joining them restores the text DecodeValue expects.
QString StoredString(QSettings& s, const QString& key)
{
    QVariant var = s.value(key);
    if (var.typeId() == QMetaType::QStringList)
        return var.toStringList().join(u',');
    return var.toString();
}

LONG Sync(QSettings& s)
{
    s.sync();
    return s.status() == QSettings::NoError ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

// Tests the pointer by value only, so it may be called with a handle that was already deleted.
bool ValidHandle(Store& st, HKEY h) { return h && (RootIndex(h) >= 0 || st.live.count(h) > 0); }

// Registers the handle as live; the caller owns it and must give it back through RegCloseKey.
HKEY NewHandle(Store& st, const QString& group, REGSAM access)
{
    auto* h = new HKEY__{group, access, false};
    st.live.insert(h);
    return h;
}

// The order matters: the handle is dereferenced only once it is known to be live, and a deleted
// key is reported before a missing right. All bits of "need" must be present; 0 checks just the
// handle and the key.
LONG CheckKey(Store& st, HKEY h, REGSAM need)
{
    if (!ValidHandle(st, h))
        return ERROR_INVALID_HANDLE;
    if (!KeyExists(st.Settings(), h))
        return ERROR_KEY_DELETED;
    if (need && (h->access & need) != need)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

// Resolves a sub-key path below a key; empty when some level is missing.
QString Resolve(QSettings& s, const QString& base, const std::vector<QString>& parts)
{
    QString cur = base;
    for (const QString& p : parts) {
        QString child = FindChild(s, cur, p);
        if (child.isEmpty())
            return QString();
        cur += u'/' + child;
    }
    return cur;
}

// Without a size pointer, a buffer is an error and no buffer is a plain existence check.
LONG CopyOut(const std::string& data, LPBYTE lpData, LPDWORD lpcbData)
{
    if (!lpcbData)
        return lpData ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    // The caller's size is saved before it is overwritten, because the needed size is reported on
    // failure too: 5 bytes into a buffer of 4 gives ERROR_MORE_DATA, *lpcbData = 5 and nothing
    // copied.
    DWORD have = *lpcbData;
    *lpcbData = DWORD(data.size());
    if (!lpData)
        return ERROR_SUCCESS;
    if (have < data.size())
        return ERROR_MORE_DATA;
    if (!data.empty())
        std::memcpy(lpData, data.data(), data.size());
    return ERROR_SUCCESS;
}

// A stored value out as the caller asked for it: its type and its data
LONG CopyValue(QSettings& s, const QString& entry, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    Value v = DecodeValue(StoredString(s, entry));
    // Set before the size check, so the type is known even when the data does not fit.
    if (lpType)
        *lpType = v.type;
    return CopyOut(v.data, lpData, lpcbData);
}

// Unlike CopyOut, the size counts differently in and out: "Run" needs *lpcch to be at least 4, for
// the terminator, and comes back as 3.
LONG CopyName(const std::string& name, LPSTR buf, LPDWORD lpcch)
{
    if (!buf || !lpcch)
        return ERROR_INVALID_PARAMETER;
    if (*lpcch < name.size() + 1) {
        return ERROR_MORE_DATA;
    }
    std::memcpy(buf, name.c_str(), name.size() + 1);
    *lpcch = DWORD(name.size());
    return ERROR_SUCCESS;
}

} // namespace

const HKEY HKEY_CLASSES_ROOT = &g_roots[0];
const HKEY HKEY_CURRENT_USER = &g_roots[1];
const HKEY HKEY_LOCAL_MACHINE = &g_roots[2];
const HKEY HKEY_USERS = &g_roots[3];

// Open handles stay live across the switch. They hold paths, so they then refer to the same path
// in the new file, or give ERROR_KEY_DELETED if it has no such key.
void SetRegistryFile(const QString& path)
{
    Store& st = TheStore();
    std::lock_guard<std::mutex> lock(st.mutex);
    if (st.settings)
        st.settings->sync();
    st.settings.reset();
    st.file = path;
}

// Opens the settings if need be, so the default path comes back resolved rather than empty.
QString GetRegistryFile()
{
    Store& st = TheStore();
    std::lock_guard<std::mutex> lock(st.mutex);
    return st.Settings().fileName();
}

// Hands back the root handle itself, without allocating; closing it does nothing.
LONG RegConnectRegistry(LPCSTR lpMachineName, HKEY hKey, PHKEY phkResult)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    if (RootIndex(hKey) < 0)
        return ERROR_INVALID_HANDLE;
    if (lpMachineName && *lpMachineName) {
        *phkResult = nullptr;
        return ERROR_BAD_NETPATH;
    }
    *phkResult = hKey;
    return ERROR_SUCCESS;
}

// The new handle's rights are samDesired alone; they are not limited to those of hKey.
LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    Store& st = TheStore();
    std::lock_guard<std::mutex> lock(st.mutex);
    if (LONG r = CheckKey(st, hKey, 0))
        return r;
    QSettings& s = st.Settings();
    QString group = Resolve(s, GroupOf(hKey), SplitPath(lpSubKey));
    if (group.isEmpty())
        return ERROR_FILE_NOT_FOUND;
    *phkResult = NewHandle(st, group, samDesired);
    return ERROR_SUCCESS;
}

LONG RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return RegOpenKeyEx(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

// Walks down the path, reusing the levels that exist and marking those that don't. With A present,
// "A\B\C" adds markers for A/B and A/B/C and reports a new key.
LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired, const void*, PHKEY phkResult,
                    LPDWORD lpdwDisposition)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    Store& st = TheStore();
    std::lock_guard<std::mutex> lock(st.mutex);
    if (LONG r = CheckKey(st, hKey, 0))
        return r;
    std::vector<QString> parts = SplitPath(lpSubKey);
    QSettings& s = st.Settings();
    QString cur = GroupOf(hKey);
    bool created = false;
    for (const QString& p : parts) {
        QString child = FindChild(s, cur, p);
        if (child.isEmpty()) {
            // Checked at the first missing level, before anything is written, so a refused call
            // leaves the file unchanged. Opening a path that exists in full does not need the
            // right.
            if (!created && !hKey->predefined && !(hKey->access & KEY_CREATE_SUB_KEY))
                return ERROR_ACCESS_DENIED;
            child = p;
            // Only the marker's presence counts: KeyExists and ChildKeys look for it with
            // contains() and never read its value.
            s.setValue(cur + u'/' + child + u'/' + kKeyMarker, QString());
            created = true;
        }
        cur += u'/' + child;
    }
    // One write covers all new levels. If it fails, *phkResult is still null and no handle was
    // made.
    if (created) {
        if (LONG r = Sync(s))
            return r;
    }
    if (lpdwDisposition)
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *phkResult = NewHandle(st, cur, samDesired);
    return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return RegCreateKeyEx(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, phkResult,
                          nullptr);
}

// Roots are not allocated and must never reach the delete below, so closing one just succeeds. A
// second close of the same handle finds it gone from the live set.
LONG RegCloseKey(HKEY hKey)
{
    if (RootIndex(hKey) >= 0)
        return ERROR_SUCCESS;
    Store& st = TheStore();
    std::lock_guard<std::mutex> lock(st.mutex);
    auto it = st.live.find(hKey);
    if (it == st.live.end())
        return ERROR_INVALID_HANDLE;
    st.live.erase(it);
    delete hKey;
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    // Tested before the lookup so that a bad call does not write *lpType first.
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    Store& st = TheStore();
    std::lock_guard<std::mutex> lock(st.mutex);
    if (LONG r = CheckKey(st, hKey, KEY_QUERY_VALUE))
        return r;
    QSettings& s = st.Settings();
    QString group = GroupOf(hKey);
    QString key = FindValue(s, group, ValueKey(lpValueName));
    if (key.isEmpty())
        return ERROR_FILE_NOT_FOUND;
    return CopyValue(s, group + u'/' + key, lpType, lpData, lpcbData);
}

LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    if (!lpData && cbData)
        return ERROR_INVALID_PARAMETER;
    Store& st = TheStore();
    std::lock_guard<std::mutex> lock(st.mutex);
    if (LONG r = CheckKey(st, hKey, KEY_SET_VALUE))
        return r;
    QSettings& s = st.Settings();
    QString group = GroupOf(hKey);
    QString escaped = ValueKey(lpValueName);
    QString existing = FindValue(s, group, escaped);
    // Writing under the new spelling would leave two entries that differ only in case.
    QString key = existing.isEmpty() ? escaped : existing; // an existing value keeps its spelling
    Value v;
    v.type = dwType;
    if (cbData)
        v.data.assign(reinterpret_cast<const char*>(lpData), cbData);
    s.setValue(group + u'/' + key, EncodeValue(v));
    return Sync(s);
}

LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName)
{
    Store& st = TheStore();
    std::lock_guard<std::mutex> lock(st.mutex);
    if (LONG r = CheckKey(st, hKey, KEY_SET_VALUE))
        return r;
    QSettings& s = st.Settings();
    QString group = GroupOf(hKey);
    QString key = FindValue(s, group, ValueKey(lpValueName));
    if (key.isEmpty())
        return ERROR_FILE_NOT_FOUND;
    s.remove(group + u'/' + key);
    return Sync(s);
}

// Handles still open on the deleted key stay live and must be closed, but other calls on them give
// ERROR_KEY_DELETED until the key is created again.
LONG RegDeleteKey(HKEY hKey, LPCSTR lpSubKey)
{
    if (!lpSubKey)
        return ERROR_INVALID_PARAMETER;
    Store& st = TheStore();
    std::lock_guard<std::mutex> lock(st.mutex);
    if (LONG r = CheckKey(st, hKey, 0))
        return r;
    QSettings& s = st.Settings();
    std::vector<QString> parts = SplitPath(lpSubKey);
    QString group = Resolve(s, GroupOf(hKey), parts);
    // This also protects the whole file: QSettings::remove with an empty name would clear every
    // entry.
    if (group.isEmpty())
        return ERROR_FILE_NOT_FOUND;
    if (IsRootGroup(group))
        return ERROR_ACCESS_DENIED;
    if (!ChildKeys(s, group).isEmpty())
        return ERROR_ACCESS_DENIED;
    // Removes the group with all its entries, the marker and the values alike.
    s.remove(group);
    return Sync(s);
}

// The list is built and sorted anew on each call, so creating or deleting sub-keys during an
// enumeration shifts the indexes.
LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD, LPSTR lpClass,
                  LPDWORD lpcchClass, FILETIME* lpftLastWriteTime)
{
    Store& st = TheStore();
    std::lock_guard<std::mutex> lock(st.mutex);
    if (LONG r = CheckKey(st, hKey, KEY_ENUMERATE_SUB_KEYS))
        return r;
    QStringList keys = ChildKeys(st.Settings(), GroupOf(hKey));
    if (dwIndex >= DWORD(keys.size()))
        return ERROR_NO_MORE_ITEMS;
    // The file keeps neither classes nor times, so both are reported as empty.
    if (lpClass && lpcchClass && *lpcchClass > 0) {
        lpClass[0] = '\0';
        *lpcchClass = 0;
    }
    if (lpftLastWriteTime)
        *lpftLastWriteTime = FILETIME{};
    return CopyName(Unescape(keys[int(dwIndex)]), lpName, lpcchName);
}

LONG RegEnumKey(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName)
{
    // RegEnumKeyEx writes the name's length through its pointer; the local copy takes it, and this
    // caller only gets the terminated name.
    DWORD cch = cchName;
    return RegEnumKeyEx(hKey, dwIndex, lpName, &cch, nullptr, nullptr, nullptr, nullptr);
}

// The name goes out first. If it does not fit, type and data are left untouched; if only the data
// does not fit, the name has already been written.
LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                  LPBYTE lpData, LPDWORD lpcbData)
{
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    Store& st = TheStore();
    std::lock_guard<std::mutex> lock(st.mutex);
    if (LONG r = CheckKey(st, hKey, KEY_QUERY_VALUE))
        return r;
    QSettings& s = st.Settings();
    QString group = GroupOf(hKey);
    QStringList names = ValueNames(s, group);
    if (dwIndex >= DWORD(names.size()))
        return ERROR_NO_MORE_ITEMS;
    const QString& key = names[int(dwIndex)];
    // The default value is listed with an empty name, so the name buffer still needs room for the
    // terminator.
    std::string name = key == kDefaultValue ? std::string() : Unescape(key);
    if (LONG r = CopyName(name, lpValueName, lpcchValueName))
        return r;
    return CopyValue(s, group + u'/' + key, lpType, lpData, lpcbData);
}

// Each output pointer may be null.
LONG RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                     LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                     LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                     FILETIME* lpftLastWriteTime)
{
    Store& st = TheStore();
    std::lock_guard<std::mutex> lock(st.mutex);
    if (LONG r = CheckKey(st, hKey, KEY_QUERY_VALUE))
        return r;
    QSettings& s = st.Settings();
    QString group = GroupOf(hKey);
    QStringList keys = ChildKeys(s, group);
    QStringList values = ValueNames(s, group);
    DWORD maxKey = 0, maxName = 0, maxData = 0;
    for (const QString& k : keys)
        maxKey = std::max(maxKey, DWORD(Unescape(k).size()));
    for (const QString& v : values) {
        // The default value counts in the number of values but adds nothing to the longest name.
        if (v != kDefaultValue)
            maxName = std::max(maxName, DWORD(Unescape(v).size()));
        // The decoded size is measured, not the stored text, so a buffer of this many bytes holds
        // any of the values, string terminators included.
        maxData = std::max(maxData, DWORD(DecodeValue(StoredString(s, group + u'/' + v)).data.size()));
    }
    if (lpClass && lpcchClass && *lpcchClass > 0)
        lpClass[0] = '\0';
    if (lpcchClass)
        *lpcchClass = 0;
    if (lpcSubKeys)
        *lpcSubKeys = DWORD(keys.size());
    if (lpcbMaxSubKeyLen)
        *lpcbMaxSubKeyLen = maxKey;
    if (lpcbMaxClassLen)
        *lpcbMaxClassLen = 0;
    if (lpcValues)
        *lpcValues = DWORD(values.size());
    if (lpcbMaxValueNameLen)
        *lpcbMaxValueNameLen = maxName;
    if (lpcbMaxValueLen)
        *lpcbMaxValueLen = maxData;
    if (lpcbSecurityDescriptor)
        *lpcbSecurityDescriptor = 0;
    if (lpftLastWriteTime)
        *lpftLastWriteTime = FILETIME{};
    return ERROR_SUCCESS;
}
