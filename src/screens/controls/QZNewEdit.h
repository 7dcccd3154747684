#pragma once
// The masked edit: its window text is always a fixed prefix, the operator's input and a fixed
// suffix, set by a mask with one placeholder. Mask syntax, read from left to right: "##" is a
// literal "#"; the first single "#" is the input placeholder (ending the prefix), any further
// single "#" is dropped; every other character is a literal of the prefix before the
// placeholder and of the suffix after it.
//
// Positions are character offsets in the window text. With P, N and S the sizes of the
// prefix, the input and the suffix, an input character lies at P <= position < P + N, and an
// input position (a caret place inside the input) at P <= position <= P + N. The caret is
// kept on input positions; typing inserts or overwrites; a carriage return and line feed are
// one unit; the input keeps to the edit's text limit.
#include "platform/win/Controls.h"
#include "platform/gdiplus/GdiObjects.h"

#include <vector>

class CQZNewEdit : public CEdit {
    DECLARE_DYNCREATE(CQZNewEdit)
public:
    CQZNewEdit();
    ~CQZNewEdit() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // FALSE, and nothing changed, for a mask without a placeholder; otherwise the input is lost
    BOOL SetMask(LPCTSTR lpszMask);
    CString GetMask() const { return m_strMask; }
    CString GetFullText() const;
    CString GetPrefixText() const;
    CString GetSuffixText() const;

    void SetInsertMode(int bInsert) { m_bInsertMode = bInsert; }
    int GetInsertMode() const { return m_bInsertMode; }
    void SetTextColor(COLORREF crText, BOOL bRedraw = TRUE);
    void SetBackColor(COLORREF crBack, BOOL bRedraw = TRUE);
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF GetBackColor() const { return m_crBack; }
    void SetTooltipText(LPCTSTR lpszText);
    CString GetTooltipText() const { return m_strTipText; }
    CToolTipCtrl& GetToolTip() { return m_tooltip; }
    CFont& GetOwnFont() { return m_font; }

    int ToInputIndex(int nPos) const;
    int ToDisplayPosition(int nIndex) const;

    virtual CString GetInputText() const;
    // Puts the text into the input from the index on (inserting or overwriting as the mode is)
    virtual BOOL InsertText(LPCTSTR lpszText, int nIndex);
    virtual void ResetText(BOOL bInputOnly);

protected:
    virtual void OnBadInput();
    virtual BOOL OnPreInitialize() { return TRUE; }
    virtual BOOL Initialize();
    // How far a position moves after the input changed; a derived mask may shift it
    virtual int GetPositionAdjust() { return 0; }
    virtual void ClearAllParts();

public:
    virtual BOOL IsInputChar(int nPos) const;
    virtual BOOL IsInputPosition(int nPos) const;
    // Removes the input characters in [start, end) and returns how many went; a carriage
    // return and line feed go together (start may move back by one)
    virtual int DeleteRange(int& nStart, int& nEnd);
    virtual int InsertCharAt(int nPos, char ch);
    virtual int ReplaceCharAt(int nPos, char ch);
    virtual int NextInputPosition(int nPos) const;
    virtual int PrevInputPosition(int nPos) const;

protected:
    virtual void OnAfterChange() {}

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    LRESULT OnCut();
    LRESULT OnCopy();
    LRESULT OnPaste();
    LRESULT OnClear();
    LRESULT OnSetText(LPCTSTR lpszText);

    void Refresh(int nCaret);
    int ValidateLength();
    void MoveCaretNext(int nPos);
    void MoveCaretPrev(int nPos);
    BOOL NotifyParent(UINT nCode);
    BOOL UpdateFont();

    COLORREF m_crText;
    COLORREF m_crBack;
    CFont m_font;
    CString m_strMask;
    std::vector<char> m_arrPrefix;
    std::vector<char> m_arrSuffix;
    std::vector<char> m_arrInput;
    int m_bInsertMode = 1;
    CString m_strTipText;
    CToolTipCtrl m_tooltip;
    int m_nUpdateDepth = 0;
    int m_bNotifyChange = 1;
    int m_bSettingFont = 0;
    int m_bInitialized = 0;

private:
    // Parses the mask into the three parts; FALSE when it has no placeholder
    BOOL ParseMask(const CString& mask);
    // One character typed at the caret, or the Enter pair; the position of the last one
    // written, or -1 when refused
    int TypeAt(int nPos, UINT ch, BOOL bInsert);
    int Prefix() const { return int(m_arrPrefix.size()); }
    int InputSize() const { return int(m_arrInput.size()); }

    // The input last accepted within the text limit, the one an over-long input falls back to
    std::vector<char> m_arrLastAccepted;
    BOOL m_bCreating = FALSE;
};
