// The grid's in-place editors and the clipboard text helpers.
#include "shapes/controls/grid/GridCellEditor.h"

#include "korvane/QZDrawHelper.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/Clipboard.h"
#include "platform/win/PaintDC.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

#include <algorithm>

// Packs the key back into the WM_KEYDOWN layout, repeat count in the low word and flags in the
// high word: count 1 with flags 0x14B becomes 0x014B0001. Posting lets the current handler finish
// before the target sees the key. A null target drops it.
void PostGridKey(CWnd* pTo, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (pTo)
        pTo->PostMessage(WM_KEYDOWN, nChar, LPARAM(DWORD(nRepCnt & 0xFFFF) | (DWORD(nFlags) << 16)));
}

BOOL PreTranslatePostedKey(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_KEYDOWN)
        return FALSE;
    MSG msg;
    // Only these four fields are filled, so a PreTranslateMessage override reached this way may
    // rely on nothing else in the MSG.
    msg.hwnd = pWnd->GetSafeHwnd();
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return pWnd->PreTranslateMessage(&msg);
}

void CopyTextToClipboard(const char* text)
{
    // Null or empty text leaves the clipboard as it was instead of clearing it.
    if (!text || !*text)
        return;
    SetClipboardText(CString(text));
}

// When the clipboard holds no text, the caller's string keeps its earlier value.
void GetClipboardText(CString& out)
{
    if (IsClipboardTextAvailable())
        out = GetClipboardText();
}

// --- edit box ------------------------------------------------------------------------------

CGridInPlaceEdit::CGridInPlaceEdit() { RouteInputMessages(); }

BOOL CGridInPlaceEdit::CreateEditor(DWORD dwStyle, CWnd* pParent, UINT nID)
{
    return CEdit::Create(dwStyle, CRect(0, 0, 0, 0), pParent, nID);
}

BOOL CGridInPlaceEdit::MoveEditor(int x, int y, int cx, int cy)
{
    // The box sits inside the cell's border: a cell at (10, 5) of 80 by 20 gets a window at (12,
    // 7) of 77 by 17.
    MoveWindow(x + 2, y + 2, cx - 3, cy - 3, TRUE);
    // Enabling comes before SetFocus because a disabled window does not take the focus. Selecting
    // all the text then lets the first typed character replace it.
    EnableWindow(TRUE);
    ShowWindow(SW_SHOW);
    SetFocus();
    SetSel(0, -1);
    return TRUE;
}

void CGridInPlaceEdit::SetEditorText(CGridCellText text)
{
    SetEditorModified(FALSE);
    SetWindowText(text.strText);
}

void CGridInPlaceEdit::GetEditorText(CGridCellText& out)
{
    // Only the string is refreshed from the window; the rest of m_text goes out as it was last
    // held.
    GetWindowText(m_text.strText);
    out = m_text;
}

BOOL CGridInPlaceEdit::CanCut()
{
    int a = 0, b = 0;
    GetSel(a, b);
    return a != b;
}

BOOL CGridInPlaceEdit::CanPaste() { return IsClipboardTextAvailable(); }

// Empty text counts as the start, since there is no character 0 to measure against.
BOOL CGridInPlaceEdit::CaretAtStart(CEdit* pEdit)
{
    return pEdit->GetWindowTextLength() == 0 || CEdit::GetCaretPos().x == pEdit->PosFromChar(0).x;
}

BOOL CGridInPlaceEdit::CaretAfterEnd(CEdit* pEdit)
{
    const int len = pEdit->GetWindowTextLength();
    // PosFromChar gives the left edge of the last character, so the caret must be strictly to its
    // right. If the last character starts at x = 14, a caret at 14 is still before it and one at
    // 21 is behind it.
    return len == 0 || pEdit->PosFromChar(UINT(len - 1)).x < CEdit::GetCaretPos().x;
}

void CGridInPlaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar) {
    case VK_TAB: PostGridKey(GetParent(), VK_TAB, nRepCnt, nFlags); return;
    // Return is handed over as VK_DOWN, so the grid receives a Down key.
    case VK_RETURN: PostGridKey(GetParent(), VK_DOWN, nRepCnt, nFlags); return;
    case VK_ESCAPE:
        // Escape takes back the last edit if there is one and is swallowed either way; it does not
        // reach the grid.
        if (CEdit::CanUndo())
            Undo();
        return;
    default: CEdit::OnChar(nChar, nRepCnt, nFlags); return;
    }
}

void CGridInPlaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: PostGridKey(GetParent(), nChar, nRepCnt, nFlags); return;
    case VK_END:
    case VK_HOME:
        if (GetStyle() & 0x8000)
            CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        else
            PostGridKey(GetParent(), nChar, nRepCnt, nFlags);
        return;
    case VK_LEFT:
        if (CaretAtStart(this))
            PostGridKey(GetParent(), nChar, nRepCnt, nFlags);
        else
            CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    case VK_RIGHT:
        if (CaretAfterEnd(this))
            PostGridKey(GetParent(), nChar, nRepCnt, nFlags);
        else
            CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    // Tab and Return are swallowed here because OnChar posts them; acting in both places would
    // send the grid two keys for one press.
    case VK_TAB:
    case VK_RETURN: return;
    default: CEdit::OnKeyDown(nChar, nRepCnt, nFlags); return;
    }
}

// --- check box -----------------------------------------------------------------------------

CGridInPlaceCheck::CGridInPlaceCheck() { m_brWindow.CreateSolidBrush(GetSysColor(COLOR_WINDOW)); }

CGridInPlaceCheck::~CGridInPlaceCheck() { m_brWindow.DeleteObject(); }

BOOL CGridInPlaceCheck::CreateEditor(DWORD dwStyle, CWnd* pParent, UINT nID)
{
    return CButton::Create("", dwStyle, CRect(0, 0, 0, 0), pParent, nID);
}

// A box without a caption is centred in the cell, one with a caption fills it. The choice reads
// m_text, so SetEditorText has to run first.
BOOL CGridInPlaceCheck::MoveEditor(int x, int y, int cx, int cy)
{
    // Button types are values under a mask, not separate bits, so the masked type is compared as a
    // whole.
    const UINT type = GetButtonStyle() & BS_TYPEMASK;
    const bool box = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                     type == BS_3STATE || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
    // With cx = 60 the box starts at x + 24 and is 13 wide. With cx = 10 the centring offset is
    // held at 0 and the width shrinks to 7.
    if (m_text.strText.IsEmpty() && box)
        MoveWindow(x + 2 + std::max(0, (cx - 16) / 2), y + 2, std::min(cx - 3, 13), cy - 3, TRUE);
    else
        MoveWindow(x + 2, y + 2, cx - 3, cy - 3, TRUE);
    EnableWindow(TRUE);
    ShowWindow(SW_SHOW);
    SetFocus();
    return TRUE;
}

void CGridInPlaceCheck::SetEditorText(CGridCellText text)
{
    m_text = text;
    SetWindowText(text.strText);
    const UINT type = GetButtonStyle() & BS_TYPEMASK;
    const bool three = type == BS_3STATE || type == BS_AUTO3STATE;
    int state = BST_UNCHECKED;
    // A value of 2 means indeterminate only for three-state types; on the others it falls through
    // to unchecked, as does any value but 1.
    if (text.nValue == 1)
        state = BST_CHECKED;
    else if (text.nValue == 2 && three)
        state = BST_INDETERMINATE;
    SetCheck(state);
    // The baseline is read back from the button, so IsEditorModified compares with the state the
    // button really took.
    m_nSavedState = BYTE(GetCheck());
}

void CGridInPlaceCheck::GetEditorText(CGridCellText& out)
{
    GetWindowText(m_text.strText);
    const int c = GetCheck();
    m_text.nValue = c == BST_CHECKED ? 1 : c == BST_INDETERMINATE ? 2 : 0;
    out = m_text;
}

// The argument is not used: the present state becomes the new baseline whichever value is passed.
void CGridInPlaceCheck::SetEditorModified(BOOL) { m_nSavedState = BYTE(GetCheck()); }

BOOL CGridInPlaceCheck::AcceptEditorValue()
{
    m_nSavedState = BYTE(GetCheck());
    return TRUE;
}

