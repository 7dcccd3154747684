#include "app/registry.h"

#include <cstring>
#include <mutex>

namespace registry {

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_LINK || type == REG_MULTI_SZ; }

void Init(RegistryValue& v) { v = RegistryValue(); }

void Free(RegistryValue& v)
{
    v.block.clear();
    v.block.shrink_to_fit();
    v.type = REG_NONE;
}

BOOL GetDword(const RegistryValue& v, DWORD& out)
{
    if (v.type != REG_DWORD)
        return FALSE;
    out = v.dword;
    return TRUE;
}

BOOL GetBinary(const RegistryValue& v, void* buffer, DWORD bufferSize)
{
    if (v.type != REG_BINARY || v.block.size() > bufferSize)
        return FALSE;
    if (!v.block.empty())
        std::memcpy(buffer, v.block.data(), v.block.size());
    return TRUE;
}

BOOL GetBinaryCopy(const RegistryValue& v, std::vector<BYTE>& out)
{
    if (v.type != REG_BINARY)
        return FALSE;
    out = v.block;
    return TRUE;
}

namespace {
// The block up to its first zero byte.
CString FirstString(const RegistryValue& v)
{
    size_t n = 0;
    while (n < v.block.size() && v.block[n] != 0)
        ++n;
    return CString(reinterpret_cast<const char*>(v.block.data()), int(n));
}
}  // namespace

BOOL GetString(const RegistryValue& v, char* buffer, DWORD bufferSize)
{
    // The stored size counts the terminator already; one more byte is wanted, as always.
    if (!IsStringType(v.type) || bufferSize < v.block.size() + 1)
        return FALSE;
    if (!v.block.empty())
        std::memcpy(buffer, v.block.data(), v.block.size());
    buffer[v.block.size()] = 0;
    return TRUE;
}

BOOL GetString(const RegistryValue& v, CString& out)
{
    if (!IsStringType(v.type))
        return FALSE;
    out = FirstString(v);
    return TRUE;
}

BOOL GetMultiString(const RegistryValue& v, CStringArray& out)
{
    if (v.type != REG_MULTI_SZ)
        return FALSE;
    out.clear();
    size_t start = 0;
    for (size_t i = 0; i < v.block.size(); ++i) {
        if (v.block[i] != 0)
            continue;
        if (i == start)
            break;  // the empty string that ends the list
        out.emplace_back(reinterpret_cast<const char*>(v.block.data() + start), int(i - start));
        start = i + 1;
    }
    return TRUE;
}

void SetDword(RegistryValue& v, DWORD value)
{
    Free(v);
    v.type = REG_DWORD;
    v.dword = value;
}

BOOL SetBinary(RegistryValue& v, const void* bytes, DWORD size)
{
    Free(v);
    const BYTE* b = static_cast<const BYTE*>(bytes);
    v.block.assign(b, b + size);
    v.type = REG_BINARY;
    return TRUE;
}

void SetString(RegistryValue& v, const char* text)
{
    Free(v);
    const size_t n = std::strlen(text ? text : "");
    v.block.assign(text ? text : "", (text ? text : "") + n);
    v.block.push_back(0);
    v.type = REG_SZ;
}

void SetMultiString(RegistryValue& v, const CStringArray& texts)
{
    Free(v);
    for (const CString& t : texts) {
        v.block.insert(v.block.end(), t.GetString(), t.GetString() + t.GetLength());
        v.block.push_back(0);
    }
    v.block.push_back(0);
    if (texts.empty())
        v.block.push_back(0);  // two zero bytes for no strings
    v.type = REG_MULTI_SZ;
}

// ---- keys ----------------------------------------------------------------------------------

HKEY ConnectRegistry(HKEY root, const char* computer)
{
    HKEY key = nullptr;
    return RegConnectRegistry(computer, root, &key) == ERROR_SUCCESS ? key : nullptr;
}

HKEY OpenKey(HKEY root, const char* path, REGSAM access)
{
    HKEY key = nullptr;
    return RegOpenKeyEx(root, path, 0, access, &key) == ERROR_SUCCESS ? key : nullptr;
}

