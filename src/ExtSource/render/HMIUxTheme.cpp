/*
 * Forwards theme calls to entry points of UXTHEME.DLL looked up by name on first use, so a process
 * without the library gets fallback answers. A call goes through Call and Bind to a table of
 * slots, which GetApi picks: the object's own, or one of two shared by the process. The object
 * adds one theme handle, held between OpenThemeData and CloseThemeData and passed on by the
 * methods that draw or query with it. The composition and DPI helpers at the end bind dwmapi.dll
 * and user32.dll by name in a similar way.
 */
#include "ExtSource/render/HMIUxTheme.h"

namespace {

// Bind uses one index for the slot and the name, so the order here must match the entry constants.
const char* const kEntryNames[kHMIThemeEntryCount] = {
    "CloseThemeData",
    "DrawThemeBackground",
    "DrawThemeEdge",
    "DrawThemeIcon",
    "DrawThemeText",
    "EnableThemeDialogTexture",
    "EnableTheming",
    "GetCurrentThemeName",
    "GetThemeBackgroundContentRect",
    "GetThemeBackgroundExtent",
    "GetThemeBackgroundRegion",
    "GetThemeBool",
    "GetThemeColor",
    "GetThemeEnumValue",
    "GetThemeFilename",
    "GetThemeInt",
    "GetThemeMetric",
    "GetThemePosition",
    "GetThemeRect",
    "GetThemeString",
    "GetThemeSysBool",
    "GetThemeSysColor",
    "GetThemeSysColorBrush",
    "GetThemeSysInt",
    "GetThemeSysSize",
    "GetWindowTheme",
    "HitTestThemeBackground",
    "IsAppThemed",
    "IsThemeActive",
    "IsThemeBackgroundPartiallyTransparent",
    "IsThemeDialogTextureEnabled",
    "IsThemePartDefined",
    "OpenThemeData",
    "SetThemeAppProperties",
    "SetWindowTheme",
    "GetThemeAppProperties",
    "EndBufferedPaint",
};

constexpr const char* kThemeLibrary = "UXTHEME.DLL";

// The two process-wide tables, made on first use and kept to the end (the library they hold
// stays loaded).
CHMIUxThemeApi* SharedApi(bool bTracking)
{
    // Table 1 serves the objects that track the module. Keeping it apart means that SyncModule,
    // which empties slots, never touches the shared table of the others.
    static CHMIUxThemeApi* tables[2] = {nullptr, nullptr};
    CHMIUxThemeApi*& t = tables[bTracking ? 1 : 0];
    if (!t) {
        t = new CHMIUxThemeApi;
        t->Load();
    }
    return t;
}

} // namespace

const char* HMIThemeEntryName(int nEntry)
{
    return nEntry >= 0 && nEntry < kHMIThemeEntryCount ? kEntryNames[nEntry] : "";
}

void CHMIUxThemeApi::Load()
{
    m_dwComCtlVersion = GetComCtl32Version();
    // Entry points belong to one loaded module, so no slot may outlive a change of handle. If the
    // load fails, the slots stay empty and callers get their fallbacks.
    for (FARPROC& p : m_procs)
        p = nullptr;
    m_hModule = LoadLibrary(kThemeLibrary);
}

// ---------------------------------------------------------------- CHMIUxTheme

CHMIUxTheme::CHMIUxTheme(BOOL bTrackModule) : m_bTrackModule(bTrackModule) {}

CHMIUxTheme::~CHMIUxTheme()
{
    // Must come before the delete: closing the handle goes through Bind, which reads the own table
    // when there is one.
    CloseThemeData();
    delete m_pOwnApi;
}

CHMIUxThemeApi* CHMIUxTheme::GetApi() const
{
    if (m_pOwnApi)
        return m_pOwnApi;
    return SharedApi(m_bTrackModule != FALSE);
}

// Compares the library now in the process with the one the table was filled from. On a change,
// also to null after an unload, the slots are emptied, since their addresses belong to the old
// module; entries put in by SetEntryPoint go too.
void CHMIUxTheme::SyncModule()
{
    if (!m_bTrackModule)
        return;
    CHMIUxThemeApi* api = GetApi();
    HMODULE h = GetModuleHandle(kThemeLibrary);
    if (h == api->m_hModule)
        return;
    api->m_hModule = h;
    for (FARPROC& p : api->m_procs)
        p = nullptr;
}

void CHMIUxTheme::CreateOwnApi()
{
    delete m_pOwnApi;
    m_pOwnApi = new CHMIUxThemeApi;
    m_pOwnApi->Load();
}