void CGridInPlaceCheck::RelayMouse(UINT nFlags, int x, int y)
{
    // The press reaches the box after the click that made the cell current is over: the
    // release that belongs to it has gone to the grid, so the box gets both
    const LPARAM at = MAKELPARAM(WORD(x), WORD(y));
    PostMessage(WM_LBUTTONDOWN, nFlags, at);
    // The release carries the flags without MK_LBUTTON, as the button is no longer down at that
    // point.
    PostMessage(WM_LBUTTONUP, nFlags & ~MK_LBUTTON, at);
}

// Sends the navigation keys on to the grid before the button can act on them; TRUE stops their
// normal dispatch. Return goes on as Return here, not as VK_DOWN as in the edit box.
BOOL CGridInPlaceCheck::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        switch (pMsg->wParam) {
        case VK_TAB: case VK_RETURN: case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
        case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
            if (CWnd* parent = GetParent())
                parent->PostMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            return TRUE;
        default: break;
        }
    }
    return CButton::PreTranslateMessage(pMsg);
}

void CGridInPlaceCheck::OnMouseMove(UINT nFlags, CPoint point)
{
    if (nFlags & MK_LBUTTON) {
        CRect rc;
        GetClientRect(&rc);
        // Dragging out of the box with the button held gives up the mouse capture, but only if
        // this box owns it, so another window's capture is left alone.
        if (point.x < 0 || point.y < 0 || point.x > rc.right || point.y > rc.bottom)
            if (GetCapture() == this)
                ReleaseCapture();
    }
    CButton::OnMouseMove(nFlags, point);
}

// --- combo box -----------------------------------------------------------------------------

CGridComboEdit::CGridComboEdit() { RouteInputMessages(); }

void CGridComboEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar) {
    case VK_TAB: PostGridKey(GetParent(), VK_TAB, nRepCnt, nFlags); return;
    // The parent here is the combo box, not the grid. It receives VK_DOWN in its WindowProc and
    // passes it on to the grid unless Shift is held.
    case VK_RETURN: PostGridKey(GetParent(), VK_DOWN, nRepCnt, nFlags); return;
    // Escape is swallowed without an undo, unlike in CGridInPlaceEdit.
    case VK_ESCAPE: return;
    default: CEdit::OnChar(nChar, nRepCnt, nFlags); return;
    }
}

void CGridComboEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The top bit of GetKeyState's result says the key is down, which makes the value negative.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (nChar) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
        PostGridKey(GetParent(), nChar, nRepCnt, nFlags);
        return;
    case VK_LEFT:
        if (CGridInPlaceEdit::CaretAtStart(this))
            PostGridKey(GetParent(), nChar, nRepCnt, nFlags);
        else
            CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    case VK_RIGHT:
        if (CGridInPlaceEdit::CaretAfterEnd(this))
            PostGridKey(GetParent(), nChar, nRepCnt, nFlags);
        else
            CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    case VK_UP: case VK_DOWN:
        // With Shift held, Up and Down stay in the combo box; without it they are navigation and
        // leave the cell.
        if (shift)
            CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        else
            PostGridKey(GetParent(), nChar, nRepCnt, nFlags);
        return;
    case VK_TAB: case VK_RETURN: return;
    default: CEdit::OnKeyDown(nChar, nRepCnt, nFlags); return;
    }
}

CQZXComboBoxCtrl::CQZXComboBoxCtrl() = default;

CQZXComboBoxCtrl::~CQZXComboBoxCtrl()
{
    // The wrapper was only attached to a child widget the combo box created, so it lets go of it
    // before the unique_ptr destroys the wrapper.
    if (m_pEdit)
        m_pEdit->Detach();
    m_font.DeleteObject();
}

BOOL CQZXComboBoxCtrl::CreateEditor(DWORD dwStyle, CWnd* pParent, UINT nID)
{
    // A Win32 combo box's height includes its dropped list, so it is created with 1000 where the
    // other editors use 0.
    const BOOL ok = CComboBox::Create(dwStyle, CRect(0, 0, 0, 1000), pParent, nID);
    if (ok) {
        PaintItself();
        SubclassEdit();
    }
    return ok;
}

