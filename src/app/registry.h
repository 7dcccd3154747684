#pragma once
// A small library over the registry calls: a typed value record, functions that open, create,
// query, set, delete and enumerate keys and values given a root key and a sub-key path, and
// CRegistryKey holding one open key with the same operations relative to it. The player keeps
// the last user who logged in this way ("LoginUser").
//
// Failures are reported by the result only (FALSE or a null key); a failed query leaves the
// caller's record or buffer as it was, except QueryString into a CString, which empties it.
#include "platform/base/CString.h"
#include "platform/sys/Registry.h"

#include <vector>

using CStringArray = std::vector<CString>;

// One value as the registry holds it. String blocks include their terminating zero; a
// multi-string block is the strings, each with its zero, and one more zero.
struct RegistryValue {
    DWORD type = REG_NONE;
    DWORD dword = 0;               // REG_DWORD
    std::vector<BYTE> block;       // string types and REG_BINARY
    DWORD size() const { return type == REG_DWORD ? 4 : DWORD(block.size()); }
};

namespace registry {

bool IsStringType(DWORD type);

// Record functions
void Init(RegistryValue& v);
void Free(RegistryValue& v);
BOOL GetDword(const RegistryValue& v, DWORD& out);
BOOL GetBinary(const RegistryValue& v, void* buffer, DWORD bufferSize);
BOOL GetBinaryCopy(const RegistryValue& v, std::vector<BYTE>& out);
BOOL GetString(const RegistryValue& v, char* buffer, DWORD bufferSize);
BOOL GetString(const RegistryValue& v, CString& out);
BOOL GetMultiString(const RegistryValue& v, CStringArray& out);
void SetDword(RegistryValue& v, DWORD value);
BOOL SetBinary(RegistryValue& v, const void* bytes, DWORD size);
void SetString(RegistryValue& v, const char* text);
void SetMultiString(RegistryValue& v, const CStringArray& texts);

// Key functions. A path is opened with KEY_READ for a query and created with KEY_WRITE for a
// set, and closed again afterwards; a null path means the root key itself.
HKEY ConnectRegistry(HKEY root, const char* computer);
HKEY OpenKey(HKEY root, const char* path, REGSAM access);
HKEY CreateKey(HKEY root, const char* path, REGSAM access);
void CloseKey(HKEY key);
BOOL QueryValue(HKEY root, const char* path, const char* name, RegistryValue& v);
BOOL QueryDword(HKEY root, const char* path, const char* name, DWORD& out);
BOOL QueryBinary(HKEY root, const char* path, const char* name, void* buffer, DWORD bufferSize);
BOOL QueryBinaryCopy(HKEY root, const char* path, const char* name, std::vector<BYTE>& out);
BOOL QueryString(HKEY root, const char* path, const char* name, char* buffer, DWORD bufferSize);
BOOL QueryString(HKEY root, const char* path, const char* name, CString& out);
BOOL QueryMultiString(HKEY root, const char* path, const char* name, CStringArray& out);
BOOL SetValue(HKEY root, const char* path, const char* name, const RegistryValue& v);
BOOL SetDword(HKEY root, const char* path, const char* name, DWORD value);
BOOL SetBinary(HKEY root, const char* path, const char* name, const void* bytes, DWORD size);
BOOL SetString(HKEY root, const char* path, const char* name, const char* text);
BOOL SetMultiString(HKEY root, const char* path, const char* name, const CStringArray& texts);
BOOL DeleteSubKeys(HKEY key);
// With a name: that value; without: the path's sub-keys and then the path's key itself.
BOOL Delete(HKEY root, const char* path, const char* name);
BOOL QueryInfo(HKEY root, const char* path, DWORD& subKeys, DWORD& values);
// One enumeration at a time in the whole program; each name is valid until the next call.
BOOL EnumFirstValue(HKEY key, const char*& name, RegistryValue& v);
BOOL EnumNextValue(HKEY key, const char*& name, RegistryValue& v);
void EnumEnd();

}  // namespace registry

