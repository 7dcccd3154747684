#pragma once
// The visual-style layer: every entry point of the visual-style library ("UXTHEME.DLL") is
// bound by name on first use and answers a fixed fallback while the library or the entry point
// is missing; beside it the same for two desktop-composition and two DPI functions. The
// owner-drawn controls (the real-time chart's scroll bar) and the theme colours call it.
//
// No such library exists here (platform/win/Modules.h loads nothing), so on every machine
// OpenThemeData holds no handle, IsAppThemed answers FALSE, the HRESULT wrappers E_FAIL and
// callers draw their classic look. The binding is kept all the same: SetEntryPoint and a
// module placed in the process's list reach the themed paths in tests. A call into a bound
// entry point is made plainly: nothing here is foreign code, so there is no guard that could
// swallow a fault.
#include "ExtSource/render/HMIModuleLoader.h"
#include "platform/gdiplus/GdiDefs.h"
#include "platform/win/WinDefs.h"

using HTHEME = void*;
using HIMAGELIST = void*;
using HPAINTBUFFER = void*;

// The bound entry points of one table, in this order.
enum HMIThemeEntry : int {
    kCloseThemeData,
    kDrawThemeBackground,
    kDrawThemeEdge,
    kDrawThemeIcon,
    kDrawThemeText,
    kEnableThemeDialogTexture,
    kEnableTheming,
    kGetCurrentThemeName,
    kGetThemeBackgroundContentRect,
    kGetThemeBackgroundExtent,
    kGetThemeBackgroundRegion,
    kGetThemeBool,
    kGetThemeColor,
    kGetThemeEnumValue,
    kGetThemeFilename,
    kGetThemeInt,
    kGetThemeMetric,
    kGetThemePosition,
    kGetThemeRect,
    kGetThemeString,
    kGetThemeSysBool,
    kGetThemeSysColor,
    kGetThemeSysColorBrush,
    kGetThemeSysInt,
    kGetThemeSysSize,
    kGetWindowTheme,
    kHitTestThemeBackground,
    kIsAppThemed,
    kIsThemeActive,
    kIsThemeBackgroundPartiallyTransparent,
    kIsThemeDialogTextureEnabled,
    kIsThemePartDefined,
    kOpenThemeData,
    kSetThemeAppProperties,
    kSetWindowTheme,
    kGetThemeAppProperties,
    kEndBufferedPaint,
    kHMIThemeEntryCount
};
// The name each entry point is looked up under.
const char* HMIThemeEntryName(int nEntry);

class CHMIUxThemeApi {
public:
    static constexpr int kSlots = 52;
    // Takes the common-controls version, clears every entry point and loads the library.
    void Load();

    FARPROC m_procs[kSlots] = {};
    HMODULE m_hModule = nullptr;
    DWORD m_dwComCtlVersion = 0;
};

class CHMIUxTheme {
public:
    explicit CHMIUxTheme(BOOL bTrackModule = TRUE);
    CHMIUxTheme(const CHMIUxTheme&) = delete;
    CHMIUxTheme& operator=(const CHMIUxTheme&) = delete;
    virtual ~CHMIUxTheme();

    // The own table, else the process-wide tracking table (track-module flag set) or plain one.
    CHMIUxThemeApi* GetApi() const;
    void Open(HWND hWnd, LPCWSTR pszClassList) { OpenThemeData(hWnd, pszClassList); }
    BOOL IsOpen() const { return m_hTheme != nullptr; }
    HTHEME GetHandle() const { return m_hTheme; }
    // With the track-module flag: takes the handle of the library as the process holds it now
    // and, when that is another module than the table's, clears every entry point.
    void SyncModule();
    // FALSE when no style is active, else whether the common controls are newer than 5.
    BOOL IsThemeEnabled();
    // Replaces the own table by a new, loaded one.
    void CreateOwnApi();
    // Stores an entry point in the table (null clears it, so that it is looked up again).
    void SetEntryPoint(int nEntry, FARPROC pfn);