// Runs after Create, when the child exists. A drop-down list has no edit child; m_bSubclassed then
// stays FALSE, GetComboEdit returns null, and the clipboard methods take their other branch. The
// flag also prevents a second attach.
void CQZXComboBoxCtrl::SubclassEdit()
{
    CWnd* child = GetDlgItem(int(kEditChildID));
    if (!child || m_bSubclassed)
        return;
    m_pEdit = std::make_unique<CGridComboEdit>();
    m_pEdit->Attach(child->GetWidget());
    m_pEdit->SetDlgCtrlID(int(kEditChildID));
    m_bSubclassed = TRUE;
}

void CQZXComboBoxCtrl::SetEditorFont(CFont* pFont, BOOL bRedraw)
{
    LOGFONT lf{};
    m_font.DeleteObject();
    // The tests run in this order so that a null font is never asked for its LOGFONT. After a
    // failure SetFont is not reached and the window keeps the font it had.
    if (!pFont || !pFont->GetLogFont(&lf) || !m_font.CreateFontIndirect(&lf)) {
        qDebug("%s", "Failed to create CQZXComboBoxCtrl font\n");
        return;
    }
    SetFont(pFont, bRedraw);
}

BOOL CQZXComboBoxCtrl::MoveEditor(int x, int y, int cx, int cy)
{
    // Stored before MoveWindow because OnSize applies it again when the size changes. For cx = 100
    // and cy = 20 the item height is 13, the window is 99 by 140 including room for the list, and
    // the edit part is 80 by 17, which leaves space for the button on the right.
    m_nItemHeight = cy - 7;
    // Index -1 addresses the selection field, not a list item. Cells lower than 7 would give a
    // negative height, so it is held at 0.
    SetItemHeight(-1, UINT(std::max(0, m_nItemHeight)));
    MoveWindow(x + 1, y + 1, cx - 1, cy * 7, TRUE);
    if (CGridComboEdit* e = GetComboEdit())
        e->MoveWindow(1, 1, cx - cy, cy - 3, TRUE);
    EnableWindow(TRUE);
    SetFocus();
    if (cx > 2)
        ShowWindow(SW_SHOW);
    return TRUE;
}

void CQZXComboBoxCtrl::SetEditorText(CGridCellText text)
{
    // A value of -1 means the text itself is the value; any other value is looked up in the item
    // data. If several items carry the value the last one stays selected, and if none does the
    // selection does not change.
    if (text.nValue == -1) {
        SetWindowText(text.strText);
    } else {
        for (int i = 0; i < GetCount(); ++i)
            if (int(GetItemData(i)) == text.nValue)
                SetCurSel(i);
    }
    m_text = text;
    // Read back after the selection is made, so an untouched editor compares equal in
    // IsEditorModified.
    GetWindowText(m_strSaved);
}

void CQZXComboBoxCtrl::GetEditorText(CGridCellText& out)
{
    GetWindowText(m_text.strText);
    const int sel = GetCurSel();
    // Without a selected item the value is CB_ERR, which is -1, the same mark SetEditorText takes
    // to mean plain text. Typed text therefore survives the round trip.
    m_text.nValue = sel == CB_ERR ? CB_ERR : int(GetItemData(sel));
    out = m_text;
}

void CQZXComboBoxCtrl::SetEditorModified(BOOL) { GetWindowText(m_strSaved); }

// Compares texts instead of keeping a flag, so an edit that is typed and then taken back counts as
// unmodified.
BOOL CQZXComboBoxCtrl::IsEditorModified()
{
    CString now;
    GetWindowText(now);
    return !CQZDrawHelper::IsTwoStringEq(now, m_strSaved);
}

// Only the press is posted, without the release that the check box adds, since a Win32 combo box
// opens its list on the press.
void CQZXComboBoxCtrl::RelayMouse(UINT nFlags, int x, int y) { PostMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(WORD(x), WORD(y))); }

BOOL CQZXComboBoxCtrl::CanCut()
{
    if (CGridComboEdit* e = GetComboEdit()) {
        int a = 0, b = 0;
        e->GetSel(a, b);
        return a != b;
    }
    return FALSE;
}

// With an edit part, copying needs a selection. Without one the whole shown text can be copied, so
// any text is enough, and Copy follows the same split.
BOOL CQZXComboBoxCtrl::CanCopy()
{
    if (GetComboEdit())
        return CanCut();
    return GetWindowTextLength() > 0;
}

