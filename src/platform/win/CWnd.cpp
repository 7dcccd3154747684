/*
 * Puts a Windows-style window API on top of Qt widgets. A CWnd's handle is its own address,
 * entered in a table of live windows with a serial number when a widget is bound and removed when
 * it is unbound; a second table leads from widgets back to windows. Sent messages, posted messages
 * and timer ticks check the live table, then go through Dispatch, with WindowProc turning message
 * numbers into calls of the On... handlers. Style bits in m_dwStyle and m_dwExStyle are kept
 * beside the widget's state and drive its frame flags and the computed non-client margins. Widget
 * work belongs on the user-interface thread; the tables have a mutex.
 */
#include "platform/win/CWnd.h"
#include "platform/win/ScrollBar.h"

#include "platform/base/Clock.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/FontMap.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CMenu.h"
#include "platform/win/CWinApp.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModalLoop.h"
#include "platform/win/WindowSurface.h"
#include "platform/win/WndBridge.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <mutex>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd wndTop, wndBottom, wndTopMost, wndNoTopMost;

namespace {

// Live windows by handle, with a serial number so that a queued call never reaches a new
// window that happens to have the address of a destroyed one.
std::mutex g_liveMutex;
// Built on first use, so it does not depend on the order in which static objects are initialised.
// Callers hold g_liveMutex for as long as they use the reference or an iterator from it.
std::unordered_map<HWND, unsigned long long>& LiveWindows()
{
    static std::unordered_map<HWND, unsigned long long> m;
    return m;
}
// Starts at 1 because SerialOf answers 0 for a handle that is not live. It is advanced under
// g_liveMutex, once for each binding, so the same CWnd bound a second time gets a new serial and
// calls queued for its first life are dropped.
unsigned long long g_nextSerial = 1;

// The window each widget stands for (the one attached last), under g_liveMutex. Lists, headers
// and grids ask it on every message: a hash lookup, where a widget property is a string search
// through the widget's meta-object first.
std::unordered_map<const QWidget*, CWnd*>& WidgetWindows()
{
    static std::unordered_map<const QWidget*, CWnd*> m;
    return m;
}

// Takes g_liveMutex itself. The mutex is not recursive, so calling this with the lock already held
// would deadlock; code that holds the lock looks in LiveWindows directly.
unsigned long long SerialOf(HWND h)
{
    std::lock_guard<std::mutex> lock(g_liveMutex);
    auto it = LiveWindows().find(h);
    return it == LiveWindows().end() ? 0 : it->second;
}

// Without a QApplication there is no other thread to hand a message to, so the caller's thread
// counts as the right one.
bool OnUiThread() { return !qApp || QThread::currentThread() == qApp->thread(); }

} // namespace

// Computes nNumber * nNumerator / nDenominator with a 64-bit product, so the multiplication cannot
// overflow. A zero denominator or a result outside the int range gives -1, which a caller can't
// tell from a true result of -1.
int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    // Half the divisor is added to the absolute product before dividing, and the sign is put back
    // afterwards. For 7 * 1 / 2 that is (7 + 1) / 2 = 4, and for -7 * 1 / 2 it is -4, where plain
    // integer division would give 3 and -3.
    long long p = (long long)nNumber * nNumerator;
    // Rounds half away from zero, as Windows does
    long long q = (p >= 0) == (nDenominator > 0) ? (llabs(p) + llabs(nDenominator) / 2) / llabs(nDenominator)
                                                  : -((llabs(p) + llabs(nDenominator) / 2) / llabs(nDenominator));
    if (q > INT_MAX || q < INT_MIN)
        return -1;
    return int(q);
}

// A width above 0 replaces the real screen in GetSystemMetrics, height included, so both values
// must be set together. Setting the width back to 0 returns to the real screen.
static int g_testScreenCx = 0, g_testScreenCy = 0;
void QmSetScreenSizeForTesting(int cx, int cy)
{
    g_testScreenCx = cx;
    g_testScreenCy = cy;
}

int GetSystemMetrics(int nIndex)
{
    // The size comes from the test values first, then from the primary screen, and is 1024 by 768
    // when there is no application or no screen, so layout code gets usable numbers even without a
    // display.
    auto screen = [](bool width) {
        if (g_testScreenCx > 0)
            return width ? g_testScreenCx : g_testScreenCy;
        QScreen* s = qApp ? QGuiApplication::primaryScreen() : nullptr;
        if (!s)
            return width ? 1024 : 768;
        return width ? s->geometry().width() : s->geometry().height();
    };
    switch (nIndex) {
    case SM_CXSCREEN: return screen(true);
    case SM_CYSCREEN: return screen(false);
    case SM_CXFULLSCREEN: return screen(true);
    // The 19 taken off is the caption height that SM_CYCAPTION reports. The two have to change
    // together.
    case SM_CYFULLSCREEN: return screen(false) - 19;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CXHSCROLL: case SM_CYVSCROLL:
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_DBCSENABLED: {
        // The double-byte pages of the project's code page, as Windows in those languages
        const UINT cp = GetACP();
        return cp == 932 || cp == 936 || cp == 949 || cp == 950;
    }
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CYMENU: return 19;
    case SM_CXICON: case SM_CYICON: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    default: return 0;
    }
}

// Width of the non-client area on each side, worked out from the style bits alone. Just one frame
// kind counts, the thick frame before the dialog frame before the thin border, and a client edge
// is added to it. With WS_THICKFRAME, WS_CAPTION and a menu the sides and bottom are 4 and the top
// is 4 + 19 + 19 = 42.
static CRect MarginsFor(DWORD style, DWORD exStyle, BOOL bMenu)
{
    int frame = 0;
    if (style & WS_THICKFRAME)
        frame = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        frame = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        frame = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE)
        frame += GetSystemMetrics(SM_CXEDGE);
    CRect m(frame, frame, frame, frame);
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a
    // plain nonzero test would give a caption to a window that has just a border.
    if ((style & WS_CAPTION) == WS_CAPTION)
        m.top += GetSystemMetrics(SM_CYCAPTION);
    if (bMenu)
        m.top += GetSystemMetrics(SM_CYMENU);
    return m;
}

// Grows a client rectangle to the outer one. With a thick frame, a caption and no menu, (0, 0,
// 100, 100) becomes (-4, -23, 104, 104). The rectangle is changed in place, and null gives FALSE.
BOOL AdjustWindowRectEx(RECT* lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (!lpRect)
        return FALSE;
    CRect m = MarginsFor(dwStyle, dwExStyle, bMenu);
    lpRect->left -= m.left;
    lpRect->top -= m.top;
    lpRect->right += m.right;
    lpRect->bottom += m.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(RECT* lpRect, DWORD dwStyle, BOOL bMenu) { return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0); }