class CRegistryValue {
public:
    CRegistryValue() { registry::Init(m_value); }
    ~CRegistryValue() { registry::Free(m_value); }
    RegistryValue& Get() { return m_value; }
    BOOL GetDword(DWORD& out) const { return registry::GetDword(m_value, out); }
    BOOL GetString(CString& out) const { return registry::GetString(m_value, out); }
    BOOL GetMultiString(CStringArray& out) const { return registry::GetMultiString(m_value, out); }
    BOOL GetBinaryCopy(std::vector<BYTE>& out) const { return registry::GetBinaryCopy(m_value, out); }
    void SetDword(DWORD value) { registry::SetDword(m_value, value); }
    void SetString(const char* text) { registry::SetString(m_value, text); }
    void SetMultiString(const CStringArray& texts) { registry::SetMultiString(m_value, texts); }
    BOOL SetBinary(const void* bytes, DWORD size) { return registry::SetBinary(m_value, bytes, size); }

private:
    RegistryValue m_value;
};

class CRegistryKey {
public:
    CRegistryKey() = default;
    ~CRegistryKey() { Close(); }
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    HKEY Connect(HKEY root, const char* computer);
    HKEY Attach(HKEY key);
    HKEY Open(HKEY root, const char* path, REGSAM access);
    HKEY Create(HKEY root, const char* path, REGSAM access);
    void Close();
    HKEY GetKey() const { return m_hKey; }

    BOOL QueryValue(const char* name, RegistryValue& v) { return registry::QueryValue(m_hKey, nullptr, name, v); }
    BOOL QueryValue(const char* path, const char* name, RegistryValue& v) { return registry::QueryValue(m_hKey, path, name, v); }
    BOOL QueryDword(const char* name, DWORD& out) { return registry::QueryDword(m_hKey, nullptr, name, out); }
    BOOL QueryDword(const char* path, const char* name, DWORD& out) { return registry::QueryDword(m_hKey, path, name, out); }
    BOOL QueryString(const char* name, CString& out) { return registry::QueryString(m_hKey, nullptr, name, out); }
    BOOL QueryString(const char* path, const char* name, CString& out) { return registry::QueryString(m_hKey, path, name, out); }
    BOOL QueryMultiString(const char* name, CStringArray& out) { return registry::QueryMultiString(m_hKey, nullptr, name, out); }
    BOOL QueryBinaryCopy(const char* name, std::vector<BYTE>& out) { return registry::QueryBinaryCopy(m_hKey, nullptr, name, out); }
    BOOL SetValue(const char* name, const RegistryValue& v) { return registry::SetValue(m_hKey, nullptr, name, v); }
    BOOL SetValue(const char* path, const char* name, const RegistryValue& v) { return registry::SetValue(m_hKey, path, name, v); }
    BOOL SetDword(const char* name, DWORD value) { return registry::SetDword(m_hKey, nullptr, name, value); }
    BOOL SetDword(const char* path, const char* name, DWORD value) { return registry::SetDword(m_hKey, path, name, value); }
    BOOL SetString(const char* name, const char* text) { return registry::SetString(m_hKey, nullptr, name, text); }
    BOOL SetString(const char* path, const char* name, const char* text) { return registry::SetString(m_hKey, path, name, text); }
    BOOL SetMultiString(const char* name, const CStringArray& texts) { return registry::SetMultiString(m_hKey, nullptr, name, texts); }
    BOOL SetBinary(const char* name, const void* bytes, DWORD size) { return registry::SetBinary(m_hKey, nullptr, name, bytes, size); }
    BOOL Delete(const char* name) { return registry::Delete(m_hKey, nullptr, name); }
    BOOL Delete(const char* path, const char* name) { return registry::Delete(m_hKey, path, name); }
    BOOL DeleteSubKeys() { return registry::DeleteSubKeys(m_hKey); }
    BOOL QueryInfo(DWORD& subKeys, DWORD& values) { return registry::QueryInfo(m_hKey, nullptr, subKeys, values); }
    BOOL QueryInfo(const char* path, DWORD& subKeys, DWORD& values) { return registry::QueryInfo(m_hKey, path, subKeys, values); }
    BOOL EnumFirstValue(const char*& name, RegistryValue& v) { return registry::EnumFirstValue(m_hKey, name, v); }
    BOOL EnumNextValue(const char*& name, RegistryValue& v) { return registry::EnumNextValue(m_hKey, name, v); }
    void EnumEnd() { registry::EnumEnd(); }

private:
    HKEY m_hKey = nullptr;
};

// Where the player keeps what it remembers of the current user.
inline constexpr const char* kPlayerRegistryPath = "Software\\Brackwen Software\\Quillmark\\Player1";
