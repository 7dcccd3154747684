#pragma once
// The common controls as dialogs use them: static texts and icons, buttons, edit boxes, list
// boxes and combo boxes, each a CWnd on its Qt widget. Notifications reach the parent as
// WM_COMMAND with the control's id and the notification code (BN_CLICKED, EN_CHANGE,
// LBN_SELCHANGE, LBN_DBLCLK, CBN_SELCHANGE, CBN_EDITCHANGE, ...), for the operator's actions
// as under Windows: setting a selection from code sends no selection notification. Each is
// offered to the control itself first as OCM_COMMAND (same parameters); a non-zero answer
// consumes it, as a reflected handler does.
#include "platform/base/COleDateTime.h"
#include "platform/gdiplus/GdiDefs.h"
#include "platform/win/CWnd.h"
#include "platform/win/CommonControls.h"

constexpr UINT OCM_COMMAND = 0x2000 + WM_COMMAND;

class QLabel;
class QAbstractButton;
class QLineEdit;
class QListWidget;
class QComboBox;
class QProgressBar;

// Control styles by family (values of the Win32 API)
constexpr DWORD SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_ICON = 0x3, SS_BLACKFRAME = 0x7, SS_ETCHEDHORZ = 0x10,
                SS_ETCHEDVERT = 0x11, SS_ETCHEDFRAME = 0x12, SS_TYPEMASK = 0x1F, SS_NOPREFIX = 0x80, SS_NOTIFY = 0x100;
constexpr DWORD BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3,
                BS_RADIOBUTTON = 0x4, BS_GROUPBOX = 0x7, BS_AUTORADIOBUTTON = 0x9, BS_OWNERDRAW = 0xB,
                BS_TYPEMASK = 0xF, BS_FLAT = 0x8000;
// The three-state check boxes (a third, indeterminate state) and the edit's undo message
constexpr DWORD BS_3STATE = 0x5, BS_AUTO3STATE = 0x6;
constexpr UINT WM_UNDO = 0x0304;
constexpr DWORD ES_LEFT = 0x0, ES_CENTER = 0x1, ES_RIGHT = 0x2, ES_MULTILINE = 0x4, ES_UPPERCASE = 0x8,
                ES_LOWERCASE = 0x10, ES_PASSWORD = 0x20, ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80,
                ES_NOHIDESEL = 0x100, ES_READONLY = 0x800, ES_WANTRETURN = 0x1000, ES_NUMBER = 0x2000;
constexpr DWORD LBS_NOTIFY = 0x1, LBS_SORT = 0x2, LBS_MULTIPLESEL = 0x8, LBS_OWNERDRAWFIXED = 0x10,
                LBS_OWNERDRAWVARIABLE = 0x20, LBS_HASSTRINGS = 0x40, LBS_NOINTEGRALHEIGHT = 0x100,
                LBS_EXTENDEDSEL = 0x800;
constexpr DWORD CBS_SIMPLE = 0x1, CBS_DROPDOWN = 0x2, CBS_DROPDOWNLIST = 0x3, CBS_AUTOHSCROLL = 0x40,
                CBS_SORT = 0x100;
constexpr DWORD DS_MODALFRAME = 0x80, DS_SETFONT = 0x40, DS_CENTER = 0x800;

// Owner drawing of list boxes (LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE)
constexpr UINT ODT_LISTBOX = 2, ODT_COMBOBOX = 3;
constexpr UINT ODA_DRAWENTIRE = 0x1, ODA_SELECT = 0x2, ODA_FOCUS = 0x4;
constexpr UINT ODS_SELECTED = 0x1, ODS_GRAYED = 0x2, ODS_DISABLED = 0x4, ODS_CHECKED = 0x8, ODS_FOCUS = 0x10;

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem;     // in the list's client coordinates; the device context draws there
    DWORD_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    DWORD_PTR itemData = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// The value of a style name of a template ("WS_TABSTOP", "ES_PASSWORD", ...); FALSE when unknown
BOOL StyleFromName(const char* name, DWORD* pStyle, DWORD* pExStyle);
// The widget of an owner-drawn button: its painting goes to the CButton's DrawItem
QWidget* QmCreateOwnerDrawButton(QWidget* parent);

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    HICON SetIcon(HICON hIcon);

protected:
    QWidget* CreateWidget(QWidget* parent, bool topLevel) override;

private:
    HICON m_hIcon = nullptr;
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // BST_UNCHECKED, BST_CHECKED, or BST_INDETERMINATE for a three-state box
    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    // Presses the button as the operator does: the parent gets BN_CLICKED
    void Click();
    // An owner-drawn button (BS_OWNERDRAW) draws itself here on every paint, with ODS_SELECTED
    // while it is pressed, ODS_FOCUS while it has the focus and ODS_DISABLED while disabled
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {}
    // The button's own handling of a press that comes as a message (one posted to it, or one
    // the capture sends it): pressed and holding the capture until the button goes up over it,
    // which clicks it
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