// Knows Shift, Control and Alt, taken from Qt's modifier state; other keys read as up. A pressed
// key sets the top bit, which makes the SHORT negative, so both a test for < 0 and a mask with
// 0x8000 work. The low toggle bit is not reported.
SHORT GetKeyState(int nVirtKey)
{
    Qt::KeyboardModifiers mods = qApp ? QGuiApplication::keyboardModifiers() : Qt::NoModifier;
    bool down = (nVirtKey == int(VK_SHIFT) && (mods & Qt::ShiftModifier)) ||
                (nVirtKey == int(VK_CONTROL) && (mods & Qt::ControlModifier)) ||
                (nVirtKey == int(VK_MENU) && (mods & Qt::AltModifier));
    return down ? SHORT(0x8000) : SHORT(0);
}

// ---------------------------------------------------------------------------------------------

CWnd::CWnd() : m_alive(std::make_shared<int>(0)) {}

// The widget pointer and the ownership flag are copied first because UnbindWidget clears both. An
// owned widget is normally deleted later, since this destructor may run inside one of that
// widget's own events; without an application no event loop would carry out the deferred delete,
// so it is deleted at once. No WM_DESTROY is sent on this path.
CWnd::~CWnd()
{
    DestroyTimers();
    if (m_pWidget) {
        QWidget* w = m_pWidget.data();
        bool owns = m_bOwnsWidget;
        UnbindWidget();
        if (owns) {
            w->hide();
            if (qApp)
                w->deleteLater();
            else
                delete w;
        }
    }
}

// The handle is the object's address, so the cast is valid once the live table confirms it. Null
// and handles of destroyed windows give null without the memory behind them being touched.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd || !SerialOf(hWnd))
        return nullptr;
    return static_cast<CWnd*>(hWnd);
}

// With walkUp the search goes on through the parents until a widget with a window is found, which
// leads from an inner helper widget to its control. Without it, just the given widget is asked.
CWnd* CWnd::FromWidget(const QWidget* w, bool walkUp)
{
    std::lock_guard<std::mutex> lock(g_liveMutex);
    const auto& windows = WidgetWindows();
    while (w) {
        const auto it = windows.find(w);
        // An entry left by a widget whose window went first is never taken for a new widget
        // at the same address: the window found must still be this widget's
        if (it != windows.end() && LiveWindows().count(it->second) != 0 && it->second->m_pWidget.data() == w)
            return it->second;
        if (!walkUp)
            return nullptr;
        w = w->parentWidget();
    }
    return nullptr;
}

// Makes the window live: sets the handle, takes a new serial and enters both tables. A widget that
// already stands for another window is handed over to this one, so FromWidget answers the window
// bound last. With owns set, this window also deletes the widget when it goes.
void CWnd::BindWidget(QWidget* w, bool owns)
{
    m_pWidget = w;
    m_bOwnsWidget = owns;
    m_hWnd = this;
    {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        LiveWindows()[m_hWnd] = g_nextSerial++;
        WidgetWindows()[w] = this;
    }
    // The weak pointer tells whether this CWnd still exists when the signal comes, so it must be
    // tested before any member is read. The address w is captured because it is needed as the
    // table key, and by then it can serve as nothing more: just the QObject part of the widget is
    // left.
    QObject::connect(w, &QObject::destroyed, QmWndBridge::Instance(), [this, w, alive = std::weak_ptr<int>(m_alive)] {
        if (!alive.expired() && m_hWnd) {
            // The widget went away under us (its parent was deleted): the window is gone.
            DestroyTimers();
            std::lock_guard<std::mutex> lock(g_liveMutex);
            LiveWindows().erase(m_hWnd);
            auto it = WidgetWindows().find(w);
            if (it != WidgetWindows().end() && it->second == this)
                WidgetWindows().erase(it);
            m_hWnd = nullptr;
        }
    });
    // The style bits follow the widget, so an attached widget that was not made through CreateEx
    // also reports correctly whether it is a child and whether it is shown.
    if (!w->isWindow() || (m_dwStyle & WS_CHILD))
        m_dwStyle |= WS_CHILD;
    if (w->isVisible())
        m_dwStyle |= WS_VISIBLE;
}

// The table entry of the widget is removed just when it still names this window; after a later
// window took the widget over, the entry belongs to that one. Removing the handle is what makes
// queued messages and timer ticks for this window fall away.
void CWnd::UnbindWidget()
{
    {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        if (m_pWidget) {
            auto it = WidgetWindows().find(m_pWidget.data());
            if (it != WidgetWindows().end() && it->second == this)
                WidgetWindows().erase(it);
        }
        if (m_hWnd)
            LiveWindows().erase(m_hWnd);
    }
    if (m_pWidget)
        QObject::disconnect(m_pWidget.data(), &QObject::destroyed, QmWndBridge::Instance(), nullptr);
    m_hWnd = nullptr;
    m_pWidget = nullptr;
    m_bOwnsWidget = false;
}

// The widget stays the property of whoever made it. Refused when this object already has a window,
// since a second binding would lose track of the first. PreSubclassWindow runs once the handle is
// valid, so an override may use it.
BOOL CWnd::Attach(QWidget* pWidget)
{
    if (!pWidget || m_hWnd)
        return FALSE;
    BindWidget(pWidget, false);
    PreSubclassWindow();
    return TRUE;
}

// Differs from Attach in two ways: the widget is deleted together with this window, and
// PreSubclassWindow is not called.
BOOL CWnd::AttachOwned(QWidget* pWidget)
{
    if (!pWidget || m_hWnd)
        return FALSE;
    BindWidget(pWidget, true);
    return TRUE;
}

// The widget is left undeleted even when this window owned it, so the caller has to take care of
// it. Returns null when there was none.
QWidget* CWnd::Detach()
{
    QWidget* w = m_pWidget.data();
    DestroyTimers();
    UnbindWidget();
    return w;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    CWnd* item = pParent ? pParent->GetDlgItem(int(nID)) : nullptr;
    if (!item || m_hWnd)
        return FALSE;
    QWidget* w = item->GetWidget();
    // Style, id and font are copied before the binding so that PreSubclassWindow already sees
    // them. The item's own CWnd stays live, but FromWidget, and through it GetDlgItem, now finds
    // this object; the copied id is what keeps GetDlgItem working.
    m_dwStyle = item->m_dwStyle;
    m_dwExStyle = item->m_dwExStyle;
    m_nID = item->m_nID;
    m_pFont = item->m_pFont;
    BindWidget(w, false);
    PreSubclassWindow();
    return TRUE;
}

