// The bar and pie chart shape: its window, the appearance it hands over, and its feeding.
#include "charts/HMIExtendChartShape.h"

#include "charts/HMIChartWnd.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZPropBag.h"
#include "platform/archive/CArchive.h"

// Turns the shape's properties into calls on a chart window, which does the drawing and holds the
// data. MakeWindow builds and dresses the window; later menu picks, property edits, script updates
// and refreshes find it through GetChartWnd and do nothing when there is none. Wherever the kind
// is set, data must be loaded afterwards, because SetChartKind empties the chart.
IMPLEMENT_SERIAL(CHMIExtendChartShape, CHMIWndControlShape, 0)

CHMIExtendChartShape::CHMIExtendChartShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    SetStateString("Bar Chart@Pie Chart");
}

// The base is built by default and the assignment does the copying, so a new field needs adding in
// one place only.
CHMIExtendChartShape::CHMIExtendChartShape(const CHMIExtendChartShape& src) : CHMIWndControlShape()
{
    *this = src;
}

CHMIExtendChartShape& CHMIExtendChartShape::operator=(const CHMIExtendChartShape& src)
{
    CHMIWndControlShape::operator=(src);
    m_strState = src.m_strState;
    return *this;
}

void CHMIExtendChartShape::Serialize(CArchive& ar)
{
    CHMIWndControlShape::Serialize(ar);
}

void CHMIExtendChartShape::DoAddCustProp()
{
    // The base adds its properties first; these two follow, starting as bars with no series text.
    CHMIWndControlShape::DoAddCustProp();
    m_custProps.push_back({P_ID_MENU_OPTION, QZMakeIntValue(0), CString()});
    m_custProps.push_back({P_ID_SERIES_DATA, QZMakeStringValue(""), CString()});
}

CHMIChartWnd* CHMIExtendChartShape::GetChartWnd() const
{
    // Gives null both when there is no window and when it is of another class, so callers must
    // test it.
    return dynamic_cast<CHMIChartWnd*>(GetWnd());
}

int CHMIExtendChartShape::KindOfProperty() const
{
    // Starts at 0, so a lookup that leaves it untouched gives bars.
    int option = 0;
    GetPropIntValue(option, P_ID_MENU_OPTION);
    return option != 0 ? CHMIChartWnd::KIND_PIE : CHMIChartWnd::KIND_BAR;
}

void CHMIExtendChartShape::ApplyCaptionAndGradient(CHMIChartWnd* wnd) const
{
    // An empty caption leaves the window's present title and colour alone, which keeps the default
    // title from MakeWindow. The gradient colours are passed on in either case.
    if (!GetObjectCaption().IsEmpty()) {
        wnd->SetTitle(GetObjectCaption());
        wnd->SetTitleColor(GetFontColor());
    }
    wnd->SetGradientColors(GetBkColor(), GetPatternColor());
}

CWnd* CHMIExtendChartShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* wnd = new CHMIChartWnd;
    // The window object is still owned here when creation fails, so it is deleted before null is
    // returned.
    if (!wnd->Create(CRect(rc.left, rc.top, rc.right, rc.bottom), pParent, GetCtrlID())) {
        delete wnd;
        return nullptr;
    }
    // Comes before the legend colour and the series text, since both go to the chart object made
    // here.
    wnd->SetChartKind(KindOfProperty());
    wnd->SetBackColor(0xFFFFFF);
    wnd->SetTitle("HMI2DPie No. 1");
    wnd->SetSubtitle("");
    wnd->SetTitleShadow(FALSE);
    wnd->SetSubtitleShadow(FALSE);
    wnd->SetTitleColor(0x808080);
    wnd->SetSubtitleColor(0x606060);
    wnd->SetLegendBackColor(0xD0D0D0);
    wnd->SetBackgroundMode(CHMIChartWnd::BACK_GRADIENT);
    wnd->SetGradientColors(0xFFFFFF, 0x7D0000);
    wnd->SetGradientDirection(20);
    wnd->SetTitleShadow(FALSE);
    wnd->SetSubtitleShadow(FALSE);
    // Follows the defaults above so that the shape's own caption and colours replace them.
    ApplyCaptionAndGradient(wnd);
    wnd->EnableWindow(FALSE);
    CString text;
    GetPropStringValue(text, P_ID_SERIES_DATA);
    if (!text.IsEmpty())
        wnd->LoadSeriesDefinition(text);
    PutPropBoolValue(P_ID_VALUE_BOUND, TRUE);
    return wnd;
}

void CHMIExtendChartShape::DoSubMenuChange(const int& index, const CString& state)
{
    CHMIChartWnd* wnd = GetChartWnd();
    if (!wnd)
        return;
    m_strState = state;
    // Stored so that KindOfProperty gives the same kind at the next property edit. An index of 3,
    // say, is kept as 3 and read as a pie.
    PutPropIntValue(P_ID_MENU_OPTION, index);
    wnd->SetChartKind(index != 0 ? CHMIChartWnd::KIND_PIE : CHMIChartWnd::KIND_BAR);
    CString text;
    GetPropStringValue(text, P_ID_SERIES_DATA);
    if (!text.IsEmpty())
        wnd->LoadSeriesDefinition(text);
}

void CHMIExtendChartShape::DoEndPropChange()
{
    CHMIChartWnd* wnd = GetChartWnd();
    if (!wnd)
        return;
    wnd->SetChartKind(KindOfProperty());
    ApplyCaptionAndGradient(wnd);
    CString text;
    GetPropStringValue(text, P_ID_SERIES_DATA);
    // Loaded even when empty: this clears the old variable names, so a later refresh no longer
    // reads them.
    wnd->LoadSeriesDefinition(text);
}

// Property 1354 is left untouched. Filling also clears the variable names, so a later
// RefreshFromTags finds none to read and leaves the table's values standing. A null table gives an
// empty chart.
void CHMIExtendChartShape::UpdateChartData(const CQZPChartData* pTable, BOOL bPie)
{
    if (CHMIChartWnd* wnd = GetChartWnd()) {
        wnd->SetChartKind(bPie ? CHMIChartWnd::KIND_PIE : CHMIChartWnd::KIND_BAR);
        wnd->FillFromChartData(pTable);
    }
}

void CHMIExtendChartShape::RefreshFromTags()
{
    if (CHMIChartWnd* wnd = GetChartWnd()) {
        // Applied each time, so a changed caption or colour shows without a property edit.
        // RefreshValues comes last because it ends by invalidating the window.
        ApplyCaptionAndGradient(wnd);
        wnd->RefreshValues();
    }
}

void CHMIExtendChartShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CHMIWndControlShape::SVG_GenFill(strOut, str1, str2);
    // Added after the base's output, this is a rectangle in the shape's line and back colours; the
    // chart itself isn't written here.
    CQZDrawHelper::SVG_Rect(strOut, GetDrawRect(), GetLineColor(), GetBkColor(), 1, 0);
}
