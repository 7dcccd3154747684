/*
 * Binds a system library by name and answers its version and entry points, so callers can live
 * without one that is absent. Load and Free switch the held module, GetDllVersion asks it through
 * QueryDllVersion, and GetProcAddressForVersion checks that version before it looks a name up.
 * GetComCtl32Version runs the same path once with a short-lived loader.
 */
#include "ExtSource/render/HMIModuleLoader.h"

CHMIModuleLoader::~CHMIModuleLoader() { Free(); }

BOOL CHMIModuleLoader::Load(const CString& strName)
{
    Free();
    if (HMODULE h = GetModuleHandle(strName)) {
        m_hModule = h;
        m_nKind = kBorrowed;
    } else if (HMODULE h2 = LoadLibrary(strName)) {
        m_hModule = h2;
        m_nKind = kOwned;
    } else {
        return FALSE;
    }
    m_strName = strName;
    return TRUE;
}

BOOL CHMIModuleLoader::Free()
{
    BOOL result = TRUE;
    if (m_nKind == kOwned)
        result = FreeLibrary(m_hModule);
    m_hModule = nullptr;
    m_nKind = kNothing;
    m_strName.Empty();
    return result;
}

void CHMIModuleLoader::QueryDllVersion()
{
    if (!m_hModule)
        return;
    // Set even when the export is missing: a nonzero cbSize marks the query as done, and the zero
    // version fields then pack to 0.
    m_version.cbSize = sizeof(DLLVERSIONINFO);
    if (auto pfn = reinterpret_cast<DLLGETVERSIONPROC>(GetProcAddress(m_hModule, "DllGetVersion")))
        pfn(&m_version);
}

DWORD CHMIModuleLoader::GetDllVersion()
{
    if (m_version.cbSize == 0)
        QueryDllVersion();
    return HMI_PACK_VERSION(m_version.dwMajorVersion, m_version.dwMinorVersion);
}

BOOL CHMIModuleLoader::GetProcAddressForVersion(FARPROC& pfn, const char* pszName, DWORD dwMinVersion)
{
    if (!m_hModule)
        return FALSE;
    if (dwMinVersion != 0) {
        const DWORD have = GetDllVersion();
        const DWORD major = have >> 16, minor = have & 0xFFFF;
        const DWORD needMajor = dwMinVersion >> 16, needMinor = dwMinVersion & 0xFFFF;
        // The minor number counts only between equal majors: 6.0 meets a minimum of 5.80 although
        // 0 is below 80.
        if (major < needMajor || (major == needMajor && minor < needMinor)) {
            pfn = nullptr;
            return FALSE;
        }
    }
    pfn = GetProcAddress(m_hModule, pszName);
    return pfn != nullptr;
}

DWORD GetComCtl32Version()
{
    static const DWORD version = [] {
        CHMIModuleLoader loader;
        loader.Load("COMCTL32.DLL");
        const DWORD v = loader.GetDllVersion();
        return v ? v : HMI_PACK_VERSION(4, 0);
    }();
    return version;
}
