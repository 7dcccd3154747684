#pragma once
// The in-place editors of grid cells. The grid drives every editor through CGridCellEditor: it
// creates it hidden and disabled, loads a cell's text into it, places it over the current cell
// (which shows it, enables it and gives it the focus), hands it the click that made the cell
// current, and when the edit ends asks whether it changed, takes the value over and closes it.
//
// Three editor windows: the edit box CGridInPlaceEdit (column kind 1), the check box
// CGridInPlaceCheck (kind 2) and the combo box CQZXComboBoxCtrl (kind 3), whose edit part is
// subclassed as a CGridComboEdit. Each is the window class first and the editor second. All pass
// the navigation keys to their parent, the grid window, as posted WM_KEYDOWN messages, so the
// arrow, page and tab keys move the current cell while an editor has the focus.
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/Controls.h"
#include "shapes/controls/grid/GridTypes.h"

class CGridCellEditor {
public:
    virtual ~CGridCellEditor() = default;

    CGridFocusFrame* m_pFocusFrame = nullptr;
    CGridCellText m_text;

    void SetFocusFrame(CGridFocusFrame* p) { m_pFocusFrame = p; }

    virtual void RelayMouse(UINT nFlags, int x, int y) {}
    virtual void SetEditorFont(CFont* pFont, BOOL bRedraw) {}
    virtual void SetEditorModified(BOOL bModified) {}
    virtual BOOL EnableEditor(BOOL bEnable) { return TRUE; }
    virtual BOOL CreateEditor(DWORD dwStyle, CWnd* pParent, UINT nID) { return TRUE; }
    virtual BOOL MoveEditor(int x, int y, int cx, int cy) { return TRUE; }
    virtual BOOL CloseEditor() { return TRUE; }
    virtual void SetEditorText(CGridCellText text) { m_text = text; }
    virtual void GetEditorText(CGridCellText& out) { out = m_text; }
    virtual BOOL IsEditorModified() { return FALSE; }
    virtual BOOL AcceptEditorValue() { return TRUE; }
    virtual BOOL DestroyEditor() { return TRUE; }
    virtual BOOL IsEditorVisible() { return FALSE; }
    virtual BOOL CanCut() { return FALSE; }
    virtual BOOL CanCopy() { return FALSE; }
    virtual BOOL CanPaste() { return FALSE; }
    virtual BOOL CanUndo() { return FALSE; }
    virtual void Cut() {}
    virtual void Copy() {}
    virtual void Paste() {}
    virtual void Undo() {}
    // The editor's window (null for the bare interface)
    virtual CWnd* GetEditorWnd() { return nullptr; }
};

// What the three editor windows do alike: enable, close, destroy, visibility, font
template <class Base>
class CGridEditorWnd : public Base, public CGridCellEditor {
public:
    void SetEditorFont(CFont* pFont, BOOL bRedraw) override { Base::SetFont(pFont, bRedraw); }
    BOOL EnableEditor(BOOL bEnable) override { Base::EnableWindow(bEnable); return TRUE; }
    BOOL CloseEditor() override
    {
        Base::EnableWindow(FALSE);
        Base::ShowWindow(SW_HIDE);
        Base::MoveWindow(0, 0, 0, 0, TRUE);
        return TRUE;
    }
    BOOL AcceptEditorValue() override { return TRUE; }
    BOOL DestroyEditor() override { return Base::DestroyWindow(); }
    BOOL IsEditorVisible() override { return Base::IsWindowVisible(); }
    CWnd* GetEditorWnd() override { return this; }

};

// Hands a key to a window (an editor's parent) as the message loop would
void PostGridKey(CWnd* pTo, UINT nChar, UINT nRepCnt, UINT nFlags);
// A key posted to a window arrives at its window procedure, not through the message loop's
// pre-translation: this gives it to the window's PreTranslateMessage; TRUE when consumed
BOOL PreTranslatePostedKey(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam);

class CGridInPlaceEdit : public CGridEditorWnd<CEdit> {
public:
    CGridInPlaceEdit();
    BOOL CreateEditor(DWORD dwStyle, CWnd* pParent, UINT nID) override;
    BOOL MoveEditor(int x, int y, int cx, int cy) override;
    void SetEditorText(CGridCellText text) override;
    void GetEditorText(CGridCellText& out) override;
    void SetEditorModified(BOOL b) override { SetModify(b); }
    BOOL IsEditorModified() override { return GetModify(); }
    BOOL CanCut() override;
    BOOL CanCopy() override { return CanCut(); }
    BOOL CanPaste() override;
    BOOL CanUndo() override { return CEdit::CanUndo(); }
    void Cut() override { CEdit::Cut(); }
    void Copy() override { CEdit::Copy(); }
    void Paste() override { CEdit::Paste(); }
    void Undo() override { CEdit::Undo(); }

    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // Left and Right leave the text at its ends (the combo box's edit part shares the rule)
    static BOOL CaretAtStart(CEdit* pEdit);
    static BOOL CaretAfterEnd(CEdit* pEdit);
};

class CGridInPlaceCheck : public CGridEditorWnd<CButton> {
public:
    CGridInPlaceCheck();
    ~CGridInPlaceCheck() override;
    BOOL CreateEditor(DWORD dwStyle, CWnd* pParent, UINT nID) override;
    BOOL MoveEditor(int x, int y, int cx, int cy) override;
    void SetEditorText(CGridCellText text) override;
    void GetEditorText(CGridCellText& out) override;
    void SetEditorModified(BOOL b) override;
    BOOL IsEditorModified() override { return BYTE(GetCheck()) != m_nSavedState; }
    BOOL AcceptEditorValue() override;
    void RelayMouse(UINT nFlags, int x, int y) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;

    CBrush m_brWindow;
    BYTE m_nSavedState = 0;
};

// The combo box's edit part: its own key handling, passing navigation on to the combo box
class CGridComboEdit : public CEdit {
public:
    CGridComboEdit();
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};

class CQZXComboBoxCtrl : public CGridEditorWnd<CComboBox> {
public:
    CQZXComboBoxCtrl();
    ~CQZXComboBoxCtrl() override;
    BOOL CreateEditor(DWORD dwStyle, CWnd* pParent, UINT nID) override;
    void SetEditorFont(CFont* pFont, BOOL bRedraw) override;
    BOOL MoveEditor(int x, int y, int cx, int cy) override;
    void SetEditorText(CGridCellText text) override;
    void GetEditorText(CGridCellText& out) override;
    void SetEditorModified(BOOL b) override;
    BOOL IsEditorModified() override;
    void RelayMouse(UINT nFlags, int x, int y) override;
    BOOL CanCut() override;
    BOOL CanCopy() override;
    BOOL CanPaste() override;
    BOOL CanUndo() override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Undo() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;

    CGridComboEdit* GetComboEdit() const { return m_bSubclassed ? m_pEdit.get() : nullptr; }

    CFont m_font;
    std::unique_ptr<CGridComboEdit> m_pEdit;
    int m_nItemHeight = 0;
    CString m_strSaved;
    BOOL m_bSubclassed = FALSE;

private:
    void SubclassEdit();
};

// The clipboard's text, as the grid's editors put it there and read it back
void CopyTextToClipboard(const char* text);
void GetClipboardText(CString& out);
