// The XY plot shape: its graph window, the series it hands over, and its refresh.
#include "charts/HMINewPlotShape.h"

#include "charts/HMIGraphCtrl.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZPropBag.h"
#include "platform/archive/CArchive.h"

// Feeds a graph window from one property, the series definition text. FillWindow hands over the
// text and the mouse mode when the window is made, DoEndPropChange hands over the text again after
// an edit, and RefreshFromTags passes it along with each refresh. The shape keeps no parsed copy
// of the series.
IMPLEMENT_SERIAL(CHMINewPlotShape, CHMIWndControlShape, 0)

CHMINewPlotShape::CHMINewPlotShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    // An entry's place in this list is its mode number, so the order is fixed: zoom, the third, is
    // mode 2.
    SetStateString("none@read-out@zoom@pan@pan x@pan y");
}

CHMINewPlotShape::CHMINewPlotShape(const CHMINewPlotShape& src) : CHMIWndControlShape()
{
    *this = src;
}

CHMINewPlotShape& CHMINewPlotShape::operator=(const CHMINewPlotShape& src)
{
    CHMIWndControlShape::operator=(src);
    return *this;
}

void CHMINewPlotShape::Serialize(CArchive& ar)
{
    CHMIWndControlShape::Serialize(ar);
}

void CHMINewPlotShape::DoAddCustProp()
{
    CHMIWndControlShape::DoAddCustProp();
    m_custProps.push_back({P_ID_SERIES_DATA, QZMakeStringValue(""), CString()});
    m_custProps.push_back({P_ID_MENU_OPTION, QZMakeIntValue(kDefaultMouseMode), CString()});
}

// A missing property leaves the default 2, but a stored number outside 0 to 5, such as 6 or -1,
// becomes 0, which also keeps the window disabled through KeepsWindowDisabled.
int CHMINewPlotShape::MouseMode() const
{
    int mode = kDefaultMouseMode;
    GetPropIntValue(mode, P_ID_MENU_OPTION);
    return mode >= 0 && mode <= 5 ? mode : 0;
}

CHMIGraphCtrl* CHMINewPlotShape::GetGraphCtrl() const
{
    return dynamic_cast<CHMIGraphCtrl*>(GetWnd());
}

CWnd* CHMINewPlotShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* wnd = new CHMIGraphCtrl;
    if (!wnd->Create(WS_CHILD | WS_VISIBLE, CRect(rc.left, rc.top, rc.right, rc.bottom), pParent, GetCtrlID())) {
        delete wnd;
        return nullptr;
    }
    return wnd;
}

void CHMINewPlotShape::FillWindow(CWnd* pWnd)
{
    CString text;
    GetPropStringValue(text, P_ID_SERIES_DATA);
    auto* graph = static_cast<CHMIGraphCtrl*>(pWnd);
    graph->BuildSeriesDefs(text);
    graph->SetMouseMode(MouseMode());
    // Set last, so that the series are defined before the shape counts as bound.
    PutPropBoolValue(P_ID_VALUE_BOUND, TRUE);
}

// Without a window there is nothing to do: FillWindow reads the property when one is made.
void CHMINewPlotShape::DoEndPropChange()
{
    if (CHMIGraphCtrl* wnd = GetGraphCtrl()) {
        CString text;
        GetPropStringValue(text, P_ID_SERIES_DATA);
        wnd->BuildSeriesDefs(text);
    }
}

void CHMINewPlotShape::RefreshFromTags()
{
    if (CHMIGraphCtrl* wnd = GetGraphCtrl()) {
        CString text;
        GetPropStringValue(text, P_ID_SERIES_DATA);
        wnd->RefreshValues(text);
    }
}

void CHMINewPlotShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CHMIWndControlShape::SVG_GenFill(strOut, str1, str2);
    // The export shows a plain rectangle in the shape's colours; the curves are not written here.
    CQZDrawHelper::SVG_Rect(strOut, GetDrawRect(), GetLineColor(), GetBkColor(), 1, 0);
}