protected:
    QWidget* CreateWidget(QWidget* parent, bool topLevel) override;
};

// The nCtlColor of CtlColor for WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC
constexpr UINT CTLCOLOR_EDIT = 1, CTLCOLOR_STATIC = 6;

// An edit control. A plain CEdit leaves typing, clicks and painting to Qt's line edit. A class
// derived from it that handles the edit's messages itself calls RouteInputMessages() in its
// constructor: then key presses arrive as WM_KEYDOWN and WM_CHAR, left clicks as
// WM_LBUTTONDOWN, painting as WM_PAINT (after the control colours were asked for with a
// reflected WM_CTLCOLOREDIT), the focus as WM_SETFOCUS after the edit's own focus handling,
// SetWindowText as WM_SETTEXT, SetFont as WM_SETFONT, and the clipboard keys as WM_CUT, WM_COPY
// and WM_PASTE; the handlers of CEdit (OnKeyDown, OnChar, ..., DefWindowProc) are the standard
// edit, which a derived handler calls where it wants the standard behaviour. Such an edit
// keeps its text limit itself, since the window text it sets may be longer (as WM_SETTEXT
// ignores the limit under Windows); typing and pasting keep to it.
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    ~CEdit() override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    UINT GetLimitText() const;
    void SetModify(BOOL bModified = TRUE);
    BOOL GetModify() const;
    BOOL RoutesInputMessages() const { return m_bRouteInput; }

    // The standard edit's answers to the messages above
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnPaint() override;
    void PreSubclassWindow() override;
    // A message the parent received about this control, reflected to it. The default answers
    // the control-colour messages with CtlColor (a null brush leaves the standard colours).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pLResult);
    virtual HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) { return nullptr; }
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void GetSel(int& nStartChar, int& nEndChar) const;
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void SetPasswordChar(char ch);
    char GetPasswordChar() const;
    void LimitText(int nChars = 0);
    void Clear();
    // Types the text as the operator does: the parent gets EN_UPDATE and EN_CHANGE
    void TypeText(LPCTSTR lpszText);
    // The clipboard and the undo of the edit (WM_CUT, WM_COPY, WM_PASTE, WM_UNDO). Undo takes
    // back the last change; setting the text empties what can be undone.
    void Cut();
    void Copy();
    void Paste();
    BOOL CanUndo() const;
    BOOL Undo();
    // The caret of the edit that has the focus, in that edit's client coordinates; (0, 0) when
    // no edit has it
    static CPoint GetCaretPos();
    // The client position of a character's left edge (a position left of the caret's for a
    // character before it); (-1, -1) for an index beyond the last character
    CPoint PosFromChar(UINT nChar) const;

protected:
    QWidget* CreateWidget(QWidget* parent, bool topLevel) override;
    void RouteInputMessages() { m_bRouteInput = TRUE; }

private:
    BOOL m_bRouteInput = FALSE;
};

// A tooltip control: its tools are windows of the owner, each with an id, a rectangle and a
// text. Qt shows the tip of a widget by itself, so a tool's text becomes its window's tooltip
// while the control is active, and relaying mouse messages has nothing left to do.
struct TOOLINFO {
    UINT uFlags = 0;
    HWND hwnd = nullptr;
    UINT_PTR uId = 0;
    RECT rect;
    CString text;
};
constexpr UINT TTS_ALWAYSTIP = 0x1, TTS_NOPREFIX = 0x2;

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;
    // The tracking tip goes with the control
    ~CToolTipCtrl() override;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    BOOL GetToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
    void Activate(BOOL bActivate);
    void RelayEvent(MSG* pMsg) {}
    BOOL DestroyWindow() override;
    // A tracking tool (ToolTipTracking.cpp): its text shown at a screen position of the caller's
    // choosing while tracking is on, whatever the mouse does.
    void TrackActivate(BOOL bActivate, CWnd* pWnd, UINT_PTR nIDTool);
    void TrackPosition(int xScreen, int yScreen);
    BOOL IsTracking() const { return m_bTracking; }
    // The text the tracking tip shows now (empty while it is not tracking)
    CString GetTrackingText() const;

