#pragma once
// The touch-screen calculator (template 139) that the click action "enter a number" opens on a
// variable: the caller sets m_dValue, runs it modally and, on IDOK, writes m_dValue to the
// variable. A four-function calculator with large buttons; OK takes the number shown, without
// applying an operation still pending.
#include "platform/win/CDialog.h"
#include "platform/win/Controls.h"

class CHMICalcDlg : public CDialog {
    DECLARE_DYNAMIC(CHMICalcDlg)
public:
    static constexpr UINT kTemplate = 139;
    static constexpr UINT kIdDisplay = 1060;
    static constexpr UINT kIdEquals = 1001, kIdAdd = 1002, kIdSubtract = 1003, kIdMultiply = 1054, kIdDivide = 1013;
    static constexpr UINT kIdBackspace = 1014, kIdDigit1 = 1023, kIdDigit0 = 1032, kIdPoint = 1033, kIdNegate = 1034;
    static constexpr UINT kIdClear = 1035, kIdAllClear = 1047;
    enum Operator { kNone = 0, kAdd = 1, kSubtract = 2, kDivide = 3, kMultiply = 4, kRemainder = 11 };

    explicit CHMICalcDlg(CWnd* pParent = nullptr);

    double m_dValue = 0;
    CEdit m_edit;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // TRUE once OK or Cancel has ended the dialog
    BOOL HasEnded() const { return m_bHasEnded; }

    // The button handlers (public so that a caller or a test can drive the dialog without
    // going through the buttons)
    void AppendChar(char ch);
    void OnDigit(int digit) { AppendChar(char('0' + digit)); }
    void OnPoint();
    void OnNegate();
    void OnClear();
    void OnAllClear();
    void OnBackspace();
    void OnOperator(int op); // subtract, multiply and add chain; divide starts afresh
    void OnEquals();
    void Calculate();

    int GetPendingOperator() const { return m_nOperator; }

private:
    BOOL m_bHasEnded = FALSE;
    double m_dStartValue = 0;
    double Apply(int op, double a, double b, double previous) const;
    void FocusDisplay();
    bool ReadDisplay();

    double m_dFirst = 0, m_dSecond = 0, m_dResult = 0;
    int m_nOperator = kNone;
    bool m_bEntry = false;
    bool m_bChain = false;
    bool m_bDecimal = false;
};
