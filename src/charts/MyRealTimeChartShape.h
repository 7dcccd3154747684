#pragma once
// CMyRealTimeChartShape (type 631): the screen shape of the live trend, a CQZRealTimeWnd over
// its rectangle. The window is made from the series definition text (property 2128) and, once,
// the single-chart switch (2204); it takes the mouse, so that the operator can page and drag
// through the kept history with its scroll bar and seek slider (a disabled window would give
// the bar no thumb and the canvas every click); at each 3-D draw
// the shape hands the window its caption, layout mode (2190), background, pattern and brush,
// line and font colours, grid switch (2202) and legend place (2203). At each refresh the window
// takes one sample of every series unless a script paused the shape.
//
// The state list "time span@full time@number" chooses the time labels: elapsed h:m:s, clock
// time (the default), seconds.
//
// Stored form: the window-control base's; the shape stores nothing of its own.
#include "shapes/controls/HMIWndControlShape.h"

class CQZRealTimeWnd;

class CMyRealTimeChartShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CMyRealTimeChartShape)
public:
    static constexpr UINT kTypeId = 631;
    enum : int {
        P_ID_SHOW_GRID = 2202,
        P_ID_LEGEND_IN_CHART = 2203,
        P_ID_SINGLE_CHART = 2204,
        P_ID_SERIES_DATA = 2128,
        P_ID_CHART_LAYOUT = 2190,
    };

    CMyRealTimeChartShape();
    CMyRealTimeChartShape(const CMyRealTimeChartShape& src);
    CMyRealTimeChartShape& operator=(const CMyRealTimeChartShape& src);
    CQZDrawShape* Copy() override { return new CMyRealTimeChartShape(*this); }
    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void OnDraw3d(CDC* pDC) override;

    void RefreshFromTags();
    // FALSE without a window or when the window refused the text (the script is told)
    BOOL RebuildChart(const CString& text);
    CQZRealTimeWnd* GetChartWnd() const;
    void DoSubMenuChange(const int& index, const CString& state);
    // The time label mode of the current state: 0 elapsed, 1 clock time, 2 seconds
    int TimeLabelMode() const;
    const CString& GetCurrentState() const { return m_strState; }

    BOOL m_bPauseRefresh = FALSE;

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;

private:
    BOOL m_bFirstDraw = TRUE;
    CString m_strState = "full time";
};
