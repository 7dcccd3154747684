#include "screens/HMICalculatorDlg.h"

#include "app/Quillmark.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CHMICalcDlg, CDialog)

CHMICalcDlg::CHMICalcDlg(CWnd* pParent) : CDialog(kTemplate, pParent)
{
    for (int d = 1; d <= 9; ++d)
        MapCommand(kIdDigit1 + UINT(d - 1), [this, d] { OnDigit(d); });
    MapCommand(kIdDigit0, [this] { OnDigit(0); });
    MapCommand(kIdPoint, [this] { OnPoint(); });
    MapCommand(kIdNegate, [this] { OnNegate(); });
    MapCommand(kIdClear, [this] { OnClear(); });
    MapCommand(kIdAllClear, [this] { OnAllClear(); });
    MapCommand(kIdBackspace, [this] { OnBackspace(); });
    MapCommand(kIdAdd, [this] { OnOperator(kAdd); });
    MapCommand(kIdSubtract, [this] { OnOperator(kSubtract); });
    MapCommand(kIdMultiply, [this] { OnOperator(kMultiply); });
    MapCommand(kIdDivide, [this] { OnOperator(kDivide); });
    MapCommand(kIdEquals, [this] { OnEquals(); });
}

void CHMICalcDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, kIdDisplay, m_edit);
    DDX_Text(pDX, kIdDisplay, m_dValue);
}

BOOL CHMICalcDlg::OnInitDialog()
{
    m_dStartValue = m_dValue;
    CDialog::OnInitDialog();
    auto* app = dynamic_cast<CQuillmarkApp*>(AfxGetApp());
    if (app && app->m_fontDefault.GetSafeHandle()) {
        static constexpr UINT ids[] = {kIdDisplay, kIdEquals, kIdAdd, kIdSubtract, kIdMultiply, kIdDivide,
                                       kIdBackspace, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031,
                                       kIdDigit0, kIdPoint, kIdNegate, kIdClear, kIdAllClear, IDOK, IDCANCEL};
        for (UINT id : ids)
            if (CWnd* c = GetDlgItem(int(id)))
                c->SetFont(&app->m_fontDefault);
    }
    return TRUE;
}

void CHMICalcDlg::FocusDisplay()
{
    if (m_edit.GetSafeHwnd())
        m_edit.SetFocus();
}

// A display that is no number brings the framework's message and leaves m_dValue as it was;
// the button goes on with that value
bool CHMICalcDlg::ReadDisplay()
{
    const double before = m_dValue;
    if (UpdateData(TRUE))
        return true;
    m_dValue = before;
    return false;
}

void CHMICalcDlg::AppendChar(char ch)
{
    CString text;
    m_edit.GetWindowText(text);
    if (text == "0" || !m_bEntry)
        text = CString(ch);
    else
        text += ch;
    m_bEntry = true;
    m_edit.SetWindowText(text);
}

void CHMICalcDlg::OnPoint()
{
    if (m_bDecimal)
        return;
    AppendChar('.');
    m_bDecimal = true;
}

void CHMICalcDlg::OnNegate()
{
    ReadDisplay();
    m_dValue = -m_dValue;
    UpdateData(FALSE);
    m_bEntry = false;
}

void CHMICalcDlg::OnClear()
{
    m_dValue = 0;
    UpdateData(FALSE);
    m_bEntry = m_bDecimal = false;
}

void CHMICalcDlg::OnAllClear()
{
    m_dFirst = m_dSecond = m_dResult = 0;
    m_nOperator = kNone;
    m_dValue = 0;
    UpdateData(FALSE);
    FocusDisplay();
    m_bChain = m_bEntry = m_bDecimal = false;
}

void CHMICalcDlg::OnBackspace()
{
    CString text;
    m_edit.GetWindowText(text);
    if (text.IsEmpty())
        return;
    m_edit.SetWindowText(text.Left(text.GetLength() - 1));
}

void CHMICalcDlg::OnOperator(int op)
{
    ReadDisplay();
    if (op == kDivide || !m_bChain) {
        // Division does not apply what is pending: it starts from the number shown
        m_dFirst = m_dValue;
        m_nOperator = op;
        FocusDisplay();
        m_bDecimal = m_bEntry = false;
        m_bChain = true;
        return;
    }
    Calculate();
    m_nOperator = op;
}

double CHMICalcDlg::Apply(int op, double a, double b, double previous) const
{
    switch (op) {
    case kAdd: return a + b;
    case kSubtract: return a - b;
    case kDivide: return a / b;
    case kMultiply: return a * b;
    case kRemainder: {
        // Truncated to ints as the remainder is meant; a divisor of 0 (or operands beyond
        // int) would trap, so those give not-a-number like a division by 0 does
        if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > 2147483647.0 || std::fabs(b) > 2147483647.0)
            return NAN;
        const int ia = int(a), ib = int(b);
        if (ib == 0 || (ib == -1))
            return ib == 0 ? NAN : 0.0;
        return double(ia % ib);
    }
    default: return previous;
    }
}

void CHMICalcDlg::Calculate()
{
    ReadDisplay();
    m_dSecond = m_dValue;
    m_dResult = Apply(m_nOperator, m_dFirst, m_dSecond, m_dResult);
    m_dValue = m_dResult;
    m_dFirst = m_dResult;
    m_bEntry = m_bDecimal = false;
    FocusDisplay();
    UpdateData(FALSE);
}

void CHMICalcDlg::OnEquals()
{
    Calculate();
    m_bChain = false;
}

void CHMICalcDlg::OnOK()
{
    // A display that is no number (typed on a real keyboard) keeps the dialog open rather than
    // writing a value the operator never saw
    if (!ReadDisplay())
        return;
    m_bHasEnded = TRUE;
    EndDialog(IDOK);
}

void CHMICalcDlg::OnCancel()
{
    // The operators read the display into m_dValue on the way; Cancel hands back what came in
    m_dValue = m_dStartValue;
    m_bHasEnded = TRUE;
    CDialog::OnCancel();
}