// Without CreateOwnApi before it, this writes to a shared table and so changes the entry for each
// object using that table. A null pfn empties the slot, and Bind looks the name up again while a
// module is held.
void CHMIUxTheme::SetEntryPoint(int nEntry, FARPROC pfn)
{
    if (nEntry >= 0 && nEntry < CHMIUxThemeApi::kSlots)
        GetApi()->m_procs[nEntry] = pfn;
}

// An entry set by hand is returned even when no module is held, because only an empty slot is
// looked up. nEntry is not checked here and must be a valid index.
FARPROC CHMIUxTheme::Bind(int nEntry) const
{
    CHMIUxThemeApi* api = GetApi();
    FARPROC& p = api->m_procs[nEntry];
    // A failed lookup leaves the slot empty, so the next call looks again.
    if (api->m_hModule && !p)
        p = GetProcAddress(api->m_hModule, kEntryNames[nEntry]);
    return p;
}

// Fn must spell the entry's real signature, as the cast from FARPROC checks nothing. R is deduced
// from the fallback, which is why call sites write HTHEME(nullptr) or BOOL(FALSE).
template <class Fn, class R, class... A>
R CHMIUxTheme::Call(int nEntry, R fallback, A... args) const
{
    FARPROC p = Bind(nEntry);
    if (!p)
        return fallback;
    return reinterpret_cast<Fn>(p)(args...);
}

// Clears the handle whether or not the entry point is there, so a second call, such as the
// destructor's after an explicit close, does nothing.
void CHMIUxTheme::CloseThemeData()
{
    if (m_hTheme) {
        if (FARPROC p = Bind(kCloseThemeData))
            reinterpret_cast<HRESULT (*)(HTHEME)>(p)(m_hTheme);
    }
    m_hTheme = nullptr;
}

// Passes m_hTheme as it stands, null included, like the other forwarders that take the handle;
// E_FAIL means a missing entry point or is the library's own answer.
HRESULT CHMIUxTheme::DrawThemeBackground(HDC hdc, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect)
{
    return Call<HRESULT (*)(HTHEME, HDC, int, int, const RECT*, const RECT*)>(kDrawThemeBackground, E_FAIL, m_hTheme,
                                                                              hdc, iPartId, iStateId, pRect, pClipRect);
}

HRESULT CHMIUxTheme::DrawThemeEdge(HDC hdc, int iPartId, int iStateId, const RECT* pDestRect, UINT uEdge, UINT uFlags,
                                   RECT* pContentRect)
{
    return Call<HRESULT (*)(HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*)>(
        kDrawThemeEdge, E_FAIL, m_hTheme, hdc, iPartId, iStateId, pDestRect, uEdge, uFlags, pContentRect);
}

HRESULT CHMIUxTheme::DrawThemeIcon(HDC hdc, int iPartId, int iStateId, const RECT* pRect, HIMAGELIST himl,
                                   int iImageIndex)
{
    return Call<HRESULT (*)(HTHEME, HDC, int, int, const RECT*, HIMAGELIST, int)>(
        kDrawThemeIcon, E_FAIL, m_hTheme, hdc, iPartId, iStateId, pRect, himl, iImageIndex);
}

HRESULT CHMIUxTheme::DrawThemeText(HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount,
                                   DWORD dwTextFlags, DWORD dwTextFlags2, const RECT* pRect)
{
    return Call<HRESULT (*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*)>(
        kDrawThemeText, E_FAIL, m_hTheme, hdc, iPartId, iStateId, pszText, iCharCount, dwTextFlags, dwTextFlags2,
        pRect);
}

HRESULT CHMIUxTheme::EnableThemeDialogTexture(HWND hwnd, DWORD dwFlags)
{
    return Call<HRESULT (*)(HWND, DWORD)>(kEnableThemeDialogTexture, E_FAIL, hwnd, dwFlags);
}

HRESULT CHMIUxTheme::EnableTheming(BOOL fEnable) { return Call<HRESULT (*)(BOOL)>(kEnableTheming, E_FAIL, fEnable); }

// Concerns the active style, not the open handle, so a tracking object first checks that its table
// still fits the loaded library. On the E_FAIL fallback the buffers are left untouched;
// DetectTheme passes zeroed ones and tests for S_OK.
HRESULT CHMIUxTheme::GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
                                         int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars)
{
    SyncModule();
    return Call<HRESULT (*)(LPWSTR, int, LPWSTR, int, LPWSTR, int)>(kGetCurrentThemeName, E_FAIL, pszThemeFileName,
                                                                    cchMaxNameChars, pszColorBuff, cchMaxColorChars,
                                                                    pszSizeBuff, cchMaxSizeChars);
}

