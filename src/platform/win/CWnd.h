#pragma once
// A window of the framework on one QWidget.
//
// A CWnd either owns a widget it made (Create, CreateEx: a plain widget whose painting and
// input come to the CWnd's handlers) or is attached to a widget that another part made (the
// controls of a dialog, a Qt widget given to Attach). The window handle is the CWnd's address;
// FromHandle and the widget's back pointer lead from a widget to the CWnd last attached to it,
// so a dialog member bound with DDX_Control takes over its control as subclassing does.
//
// Messages: handlers are virtual functions called by WindowProc, which derived classes may
// override for their own messages. Commands (WM_COMMAND and control notifications) go through
// OnCommand to OnCmdMsg, which looks up the handlers a class mapped with MapCommand,
// MapCommandRange, MapNotify and MapUpdateCommandUI. PostMessage is a queued call on the
// user-interface thread, dropped when the window is gone before it runs; SendMessage calls
// WindowProc directly (from another thread it waits for the user-interface thread).
//
// Timers are keyed by window and id: SetTimer on a live id restarts it with the new period;
// periods are clamped to 10 ms .. 2^31-1 ms as Windows clamps them; OnTimer(id) runs on the
// user-interface thread, also inside modal loops; destroying the window ends its timers.
#include "platform/win/CCmdTarget.h"
#include "platform/base/CString.h"
#include "platform/win/WinDefs.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CDC;
class CFont;
class CMenu;
class CCmdUI;
class CFrameWnd;
class CScrollBar;
class QTimer;

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    // The CWnd of a handle, or null when no such window exists any more
    static CWnd* FromHandle(HWND hWnd);
    // The CWnd last attached to a widget (or to its nearest ancestor with one when walk is set)
    static CWnd* FromWidget(const QWidget* w, bool walkUp = false);
    QWidget* GetWidget() const { return m_pWidget.data(); }
    // Expires when the CWnd object is deleted: a holder that outlives a window which deletes
    // itself (a frame) tests it before it touches the object again
    std::weak_ptr<int> GetLifeToken() const { return m_alive; }

    // Creation of a plain window: a child when the style has WS_CHILD, else a top-level
    // window owned by the parent. PreCreateWindow may change the record first; OnCreate
    // returning -1 fails the creation.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    // Wraps a widget made elsewhere; the CWnd does not own it
    BOOL Attach(QWidget* pWidget);
    QWidget* Detach();
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // A message handed to the window's handlers (timers, posted messages, Qt's events)
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); }
    virtual BOOL DestroyWindow();

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void PostNcDestroy() {}
    // Runs once the CWnd is bound to its widget: by Create, SubclassDlgItem and Attach
    virtual void PreSubclassWindow() {}

    // Handlers (the default ones do what Windows' default window procedure does)
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct) { return 0; }
    virtual void OnDestroy() {}
    virtual void OnClose();
    virtual void OnTimer(UINT_PTR nIDEvent) {}
    virtual void OnPaint();
    virtual void OnSize(UINT nType, int cx, int cy) {}
    virtual void OnMove(int x, int y) {}
    virtual void OnShowWindow(BOOL bShow, UINT nStatus) {}
    virtual void OnSetFocus(CWnd* pOldWnd) {}
    virtual void OnKillFocus(CWnd* pNewWnd) {}
    virtual void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {}
    virtual BOOL OnNcActivate(BOOL bActive) { return TRUE; }
    virtual void OnSysCommand(UINT nID, LPARAM lParam);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {}
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {}
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {}
    virtual void OnLButtonDown(UINT nFlags, CPoint point) {}
    virtual void OnLButtonUp(UINT nFlags, CPoint point) {}
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point) {}
    virtual void OnRButtonDown(UINT nFlags, CPoint point) {}
    virtual void OnRButtonUp(UINT nFlags, CPoint point) {}
    virtual void OnMouseMove(UINT nFlags, CPoint point) {}
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) { return FALSE; }
    virtual void OnContextMenu(CWnd* pWnd, CPoint pos) {}
    virtual void OnParentNotify(UINT message, LPARAM lParam) {}
    virtual BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
    // WM_SETCURSOR, sent before every WM_MOUSEMOVE; TRUE when the window set the cursor
    virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) { return FALSE; }
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {}
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {}

    // Visibility, geometry, text
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetClientRect(LPRECT lpRect) const;
    // Outer rectangle in screen coordinates (a top-level window's frame from its style)
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void SetWindowText(LPCTSTR lpszString);
    void GetWindowText(CString& rString) const;
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const { return m_pFont; }
    void SetIcon(HICON hIcon, BOOL bBigIcon);

    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    void RedrawWindow() { Invalidate(); }

    // A device context on the client area outside the paint, or null while the window is not
    // shown (drawing on it would be lost) or keeps no pixels to draw on (RetainSurface); the
    // caller gives it back with ReleaseDC. WindowSurface.cpp.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);
    // Moves the client area's pixels (of lpRect, or all of them), only within lpClipRect, and
    // invalidates what they uncover; without lpRect the child windows move with them. A window
    // that keeps no pixels is invalidated over that area instead.
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr);

    // The window's own scroll bars, shown while the style has WS_VSCROLL or WS_HSCROLL, at the
    // right and the bottom beside the client area (GetClientRect leaves them out). Operating one
    // sends WM_VSCROLL or WM_HSCROLL with the SB_ code and, for SB_THUMBTRACK and
    // SB_THUMBPOSITION, the thumb's position (its 16 low bits, as the message carries it); the
    // bar's position moves only by SetScrollPos or SetScrollInfo, as under Windows. Setting a
    // range that leaves nothing to scroll hides the bar unless SIF_DISABLENOSCROLL is given, and
    // one with something to scroll shows it. Only plain windows (Create, CreateEx) have them.
    // WindowScrollBars.cpp.
    // (TRUE when the window has the bar, as the framework answers; the position is GetScrollPos's)
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    // A separate scroll-bar control that stands for the window's own bar (a splitter's); none here
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const { return nullptr; }
    // The separate control when there is one, else the window's own bar shown or hidden
    void EnableScrollBarCtrl(int nBar, BOOL bEnable = TRUE);

    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    // Mouse capture: Qt already sends a pressed button's moves to the pressed window; the
    // capture is kept so that callers can ask who holds it
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow();
    void BringWindowToTop();

    DWORD GetStyle() const { return m_dwStyle; }
    DWORD GetExStyle() const { return m_dwExStyle; }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    // Family
    CWnd* GetParent() const;
    CWnd* GetOwner() const { return GetParent(); }
    CWnd* GetTopLevelParent() const;
    CFrameWnd* GetParentFrame() const;
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const { return m_nID; }
    int SetDlgCtrlID(int nID);
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    // Sends the message to every descendant that has a CWnd (WM_INITIALUPDATE, ...)
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);
    std::vector<CWnd*> GetChildWindows() const;

    // Timers; with a timer procedure, the procedure is called instead of OnTimer
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD) = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    // The period a live timer runs with, 0 when the id has no timer (tests, diagnostics)
    int GetTimerPeriod(UINT_PTR nIDEvent) const;
    static int ClampTimerPeriod(UINT nElapse);

    // Messages
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

    CMenu* GetMenu() const { return m_pMenu; }
    virtual BOOL SetMenu(CMenu* pMenu);


