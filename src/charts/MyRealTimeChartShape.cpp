// The real-time chart shape: its window, the appearance it hands over, refresh and rebuild.
#include "charts/MyRealTimeChartShape.h"

#include "charts/QZRealTimeWnd.h"
#include "korvane/QZPropBag.h"
#include "platform/archive/CArchive.h"

#include <algorithm>

// Wraps a CQZRealTimeWnd as a shape: the window does the charting, while this class creates it,
// hands it settings and forwards refreshes. MakeWindow passes the series text and value range;
// after that OnDraw3d hands over title, layout, colours, grid and legend ahead of the base's
// drawing, so a changed property shows at the next draw. The time label mode travels separately,
// at creation, first draw and menu choice. Without a window, refresh and menu choice do nothing
// and a rebuild answers FALSE.
IMPLEMENT_SERIAL(CMyRealTimeChartShape, CHMIWndControlShape, 0)

CMyRealTimeChartShape::CMyRealTimeChartShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    // The order matters: TimeLabelMode maps these texts to 0, 1 and 2, and DoSubMenuChange passes
    // the menu index on as the same number.
    SetStateString("time span@full time@number");
}

CMyRealTimeChartShape::CMyRealTimeChartShape(const CMyRealTimeChartShape& src) : CHMIWndControlShape()
{
    *this = src;
}

CMyRealTimeChartShape& CMyRealTimeChartShape::operator=(const CMyRealTimeChartShape& src)
{
    CHMIWndControlShape::operator=(src);
    m_strState = src.m_strState;
    // A copy starts unpaused and hands its label mode to its window again at its first draw.
    m_bFirstDraw = TRUE;
    m_bPauseRefresh = FALSE;
    return *this;
}

void CMyRealTimeChartShape::Serialize(CArchive& ar)
{
    CHMIWndControlShape::Serialize(ar);
}

void CMyRealTimeChartShape::DoAddCustProp()
{
    CHMIWndControlShape::DoAddCustProp();
    m_custProps.push_back({P_ID_SHOW_GRID, QZMakeBoolValue(TRUE), CString()});
    m_custProps.push_back({P_ID_LEGEND_IN_CHART, QZMakeBoolValue(TRUE), CString()});
    m_custProps.push_back({P_ID_SINGLE_CHART, QZMakeBoolValue(FALSE), CString()});
    m_custProps.push_back({P_ID_SERIES_DATA, QZMakeStringValue(""), CString()});
    m_custProps.push_back({P_ID_CHART_LAYOUT, QZMakeIntValue(0), CString()});
}

int CMyRealTimeChartShape::TimeLabelMode() const
{
    if (m_strState == "time span")
        return 0;
    if (m_strState == "full time")
        return 1;
    // Any other text, an empty one included, counts as "number".
    return 2;
}

CQZRealTimeWnd* CMyRealTimeChartShape::GetChartWnd() const
{
    // Null when there is no window or it is of another class, so callers must test the result.
    return dynamic_cast<CQZRealTimeWnd*>(GetWnd());
}

CWnd* CMyRealTimeChartShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* wnd = new CQZRealTimeWnd;
    CString text;
    GetPropStringValue(text, P_ID_SERIES_DATA);
    BOOL single = TRUE;
    GetPropBoolValue(single, P_ID_SINGLE_CHART);
    // OnDraw3d does not hand this one over, so a later change of the property does not reach an
    // existing window from there.
    wnd->m_bSingleChart = single;
    // Created without WS_VISIBLE: the base shows the window once it is filled
    if (!wnd->Create(WS_CHILD | WS_VISIBLE, CRect(rc.left, rc.top, rc.right, rc.bottom), pParent, GetCtrlID(), text,
                     GetMinValue(), GetMaxValue(), GetBkColor())) {
        // Not a window: nothing of it is kept or used
        delete wnd;
        return nullptr;
    }
    wnd->SetTimeLabelMode(TimeLabelMode());
    return wnd;
}

void CMyRealTimeChartShape::OnDraw3d(CDC* pDC)
{
    if (CQZRealTimeWnd* wnd = GetChartWnd()) {
        wnd->m_strTitle = GetObjectCaption();
        int layout = 0;
        GetPropIntValue(layout, P_ID_CHART_LAYOUT);
        wnd->SetLayoutMode(layout);
        CRealTimeChart& frame = wnd->GetFrameChart();
        frame.m_crBackColor = GetBkColor();
        frame.m_crPatternColor = GetPatternColor();
        frame.m_nBrushType = std::max(1, int(GetBrushType()));
        wnd->SetChartColours(GetLineColor(), GetFontColor());
        BOOL grid = TRUE;
        GetPropBoolValue(grid, P_ID_SHOW_GRID);
        wnd->m_bShowGrid = grid;
        BOOL legend = TRUE;
        GetPropBoolValue(legend, P_ID_LEGEND_IN_CHART);
        wnd->SetLegendInChart(legend ? 1 : 0);
    }
    CHMIWndControlShape::OnDraw3d(pDC);
    // The flag falls only once a window was found, so the mode is not lost if the first draws
    // happen without one.
    if (m_bFirstDraw)
        if (CQZRealTimeWnd* wnd = GetChartWnd()) {
            wnd->SetTimeLabelMode(TimeLabelMode());
            m_bFirstDraw = FALSE;
        }
}

void CMyRealTimeChartShape::RefreshFromTags()
{
    if (m_bPauseRefresh)
        return;
    if (CQZRealTimeWnd* wnd = GetChartWnd()) {
        CString text;
        GetPropStringValue(text, P_ID_SERIES_DATA);
        wnd->RefreshFromTags(text);
    }
}

// The text is not stored in the property here, so the next RefreshFromTags still passes the stored
// one.
BOOL CMyRealTimeChartShape::RebuildChart(const CString& text)
{
    CQZRealTimeWnd* wnd = GetChartWnd();
    return wnd ? wnd->RebuildSeries(text) : FALSE;
}

void CMyRealTimeChartShape::DoSubMenuChange(const int& index, const CString& state)
{
    // Without a window the choice is dropped and m_strState keeps its old value.
    CQZRealTimeWnd* wnd = GetChartWnd();
    if (!wnd)
        return;
    m_strState = state;
    wnd->SetTimeLabelMode(index);
}