QWidget* CWnd::CreateWidget(QWidget* parent, bool topLevel)
{
    auto* w = new QmWndHost(parent);
    // A top-level widget with a parent is an owned window and gets the dialog kind, which
    // LinkToOwner relies on; one without a parent is an ordinary window. A child keeps the flags
    // of an embedded widget.
    if (topLevel)
        w->setWindowFlag(parent ? Qt::Dialog : Qt::Window, true);
    return w;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, void* pContext)
{
    if (m_hWnd || !qApp)
        return FALSE;
    CREATESTRUCT cs;
    cs.lpCreateParams = pContext;
    cs.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    // A left edge of CW_USEDEFAULT makes all four values default and the rest of the rectangle is
    // ignored. PreCreateWindow may still put in a size or a position of its own.
    if (rect.left == CW_USEDEFAULT) {
        cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
    } else {
        cs.x = rect.left;
        cs.y = rect.top;
        cs.cx = rect.right - rect.left;
        cs.cy = rect.bottom - rect.top;
    }
    cs.style = LONG(dwStyle);
    cs.lpszName = lpszWindowName;
    cs.lpszClass = lpszClassName;
    cs.dwExStyle = dwExStyle;
    cs.hMenu = reinterpret_cast<HMENU>(UINT_PTR(nID));
    // An override may change style, name, position and size, so the code below reads these back
    // from cs and not from the arguments. FALSE ends the creation before any widget exists.
    if (!PreCreateWindow(cs))
        return FALSE;
    DWORD style = DWORD(cs.style);
    const bool topLevel = !(style & WS_CHILD);
    if (topLevel && !(style & WS_POPUP))
        style |= WS_CAPTION | WS_CLIPSIBLINGS; // an overlapped window always starts with a caption
    if (!topLevel && !pParentWnd)
        return FALSE;
    // A top-level window hangs on the owner's widget itself, while a child goes into the widget
    // that holds the parent's client area, which can be a different one.
    QWidget* parentWidget = !pParentWnd ? nullptr : topLevel ? pParentWnd->GetWidget() : pParentWnd->ChildParentWidget();
    // The style is the window's before its widget is made: a control's widget is built from it
    m_dwStyle = style & ~WS_VISIBLE;
    m_dwExStyle = cs.dwExStyle;
    QWidget* w = CreateWidget(parentWidget, topLevel);
    // Top-level windows carry id 0, since in the Windows call this argument stands for a menu
    // there and names a control just for a child.
    m_nID = topLevel ? 0 : int(nID);
    BindWidget(w, true);
    SyncScrollBars();
    PreSubclassWindow();
    if (topLevel)
        ApplyWindowFlags();
    if (cs.lpszName)
        SetWindowText(cs.lpszName);
    // A full rectangle is taken as the outer one. When just the size is given, the position is
    // left to the system and the widget gets the client part: 300 by 200 with a caption and a
    // dialog frame gives 294 by 175. With neither, the widget keeps its own default size.
    if (cs.x != CW_USEDEFAULT && cs.cx != CW_USEDEFAULT)
        MoveWindow(cs.x, cs.y, cs.cx, cs.cy, FALSE);
    else if (cs.cx != CW_USEDEFAULT && cs.cx > 0) {
        CRect m = NonClientMargins();
        w->resize(std::max(0, cs.cx - m.left - m.right), std::max(0, cs.cy - m.top - m.bottom));
    }
    if (style & WS_DISABLED)
        w->setEnabled(false);
    if (!topLevel && !(style & WS_VISIBLE))
        w->hide(); // a child made without WS_VISIBLE stays hidden when its parent shows
    // DestroyWindow ends in PostNcDestroy, which may delete this object, so no member may be used
    // between that call and the return.
    if (OnCreate(&cs) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // Shown last, so the children and the layout made in OnCreate are there when the window first
    // appears.
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

// Tears the window down in a fixed order: WM_DESTROY while the handle and the children still
// exist, then the children, the timers, the binding and the widget, and PostNcDestroy at the end.
// A second call made from one of those handlers finds m_bDestroying set and returns FALSE.
BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd || m_bDestroying)
        return FALSE;
    m_bDestroying = true;
    WindowProc(WM_DESTROY, 0, 0);
    // GetChildWindows returns a separate list, so children can leave the tables during the loop.
    // Owned top-level windows are in it too, because they are Qt children of this widget, and so
    // they close with their owner.
    for (CWnd* child : GetChildWindows())
        child->DestroyWindow();
    DestroyTimers();
    // Everything needed after UnbindWidget is read here, since that call clears the widget
    // pointer, the ownership flag and the handle.
    QWidget* w = m_pWidget.data();
    bool owns = m_bOwnsWidget;
    bool wasMain = AfxGetApp() && AfxGetApp()->m_pMainWnd == this;
    UnbindWidget();
    if (w && owns) {
        w->hide();
        w->deleteLater();
    }
    m_bDestroying = false;
    // m_pMainWnd is cleared before anything else can follow the pointer to a window that is gone.
    // The quit is just posted, so the current handler finishes before the loop ends.
    if (wasMain) {
        AfxGetApp()->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
    PostNcDestroy(); // may delete this
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) { return TRUE; }

BOOL CWnd::PreTranslateMessage(MSG* pMsg) { return FALSE; }

// Unpacks each message's parameters and calls the matching handler. Window handles pass through
// FromHandle, so a window destroyed in the meantime reaches the handler as null. Messages without
// a case here, and commands that nobody handled, go on to DefWindowProc.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cast to short keeps the sign, since coordinates are negative left of or above the
    // origin: a low word of 0xFFFB means -5, not 65531. WM_SIZE needs no such cast because sizes
    // are not negative.
    auto pt = [&] { return CPoint(short(LOWORD(UINT_PTR(lParam))), short(HIWORD(UINT_PTR(lParam)))); };
    switch (message) {
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_COMMAND: return OnCommand(wParam, lParam) ? 0 : DefWindowProc(message, wParam, lParam);
    case WM_CLOSE: OnClose(); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_SIZE: OnSize(UINT(wParam), LOWORD(UINT_PTR(lParam)), HIWORD(UINT_PTR(lParam))); return 0;
    case WM_MOVE: OnMove(short(LOWORD(UINT_PTR(lParam))), short(HIWORD(UINT_PTR(lParam)))); return 0;
    case WM_SHOWWINDOW: OnShowWindow(BOOL(wParam), UINT(lParam)); return 0;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_ACTIVATE: OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam) != 0); return 0;
    case WM_NCACTIVATE: return OnNcActivate(BOOL(wParam));
    case WM_SYSCOMMAND: OnSysCommand(UINT(wParam), lParam); return 0;
    case WM_KEYDOWN: OnKeyDown(UINT(wParam), LOWORD(UINT_PTR(lParam)), HIWORD(UINT_PTR(lParam))); return 0;
    case WM_KEYUP: OnKeyUp(UINT(wParam), LOWORD(UINT_PTR(lParam)), HIWORD(UINT_PTR(lParam))); return 0;
    case WM_CHAR: OnChar(UINT(wParam), LOWORD(UINT_PTR(lParam)), HIWORD(UINT_PTR(lParam))); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(UINT(wParam), pt()); return 0;
    case WM_LBUTTONUP: OnLButtonUp(UINT(wParam), pt()); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(UINT(wParam), pt()); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(UINT(wParam), pt()); return 0;
    case WM_RBUTTONUP: OnRButtonUp(UINT(wParam), pt()); return 0;
    case WM_MOUSEMOVE: OnMouseMove(UINT(wParam), pt()); return 0;
    case WM_MOUSEWHEEL: return OnMouseWheel(LOWORD(wParam), short(HIWORD(wParam)), pt());
    case WM_CONTEXTMENU: OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), pt()); return 0;
    case WM_PARENTNOTIFY: OnParentNotify(LOWORD(wParam), lParam); return 0;
    case WM_SETCURSOR: return OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
    // An lParam of 0 gives a null scroll bar, which is how a handler tells the window's own bar
    // from a separate scroll bar control. The position is 16 bits wide, so it can't carry more
    // than 65535.
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
        return 0;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
        return 0;
    default: return DefWindowProc(message, wParam, lParam);
    }
}