protected:
    // Creates the widget a Create call makes; frames and dialogs make their own kind
    virtual QWidget* CreateWidget(QWidget* parent, bool topLevel);
    // Where child windows' widgets go (a frame's client area)
    virtual QWidget* ChildParentWidget() const { return GetWidget(); }
    // Applies the styles that change a top-level window's decoration
    void ApplyWindowFlags();
    // Non-client sizes (left, top, right, bottom) of a top-level window for its style
    CRect NonClientMargins() const;
    // Wraps a widget the CWnd made itself and destroys with its window
    BOOL AttachOwned(QWidget* pWidget);
    void SetStyleBits(DWORD dwStyle, DWORD dwExStyle) { m_dwStyle = dwStyle; m_dwExStyle = dwExStyle; }
    void DestroyTimers();
    // The window keeps its pixels between paints, as a Windows window does: WM_PAINT paints only
    // what was invalidated, GetDC draws on the kept pixels and ScrollWindow moves them. For a
    // plain window, called once it exists (WindowSurface.cpp).
    void RetainSurface();
    // Places the window's own scroll bars after a change of its style or size
    void SyncScrollBars();
    // The widget size for a MoveWindow to (cx, cy), which a class may change (a drop-down combo
    // box keeps the height of its selection field)
    virtual void FitWidgetSize(int& cx, int& cy) {}

    friend class QmWndBridge;
    friend class CWinApp;

private:
    void BindWidget(QWidget* w, bool owns);
    void UnbindWidget();

    QPointer<QWidget> m_pWidget;
    bool m_bOwnsWidget = false;
    bool m_bDestroying = false;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    int m_nID = 0;
    CFont* m_pFont = nullptr;
    CMenu* m_pMenu = nullptr;
    std::map<UINT_PTR, QTimer*> m_timers;
    std::map<UINT_PTR, void (*)(HWND, UINT, UINT_PTR, DWORD)> m_timerProcs;
    std::shared_ptr<int> m_alive; // tested by queued calls before they touch the CWnd
};

// Window classes carry no behaviour here; the name is kept for callers that pass it on
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, void* hbrBackground = nullptr, HICON hIcon = nullptr);

BOOL IsWindow(HWND hWnd);
// A top-level window with an owner stays in front of it: the window manager is told so (a
// transient window of the owner's) before the window shows
void LinkToOwner(QWidget* top);
// Makes a shown top-level widget the active window now (Qt's activation is queued)
void ActivateNow(QWidget* top);
BOOL ReleaseCapture();
BOOL GetCursorPos(LPPOINT lpPoint);
// The screen position of the last mouse message a window received (x in the low word, y in the
// high word), as a handler of it reads where the mouse was
HINSTANCE AfxGetResourceHandle();
LPCTSTR AfxGetAppName();
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, void (*lpTimerFunc)(HWND, UINT, UINT_PTR, DWORD));
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
void AfxPostQuitMessage(int nExitCode);
