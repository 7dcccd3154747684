#pragma once
// The window-system constants and small records the player's code is written against: window
// styles, messages, message-box flags and results, show commands, virtual keys, menu flags,
// system metrics and cursor ids, with the values of the Win32 API (callers store and compare
// them, and some come from project files).
#include "platform/base/Types.h"
#include "platform/gdiplus/Geometry.h"

// Handles are opaque; a window handle is the address of its CWnd.
using HWND = void*;
using HICON = void*;
using HCURSOR = void*;
using HMENU = void*;
using HINSTANCE = void*;
using HACCEL = void*;
using POSITION = void*;
using DWORD_PTR = std::uintptr_t;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;
using LPSIZE = SIZE*;

constexpr int CW_USEDEFAULT = int(0x80000000);

// Window styles
constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_MINIMIZE = 0x20000000,
                WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000, WS_CLIPSIBLINGS = 0x04000000,
                WS_CLIPCHILDREN = 0x02000000, WS_MAXIMIZE = 0x01000000, WS_CAPTION = 0x00C00000,
                WS_BORDER = 0x00800000, WS_DLGFRAME = 0x00400000, WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000,
                WS_SYSMENU = 0x00080000, WS_THICKFRAME = 0x00040000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000,
                WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD WS_EX_DLGMODALFRAME = 0x1, WS_EX_TOPMOST = 0x8, WS_EX_TOOLWINDOW = 0x80, WS_EX_WINDOWEDGE = 0x100,
                WS_EX_CLIENTEDGE = 0x200, WS_EX_CONTEXTHELP = 0x400, WS_EX_STATICEDGE = 0x20000,
                WS_EX_APPWINDOW = 0x40000;

// SetWindowPos
constexpr UINT SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_NOREDRAW = 0x8, SWP_NOACTIVATE = 0x10,
               SWP_FRAMECHANGED = 0x20, SWP_SHOWWINDOW = 0x40, SWP_HIDEWINDOW = 0x80;
// Special "insert after" windows of SetWindowPos
extern const class CWnd wndTop, wndBottom, wndTopMost, wndNoTopMost;
#define HWND_TOP (&wndTop)
#define HWND_BOTTOM (&wndBottom)
#define HWND_TOPMOST (&wndTopMost)
#define HWND_NOTOPMOST (&wndNoTopMost)

// ShowWindow
constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_NORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
              SW_MAXIMIZE = 3, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6, SW_SHOWMINNOACTIVE = 7,
              SW_SHOWNA = 8, SW_RESTORE = 9;

// Messages
constexpr UINT WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005, WM_ACTIVATE = 0x0006,
               WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A, WM_SETTEXT = 0x000C,
               WM_GETTEXT = 0x000D, WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_SHOWWINDOW = 0x0018,
               WM_NCACTIVATE = 0x0086, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102,
               WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105, WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111,
               WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201,
               WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205,
               WM_RBUTTONDBLCLK = 0x0206, WM_MOUSEWHEEL = 0x020A, WM_PARENTNOTIFY = 0x0210,
               WM_CONTEXTMENU = 0x007B, WM_INITIALUPDATE = 0x0364, WM_USER = 0x0400, WM_APP = 0x8000;
// Edit and clipboard messages, and the control colours a control asks for before it paints
constexpr UINT WM_SETTINGCHANGE = 0x001A, WM_SETFONT = 0x0030, WM_GETFONT = 0x0031, WM_CUT = 0x0300,
               WM_COPY = 0x0301, WM_PASTE = 0x0302, WM_CLEAR = 0x0303, WM_CTLCOLOREDIT = 0x0133,
               WM_CTLCOLORSTATIC = 0x0138;
// Scroll bars, the cursor query, non-client painting and the framework's layout query
constexpr UINT WM_SETCURSOR = 0x0020, WM_NCDESTROY = 0x0082, WM_NCPAINT = 0x0085, WM_HSCROLL = 0x0114,
               WM_VSCROLL = 0x0115, WM_RECALCPARENT = 0x0368;
constexpr UINT WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;
constexpr UINT SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030, SC_CLOSE = 0xF060,
               SC_RESTORE = 0xF120;
constexpr UINT MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10;
constexpr UINT SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;

