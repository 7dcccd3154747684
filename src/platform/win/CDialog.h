#pragma once
// Dialogs from dialog templates (res::Dialog). The controls are placed absolutely from the
// template's dialog units: x * base-x / 4 and y * base-y / 8 pixels, each of x, y, cx and cy
// converted on its own and rounded as MulDiv rounds, with the base units of the template font (6 x 13 for 8-point "MS Sans Serif"), so the
// layouts land where the templates put them. The template's cx, cy is the client size.
//
// DoModal shows the dialog and waits in the one modal loop (timers keep running) until
// EndDialog; OnInitDialog runs before the dialog is shown, with the controls made and the
// members exchanged into them. IDOK and IDCANCEL (the default button, Enter, Escape, the
// close box through WM_CLOSE) come to OnOK and OnCancel. Data exchange follows the
// framework's DDX_ functions; a failed validation keeps the dialog open.
#include "platform/archive/CException.h"
#include "platform/base/COleDateTime.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/CWnd.h"
#include "platform/win/ModalLoop.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace res {
struct DialogTemplate;
}

class CDialog;

// CDataExchange::Fail throws the framework's CUserException, which UpdateData catches

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    CWnd* PrepareCtrl(int nIDC);
    // Puts the focus on the last control and ends the exchange
    [[noreturn]] void Fail();
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value);
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    // A modeless dialog; shown when the template has WS_VISIBLE
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX) {}
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    void MapDialogRect(LPRECT lpRect) const;
    // Pixels per 4 horizontal and 8 vertical dialog units of the dialog's font
    CSize GetBaseUnits() const { return m_baseUnits; }
    static CSize BaseUnitsFor(const CString& face, int points);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Escape pressed in the dialog or one of its controls is its Cancel, as the dialog manager
    // makes it; a dialog that must not end so (login, popup screens) swallows it first
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    // Builds the window and its controls from the template
    BOOL CreateFromTemplate(const res::DialogTemplate& t, CWnd* pParentWnd);
    // The focus after OnInitDialog returned TRUE: the first enabled control with WS_TABSTOP
    void SetInitialFocus();

private:
    std::vector<std::unique_ptr<CWnd>> m_controls;
    win::ModalLoop* m_pLoop = nullptr;
    CFont m_font;
    CSize m_baseUnits{6, 13};
    int m_nModalResult = -1;
    bool m_bEnded = false;
};
