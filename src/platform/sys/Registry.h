#pragma once
// The Win32 registry calls, kept in an INI file of the user's configuration folder
// ($XDG_CONFIG_HOME/Quillmark/registry.ini, or ~/.config/...). The player remembers little
// there (the last user to log in, the automatic-start entry), but code written against the
// registry keeps its calls, names, value types and error codes.
//
// Semantics kept from the registry: key and value names are matched without regard to case
// (ASCII letters) and keep the spelling they were created with; a key exists until deleted,
// even without values; RegDeleteKey refuses a key that has sub-keys; a handle gives only the
// access it was opened with; sub-keys and values enumerate in name order; buffer sizes follow
// the ERROR_MORE_DATA protocol. HKEY_LOCAL_MACHINE is stored in the same per-user file (there
// is no machine-wide registry here). Other computers cannot be reached.
//
// File layout (QSettings' INI form): one section per root ("[HKEY_CURRENT_USER]"), in it one
// entry per key marker and per value, "<key>\<key>\...\<entry>=<data>". Names are escaped so
// that any name survives QSettings: bytes outside [A-Za-z0-9_-] are written ".XX" (hex), so
// "Brackwen Software" is "Brackwen.20Software". The entry ".." marks that a key exists, "." is
// its default (unnamed) value, and every other entry is a value, written as a .reg file does:
//     sz:<text as UTF-8>        REG_SZ that decodes cleanly from the project code page
//     expand_sz:<text as UTF-8> REG_EXPAND_SZ likewise
//     dword:0000002a            REG_DWORD of 4 bytes
//     hex(<type>):01,02,ff      any other type or data (exact bytes; may be empty)
// Each change is written to the file at once.
#include "platform/base/Types.h"

#include <QString>

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;

// Predefined roots
extern const HKEY HKEY_CLASSES_ROOT;
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;
extern const HKEY HKEY_USERS;

// Value types
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
constexpr DWORD REG_LINK = 6;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

// Access rights
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Create options and dispositions
constexpr DWORD REG_OPTION_NON_VOLATILE = 0x0;
constexpr DWORD REG_OPTION_VOLATILE = 0x1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Results
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_OUTOFMEMORY = 14;
constexpr LONG ERROR_BAD_NETPATH = 53;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_BADKEY = 1010;
constexpr LONG ERROR_CANTWRITE = 1013;
constexpr LONG ERROR_KEY_DELETED = 1018;

// The file behind the registry; an empty path goes back to the default one. For tests.
void SetRegistryFile(const QString& path);
QString GetRegistryFile();

// A computer name (null or empty: this computer) gives the root itself; another computer
// ERROR_BAD_NETPATH.
LONG RegConnectRegistry(LPCSTR lpMachineName, HKEY hKey, PHKEY phkResult);
// lpSubKey null or empty opens a new handle to hKey's key
LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
LONG RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
// Creates every missing level; lpdwDisposition (may be null) says whether the key was new.
// Needs KEY_CREATE_SUB_KEY on hKey.
LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                    const void* lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition);
LONG RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
LONG RegCloseKey(HKEY hKey);

// lpData null asks only for type and size; a buffer too small gives ERROR_MORE_DATA with the
// size needed in *lpcbData. Needs KEY_QUERY_VALUE.
LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                     LPDWORD lpcbData);
// Stores cbData bytes as given. Needs KEY_SET_VALUE.
LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName);
// Deletes a key without sub-keys (ERROR_ACCESS_DENIED otherwise) with its values; lpSubKey
// empty deletes hKey's own key (not a root).
LONG RegDeleteKey(HKEY hKey, LPCSTR lpSubKey);

// Needs KEY_ENUMERATE_SUB_KEYS. *lpcchName is the buffer size in, the name length out.
LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPSTR lpClass,
                  LPDWORD lpcchClass, FILETIME* lpftLastWriteTime);
LONG RegEnumKey(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName);
// Needs KEY_QUERY_VALUE.
LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                  LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
// Counts and longest lengths (names in bytes without terminator). Needs KEY_QUERY_VALUE.
LONG RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                     LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                     LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                     FILETIME* lpftLastWriteTime);
