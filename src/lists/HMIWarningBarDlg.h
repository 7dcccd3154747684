#pragma once
// CHMIWarningBarDlg: the warning bar (template 7): a close button, a report button (flat
// bitmap buttons on white with their own hand cursor) and one read-only line of warning text, docked at the bottom of the screen as an always-on-top,
// slightly transparent (222 of 255) frameless bar. The application hands it each warning
// through CHMIWarningBarTarget; a warning that comes from another thread than the bar's is
// shown once it reaches the bar's own thread.
//
// The player itself opens no bar; a program or test that makes one sets it as the
// application's m_pWarningBar.
#include "app/Quillmark.h"
#include "lists/HMIAppBarDlg.h"
#include "lists/QZImageButton.h"
#include "screens/controls/QZNewEdit.h"

constexpr UINT IDD_WARNING_BAR = 7, IDC_WARNING_BAR_TEXT = 1241, IDC_WARNING_BAR_REPORT = 1049;
// The buttons' pictures (close, report) and their cursor
constexpr UINT IDB_WARNING_BAR_CLOSE = 22905, IDB_WARNING_BAR_REPORT = 22906, IDC_WARNING_BAR_BUTTON_CURSOR = 28354;

class CHMIWarningBarDlg : public CHMIAppBarDlg, public CHMIWarningBarTarget {
public:
    explicit CHMIWarningBarDlg(CWnd* pParent = nullptr);
    ~CHMIWarningBarDlg() override;

    // Makes the bar's window (modeless) from its template
    BOOL CreateBar();
    BOOL OnInitDialog() override;
    void ShowWarningText(const CString& text, const COLORREF& back, const COLORREF& textColour) override;
    CQZNewEdit& GetEdit() { return m_editText; }
    CQZImageButton& GetCloseButton() { return m_btnClose; }
    CQZImageButton& GetReportButton() { return m_btnReport; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The warning report the report button opens; nothing opens one until the report exists
    std::function<void()> m_onReport;

private:
    CQZNewEdit m_editText;
    CQZImageButton m_btnClose;
    CQZImageButton m_btnReport;
    CString m_strText;
    CWnd* m_pParent = nullptr;
    BOOL m_bInitialised = FALSE;
};
