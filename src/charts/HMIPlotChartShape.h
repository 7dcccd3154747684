#pragma once
// CHMIPlotChartShape (type 632): the screen shape of the sweeping plot chart, a
// CHMIPoltChartWnd over its rectangle. The window is made disabled (the canvas keeps the
// mouse) with the series definition text (property 2128) and, when there is one, the shape's
// value range rounded to whole numbers; the shape then counts as bound, so the refresh pass
// feeds it. A changed series text reaches the window at once; a changed range waits for the
// window to be made again. The background colour is handed over at each drawing.
//
// Stored form: the window-control base's; the shape stores nothing of its own.
#include "shapes/controls/HMIWndControlShape.h"

class CHMIPoltChartWnd;

class CHMIPlotChartShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CHMIPlotChartShape)
public:
    static constexpr UINT kTypeId = 632;
    static constexpr int P_ID_SERIES_DATA = 2128;

    CHMIPlotChartShape();
    CHMIPlotChartShape(const CHMIPlotChartShape& src);
    CHMIPlotChartShape& operator=(const CHMIPlotChartShape& src);
    CQZDrawShape* Copy() override { return new CHMIPlotChartShape(*this); }
    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void OnPropertyChange(int nID) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;

    void UpdatePlotData();
    CHMIPoltChartWnd* GetPlotWnd() const;

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    void FillWindow(CWnd* pWnd) override;
    BOOL KeepsWindowDisabled() const override { return TRUE; }
};