LRESULT CWnd::Default() { return 0; }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // SetWindowText sends WM_SETTEXT back to a control that is marked with qm_text_message. Such a
    // control must therefore handle the message itself; passing it on to here would make the two
    // call each other without end.
    if (message == WM_SETTEXT && lParam) {
        SetWindowText(reinterpret_cast<LPCTSTR>(lParam));
        return TRUE;
    }
    if (message == WM_CTLCOLORSCROLLBAR)
        return LRESULT(QmDefaultScrollBarBrush());
    return 0;
}

void CWnd::OnClose() { DestroyWindow(); }

void CWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of a system command for itself, so they are masked off before
    // comparing: 0xF063 is still SC_CLOSE, 0xF060. Closing goes through a WM_CLOSE message so that
    // an OnClose override can refuse it.
    switch (nID & 0xFFF0) {
    case SC_CLOSE: SendMessage(WM_CLOSE); break;
    case SC_MINIMIZE: ShowWindow(SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(SW_RESTORE); break;
    default: break;
    }
}

void CWnd::OnPaint()
{
    // Validate the region, as the default window procedure does; a derived window paints
    // through a CPaintDC here.
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the command id and the high word the notification code. A control passes its
    // handle in lParam, so a code of 0 together with an lParam of 0 can't come from a control.
    UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    if (nCode == 0 && lParam == 0)
        nCode = CN_COMMAND; // menu or accelerator
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// --- visibility and geometry ---------------------------------------------------------------

namespace {

// Owned windows shown while their owner was still hidden, with that owner. A window manager
// keeps a window in front of its owner only when the owner was mapped first (it reads the
// owner link as the window maps), so such a window maps right after its owner does.
std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>>& WaitingForOwner()
{
    static std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> list;
    return list;
}

// True for an owned top-level window whose owner is not on screen yet. Without a display there is
// no window manager to keep windows in order, so nothing waits.
bool MustWaitForOwner(QWidget* w)
{
    return w->isWindow() && w->parentWidget() && !w->parentWidget()->window()->isVisible() && win::HasDisplay();
}

// Also clears out entries whose window has been deleted. Called before a window is shown or
// hidden, so that an old waiting entry can't bring it up later or stand in the list twice.
void ForgetWaiting(QWidget* w)
{
    auto& list = WaitingForOwner();
    list.erase(std::remove_if(list.begin(), list.end(), [w](const auto& p) { return !p.second || p.second == w; }),
               list.end());
}

// The due windows are first moved out of the list and shown afterwards, because showing can change
// the list and would upset the iteration. They are held in QPointers since showing one may delete
// another. The call repeats for each window shown, so a chain of A owning B owning C appears in
// that order.
void ShowWaitingFor(QWidget* owner)
{
    std::vector<QPointer<QWidget>> due;
    auto& list = WaitingForOwner();
    for (auto it = list.begin(); it != list.end();) {
        if (!it->first || !it->second || it->first == owner) {
            if (it->first == owner && it->second)
                due.push_back(it->second);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (const QPointer<QWidget>& w : due)
        if (w) {
            LinkToOwner(w);
            w->show();
            ShowWaitingFor(w);
        }
}

} // namespace

// Returns whether the window was visible before, as Windows does, and not whether the call worked.
// At the end WS_VISIBLE is set again from the widget's real state, and the windows waiting for
// this one are shown.
BOOL CWnd::ShowWindow(int nCmdShow)
{
    QWidget* w = GetWidget();
    if (!w)
        return FALSE;
    // WS_VISIBLE is the window's own flag; a shown child of a hidden parent has it
    BOOL wasVisible = !w->isHidden();
    if (nCmdShow != SW_HIDE)
        ForgetWaiting(w);
    // Just the plain kinds of show can wait for the owner. Maximising, minimising and restoring
    // act at once.
    const bool plainShow = nCmdShow == SW_SHOWNOACTIVATE || nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOW ||
                           nCmdShow == SW_SHOWNORMAL;
    // WS_VISIBLE is set although the widget is still hidden, because the program has asked for the
    // window to be shown; ShowWaitingFor makes it appear once the owner is up.
    if (plainShow && w->isHidden() && MustWaitForOwner(w)) {
        WaitingForOwner().emplace_back(w->parentWidget()->window(), w);
        m_dwStyle |= WS_VISIBLE;
        return wasVisible;
    }
    switch (nCmdShow) {
    case SW_HIDE:
        ForgetWaiting(w);
        w->hide();
        break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: w->showMinimized(); break;
    case SW_RESTORE: w->showNormal(); break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        LinkToOwner(w);
        // The attribute is set just around this one show. Left on, it would keep later ordinary
        // shows from activating the window as well.
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        w->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    default:
        LinkToOwner(w);
        w->show();
        if (w->isWindow()) {
            w->raise();
            w->activateWindow();
        }
        break;
    }
    if (!w->isHidden())
        m_dwStyle |= WS_VISIBLE;
    else
        m_dwStyle &= ~WS_VISIBLE;
    if (w->isWindow() && w->isVisible())
        ShowWaitingFor(w);
    return wasVisible;
}

// True just when the window is really on screen, parents included. The return value of ShowWindow,
// in contrast, tells about the window's own flag.
BOOL CWnd::IsWindowVisible() const { return m_pWidget && m_pWidget->isVisible(); }
BOOL CWnd::IsIconic() const { return m_pWidget && m_pWidget->isMinimized(); }

// Zero for children, whose widget is the whole window. For a top-level window the margins are
// computed from the styles and not asked from the window manager, so a rectangle set with
// MoveWindow reads back the same from GetWindowRect.
CRect CWnd::NonClientMargins() const
{
    if (!m_pWidget || !m_pWidget->isWindow())
        return CRect(0, 0, 0, 0);
    // A frame draws its menu bar inside its widget, above the client area
    const bool menuOutside = m_pMenu != nullptr && !qobject_cast<QMainWindow*>(m_pWidget.data());
    return MarginsFor(m_dwStyle, m_dwExStyle, menuOutside);
}

// With a caption and a thick frame, position (100, 100) and size 300 by 200 put the widget at
// (104, 123) with 292 by 173. A size smaller than the margins ends at 0. For a child the position
// counts from its parent and no margins apply.
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    QWidget* w = GetWidget();
    if (!w)
        return;
    // A top-level window's rectangle is its outer one; the widget is its client area.
    CRect m = NonClientMargins();
    FitWidgetSize(nWidth, nHeight);
    w->setGeometry(x + m.left, y + m.top, std::max(0, nWidth - m.left - m.right), std::max(0, nHeight - m.top - m.bottom));
    if (bRepaint)
        w->update();
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    if (lpRect)
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    QWidget* w = GetWidget();
    if (!w)
        return FALSE;
    // The wnd... objects serve as markers and are compared by address, so a copy of one would not
    // be recognised. The topmost state is a style, and ModifyStyleEx rebuilds the window flags
    // from it.
    if (pWndInsertAfter == &wndTopMost && !(nFlags & SWP_NOZORDER))
        ModifyStyleEx(0, WS_EX_TOPMOST);
    else if (pWndInsertAfter == &wndNoTopMost && !(nFlags & SWP_NOZORDER))
        ModifyStyleEx(WS_EX_TOPMOST, 0);
    if (nFlags & SWP_FRAMECHANGED)
        ApplyWindowFlags();
    // Starts from the present rectangle and replaces just the parts that the flags leave open. A
    // child's rectangle is first brought into its parent's coordinates, because MoveWindow expects
    // those.
    CRect r;
    GetWindowRect(&r);
    if (CWnd* parent = (w->isWindow() ? nullptr : GetParent()))
        parent->ScreenToClient(&r);
    if (!(nFlags & SWP_NOMOVE))
        r = CRect(x, y, x + r.Width(), y + r.Height());
    // The size is applied after the move, from the new corner. A window at (10, 10, 110, 60) moved
    // to (30, 40) becomes (30, 40, 130, 90), and with a size of 50 by 20 then (30, 40, 80, 60).
    if (!(nFlags & SWP_NOSIZE))
        r.right = r.left + cx, r.bottom = r.top + cy;
    // Skipped just when both the move and the size are switched off, so a call that changes
    // nothing but the order or the visibility leaves the geometry alone.
    if (!(nFlags & (SWP_NOMOVE | SWP_NOSIZE)) || (nFlags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        MoveWindow(&r, !(nFlags & SWP_NOREDRAW));
    if (!(nFlags & SWP_NOZORDER) && (pWndInsertAfter == &wndTop || pWndInsertAfter == &wndTopMost))
        w->raise();
    else if (!(nFlags & SWP_NOZORDER) && pWndInsertAfter == &wndBottom)
        w->lower();
    if (nFlags & SWP_SHOWWINDOW)
        ShowWindow((nFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (nFlags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    if (!lpRect)
        return;
    *lpRect = RECT{};
    if (!m_pWidget)
        return;
    // Where the window keeps its children in a separate inner widget, that widget is the client
    // area. Otherwise it is the window's own widget.
    QWidget* client = ChildParentWidget();
    if (client && client != m_pWidget) {
        if (m_pWidget->layout())
            m_pWidget->layout()->activate(); // the client area's size follows the window's
    } else {
        client = m_pWidget;
    }
    // The upper left corner stays (0, 0), so right and bottom are the width and height. A plain
    // window 300 by 200 with WS_VSCROLL reports 284 by 200, since its bar is 16 wide.
    lpRect->right = client->width();
    lpRect->bottom = client->height();
    if (client == m_pWidget && qobject_cast<QmWndHost*>(client)) {
        // A plain window's own scroll bars take their room from the client area
        if (m_dwStyle & WS_VSCROLL)
            lpRect->right = std::max(0, lpRect->right - GetSystemMetrics(SM_CXVSCROLL));
        if (m_dwStyle & WS_HSCROLL)
            lpRect->bottom = std::max(0, lpRect->bottom - GetSystemMetrics(SM_CYHSCROLL));
    }
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    if (!lpRect)
        return;
    *lpRect = RECT{};
    if (!m_pWidget)
        return;
    // Adds the margins that MoveWindow takes off: a widget at (104, 123) with 292 by 173 and
    // margins of 4, 23, 4 and 4 gives back (100, 100, 400, 300).
    QPoint tl = m_pWidget->isWindow() ? m_pWidget->geometry().topLeft() : m_pWidget->mapToGlobal(QPoint(0, 0));
    CRect m = NonClientMargins();
    lpRect->left = tl.x() - m.left;
    lpRect->top = tl.y() - m.top;
    lpRect->right = tl.x() + m_pWidget->width() + m.right;
    lpRect->bottom = tl.y() + m_pWidget->height() + m.bottom;
}

// Uses the same origin as GetWindowRect. The two must agree, or positions turned from screen to
// client coordinates would be off by the difference.
static QPoint ClientOrigin(const QWidget* w)
{
    return w->isWindow() ? w->geometry().topLeft() : w->mapToGlobal(QPoint(0, 0));
}

void CWnd::ClientToScreen(LPPOINT p) const
{
    if (p && m_pWidget) {
        QPoint o = ClientOrigin(m_pWidget);
        p->x += o.x();
        p->y += o.y();
    }
}
void CWnd::ClientToScreen(LPRECT r) const
{
    if (r && m_pWidget) {
        QPoint o = ClientOrigin(m_pWidget);
        r->left += o.x(), r->right += o.x(), r->top += o.y(), r->bottom += o.y();
    }
}
void CWnd::ScreenToClient(LPPOINT p) const
{
    if (p && m_pWidget) {
        QPoint o = ClientOrigin(m_pWidget);
        p->x -= o.x();
        p->y -= o.y();
    }
}
void CWnd::ScreenToClient(LPRECT r) const
{
    if (r && m_pWidget) {
        QPoint o = ClientOrigin(m_pWidget);
        r->left -= o.x(), r->right -= o.x(), r->top -= o.y(), r->bottom -= o.y();
    }
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    if (!m_pWidget)
        return;
    CRect r;
    GetWindowRect(&r);
    // The window is centred on the screen unless a visible owner is found, whose rectangle then
    // takes over. A child is centred in its parent's client area instead, in the parent's
    // coordinates.
    CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    CWnd* owner = pAlternateOwner ? pAlternateOwner : GetParent();
    if (owner && owner->IsWindowVisible() && owner != this)
        owner->GetWindowRect(&area);
    if (!m_pWidget->isWindow() && GetParent()) {
        GetParent()->GetClientRect(&area);
        GetParent()->ScreenToClient(&r);
    }
    // For an area starting at 100 and 800 wide, a window 300 wide gets x = 100 + (800 - 300) / 2 =
    // 350. A window larger than the area sticks out evenly on both sides, possibly at a negative
    // position.
    int x = area.left + (area.Width() - r.Width()) / 2;
    int y = area.top + (area.Height() - r.Height()) / 2;
    MoveWindow(x, y, r.Width(), r.Height());
}

// --- text, fonts, icons --------------------------------------------------------------------

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    QWidget* w = GetWidget();
    if (!w)
        return;
    // A control that handles WM_SETTEXT itself (a subclassed edit) gets the text as that message
    if (w->property("qm_text_message").value<quintptr>() == quintptr(this)) {
        SendMessage(WM_SETTEXT, 0, LPARAM(lpszString ? lpszString : ""));
        return;
    }
    QString s = ToQString(lpszString ? lpszString : "");
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(s);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable())
            c->setEditText(s);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(s);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(s);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(s);
    else if (w->isWindow())
        w->setWindowTitle(s);
    // Keeps the text for widgets that have no text of their own. GetWindowText falls back on this
    // property when none of its known widget kinds fits.
    w->setProperty("qm_text", s);
}

void CWnd::GetWindowText(CString& rString) const
{
    // The text is read from the live control, so it includes what the user typed since the last
    // SetWindowText. A window without a widget gives an empty string.
    QWidget* w = GetWidget();
    rString.Empty();
    if (!w)
        return;
    QString s;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        s = e->text();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        s = c->currentText();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        s = b->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
        s = l->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        s = g->title();
    else if (auto* sb = qobject_cast<QAbstractSpinBox*>(w))
        s = sb->text(); // a date or time picker shows its value
    else if (w->isWindow())
        s = w->windowTitle();
    else
        s = w->property("qm_text").toString();
    rString = FromQString(s);
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    if (!lpszStringBuf || nMaxCount <= 0)
        return 0;
    CString s;
    GetWindowText(s);
    // One place is kept for the terminating zero. A text of 10 in a buffer of 8 copies 7, puts the
    // zero at index 7 and returns 7, so the return value does not show that the text was cut.
    int n = std::min(s.GetLength(), nMaxCount - 1);
    std::copy(s.GetString(), s.GetString() + n, lpszStringBuf);
    lpszStringBuf[n] = 0;
    return n;
}

int CWnd::GetWindowTextLength() const
{
    CString s;
    GetWindowText(s);
    return s.GetLength();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // Just the pointer is kept, so the caller's font object has to live as long as the window
    // refers to it. Null is remembered too, but leaves the widget's present font in place.
    m_pFont = pFont;
    if (!m_pWidget || !pFont)
        return;
    LOGFONT lf{};
    if (pFont->GetLogFont(&lf))
        m_pWidget->setFont(FontFromLogFont(lf));
    if (bRedraw)
        m_pWidget->update();
    // A control that watches WM_SETFONT learns of the new font after it was set
    if (m_pWidget->property("qm_text_message").value<quintptr>() == quintptr(this))
        SendMessage(WM_SETFONT, WPARAM(pFont), bRedraw);
}

void CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    // An HICON here is a pointer to a QIcon. The widget takes its own copy, and the big and small
    // variants are not told apart.
    if (m_pWidget && hIcon)
        m_pWidget->setWindowIcon(*static_cast<const QIcon*>(hIcon));
}

void CWnd::Invalidate(BOOL bErase)
{
    InvalidateRect(nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    if (!m_pWidget)
        return;
    // A RECT's right and bottom lie just outside the area, while QRect is built from a width and a
    // height, hence the differences. Null stands for the whole widget.
    const QRect r = lpRect ? QRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top)
                           : m_pWidget->rect();
    // The surface that keeps the window's pixels must learn of the area as well, because
    // UpdateWindow asks it, and not Qt, whether there is something to paint.
    if (QmWndSurface* s = QmWndSurface::Of(m_pWidget))
        s->Invalidate(r);
    m_pWidget->update(r);
}

void CWnd::UpdateWindow()
{
    if (!m_pWidget || !m_pWidget->isVisible())
        return;
    // A window that keeps its pixels paints only what was invalidated, and nothing when nothing was
    if (QmWndSurface* s = QmWndSurface::Of(m_pWidget)) {
        if (s->NeedsPaint())
            m_pWidget->repaint(s->PendingRegion());
        return;
    }
    m_pWidget->repaint();
}

// --- input state ---------------------------------------------------------------------------

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (!m_pWidget)
        return FALSE;
    // Read before the change, since the return value tells whether the window was disabled until
    // now, as with the Windows call.
    BOOL wasDisabled = !m_pWidget->isEnabled();
    m_pWidget->setEnabled(bEnable != FALSE);
    if (bEnable)
        m_dwStyle &= ~WS_DISABLED;
    else
        m_dwStyle |= WS_DISABLED;
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_pWidget && m_pWidget->isEnabled(); }

CWnd* CWnd::SetFocus()
{
    // The previous focus window has to be read before the activation below, which can itself move
    // the focus.
    CWnd* old = GetFocus();
    if (m_pWidget) {
        // SetFocus activates the window at once, as Windows does; Qt's own activation would
        // only arrive with the next pass of the event loop
        if (QWidget* top = m_pWidget->window(); top && !top->isActiveWindow() && top->isVisible())
            ActivateNow(top);
        m_pWidget->setFocus(Qt::OtherFocusReason);
    }
    return old;
}

// activateWindow asks the window system, whose answer comes later as an event. setActiveWindow
// changes Qt's own record at once, so code that asks for the active window or the focus right
// afterwards gets the new one.
void ActivateNow(QWidget* top)
{
    top->activateWindow();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(top);
    QT_WARNING_POP
}

// The focus is often in an inner widget, such as the edit field of a combo box, so the search
// walks up to the first widget that has a window.
CWnd* CWnd::GetFocus() { return qApp ? FromWidget(QApplication::focusWidget(), true) : nullptr; }

// Just a record of which window asked for the mouse; setting it makes no grab in Qt. GetCapture
// looks the handle up in the live table, so a window destroyed while it had the capture reads as
// null.
static HWND g_capture = nullptr;

CWnd* CWnd::SetCapture()
{
    CWnd* old = GetCapture();
    g_capture = m_hWnd;
    return old;
}

CWnd* CWnd::GetCapture() { return FromHandle(g_capture); }

BOOL ReleaseCapture()
{
    g_capture = nullptr;
    return TRUE;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint)
        return FALSE;
    QPoint p = QCursor::pos();
    lpPoint->x = p.x();
    lpPoint->y = p.y();
    return TRUE;
}

HINSTANCE AfxGetResourceHandle() { return nullptr; }
LPCTSTR AfxGetAppName() { return AfxGetApp() ? AfxGetApp()->m_pszAppName : "Quillmark"; }

CWnd* CWnd::GetActiveWindow() { return qApp ? FromWidget(QApplication::activeWindow(), true) : nullptr; }

CWnd* CWnd::SetActiveWindow()
{
    CWnd* old = GetActiveWindow();
    if (m_pWidget && m_pWidget->isVisible())
        ActivateNow(m_pWidget->window());
    return old;
}

BOOL CWnd::SetForegroundWindow()
{
    if (!m_pWidget)
        return FALSE;
    m_pWidget->raise();
    ActivateNow(m_pWidget->window());
    return TRUE;
}

void CWnd::BringWindowToTop()
{
    if (m_pWidget) {
        m_pWidget->raise();
        if (m_pWidget->isWindow())
            m_pWidget->activateWindow();
    }
}

// Bits in both masks end up set, because dwAdd is applied last. FALSE means the style was already
// so, and then nFlags is ignored too. The exclusive or of the old and the new style picks out what
// changed, so the widget is touched just for those bits.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD old = m_dwStyle;
    m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
    if (m_dwStyle == old)
        return FALSE;
    if (m_pWidget) {
        if ((old ^ m_dwStyle) & WS_DISABLED)
            m_pWidget->setEnabled(!(m_dwStyle & WS_DISABLED));
        if ((old ^ m_dwStyle) & WS_VISIBLE)
            m_pWidget->setVisible(m_dwStyle & WS_VISIBLE);
        if ((old ^ m_dwStyle) & (WS_VSCROLL | WS_HSCROLL))
            SyncScrollBars();
        if (m_pWidget->isWindow())
            ApplyWindowFlags();
    }
    // The move, size and order flags are fixed here, so nFlags can add something like a frame
    // change without moving the window. With no marker window given, SetWindowPos does not come
    // back into ModifyStyleEx.
    if (nFlags)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD old = m_dwExStyle;
    m_dwExStyle = (m_dwExStyle & ~dwRemove) | dwAdd;
    if (m_dwExStyle == old)
        return FALSE;
    if (m_pWidget && m_pWidget->isWindow())
        ApplyWindowFlags();
    if (nFlags)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

// Rebuilds the title bar hints from the style bits, keeping just the window kind from the old
// flags. CustomizeWindowHint tells Qt to use the hints as given and not add its usual ones.
// Without a full WS_CAPTION the window has no frame at all.
void CWnd::ApplyWindowFlags()
{
    QWidget* w = GetWidget();
    if (!w || !w->isWindow())
        return;
    Qt::WindowFlags f = (w->windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint;
    if ((m_dwStyle & WS_CAPTION) != WS_CAPTION)
        f |= Qt::FramelessWindowHint;
    else {
        f |= Qt::WindowTitleHint;
        // The buttons belong to the system menu, so minimise and maximise need WS_SYSMENU besides
        // their own style bit.
        if (m_dwStyle & WS_SYSMENU)
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if ((m_dwStyle & WS_SYSMENU) && (m_dwStyle & WS_MINIMIZEBOX))
            f |= Qt::WindowMinimizeButtonHint;
        if ((m_dwStyle & WS_SYSMENU) && (m_dwStyle & WS_MAXIMIZEBOX))
            f |= Qt::WindowMaximizeButtonHint;
        if (m_dwExStyle & WS_EX_CONTEXTHELP)
            f |= Qt::WindowContextHelpButtonHint;
    }
    if (m_dwExStyle & WS_EX_TOPMOST)
        f |= Qt::WindowStaysOnTopHint;
    // Setting window flags hides the widget and may rebuild its native window, so this is avoided
    // when nothing changed; otherwise a harmless style change would make the window flicker.
    if (f == w->windowFlags())
        return;
    bool visible = w->isVisible();
    // setWindowFlags can lose the position and leaves the window hidden, so geometry and
    // visibility are saved and put back. The owner link belongs to the native window and is made
    // again before the show.
    QRect g = w->geometry();
    w->setWindowFlags(f);
    w->setGeometry(g);
    if (visible) {
        LinkToOwner(w);
        w->show();
    }
}

// --- family --------------------------------------------------------------------------------

CWnd* CWnd::GetParent() const { return m_pWidget ? FromWidget(m_pWidget->parentWidget(), true) : nullptr; }

// Climbs from the widget's top-level window along the owners: from a button in a dialog owned by
// another dialog over the main frame, it arrives at the frame. It stops early at an owner that has
// no CWnd.
CWnd* CWnd::GetTopLevelParent() const
{
    if (!m_pWidget)
        return nullptr;
    CWnd* top = FromWidget(m_pWidget->window(), false);
    // An owned popup's owner chain ends at the unowned window
    while (top && top->GetWidget()->parentWidget()) {
        CWnd* owner = FromWidget(top->GetWidget()->parentWidget()->window(), false);
        if (!owner || owner == top)
            break;
        top = owner;
    }
    return top;
}

// The search starts at the parent, so a frame asked for its own parent frame does not find itself.
CFrameWnd* CWnd::GetParentFrame() const
{
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (p->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(p);
    return nullptr;
}

// Finds the nearest windows below this one. Widgets without a CWnd, such as layout containers, are
// looked through, but the search does not go on below a window it has found; those are that
// window's children. Owned top-level windows are included.
std::vector<CWnd*> CWnd::GetChildWindows() const
{
    std::vector<CWnd*> out;
    if (!m_pWidget)
        return out;
    std::vector<QWidget*> todo;
    for (QObject* o : m_pWidget->children())
        if (auto* w = qobject_cast<QWidget*>(o))
            todo.push_back(w);
    // Walked by index because the list grows during the loop and a growing vector makes iterators
    // invalid.
    for (size_t i = 0; i < todo.size(); ++i) {
        if (CWnd* c = FromWidget(todo[i], false)) {
            if (c != this)
                out.push_back(c);
            continue;
        }
        for (QObject* o : todo[i]->children())
            if (auto* w = qobject_cast<QWidget*>(o))
                todo.push_back(w);
    }
    return out;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    // Owned popups are passed over, since they all carry id 0 and would otherwise be taken for a
    // control with that id. With duplicate ids the first one found wins.
    for (CWnd* c : GetChildWindows())
        if (c->m_nID == nID && !(c->GetWidget() && c->GetWidget()->isWindow()))
            return c;
    return nullptr;
}

int CWnd::SetDlgCtrlID(int nID)
{
    int old = m_nID;
    m_nID = nID;
    return old;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* c = GetDlgItem(nID))
        c->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    if (CWnd* c = GetDlgItem(nID))
        c->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    for (CWnd* c : GetChildWindows()) {
        // The handle is saved before the message because the handler may destroy the child; the
        // child is entered again just when that handle is still live.
        HWND h = c->m_hWnd;
        c->SendMessage(message, wParam, lParam);
        if (bDeep && FromHandle(h))
            c->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

// --- timers --------------------------------------------------------------------------------

int CWnd::ClampTimerPeriod(UINT nElapse)
{
    // Windows' USER_TIMER_MINIMUM and USER_TIMER_MAXIMUM
    if (nElapse < 10u)
        return 10;
    // QTimer takes an int, and a larger value would turn negative in the cast. Together with the
    // lower bound, 1 becomes 10, 500 stays, and 0x80000000 becomes 0x7FFFFFFF.
    if (nElapse > 0x7FFFFFFFu)
        return 0x7FFFFFFF;
    return int(nElapse);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD))
{
    if (!m_hWnd || !qApp)
        return 0;
    // The callback is replaced also when the id already has a timer, so setting it again with null
    // switches that timer over to WM_TIMER messages.
    m_timerProcs[nIDEvent] = lpfnTimer;
    QTimer*& t = m_timers[nIDEvent];
    if (!t) {
        // The timer has no Qt parent. m_timers owns it, and KillTimer or DestroyTimers must
        // release it.
        t = new QTimer;
        t->setTimerType(Qt::PreciseTimer);
        HWND h = m_hWnd;
        unsigned long long serial = SerialOf(h);
        // The tick holds the handle and its serial and not this object, and checks them before the
        // cast, so a tick for a window that is gone does nothing. The timer is also the
        // connection's context, which ends the connection with it.
        QObject::connect(t, &QTimer::timeout, t, [h, serial, nIDEvent] {
            if (SerialOf(h) != serial)
                return;
            CWnd* w = static_cast<CWnd*>(h);
            auto proc = w->m_timerProcs.find(nIDEvent);
            // A callback takes the place of the message: OnTimer is reached just for timers set
            // without one.
            if (proc != w->m_timerProcs.end() && proc->second)
                proc->second(h, WM_TIMER, nIDEvent, DWORD(GetTickCount()));
            else
                w->Dispatch(WM_TIMER, nIDEvent, 0);
        });
    }
    t->start(ClampTimerPeriod(nElapse)); // a live id restarts with the new period
    return nIDEvent ? nIDEvent : 1;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    auto it = m_timers.find(nIDEvent);
    if (it == m_timers.end())
        return FALSE;
    it->second->stop();
    it->second->deleteLater(); // the handler may be running inside this timer's signal
    m_timers.erase(it);
    m_timerProcs.erase(nIDEvent);
    return TRUE;
}

// Answers the period after clamping, so a timer set with 1 reports 10. Unknown ids and stopped
// timers give 0.
int CWnd::GetTimerPeriod(UINT_PTR nIDEvent) const
{
    auto it = m_timers.find(nIDEvent);
    return it == m_timers.end() || !it->second->isActive() ? 0 : it->second->interval();
}

// Timers are deleted later where an event loop exists, because this can be reached from inside a
// tick, for example when OnTimer destroys its own window.
void CWnd::DestroyTimers()
{
    for (auto& [id, t] : m_timers) {
        t->stop();
        if (qApp)
            t->deleteLater();
        else
            delete t;
    }
    m_timers.clear();
    m_timerProcs.clear();
}

// --- messages ------------------------------------------------------------------------------

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    return QmMessageBox(this, lpszText, lpszCaption, nType);
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    // Just the pointer is stored. Its presence alone makes NonClientMargins count a menu row of
    // 19, except where the widget is a QMainWindow.
    m_pMenu = pMenu;
    return TRUE;
}

LPCTSTR AfxRegisterWndClass(UINT, HCURSOR, void*, HICON) { return "QmWnd"; }

BOOL IsWindow(HWND hWnd) { return CWnd::FromHandle(hWnd) != nullptr; }

void LinkToOwner(QWidget* top)
{
    if (!top || !top->isWindow() || !top->parentWidget())
        return;
    // Qt links a window to its owner only when the owner's native window exists as the
    // window's is made; the screens open before the main frame shows, so both are made here.
    // X11 then writes WM_TRANSIENT_FOR for windows of the dialog kind, which owned windows are.
    QWidget* owner = top->parentWidget()->window();
    // winId is called for its side effect of creating the native window. The owner's has to exist
    // before the link can be set through the QWindow handles.
    owner->winId();
    top->winId();
    QWindow* handle = top->windowHandle();
    if (handle && owner->windowHandle() && handle->transientParent() != owner->windowHandle())
        handle->setTransientParent(owner->windowHandle());
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, void (*lpTimerFunc)(HWND, UINT, UINT_PTR, DWORD))
{
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->SetTimer(nIDEvent, uElapse, lpTimerFunc) : 0;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->KillTimer(uIDEvent) : FALSE;
}

// May be called from another thread, as just the table is read here. TRUE means queued, not
// handled. The parameters travel as plain numbers, so whatever they point to must stay alive until
// the message runs.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    unsigned long long serial = SerialOf(hWnd);
    if (!serial || !qApp)
        return FALSE;
    // A posted message is a queued call on the user-interface thread; it is dropped when the
    // window is destroyed before it runs.
    QMetaObject::invokeMethod(
        QmWndBridge::Instance(),
        [hWnd, serial, message, wParam, lParam] {
            if (SerialOf(hWnd) == serial)
                static_cast<CWnd*>(hWnd)->Dispatch(message, wParam, lParam);
        },
        Qt::QueuedConnection);
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!SerialOf(hWnd))
        return 0;
    // On the user-interface thread the window is called directly. A blocking queued call to the
    // caller's own thread would wait for itself forever.
    if (OnUiThread())
        return static_cast<CWnd*>(hWnd)->Dispatch(message, wParam, lParam);
    unsigned long long serial = SerialOf(hWnd);
    LRESULT result = 0;
    // The caller waits until the user-interface thread has run the call, which is why the lambda
    // may refer to local variables and write result. The caller must hold no lock that the handler
    // needs, or both threads would stand still.
    QMetaObject::invokeMethod(
        QmWndBridge::Instance(),
        [&] {
            if (SerialOf(hWnd) == serial)
                result = static_cast<CWnd*>(hWnd)->Dispatch(message, wParam, lParam);
        },
        Qt::BlockingQueuedConnection);
    return result;
}

void AfxPostQuitMessage(int nExitCode)
{
    // Queued so that the handler that asked for the end can still finish, and messages queued
    // earlier run first. Without an application there is no loop to end and nothing happens.
    if (qApp)
        QMetaObject::invokeMethod(qApp, [nExitCode] { QCoreApplication::exit(nExitCode); }, Qt::QueuedConnection);
}

