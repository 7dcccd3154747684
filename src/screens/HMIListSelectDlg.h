#pragma once
// The small list dialog (template 143) that returns the line an operator picks: the click
// action "set from a list" and the script object model (recipes, screens by name) use it.
// The caller fills m_strList (lines separated by CR-LF) and either m_strSelect (a line to
// select, found by its beginning regardless of case) or m_nSelect (its index), runs it modally
// and, on IDOK, reads m_strSelect or m_nSelect. Cancel changes neither.
#include "platform/win/CDialog.h"
#include "platform/win/Controls.h"

class CHMIListSelectDlg : public CDialog {
    DECLARE_DYNAMIC(CHMIListSelectDlg)
public:
    static constexpr UINT kTemplate = 143;
    static constexpr UINT kIdList = 2010;

    explicit CHMIListSelectDlg(CWnd* pParent = nullptr);

    int m_nSelect = -1;
    CString m_strSelect;
    CString m_strList;
    CListBox m_list;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // TRUE once OK or Cancel has ended the dialog
    BOOL HasEnded() const { return m_bHasEnded; }

    // Takes the first line off text into line; returns where the first CR-LF was, or -1 when
    // there was none (line is then the whole text and text becomes empty)
    static int SplitFirstLine(CString& text, CString& line);
private:
    BOOL m_bHasEnded = FALSE;
};