constexpr BYTE LOBYTE(UINT_PTR v) { return BYTE(v & 0xFF); }
constexpr BYTE HIBYTE(UINT_PTR v) { return BYTE((v >> 8) & 0xFF); }
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return WORD(WORD(lo) | (WORD(hi) << 8)); }
constexpr WORD LOWORD(UINT_PTR v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(UINT_PTR v) { return WORD((v >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return WPARAM(DWORD(lo) | (DWORD(hi) << 16)); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return LPARAM(DWORD(lo) | (DWORD(hi) << 16)); }

// Scroll bars: which bar, the codes of WM_VSCROLL and WM_HSCROLL, SetScrollInfo's mask
constexpr int SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3;
constexpr UINT SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2, SB_PAGELEFT = 2,
               SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6, SB_LEFT = 6,
               SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8;
constexpr UINT SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4, SIF_DISABLENOSCROLL = 0x8, SIF_TRACKPOS = 0x10,
               SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;
// Hit-test code of WM_SETCURSOR for the client area
constexpr UINT HTNOWHERE = 0, HTCLIENT = 1;
// The wheel: one notch, and the wheel-lines setting that stands for a page
constexpr int WHEEL_DELTA = 120;
constexpr UINT WHEEL_PAGESCROLL = 0xFFFFFFFFu;

// Control notifications (the high word of WM_COMMAND's wParam)
constexpr UINT BN_CLICKED = 0, BN_DOUBLECLICKED = 5;
constexpr UINT EN_SETFOCUS = 0x100, EN_KILLFOCUS = 0x200, EN_CHANGE = 0x300, EN_UPDATE = 0x400;
constexpr UINT LBN_SELCHANGE = 1, LBN_DBLCLK = 2;
constexpr UINT CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4, CBN_EDITCHANGE = 5,
               CBN_EDITUPDATE = 6, CBN_DROPDOWN = 7, CBN_CLOSEUP = 8;
constexpr int LB_ERR = -1, CB_ERR = -1, LB_OKAY = 0, CB_OKAY = 0;
constexpr int BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2;

// Command routing codes of OnCmdMsg
constexpr int CN_COMMAND = 0, CN_UPDATE_COMMAND_UI = -1;

// Message boxes
constexpr UINT MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
               MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10, MB_ICONSTOP = 0x10, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
               MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40,
               MB_ICONINFORMATION = 0x40, MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xF00;
constexpr UINT MB_APPLMODAL = 0x0, MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000, MB_SETFOREGROUND = 0x10000,
               MB_TOPMOST = 0x40000;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

// Virtual keys
constexpr UINT VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
               VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21,
               VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
               VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72,
               VK_F4 = 0x73, VK_F5 = 0x74, VK_F6 = 0x75, VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79,
               VK_F11 = 0x7A, VK_F12 = 0x7B;

// Menus
constexpr UINT MF_STRING = 0x0, MF_ENABLED = 0x0, MF_UNCHECKED = 0x0, MF_BYCOMMAND = 0x0, MF_GRAYED = 0x1,
               MF_DISABLED = 0x2, MF_CHECKED = 0x8, MF_POPUP = 0x10, MF_BYPOSITION = 0x400, MF_SEPARATOR = 0x800,
               MF_DEFAULT = 0x1000;
constexpr UINT TPM_LEFTALIGN = 0x0, TPM_LEFTBUTTON = 0x0, TPM_RIGHTBUTTON = 0x2, TPM_CENTERALIGN = 0x4,
               TPM_RIGHTALIGN = 0x8, TPM_NONOTIFY = 0x80, TPM_RETURNCMD = 0x100;

// System metrics
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
              SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CXICON = 11,
              SM_CYICON = 12, SM_CYMENU = 15, SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17, SM_CXFRAME = 32,
              SM_CYFRAME = 33, SM_CXEDGE = 45, SM_CYEDGE = 46, SM_CXSMICON = 49, SM_CYSMICON = 50,
              SM_CXHSCROLL = 21, SM_DBCSENABLED = 42, SM_CYVSCROLL = 20, SM_CYVTHUMB = 9, SM_CXHTHUMB = 10;
// SystemParametersInfo: the user's wheel-scroll lines (a UINT)
constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;

// Standard cursors (LoadStandardCursor / LoadCursor with a null instance)
#define IDC_ARROW ((LPCTSTR)32512)
#define IDC_IBEAM ((LPCTSTR)32513)
#define IDC_WAIT ((LPCTSTR)32514)
#define IDC_CROSS ((LPCTSTR)32515)
#define IDC_UPARROW ((LPCTSTR)32516)
#define IDC_SIZEALL ((LPCTSTR)32646)
#define IDC_SIZENWSE ((LPCTSTR)32642)
#define IDC_SIZENESW ((LPCTSTR)32643)
#define IDC_SIZEWE ((LPCTSTR)32644)
#define IDC_SIZENS ((LPCTSTR)32645)
#define IDC_NO ((LPCTSTR)32648)
#define IDC_HAND ((LPCTSTR)32649)
#define MAKEINTRESOURCE(i) ((LPCTSTR)(UINT_PTR)(WORD)(i))

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

struct CREATESTRUCT {
    LPVOID lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0, cx = 0, y = 0, x = 0;
    LONG style = 0;
    LPCTSTR lpszName = nullptr;
    LPCTSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct MINMAXINFO {
    POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

int MulDiv(int nNumber, int nNumerator, int nDenominator);

// Fixed metrics of the classic look (96 dots per inch), so that window sizes computed from a
// client size are the same on every desktop; the screen size is the primary screen's, or the
// size a test set.
int GetSystemMetrics(int nIndex);
void QmSetScreenSizeForTesting(int cx, int cy); // 0, 0 restores the real screen
// Grows a client rectangle into the outer rectangle of a window of the style
BOOL AdjustWindowRect(RECT* lpRect, DWORD dwStyle, BOOL bMenu);
BOOL AdjustWindowRectEx(RECT* lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);

// Answers SPI_GETWHEELSCROLLLINES from the desktop's wheel setting (3 by default); FALSE for
// any other query.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);

// The state of a key as GetKeyState answers it: the high bit while the key is down. Only
// Shift, Control and Alt (VK_MENU) are tracked, from Qt's keyboard modifiers.
SHORT GetKeyState(int nVirtKey);