HKEY CreateKey(HKEY root, const char* path, REGSAM access)
{
    HKEY key = nullptr;
    return RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr) == ERROR_SUCCESS
               ? key
               : nullptr;
}

void CloseKey(HKEY key)
{
    if (key)
        RegCloseKey(key);
}

namespace {

// A key for one call: the path opened or created below root, or root itself.
struct ScopedKey {
    HKEY key = nullptr;
    bool owned = false;
    ScopedKey(HKEY root, const char* path, bool write)
    {
        if (!path || !*path) {
            key = root;
            return;
        }
        key = write ? CreateKey(root, path, KEY_WRITE) : OpenKey(root, path, KEY_READ);
        owned = key != nullptr;
    }
    ~ScopedKey()
    {
        if (owned)
            CloseKey(key);
    }
};

BOOL QueryInto(HKEY key, const char* name, RegistryValue& v)
{
    DWORD type = 0, size = 0;
    if (!key || RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return FALSE;
    if (type == REG_DWORD) {
        DWORD value = 0, n = 4;
        if (size != 4 || RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &n) != ERROR_SUCCESS)
            return FALSE;
        SetDword(v, value);
        return TRUE;
    }
    if (!IsStringType(type) && type != REG_BINARY)
        return FALSE;
    std::vector<BYTE> data(size);
    DWORD n = size;
    if (RegQueryValueEx(key, name, nullptr, &type, data.data(), &n) != ERROR_SUCCESS)
        return FALSE;
    data.resize(n);
    Free(v);
    v.type = type;
    v.block = std::move(data);
    return TRUE;
}

}  // namespace

BOOL QueryValue(HKEY root, const char* path, const char* name, RegistryValue& v)
{
    ScopedKey k(root, path, false);
    return QueryInto(k.key, name, v);
}

BOOL QueryDword(HKEY root, const char* path, const char* name, DWORD& out)
{
    RegistryValue v;
    return QueryValue(root, path, name, v) && GetDword(v, out);
}

BOOL QueryBinary(HKEY root, const char* path, const char* name, void* buffer, DWORD bufferSize)
{
    RegistryValue v;
    return QueryValue(root, path, name, v) && GetBinary(v, buffer, bufferSize);
}

BOOL QueryBinaryCopy(HKEY root, const char* path, const char* name, std::vector<BYTE>& out)
{
    RegistryValue v;
    return QueryValue(root, path, name, v) && GetBinaryCopy(v, out);
}

BOOL QueryString(HKEY root, const char* path, const char* name, char* buffer, DWORD bufferSize)
{
    RegistryValue v;
    return QueryValue(root, path, name, v) && GetString(v, buffer, bufferSize);
}

BOOL QueryString(HKEY root, const char* path, const char* name, CString& out)
{
    RegistryValue v;
    if (QueryValue(root, path, name, v) && GetString(v, out))
        return TRUE;
    out.Empty();
    return FALSE;
}

BOOL QueryMultiString(HKEY root, const char* path, const char* name, CStringArray& out)
{
    RegistryValue v;
    return QueryValue(root, path, name, v) && GetMultiString(v, out);
}

BOOL SetValue(HKEY root, const char* path, const char* name, const RegistryValue& v)
{
    if (v.type != REG_DWORD && !IsStringType(v.type) && v.type != REG_BINARY)
        return FALSE;
    ScopedKey k(root, path, true);
    if (!k.key)
        return FALSE;
    const BYTE* data = v.type == REG_DWORD ? reinterpret_cast<const BYTE*>(&v.dword) : v.block.data();
    return RegSetValueEx(k.key, name, 0, v.type, data, v.size()) == ERROR_SUCCESS;
}

BOOL SetDword(HKEY root, const char* path, const char* name, DWORD value)
{
    RegistryValue v;
    SetDword(v, value);
    return SetValue(root, path, name, v);
}

BOOL SetBinary(HKEY root, const char* path, const char* name, const void* bytes, DWORD size)
{
    RegistryValue v;
    SetBinary(v, bytes, size);
    return SetValue(root, path, name, v);
}

