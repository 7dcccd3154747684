// The plot chart shape: its window, the series and range it hands over, and its refresh.
#include "charts/HMIPlotChartShape.h"

#include "charts/HMIPoltChartWnd.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZPropBag.h"
#include "platform/archive/CArchive.h"

// Ties a chart window to a shape on the screen. MakeWindow creates the window and FillWindow gives
// it the definition text and value range. After that, UpdatePlotData asks it for one more sample,
// and each drawing passes the background colour on. The samples live in the window, so the shape
// reaches it through GetPlotWnd and does nothing to it while there is none.
IMPLEMENT_SERIAL(CHMIPlotChartShape, CHMIWndControlShape, 0)

CHMIPlotChartShape::CHMIPlotChartShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    SetBkColor(0);
}

CHMIPlotChartShape::CHMIPlotChartShape(const CHMIPlotChartShape& src) : CHMIWndControlShape()
{
    *this = src;
}

CHMIPlotChartShape& CHMIPlotChartShape::operator=(const CHMIPlotChartShape& src)
{
    CHMIWndControlShape::operator=(src);
    return *this;
}

void CHMIPlotChartShape::Serialize(CArchive& ar)
{
    CHMIWndControlShape::Serialize(ar);
}

void CHMIPlotChartShape::DoAddCustProp()
{
    CHMIWndControlShape::DoAddCustProp();
    m_custProps.push_back({P_ID_SERIES_DATA, QZMakeStringValue(""), CString()});
}

CHMIPoltChartWnd* CHMIPlotChartShape::GetPlotWnd() const
{
    // Null both when there is no window and when it is of another class, so callers need one test.
    return dynamic_cast<CHMIPoltChartWnd*>(GetWnd());
}

CWnd* CHMIPlotChartShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* wnd = new CHMIPoltChartWnd;
    if (!wnd->Create(WS_CHILD | WS_VISIBLE, CRect(rc.left, rc.top, rc.right, rc.bottom), pParent, GetCtrlID())) {
        // A window that failed to create is deleted here, so the caller gets either a live window
        // or null.
        delete wnd;
        return nullptr;
    }
    return wnd;
}

void CHMIPlotChartShape::FillWindow(CWnd* pWnd)
{
    auto* wnd = static_cast<CHMIPoltChartWnd*>(pWnd);
    CString text;
    GetPropStringValue(text, P_ID_SERIES_DATA);
    // Without a text the window keeps its own 0 to 100 range and has no series.
    if (!text.IsEmpty()) {
        wnd->SetSeriesText(text);
        wnd->m_nYMin = CQZDrawHelper::RoundValue(GetMinValue());
        wnd->m_nYMax = CQZDrawHelper::RoundValue(GetMaxValue());
    }
    PutPropBoolValue(P_ID_VALUE_BOUND, TRUE);
}

void CHMIPlotChartShape::OnPropertyChange(int nID)
{
    CHMIWndControlShape::OnPropertyChange(nID);
    if (nID != P_ID_SERIES_DATA)
        return;
    if (CHMIPoltChartWnd* wnd = GetPlotWnd()) {
        CString text;
        GetPropStringValue(text, P_ID_SERIES_DATA);
        // Unlike in FillWindow an emptied text is passed on too, which removes the old series and
        // their points.
        wnd->SetSeriesText(text);
    }
}

void CHMIPlotChartShape::UpdatePlotData()
{
    CHMIPoltChartWnd* wnd = GetPlotWnd();
    if (!wnd)
        return;
    CString text;
    GetPropStringValue(text, P_ID_SERIES_DATA);
    wnd->UpdatePlotData(this, text);
}

void CHMIPlotChartShape::OnDrawFlat(CDC* pDC)
{
    if (CHMIPoltChartWnd* wnd = GetPlotWnd())
        wnd->m_crBack = GetBkColor();
    CHMIWndControlShape::OnDrawFlat(pDC);
}

void CHMIPlotChartShape::OnDraw3d(CDC* pDC)
{
    if (CHMIPoltChartWnd* wnd = GetPlotWnd())
        wnd->m_crBack = GetBkColor();
    CHMIWndControlShape::OnDraw3d(pDC);
}

void CHMIPlotChartShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CHMIWndControlShape::SVG_GenFill(strOut, str1, str2);
    CQZDrawHelper::SVG_Rect(strOut, GetDrawRect(), GetLineColor(), GetBkColor(), 1, 0);
}
