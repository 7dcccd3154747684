/*
 * Wraps a date-time control as a canvas shape and turns its notifications into canvas reports. The
 * base class calls MakeWindow and FillWindow for the window, and the shape's other methods reach
 * it through GetPicker, which yields null while there is none. The picker gets its notifications
 * reflected into WindowProc and passes a changed moment to m_pOwner, a pointer it does not own.
 */
#include "shapes/controls/HMIDateTimeCtrlShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "platform/archive/CArchive.h"

IMPLEMENT_SERIAL(CHMIDateTimeCtrlShape, CHMIWndControlShape, 0)

// ---- the control --------------------------------------------------------------------------

CString CHMIDateTimePicker::ReportText(const SYSTEMTIME& st)
{
    CString s;
    s.Format("%d-%d_%d %d-%d-%d", int(st.wYear), int(st.wMonth), int(st.wDay), int(st.wHour), int(st.wMinute),
             int(st.wSecond));
    return s;
}

// Handles only notifications reflected by the parent. The three known codes are marked as handled
// with result 0; others return with the record untouched.
LRESULT CHMIDateTimePicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != OCM_NOTIFY)
        return CDateTimeCtrl::WindowProc(message, wParam, lParam);
    auto* r = reinterpret_cast<QmReflectedNotify*>(lParam);
    if (!r || !r->pHeader)
        return 0;
    switch (r->pHeader->code) {
    case DTN_DROPDOWN:
        m_bDroppedDown = TRUE;
        break;
    case DTN_CLOSEUP:
        m_bDroppedDown = FALSE;
        // Changes made while the calendar was open were not reported, so its closing is announced
        // to the parent as a WM_COMMAND that carries just the control's id.
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, WPARAM(GetDlgCtrlID()), 0);
        break;
    case DTN_DATETIMECHANGE:
        // The validity flag is not looked at: a picker without a "none" box always has a moment.
        if (!m_bDroppedDown && m_pOwner)
            m_pOwner->DoClickSelItem(ReportText(reinterpret_cast<NMDATETIMECHANGE*>(r->pHeader)->st));
        break;
    default:
        return 0;
    }
    r->result = 0;
    r->bHandled = TRUE;
    return 0;
}

// ---- the shape ----------------------------------------------------------------------------

CHMIDateTimeCtrlShape::CHMIDateTimeCtrlShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
}

CHMIDateTimeCtrlShape::CHMIDateTimeCtrlShape(const CHMIDateTimeCtrlShape& src) : CHMIWndControlShape() { *this = src; }

CHMIDateTimeCtrlShape& CHMIDateTimeCtrlShape::operator=(const CHMIDateTimeCtrlShape& src)
{
    CHMIWndControlShape::operator=(src);
    return *this;
}

void CHMIDateTimeCtrlShape::Serialize(CArchive& ar) { CHMIWndControlShape::Serialize(ar); }

void CHMIDateTimeCtrlShape::DoAddCustProp()
{
    CHMIWndControlShape::DoAddCustProp();
    m_custProps.push_back({P_ID_MENU_OPTION, QZMakeIntValue(2), CString()});
}

CHMIDateTimePicker* CHMIDateTimeCtrlShape::GetPicker() const { return dynamic_cast<CHMIDateTimePicker*>(GetWnd()); }

CWnd* CHMIDateTimeCtrlShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* picker = new CHMIDateTimePicker;
    // A window that could not be created is deleted here, and the caller gets null.
    if (!picker->Create(kStyle, CRect(rc), pParent, GetCtrlID())) {
        delete picker;
        return nullptr;
    }
    // Set only after Create, so a change notified during creation finds no owner and is not
    // reported.
    picker->m_pOwner = this;
    picker->SetFont(gfxData.GetDefaultControlFont(), TRUE);
    PutPropBoolValue(P_ID_VALUE_BOUND, TRUE);
    return picker;
}

// Applies the stored display mode to a new window, reached through GetPicker and not through the
// argument.
void CHMIDateTimeCtrlShape::FillWindow(CWnd*)
{
    int mode = 0;
    GetPropIntValue(mode, P_ID_MENU_OPTION);
    SetDisplayMode(mode);
}

const char* CHMIDateTimeCtrlShape::FormatOfMode(int nMode)
{
    switch (nMode) {
    case 0: return "yyyy-MM-dd HH:mm:ss";
    case 1: return "yyyy-MM-dd";
    default: return "HH:mm:ss";
    }
}

void CHMIDateTimeCtrlShape::SetDisplayMode(int nMode)
{
    if (CHMIDateTimePicker* picker = GetPicker()) {
        picker->SetFormat(FormatOfMode(nMode));
        picker->UpdateWindow();
    }
}

void CHMIDateTimeCtrlShape::GetCurrentEditText(CString& s) const
{
    CHMIDateTimePicker* picker = GetPicker();
    if (!picker)
        return;
    COleDateTime t;
    // These fields are padded with zeros, unlike those of ReportText: 2024-03_05 07-08-09 against
    // 2024-3_5 7-8-9. A control without a valid moment leaves s as it was.
    if (picker->GetTime(t) == GDT_VALID)
        s = t.Format("%Y-%m_%d %H-%M-%S");
}

void CHMIDateTimeCtrlShape::SetCurrentEditText(const CString& s)
{
    CHMIDateTimePicker* picker = GetPicker();
    if (!picker)
        return;
    COleDateTime t;
    if (t.ParseDateTime(s) && t.GetStatus() == COleDateTime::valid)
        picker->SetTime(t);
}

void CHMIDateTimeCtrlShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CHMIWndControlShape::SVG_GenFill(strOut, str1, str2);
    const QZPRect& rc = GetDrawRect();
    CQZDrawHelper::SVG_Rect(strOut, rc, GetLineColor(), GetBkColor(), 1, 0);
    // Stays empty without a window. The text has the edit-text format, whatever the display mode,
    // and its y is the middle of the box: top 10 and bottom 40 give 25.
    CString text;
    GetCurrentEditText(text);
    CQZDrawHelper::SVG_AddText(strOut, text, POINT{rc.left, (rc.top + rc.bottom) / 2}, 0, 12, 0);
}