HRESULT CHMIUxTheme::GetThemeBackgroundContentRect(HDC hdc, int iPartId, int iStateId, const RECT* pBoundingRect,
                                                   RECT* pContentRect)
{
    return Call<HRESULT (*)(HTHEME, HDC, int, int, const RECT*, RECT*)>(
        kGetThemeBackgroundContentRect, E_FAIL, m_hTheme, hdc, iPartId, iStateId, pBoundingRect, pContentRect);
}

HRESULT CHMIUxTheme::GetThemeBackgroundExtent(HDC hdc, int iPartId, int iStateId, const RECT* pContentRect,
                                              RECT* pExtentRect)
{
    return Call<HRESULT (*)(HTHEME, HDC, int, int, const RECT*, RECT*)>(
        kGetThemeBackgroundExtent, E_FAIL, m_hTheme, hdc, iPartId, iStateId, pContentRect, pExtentRect);
}

HRESULT CHMIUxTheme::GetThemeBackgroundRegion(HDC hdc, int iPartId, int iStateId, const RECT* pRect, HRGN* pRegion)
{
    return Call<HRESULT (*)(HTHEME, HDC, int, int, const RECT*, HRGN*)>(kGetThemeBackgroundRegion, E_FAIL, m_hTheme,
                                                                        hdc, iPartId, iStateId, pRect, pRegion);
}

// Without the entry point *pfVal is not written, so the result has to be tested first; the same
// holds for the other getters that answer through a pointer.
HRESULT CHMIUxTheme::GetThemeBool(int iPartId, int iStateId, int iPropId, BOOL* pfVal)
{
    return Call<HRESULT (*)(HTHEME, int, int, int, BOOL*)>(kGetThemeBool, E_FAIL, m_hTheme, iPartId, iStateId, iPropId,
                                                           pfVal);
}

HRESULT CHMIUxTheme::GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF* pColor)
{
    return Call<HRESULT (*)(HTHEME, int, int, int, COLORREF*)>(kGetThemeColor, E_FAIL, m_hTheme, iPartId, iStateId,
                                                               iPropId, pColor);
}

HRESULT CHMIUxTheme::GetThemeEnumValue(int iPartId, int iStateId, int iPropId, int* piVal)
{
    return Call<HRESULT (*)(HTHEME, int, int, int, int*)>(kGetThemeEnumValue, E_FAIL, m_hTheme, iPartId, iStateId,
                                                          iPropId, piVal);
}

HRESULT CHMIUxTheme::GetThemeFilename(int iPartId, int iStateId, int iPropId, LPWSTR pszThemeFileName,
                                      int cchMaxBuffChars)
{
    return Call<HRESULT (*)(HTHEME, int, int, int, LPWSTR, int)>(kGetThemeFilename, E_FAIL, m_hTheme, iPartId, iStateId,
                                                                 iPropId, pszThemeFileName, cchMaxBuffChars);
}

HRESULT CHMIUxTheme::GetThemeInt(int iPartId, int iStateId, int iPropId, int* piVal)
{
    return Call<HRESULT (*)(HTHEME, int, int, int, int*)>(kGetThemeInt, E_FAIL, m_hTheme, iPartId, iStateId, iPropId,
                                                          piVal);
}

HRESULT CHMIUxTheme::GetThemeMetric(HDC hdc, int iPartId, int iStateId, int iPropId, int* piVal)
{
    return Call<HRESULT (*)(HTHEME, HDC, int, int, int, int*)>(kGetThemeMetric, E_FAIL, m_hTheme, hdc, iPartId,
                                                               iStateId, iPropId, piVal);
}

HRESULT CHMIUxTheme::GetThemePosition(int iPartId, int iStateId, int iPropId, POINT* pPoint)
{
    return Call<HRESULT (*)(HTHEME, int, int, int, POINT*)>(kGetThemePosition, E_FAIL, m_hTheme, iPartId, iStateId,
                                                            iPropId, pPoint);
}

HRESULT CHMIUxTheme::GetThemeRect(int iPartId, int iStateId, int iPropId, RECT* pRect)
{
    return Call<HRESULT (*)(HTHEME, int, int, int, RECT*)>(kGetThemeRect, E_FAIL, m_hTheme, iPartId, iStateId, iPropId,
                                                           pRect);
}