private:
    void Apply(const TOOLINFO& ti) const;
    void ShowTracking() const;
    std::vector<TOOLINFO> m_tools;
    BOOL m_bActive = TRUE;
    BOOL m_bTracking = FALSE;
    HWND m_hTrackWnd = nullptr;
    UINT_PTR m_nTrackTool = 0;
    QPoint m_ptTrack;
    QPointer<QWidget> m_pTrackTip;
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int AddString(LPCTSTR lpszItem);
    int InsertString(int nIndex, LPCTSTR lpszItem);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    int GetText(int nIndex, CString& rString) const;
    // The first item from nStartAfter + 1 that begins with the text, not regarding case
    int FindString(int nStartAfter, LPCTSTR lpszItem) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCTSTR lpszItem);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    // The operator's selection and double click: LBN_SELCHANGE (with LBS_NOTIFY), LBN_DBLCLK
    void ChooseItem(int nIndex);
    void DoubleClickItem(int nIndex);

    // Owner-drawn list boxes draw and measure their items here, with the list box's own
    // class taking the owner's part (message reflection). The defaults draw the text on the
    // selection colours and measure one line of the font.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    int GetItemHeight(int nIndex) const;
    // The height of one entry of a variable-height list (LBS_OWNERDRAWVARIABLE), 1 to 255
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    // The colour of the client area that no entry covers, which the owner of a Windows list
    // box paints when the list erases its background
    void SetBackgroundColor(COLORREF cr);

protected:
    QWidget* CreateWidget(QWidget* parent, bool topLevel) override;
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int AddString(LPCTSTR lpszString); // at its sorted place with CBS_SORT
    int InsertString(int nIndex, LPCTSTR lpszString);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    int GetLBText(int nIndex, CString& rString) const;
    void GetLBText(int nIndex, LPTSTR lpszText) const;
    int FindString(int nStartAfter, LPCTSTR lpszString) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void ShowDropDown(BOOL bShowIt = TRUE);
    // Whether the list is dropped down (CB_GETDROPPEDSTATE)
    BOOL GetDroppedState() const;
    // The dropped list's rectangle in screen coordinates
    void GetDroppedControlRect(LPRECT lprect) const;
    // The height of the selection field's item (nIndex -1; CB_ERR for any other index). The
    // field is 6 pixels higher than its item; a drop-down combo box keeps that height whatever
    // MoveWindow asks, and takes the rest of the height for its list, as under Windows.
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    int GetItemHeight(int nIndex) const;
    // The operator's actions: typing into the edit part (CBN_EDITUPDATE, CBN_EDITCHANGE) and
    // choosing an item (CBN_SELCHANGE)
    void TypeText(LPCTSTR lpszText);
    void ChooseItem(int nIndex);
    // A press that comes as a message: in the drop button, or anywhere in a drop-down list,
    // it drops the list; in the edit part it gives the edit the focus
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void PreSubclassWindow() override;

    // The control id of the edit part of a combo box with one (CBS_SIMPLE, CBS_DROPDOWN): a
    // child window that can be subclassed by that id
    static constexpr UINT kEditChildID = 1001;

protected:
    QWidget* CreateWidget(QWidget* parent, bool topLevel) override;
    void FitWidgetSize(int& cx, int& cy) override;
    // The combo box paints itself: its paint events come to it as WM_PAINT (OnPaint)
    void PaintItself();

private:
    std::unique_ptr<CEdit> m_pEditChild;
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    // Each returns the position before
    int SetPos(int nPos);
    int GetPos() const;
    int OffsetPos(int nPos);
    int SetStep(int nStep);
    int StepIt(); // past the upper bound it starts over at the lower one

protected:
    QWidget* CreateWidget(QWidget* parent, bool topLevel) override;

private:
    int m_nStep = 10;
};

// Date and time pickers: a date shown as yyyy-MM-dd, a time (DTS_TIMEFORMAT) as HH:mm:ss
constexpr DWORD DTS_SHORTDATEFORMAT = 0x0, DTS_UPDOWN = 0x1, DTS_SHOWNONE = 0x2, DTS_LONGDATEFORMAT = 0x4,
                DTS_TIMEFORMAT = 0x9, DTS_RIGHTALIGN = 0x20;
constexpr DWORD GDT_VALID = 0, GDT_NONE = 1, GDT_ERROR = DWORD(-1);

// The picker's notifications (WM_NOTIFY, reflected to the control first: QmSendNotify).
// DTN_DATETIMECHANGE comes for every change the operator makes, never for SetTime.
constexpr UINT DTN_FIRST = UINT(-740);
constexpr UINT DTN_DATETIMECHANGE = DTN_FIRST - 6, DTN_DROPDOWN = DTN_FIRST - 13, DTN_CLOSEUP = DTN_FIRST - 14;

struct SYSTEMTIME {
    WORD wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0, wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
};
struct NMDATETIMECHANGE {
    NMHDR hdr;
    DWORD dwFlags = GDT_VALID;
    SYSTEMTIME st;
};
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SetTime(const COleDateTime& timeNew);
    BOOL SetTime(const CTime* pTimeNew);
    DWORD GetTime(COleDateTime& timeDest) const;
    DWORD GetTime(CTime& timeDest) const;
    // A display format in the control's codes (yyyy, MM, dd, HH, mm, ss and literal text)
    BOOL SetFormat(LPCTSTR pstrFormat);

protected:
    QWidget* CreateWidget(QWidget* parent, bool topLevel) override;
};