BOOL SetString(HKEY root, const char* path, const char* name, const char* text)
{
    RegistryValue v;
    SetString(v, text);
    return SetValue(root, path, name, v);
}

BOOL SetMultiString(HKEY root, const char* path, const char* name, const CStringArray& texts)
{
    RegistryValue v;
    SetMultiString(v, texts);
    return SetValue(root, path, name, v);
}

BOOL DeleteSubKeys(HKEY key)
{
    DWORD subKeys = 0, values = 0;
    if (!key || !QueryInfo(key, nullptr, subKeys, values))
        return FALSE;
    for (DWORD i = subKeys; i-- > 0;) {
        char name[256];
        if (RegEnumKey(key, i, name, sizeof name) != ERROR_SUCCESS)
            return FALSE;
        HKEY child = OpenKey(key, name, KEY_ALL_ACCESS);
        if (!child)
            return FALSE;
        BOOL ok = DeleteSubKeys(child);
        CloseKey(child);
        if (!ok || RegDeleteKey(key, name) != ERROR_SUCCESS)
            return FALSE;
    }
    return TRUE;
}

BOOL Delete(HKEY root, const char* path, const char* name)
{
    if (name) {
        ScopedKey k(root, path, true);
        return k.key && RegDeleteValue(k.key, name) == ERROR_SUCCESS;
    }
    if (!path || !*path)
        return FALSE;
    HKEY key = OpenKey(root, path, KEY_ALL_ACCESS);
    if (!key)
        return FALSE;
    BOOL ok = DeleteSubKeys(key);
    CloseKey(key);
    return ok && RegDeleteKey(root, path) == ERROR_SUCCESS;
}

BOOL QueryInfo(HKEY root, const char* path, DWORD& subKeys, DWORD& values)
{
    subKeys = values = 0;
    ScopedKey k(root, path, false);
    if (!k.key)
        return FALSE;
    DWORD s = 0, v = 0;
    if (RegQueryInfoKey(k.key, nullptr, nullptr, nullptr, &s, nullptr, nullptr, &v, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
        return FALSE;
    subKeys = s;
    values = v;
    return TRUE;
}

namespace {
std::mutex g_enumLock;
std::vector<char> g_enumName;
DWORD g_enumIndex = 0;
DWORD g_enumCount = 0;
}  // namespace

BOOL EnumFirstValue(HKEY key, const char*& name, RegistryValue& v)
{
    DWORD count = 0, longest = 0;
    if (!key || RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longest, nullptr,
                                nullptr, nullptr) != ERROR_SUCCESS)
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(g_enumLock);
        g_enumName.assign(longest + 1, 0);
        g_enumIndex = 0;
        g_enumCount = count;
    }
    return EnumNextValue(key, name, v);
}

BOOL EnumNextValue(HKEY key, const char*& name, RegistryValue& v)
{
    std::lock_guard<std::mutex> lock(g_enumLock);
    if (g_enumIndex >= g_enumCount || g_enumName.empty())
        return FALSE;
    DWORD n = DWORD(g_enumName.size());
    if (RegEnumValue(key, g_enumIndex++, g_enumName.data(), &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return FALSE;
    name = g_enumName.data();
    return QueryInto(key, name, v);
}

void EnumEnd()
{
    std::lock_guard<std::mutex> lock(g_enumLock);
    g_enumName.clear();
    g_enumIndex = g_enumCount = 0;
}

}  // namespace registry

HKEY CRegistryKey::Connect(HKEY root, const char* computer)
{
    Close();
    return m_hKey = registry::ConnectRegistry(root, computer);
}

HKEY CRegistryKey::Attach(HKEY key)
{
    Close();
    return m_hKey = key;
}

HKEY CRegistryKey::Open(HKEY root, const char* path, REGSAM access)
{
    Close();
    return m_hKey = registry::OpenKey(root, path, access);
}

HKEY CRegistryKey::Create(HKEY root, const char* path, REGSAM access)
{
    Close();
    return m_hKey = registry::CreateKey(root, path, access);
}

void CRegistryKey::Close()
{
    registry::CloseKey(m_hKey);
    m_hKey = nullptr;
}