HRESULT CHMIUxTheme::GetThemeString(int iPartId, int iStateId, int iPropId, LPWSTR pszBuff, int cchMaxBuffChars)
{
    return Call<HRESULT (*)(HTHEME, int, int, int, LPWSTR, int)>(kGetThemeString, E_FAIL, m_hTheme, iPartId, iStateId,
                                                                 iPropId, pszBuff, cchMaxBuffChars);
}

BOOL CHMIUxTheme::GetThemeSysBool(int iBoolId)
{
    return Call<BOOL (*)(HTHEME, int)>(kGetThemeSysBool, BOOL(FALSE), m_hTheme, iBoolId);
}

// The fallback has all 32 bits set, the value of HMI_COLOR_UNSET; RGB leaves the top byte 0, so it
// cannot be mistaken for a colour built that way.
COLORREF CHMIUxTheme::GetThemeSysColor(int iColorId)
{
    return Call<COLORREF (*)(HTHEME, int)>(kGetThemeSysColor, COLORREF(0xFFFFFFFF), m_hTheme, iColorId);
}

HBRUSH CHMIUxTheme::GetThemeSysColorBrush(int iColorId)
{
    return Call<HBRUSH (*)(HTHEME, int)>(kGetThemeSysColorBrush, HBRUSH(nullptr), m_hTheme, iColorId);
}

HRESULT CHMIUxTheme::GetThemeSysInt(int iIntId, int* piValue)
{
    return Call<HRESULT (*)(HTHEME, int, int*)>(kGetThemeSysInt, E_FAIL, m_hTheme, iIntId, piValue);
}

int CHMIUxTheme::GetThemeSysSize(int iSizeId)
{
    return Call<int (*)(HTHEME, int)>(kGetThemeSysSize, 0, m_hTheme, iSizeId);
}

// The handle goes straight to the caller; it does not replace m_hTheme, and CloseThemeData does
// not touch it.
HTHEME CHMIUxTheme::GetWindowTheme(HWND hWnd) { return Call<HTHEME (*)(HWND)>(kGetWindowTheme, HTHEME(nullptr), hWnd); }

HRESULT CHMIUxTheme::HitTestThemeBackground(HDC hdc, int iPartId, int iStateId, DWORD dwOptions, const RECT* pRect,
                                            HRGN hrgn, POINT ptTest, WORD* pwHitTestCode)
{
    return Call<HRESULT (*)(HTHEME, HDC, int, int, DWORD, const RECT*, HRGN, POINT, WORD*)>(
        kHitTestThemeBackground, E_FAIL, m_hTheme, hdc, iPartId, iStateId, dwOptions, pRect, hrgn, ptTest,
        pwHitTestCode);
}

// Without an open handle the answer is FALSE before the library is asked, so a caller that has
// just tried to open a theme also learns here when that failed.
BOOL CHMIUxTheme::IsAppThemed()
{
    if (!m_hTheme)
        return FALSE;
    return Call<BOOL (*)()>(kIsAppThemed, BOOL(FALSE));
}

// While a handle is open the table is left as it is; only an object without one checks for a
// changed library first.
BOOL CHMIUxTheme::IsThemeActive()
{
    if (!m_hTheme)
        SyncModule();
    return Call<BOOL (*)()>(kIsThemeActive, BOOL(FALSE));
}

BOOL CHMIUxTheme::IsThemeBackgroundPartiallyTransparent(int iPartId, int iStateId)
{
    return Call<BOOL (*)(HTHEME, int, int)>(kIsThemeBackgroundPartiallyTransparent, BOOL(FALSE), m_hTheme, iPartId,
                                            iStateId);
}

BOOL CHMIUxTheme::IsThemeDialogTextureEnabled(HWND hWnd)
{
    return Call<BOOL (*)(HWND)>(kIsThemeDialogTextureEnabled, BOOL(FALSE), hWnd);
}

BOOL CHMIUxTheme::IsThemePartDefined(int iPartId, int iStateId)
{
    return Call<BOOL (*)(HTHEME, int, int)>(kIsThemePartDefined, BOOL(FALSE), m_hTheme, iPartId, iStateId);
}

// Holds one handle at a time: the old one is closed before m_hTheme is overwritten, or it could no
// longer be closed. A failed open leaves null, and IsAppThemed then answers FALSE.
void CHMIUxTheme::OpenThemeData(HWND hWnd, LPCWSTR pszClassList)
{
    SyncModule();
    CloseThemeData();
    m_hTheme = Call<HTHEME (*)(HWND, LPCWSTR)>(kOpenThemeData, HTHEME(nullptr), hWnd, pszClassList);
}

