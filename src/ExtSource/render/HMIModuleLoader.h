#pragma once
// A holder of one named system library, bound at run time, and the common-controls version.
// Libraries come and go through the module functions of platform/win (Modules.h), which load
// nothing here: Load finds no library, so versions answer their fallbacks.
//
// Versions are packed as major in the high 16 bits and minor in the low 16 (6.0 is 0x60000).
#include "platform/base/CString.h"
#include "platform/win/Modules.h"

// The record a library's DllGetVersion export fills.
struct DLLVERSIONINFO {
    DWORD cbSize = 0;
    DWORD dwMajorVersion = 0;
    DWORD dwMinorVersion = 0;
    DWORD dwBuildNumber = 0;
    DWORD dwPlatformID = 0;
};
using DLLGETVERSIONPROC = HRESULT (*)(DLLVERSIONINFO*);

constexpr DWORD HMI_PACK_VERSION(DWORD major, DWORD minor) { return (major << 16) | (minor & 0xFFFF); }

class CHMIModuleLoader {
public:
    enum : int { kNothing = 0, kBorrowed = 1, kOwned = 2 };

    CHMIModuleLoader() = default;
    CHMIModuleLoader(const CHMIModuleLoader&) = delete;
    CHMIModuleLoader& operator=(const CHMIModuleLoader&) = delete;
    virtual ~CHMIModuleLoader();

    // Binds the module: one the process holds already is borrowed, else it is loaded and owned.
    // TRUE when a module was bound; the name is kept only then.
    BOOL Load(const CString& strName);
    // Gives the module up: an owned one is freed (FreeLibrary's answer is returned), a borrowed
    // one only forgotten (TRUE).
    BOOL Free();
    // Asks the bound module's DllGetVersion export, when it has one, to fill the record.
    void QueryDllVersion();
    // The packed version, queried once; 0 for a module without the export.
    DWORD GetDllVersion();
    // The entry point when the module's version reaches the packed minimum (0: any version).
    BOOL GetProcAddressForVersion(FARPROC& pfn, const char* pszName, DWORD dwMinVersion);

    HMODULE GetModule() const { return m_hModule; }
    int GetKind() const { return m_nKind; }
    const CString& GetName() const { return m_strName; }
    const DLLVERSIONINFO& GetVersionInfo() const { return m_version; }

private:
    CString m_strName;
    HMODULE m_hModule = nullptr;
    int m_nKind = kNothing;
    DLLVERSIONINFO m_version;
};

// The packed version of "COMCTL32.DLL", worked out on the first call and kept: 0x40000 when
// the library is missing or has no version export.
DWORD GetComCtl32Version();
