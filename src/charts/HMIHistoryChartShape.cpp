// The history chart shape.
#include "charts/HMIHistoryChartShape.h"

#include "database/reports/HMIHistoryChartWnd.h"
#include "platform/archive/CArchive.h"

// Puts a live history window over the shape's rectangle in two steps: MakeWindow creates it and
// lays it out, then FillWindow enables its controls and marks the shape as bound. The shape adds
// no state of its own, so copying and storing go straight to the base.
IMPLEMENT_SERIAL(CHMIHistoryChartShape, CHMIWndControlShape, 0)

CHMIHistoryChartShape::CHMIHistoryChartShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    SetBkColor(0);
}

CHMIHistoryChartShape::CHMIHistoryChartShape(const CHMIHistoryChartShape& src) : CHMIWndControlShape() { *this = src; }

CHMIHistoryChartShape& CHMIHistoryChartShape::operator=(const CHMIHistoryChartShape& src)
{
    CHMIWndControlShape::operator=(src);
    return *this;
}

void CHMIHistoryChartShape::Serialize(CArchive& ar) { CHMIWndControlShape::Serialize(ar); }

// The cast is unchecked and relies on the window having come from MakeWindow; a null pointer stays
// null.
CHMIHistoryChartWnd* CHMIHistoryChartShape::GetHistoryWnd() const { return static_cast<CHMIHistoryChartWnd*>(GetWnd()); }

CWnd* CHMIHistoryChartShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* wnd = new CHMIHistoryChartWnd;
    if (!wnd->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(rc.left, rc.top, rc.right, rc.bottom), pParent,
                     GetCtrlID())) {
        delete wnd;
        return nullptr;
    }
    // The first layout is done by hand, from the client size rather than rc, because the border
    // takes part of the rectangle.
    CRect client;
    wnd->GetClientRect(&client);
    wnd->OnSize(0, client.Width(), client.Height());
    return wnd;
}

void CHMIHistoryChartShape::FillWindow(CWnd* pWnd)
{
    // The window exists only on a running screen: its buttons answer there
    static_cast<CHMIHistoryChartWnd*>(pWnd)->EnableControls(TRUE);
    PutPropBoolValue(P_ID_VALUE_BOUND, TRUE);
}
