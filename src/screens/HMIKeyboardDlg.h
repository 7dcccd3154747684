#pragma once
// The on-screen keyboard (template 140) through which an operator enters a text on a touch
// screen: the click action "enter a text" sets m_strText (SetText), runs it modally and, on
// IDOK, writes m_strText to the variable. IDCANCEL and IDABORT (the optional countdown ran
// out) write nothing.
//
// It also carries the rules of a password keyboard (length limits, character rules, letter
// case, masking, a list of recent texts the new one may not resemble, a countdown); they keep
// their defaults unless a caller sets them.
#include "platform/win/CDialog.h"
#include "platform/win/Controls.h"

#include <functional>
#include <vector>

class CHMIKeyBoardDlg : public CDialog {
    DECLARE_DYNAMIC(CHMIKeyBoardDlg)
public:
    static constexpr UINT kTemplate = 140;
    static constexpr UINT kIdShiftLeft = 2001, kIdShiftRight = 2002, kIdSpace = 2003, kIdEdit = 2004;
    static constexpr UINT kIdShowText = 2005, kIdGroup = 2006, kIdBackspace = 1014, kIdClear = 1035;
    static constexpr UINT kIdFirstKey = 3001, kKeyCount = 47;
    static constexpr UINT_PTR kCloseTimer = 1, kShiftTimer = 2;
    static constexpr const char* kUnshifted = "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./";
    static constexpr const char* kShifted = "~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";
    // The characters of the keys that are neither letters nor digits, on both layers
    static const CString& SpecialChars();

    explicit CHMIKeyBoardDlg(CWnd* pParent = nullptr);

    CButton m_btnSpace;
    CButton m_chkShowText;
    CEdit m_edit;
    CString m_strText;
    CButton m_btnShiftRight;
    CButton m_btnShiftLeft;
    int m_nLeft = -1, m_nTop = -1;
    int m_nMinLength = 1;
    int m_nMaxLength = 250;
    int m_nCloseSeconds = 0;
    BOOL m_bShift = FALSE;
    BOOL m_bShowText = TRUE;
    BOOL m_bAllowSpaces = TRUE;
    BOOL m_bReadOnly = FALSE;
    int m_nCharRule = 0; // 0 any, 1 letters and digits only, 2 a special one, 3 a digit or special one
    int m_nCase = 2;     // 0 upper, 1 lower, 2 as typed
    CString m_strTitle = "KeyBoard";
    CString m_strShowTextLabel = "KeyBoard Demo";
    std::vector<CString> m_arrHistory;

    void SetText(const CString& text);
    void SetCaseMode(int mode);
    void SetAllowSpaces(BOOL allow);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL HasEnded() const { return m_bHasEnded; }

    virtual BOOL ContainsAnyOf(const CString& text, const CString& set) const;
    virtual BOOL IsInHistory(const CString& text, const std::vector<CString>& list) const;

    void OnKey(UINT nID);
    void OnShift();
    void OnSpace();
    void OnShowText();
    void OnTextUpdate();
    void OnBackspace();
    void OnClear();
    // The caption key k shows in the current layer and rule
    CString KeyCaption(int k) const;

    // The length check of the exchange: a message and a failed exchange when the text is
    // shorter than nMin or, with nMax above 0, longer than nMax
    static void DDV_MinMaxString(CDataExchange* pDX, const CString& value, int nMin, int nMax);

    // Where the physical Shift key's state is read (tests replace it); null restores the
    // keyboard's own
    static void SetShiftKeyReader(std::function<bool()> reader);

private:
    void UpdateCaptions();
    void ApplyCase(CString& text) const;
    void ShowTitle();
    void Finish(int code);

    BOOL m_bHasEnded = FALSE;
};
