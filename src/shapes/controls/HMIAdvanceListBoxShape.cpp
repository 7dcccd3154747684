/*
 * Ties a list box window to a shape whose value is the index of the selected entry. MakeWindow
 * prepares the list and Fill loads it from the shape's text lines. Reading the value asks the
 * window, while writing it stores the number, moves the selection and calls NotifyValueChange.
 */
#include "shapes/controls/HMIAdvanceListBoxShape.h"

#include "korvane/QZGlobal.h"
#include "platform/archive/CArchive.h"
#include "shapes/controls/HMIListBoxEx.h"
#include "shapes/gauges/ValueToInt.h"

#include <cmath>

IMPLEMENT_SERIAL(CHMIAdvanceListBoxShape, CHMIWndControlShape, 0)

CHMIAdvanceListBoxShape::CHMIAdvanceListBoxShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    PutPropStringValue(P_ID_TEXT_LINES, "List item0\r\nList item1\r\nList item2\r\nList item3");
}

CHMIAdvanceListBoxShape::CHMIAdvanceListBoxShape(const CHMIAdvanceListBoxShape& src) : CHMIWndControlShape()
{
    *this = src;
}

CHMIAdvanceListBoxShape& CHMIAdvanceListBoxShape::operator=(const CHMIAdvanceListBoxShape& src)
{
    CHMIWndControlShape::operator=(src);
    return *this;
}

void CHMIAdvanceListBoxShape::Serialize(CArchive& ar) { CHMIWndControlShape::Serialize(ar); }

void CHMIAdvanceListBoxShape::DoAddCustProp()
{
    CHMIWndControlShape::DoAddCustProp();
    m_custProps.push_back({P_ID_TEXT_LINES, QZMakeStringValue(CString()), CString()});
}

CHMILISTBOXEx* CHMIAdvanceListBoxShape::GetListBox() const { return dynamic_cast<CHMILISTBOXEx*>(GetWnd()); }

CWnd* CHMIAdvanceListBoxShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* list = new CHMILISTBOXEx;
    if (!list->Create(kStyle, CRect(rc), pParent, GetCtrlID())) {
        delete list;
        return nullptr;
    }
    list->SetFont(gfxData.GetDefaultControlFont(), TRUE);
    // Creating the window marks the shape as value-bound, whatever the property held before.
    PutPropBoolValue(P_ID_VALUE_BOUND, TRUE);
    list->SetBackColor(GetBkColor());
    list->m_pOwner = this;
    return list;
}

void CHMIAdvanceListBoxShape::Fill()
{
    CHMILISTBOXEx* list = GetListBox();
    if (!list)
        return;
    // Emptied first because refills come through here too, and the entries would otherwise appear
    // twice.
    list->ResetContent();
    std::vector<CString> items;
    GetItemLines(items);
    for (const CString& s : items)
        list->AddSystemColorItem(s);
}

void CHMIAdvanceListBoxShape::OnPropertyChange(int nID)
{
    CHMIWndControlShape::OnPropertyChange(nID);
    if (nID == P_ID_BK_COLOR)
        if (CHMILISTBOXEx* list = GetListBox())
            list->SetBackColor(GetBkColor());
}

double CHMIAdvanceListBoxShape::GetCurrentValue() const
{
    CHMILISTBOXEx* list = GetListBox();
    // This reads the live selection and not m_dCurrentValue, so the two can differ, for instance
    // when the stored value has no matching entry.
    return list ? double(list->GetCurSel()) : -1.0;
}

void CHMIAdvanceListBoxShape::SetCurrentValue(const double& d)
{
    if (!IsRunMode())
        return;
    if (IsStoredValue(d))
        return;
    // Stored before the window is looked up, so the value is kept even while there is no list.
    m_dCurrentValue = d;
    // The NaN test comes before the conversion because NaN has no integer part; 2.7 selects entry
    // 2.
    if (CHMILISTBOXEx* list = GetListBox())
        list->SetCurSel(std::isnan(d) ? -1 : hmidrawn::ValueToInt(d));
    NotifyValueChange(d);
}
