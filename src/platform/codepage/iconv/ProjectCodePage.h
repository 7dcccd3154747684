#pragma once
// The project code page: the 8-bit (or double-byte) character set in which every CString of
// the player holds its text, as the Windows ANSI code page did for the designer that wrote the
// project. Nothing in a project file names it, so it is a player setting; the default is
// windows-1252. Conversions happen only where text leaves the byte world: Qt widgets and
// painting (QString, platform/codepage/CodePage.h), the script engines and automation strings
// (UTF-16), XML files (UTF-8), and the archive's 16-bit string form.
//
// This part needs no Qt: windows-1252 and UTF-8 are converted by our own tables, every other
// page by the C library's iconv. Layers that never show text (the archive, ODBC) use it alone.
//
// No conversion fails. A byte sequence the page cannot decode becomes U+FFFD (one per
// undecodable byte); a character the page cannot encode becomes '?', as Windows' default
// character. windows-1252 is decoded as Windows does it, its five unassigned bytes included
// (0x81 -> U+0081 ...), so any byte string survives a round trip through QString there.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <string>
#include <string_view>

// Sets the project code page by an iconv name ("windows-1252", "UTF-8", "GBK", "Shift_JIS",
// ...) or a Windows code page number ("1252", "936", "932", "65001"). Names whose Windows
// flavour differs from the standard one are read as Windows reads them (Shift_JIS as CP932,
// where 0x5C stays a backslash; GBK as CP936). False, and nothing changed, for a page the C
// library cannot convert.
bool SetProjectCodePage(const char* name);
// The name as it was set
CString GetProjectCodePage();

// Project code page <-> UTF-16 (automation strings, the archive's 16-bit strings)
std::u16string AnsiToUtf16(std::string_view bytes);
CString Utf16ToAnsi(std::u16string_view text);

// Project code page <-> UTF-8 (XML files)
std::string AnsiToUtf8(std::string_view bytes);
CString Utf8ToAnsi(std::string_view utf8);

// File names. The file system's names (and the environment's) are UTF-8, while a CString
// path is in the project code page like every other CString. Every path handed to the C
// library goes through FileSystemName; every name that comes from the file system or the
// environment through FromFileSystemName, which clears *pExact when the name holds a character
// the page cannot write (the CString then has '?' there and names another file).
std::string FileSystemName(std::string_view path);
CString FromFileSystemName(std::string_view utf8, bool* pExact = nullptr);

// Any page, by the same names as SetProjectCodePage
std::u16string DecodeCodePage(std::string_view bytes, const char* page);
std::string EncodeCodePage(std::u16string_view text, const char* page);

// The Win32 conversion calls, for code written against them. CP_ACP is the project code page.
constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
constexpr DWORD MB_PRECOMPOSED = 0x00000001;

// Windows number of the project code page; 0 when it has none
UINT GetACP();
// As the Win32 calls: a length of -1 means up to and including the terminator; an output
// size of 0 asks for the size needed; a buffer too small gives 0. Unknown code page: 0.
int MultiByteToWideChar(UINT codePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar);
int WideCharToMultiByte(UINT codePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar);
