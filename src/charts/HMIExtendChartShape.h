#pragma once
// CHMIExtendChartShape (type 8017): the screen shape of the bar and pie chart, a CHMIChartWnd
// over its rectangle. Property 1354 picks the kind (0 bars, any other value a pie; the line
// kind is never picked here) and property 2128 is the series definition text, one variable per
// bar or pie segment. The window is made disabled (the canvas keeps the mouse) and the shape
// then counts as bound, so the refresh pass feeds it.
//
// The window's title is the shape's caption in its font colour ("HMI2DPie No. 1" in grey
// without a caption); the background is a gradient from the shape's back colour on the left to
// its pattern colour on the right. A script fills the chart from a table (UpdateChartData),
// as bars or as a pie whatever property 1354 says, until the next kind change or property edit.
//
// States: "Bar Chart@Pie Chart". Stored form: the window-control base's; the shape stores
// nothing of its own (its settings are the custom properties the base stores).
#include "shapes/controls/HMIWndControlShape.h"

class CHMIChartWnd;
class CQZPChartData;

class CHMIExtendChartShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CHMIExtendChartShape)
public:
    static constexpr UINT kTypeId = 8017;
    enum : int { P_ID_MENU_OPTION = 1354, P_ID_SERIES_DATA = 2128 };

    CHMIExtendChartShape();
    CHMIExtendChartShape(const CHMIExtendChartShape& src);
    CHMIExtendChartShape& operator=(const CHMIExtendChartShape& src);
    CQZDrawShape* Copy() override { return new CHMIExtendChartShape(*this); }
    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;

    // A state picked from the shape's state menu: 0 bars, else a pie.
    void DoSubMenuChange(const int& index, const CString& state);
    // The end of a property edit: kind, title and gradient again, and the series text reread.
    void DoEndPropChange();
    // A script's chart update: bars, or a pie when bPie is set, from the table (the caller's).
    void UpdateChartData(const CQZPChartData* pTable, BOOL bPie);
    // Each refresh of the screen: title and gradient, then the variables' values.
    void RefreshFromTags();

    CHMIChartWnd* GetChartWnd() const;
    const CString& GetCurrentState() const { return m_strState; }

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    BOOL KeepsWindowDisabled() const override { return TRUE; }

private:
    int KindOfProperty() const;
    void ApplyCaptionAndGradient(CHMIChartWnd* wnd) const;

    CString m_strState = "Bar Chart";
};