    // ---- one wrapper per entry point, with the held theme handle first where it takes one
    void CloseThemeData();
    HRESULT DrawThemeBackground(HDC hdc, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect);
    HRESULT DrawThemeEdge(HDC hdc, int iPartId, int iStateId, const RECT* pDestRect, UINT uEdge, UINT uFlags,
                          RECT* pContentRect);
    HRESULT DrawThemeIcon(HDC hdc, int iPartId, int iStateId, const RECT* pRect, HIMAGELIST himl, int iImageIndex);
    HRESULT DrawThemeText(HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount, DWORD dwTextFlags,
                          DWORD dwTextFlags2, const RECT* pRect);
    HRESULT EnableThemeDialogTexture(HWND hwnd, DWORD dwFlags);
    HRESULT EnableTheming(BOOL fEnable);
    HRESULT GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff, int cchMaxColorChars,
                                LPWSTR pszSizeBuff, int cchMaxSizeChars);
    HRESULT GetThemeBackgroundContentRect(HDC hdc, int iPartId, int iStateId, const RECT* pBoundingRect,
                                          RECT* pContentRect);
    HRESULT GetThemeBackgroundExtent(HDC hdc, int iPartId, int iStateId, const RECT* pContentRect, RECT* pExtentRect);
    HRESULT GetThemeBackgroundRegion(HDC hdc, int iPartId, int iStateId, const RECT* pRect, HRGN* pRegion);
    HRESULT GetThemeBool(int iPartId, int iStateId, int iPropId, BOOL* pfVal);
    HRESULT GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF* pColor);
    HRESULT GetThemeEnumValue(int iPartId, int iStateId, int iPropId, int* piVal);
    HRESULT GetThemeFilename(int iPartId, int iStateId, int iPropId, LPWSTR pszThemeFileName, int cchMaxBuffChars);
    HRESULT GetThemeInt(int iPartId, int iStateId, int iPropId, int* piVal);
    HRESULT GetThemeMetric(HDC hdc, int iPartId, int iStateId, int iPropId, int* piVal);
    HRESULT GetThemePosition(int iPartId, int iStateId, int iPropId, POINT* pPoint);
    HRESULT GetThemeRect(int iPartId, int iStateId, int iPropId, RECT* pRect);
    HRESULT GetThemeString(int iPartId, int iStateId, int iPropId, LPWSTR pszBuff, int cchMaxBuffChars);
    BOOL GetThemeSysBool(int iBoolId);
    COLORREF GetThemeSysColor(int iColorId);
    HBRUSH GetThemeSysColorBrush(int iColorId);
    HRESULT GetThemeSysInt(int iIntId, int* piValue);
    int GetThemeSysSize(int iSizeId);
    HTHEME GetWindowTheme(HWND hWnd);
    HRESULT HitTestThemeBackground(HDC hdc, int iPartId, int iStateId, DWORD dwOptions, const RECT* pRect, HRGN hrgn,
                                   POINT ptTest, WORD* pwHitTestCode);
    BOOL IsAppThemed();
    BOOL IsThemeActive();
    BOOL IsThemeBackgroundPartiallyTransparent(int iPartId, int iStateId);
    BOOL IsThemeDialogTextureEnabled(HWND hWnd);
    BOOL IsThemePartDefined(int iPartId, int iStateId);
    // Closes any held handle and holds the library's new one (null without the library).
    void OpenThemeData(HWND hWnd, LPCWSTR pszClassList);
    void SetThemeAppProperties(DWORD dwFlags);
    HRESULT SetWindowTheme(HWND hWnd, LPCWSTR pszSubAppName, LPCWSTR pszSubIdList);
    DWORD GetThemeAppProperties();
    void EndBufferedPaint(HPAINTBUFFER hBufferedPaint, BOOL fUpdateTarget);

private:
    // The entry point, looked up in the table's module while it is still null.
    FARPROC Bind(int nEntry) const;
    template <class Fn, class R, class... A>
    R Call(int nEntry, R fallback, A... args) const;

    HTHEME m_hTheme = nullptr;
    BOOL m_bTrackModule = TRUE;
    CHMIUxThemeApi* m_pOwnApi = nullptr;
};

// Desktop composition ("dwmapi.dll"), bound on first use in one process-wide record.
class CHMIDwmApi {
public:
    static BOOL DwmIsCompositionEnabled();
    static BOOL DwmDefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult);
};

// The newer DPI functions of "user32.dll", looked up on every call.
class CHMIDpiApi {
public:
    static void LogicalToPhysicalPoint(HWND hWnd, POINT* pPoint);
    static void SetProcessDPIAware();
};