BOOL CQZXComboBoxCtrl::CanPaste() { return GetComboEdit() ? IsClipboardTextAvailable() : FALSE; }
BOOL CQZXComboBoxCtrl::CanUndo() { return GetComboEdit() ? GetComboEdit()->CanUndo() : FALSE; }

void CQZXComboBoxCtrl::Cut()
{
    if (CGridComboEdit* e = GetComboEdit())
        e->Cut();
}

void CQZXComboBoxCtrl::Copy()
{
    if (CGridComboEdit* e = GetComboEdit()) {
        e->Copy();
        return;
    }
    CString text;
    GetWindowText(text);
    CopyTextToClipboard(text.GetString());
}

void CQZXComboBoxCtrl::Paste()
{
    if (CGridComboEdit* e = GetComboEdit())
        e->Paste();
}

void CQZXComboBoxCtrl::Undo()
{
    if (CGridComboEdit* e = GetComboEdit())
        e->Undo();
}

BOOL CQZXComboBoxCtrl::PreTranslateMessage(MSG* pMsg)
{
    // Keys to the combo box itself (a drop-down list has no edit part to take them)
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        const UINT key = UINT(pMsg->wParam);
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        switch (key) {
        case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_RIGHT:
            // Splitting lParam into its words lets PostGridKey rebuild the same value: 0x01480001
            // becomes count 1 and flags 0x0148, and then 0x01480001 again.
            PostGridKey(GetParent(), key, LOWORD(pMsg->lParam), HIWORD(pMsg->lParam));
            return TRUE;
        case VK_UP: case VK_DOWN:
            // Shift with Up or Down falls through to CComboBox, so the list selection can change
            // without leaving the cell.
            if (shift)
                break;
            PostGridKey(GetParent(), key, LOWORD(pMsg->lParam), HIWORD(pMsg->lParam));
            return TRUE;
        default: break;
        }
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

LRESULT CQZXComboBoxCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Keys the edit part passes on arrive here: navigation goes on to the grid
    if (PreTranslatePostedKey(this, message, wParam, lParam))
        return 0;
    return CComboBox::WindowProc(message, wParam, lParam);
}

void CQZXComboBoxCtrl::OnSize(UINT nType, int cx, int cy)
{
    CComboBox::OnSize(nType, cx, cy);
    // Applied after the base class has handled the new size, so the height from MoveEditor has the
    // last word. Before the first placement, and in cells of 7 or less, it is not positive and is
    // left out.
    if (m_nItemHeight > 0)
        SetItemHeight(-1, UINT(m_nItemHeight));
}

void CQZXComboBoxCtrl::OnPaint()
{
    // CPaintDC is built before any early return because it validates the window; without that,
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (m_pFocusFrame)
        m_pFocusFrame->Draw(&dc, rc);
    // The fill starts one pixel in so that it does not paint over the outer edge of the focus
    // frame.
    rc.DeflateRect(1, 1);
    if (rc.IsRectEmpty())
        return;
    // The focus may sit on the edit part instead of the combo box, and both must show the
    // highlight.
    const bool focused = GetFocus() == this || (GetComboEdit() && GetFocus() == GetComboEdit());
    dc.FillSolidRect(&rc, GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const COLORREF oldText = dc.SetTextColor(GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CFont* oldFont = GetFont() ? dc.SelectObject(GetFont()) : nullptr;
    CString text;
    const int sel = GetCurSel();
    if (sel != CB_ERR)
        GetLBText(sel, text);
    CRect textRc(rc);
    dc.DrawText(text, &textRc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The button is as wide as it is high, and in a window narrower than that it stops at the left
    // edge. It is drawn after the text and covers whatever runs beneath it.
    CRect button(std::max<LONG>(rc.left, rc.right - rc.Height()), rc.top, rc.right, rc.bottom);
    dc.DrawFrameControl(&button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (GetDroppedState() ? DFCS_PUSHED : 0));
    // The old font is null when none was selected, so there is nothing to put back; otherwise the
    // control's font must leave the DC before the DC is released.
    if (oldFont)
        dc.SelectObject(oldFont);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
}