// Goes to Bind directly, since Call needs a value to return; without the entry point nothing
// happens.
void CHMIUxTheme::SetThemeAppProperties(DWORD dwFlags)
{
    if (FARPROC p = Bind(kSetThemeAppProperties))
        reinterpret_cast<void (*)(DWORD)>(p)(dwFlags);
}

HRESULT CHMIUxTheme::SetWindowTheme(HWND hWnd, LPCWSTR pszSubAppName, LPCWSTR pszSubIdList)
{
    return Call<HRESULT (*)(HWND, LPCWSTR, LPCWSTR)>(kSetWindowTheme, E_FAIL, hWnd, pszSubAppName, pszSubIdList);
}

DWORD CHMIUxTheme::GetThemeAppProperties() { return Call<DWORD (*)()>(kGetThemeAppProperties, DWORD(0)); }

void CHMIUxTheme::EndBufferedPaint(HPAINTBUFFER hBufferedPaint, BOOL fUpdateTarget)
{
    if (FARPROC p = Bind(kEndBufferedPaint))
        reinterpret_cast<HRESULT (*)(HPAINTBUFFER, BOOL)>(p)(hBufferedPaint, fUpdateTarget);
}

// An active style is not enough: the common controls must be version 6 or later. 0x60000 >> 16 is
// 6 and passes; the 0x40000 answered for a library without a version gives 4 and does not.
BOOL CHMIUxTheme::IsThemeEnabled()
{
    if (!IsThemeActive())
        return FALSE;
    return (GetApi()->m_dwComCtlVersion >> 16) > 5;
}

// ---------------------------------------------------------------- composition and DPI

namespace {
struct DwmRecord {
    FARPROC pfnDefWindowProc = nullptr;
    FARPROC pfnIsCompositionEnabled = nullptr;
    FARPROC pfnSpare = nullptr;
    HMODULE hModule = nullptr;
};

// The library is loaded once, on the first request, and the record is kept for later calls. A
// failed load is kept too: hModule stays null and each lookup answers null.
DwmRecord& Dwm()
{
    static DwmRecord* r = [] {
        auto* rec = new DwmRecord;
        rec->hModule = LoadLibrary("dwmapi.dll");
        return rec;
    }();
    return *r;
}

// slot must be a field of the record Dwm returns, where the address is kept for the next call; a
// failed lookup is tried again.
FARPROC BindDwm(FARPROC& slot, const char* name)
{
    DwmRecord& r = Dwm();
    if (!slot && r.hModule)
        slot = GetProcAddress(r.hModule, name);
    return slot;
}

// Borrows the library if the process already has it and loads nothing; the address is not cached,
// so each call looks the name up.
FARPROC User32Entry(const char* name)
{
    HMODULE h = GetModuleHandle("user32.dll");
    return h ? GetProcAddress(h, name) : nullptr;
}
} // namespace

BOOL CHMIDwmApi::DwmIsCompositionEnabled()
{
    FARPROC p = BindDwm(Dwm().pfnIsCompositionEnabled, "DwmIsCompositionEnabled");
    if (!p)
        return FALSE;
    BOOL enabled = FALSE;
    if (FAILED(reinterpret_cast<HRESULT (*)(BOOL*)>(p)(&enabled)))
        return FALSE;
    return enabled;
}

// FALSE also covers a missing entry point, in which case *plResult is not written and the caller
// has to handle the message itself.
BOOL CHMIDwmApi::DwmDefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult)
{
    FARPROC p = BindDwm(Dwm().pfnDefWindowProc, "DwmDefWindowProc");
    if (!p)
        return FALSE;
    return reinterpret_cast<BOOL (*)(HWND, UINT, WPARAM, LPARAM, LRESULT*)>(p)(hWnd, msg, wParam, lParam, plResult);
}

// Without the export the point keeps its coordinates, and the caller is not told.
void CHMIDpiApi::LogicalToPhysicalPoint(HWND hWnd, POINT* pPoint)
{
    if (FARPROC p = User32Entry("LogicalToPhysicalPoint"))
        reinterpret_cast<BOOL (*)(HWND, POINT*)>(p)(hWnd, pPoint);
}

void CHMIDpiApi::SetProcessDPIAware()
{
    if (FARPROC p = User32Entry("SetProcessDPIAware"))
        reinterpret_cast<BOOL (*)()>(p)();
}
