#pragma once
// CHMIChartWnd: the child window of the bar and pie chart shape. It owns one chart object of
// its kind (0 bars, 1 pie, 2 lines), composes it off screen with a title, a subtitle, the
// legend and a plain or gradient background, and puts the picture on the screen in one copy per
// paint. It takes no input: the shape keeps it disabled, so clicks reach the screen below.
//
// Layout for a window of W x H (at least 200 x 200): the bar and line charts at (0.05 W, 0.35 H)
// of 0.7 W x 0.5 H, the pie at the same place of 0.5 W x 0.5 H; the title at (0.05 W, 0.025 H)
// in Arial 0.2 H high and 0.04 W wide, the subtitle at (0.05 W, 0.2 H) in bold Arial 0.07 H x
// 0.03 W; a shadow is the same text in grey, drawn first a little right and below.
//
// The gradient is drawn once into its own surface (again when its colours, direction or the
// size change) and copied on each paint. In plain mode a paint redraws the chart area only; the
// titles and the legend are drawn again after an erase (the titles flag).
//
// Data arrive through the feeding operations (HMIChartWndFeed.cpp): from a chart-data table, or
// from the series definition text and, at each refresh, the variables it names.
#include "charts/HMIChartSeriesDef.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/CWnd.h"

#include <memory>

class CHMIBarChart;
class CHMILineChart;
class CHMIPieChart;
class CHMISegmentChart;
class CQZPChartData;

class CHMIChartWnd : public CWnd {
    DECLARE_DYNCREATE(CHMIChartWnd)
public:
    enum : int { KIND_BAR = 0, KIND_PIE = 1, KIND_LINE = 2 };
    enum : int { BACK_PLAIN = 10, BACK_GRADIENT = 11 };
    static constexpr UINT_PTR kAnimationTimer = 50000;
    static constexpr int kMinSize = 200;

    CHMIChartWnd();
    ~CHMIChartWnd() override;

    // The class name, window name, style and context are not used: the window is always a
    // bordered child, at least 200 x 200.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;
    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID) { return Create(nullptr, nullptr, 0, rect, pParentWnd, nID); }

    void SetChartKind(int kind);
    int GetChartKind() const { return m_nKind; }
    void Resize(int cx, int cy);
    void MoveTo(int x, int y);

    // ---- appearance
    void SetTitle(const CString& s);
    void SetSubtitle(const CString& s);
    const CString& GetTitle() const { return m_strTitle; }
    const CString& GetSubtitle() const { return m_strSubtitle; }
    void SetTitleColor(COLORREF cr) { m_crTitle = cr; }
    COLORREF GetTitleColor() const { return m_crTitle; }
    void SetSubtitleColor(COLORREF cr) { m_crSubtitle = cr; }
    COLORREF GetSubtitleColor() const { return m_crSubtitle; }
    void SetTitleShadow(BOOL b) { m_bTitleShadow = b; }
    BOOL GetTitleShadow() const { return m_bTitleShadow; }
    void SetSubtitleShadow(BOOL b) { m_bSubtitleShadow = b; }
    BOOL GetSubtitleShadow() const { return m_bSubtitleShadow; }
    void ShowLegend(BOOL b) { m_bShowLegend = b; }
    void SetBackColor(COLORREF cr);
    COLORREF GetBackColor() const { return m_crBack; }
    void SetBackgroundMode(int mode) { m_nBackMode = mode == BACK_GRADIENT ? BACK_GRADIENT : BACK_PLAIN; }
    int GetBackgroundMode() const { return m_nBackMode; }
    void SetGradientColors(COLORREF start, COLORREF end);
    COLORREF GetGradientStart() const { return m_crGradientStart; }
    COLORREF GetGradientEnd() const { return m_crGradientEnd; }
    // 21 vertical (1); 20 and any other value horizontal (0)
    void SetGradientDirection(int direction);
    int GetGradientDirection() const { return m_nGradientDirection; }
    void SetAxisTextColor(COLORREF cr);
    void SetLegendBackColor(COLORREF cr);
    void SetLegendTextColor(COLORREF cr);
    COLORREF GetAxisTextColor() const;
    COLORREF GetLegendBackColor() const;
    COLORREF GetLegendTextColor() const;

    // ---- chart data, each for the chart object of its own kind (FALSE when that is not the
    // current one, or the chart refused)
    BOOL AddSegment(const CString& label);
    BOOL AddSeries(const CString& label, COLORREF colour);
    BOOL SetValue(int segment, int series, int value);
    BOOL RemoveSegment(int index);
    BOOL RemoveSeries(int index);
    BOOL AddPieSegment(int percent, COLORREF colour, const CString& label);
    BOOL SetPieSegment(int index, int percent, const CString& label);
    BOOL RemovePieSegment(int index);
    void ClearChart();

    // ---- feeding (HMIChartWndFeed.cpp)
    void FillFromChartData(const CQZPChartData* pTable);
    void LoadSeriesDefinition(const CString& text);
    BOOL GetTagValue(const CString& name, double& value);
    void RefreshValues();
    const CStringArray& GetTagNames() const { return m_arTagNames; }

    // ---- animation
    void SetAnimation(BOOL on, int type);
    BOOL GetAnimation() const { return m_bAnimation; }
    static COLORREF RandomColor();

    // The chart objects, null unless of the current kind (tests and the feeding read them).
    CHMIBarChart* GetBarChart() const { return m_pBar.get(); }
    CHMIPieChart* GetPieChart() const { return m_pPie.get(); }
    CHMILineChart* GetLineChart() const { return m_pLine.get(); }
    CSize GetLayoutSize() const { return m_sz; }
    // The picture the last paint composed (empty before any kind is set).
    const QImage* GetComposed() const;
    // Composes the picture now, as a paint does, without putting it on the screen.
    void Compose();

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    CHMISegmentChart* SegmentChart() const;
    void PlaceChart();
    void MakeSurfaces();
    void ReleaseSurfaces();
    void DrawGradient();
    void DrawTitles(CDC& dc);
    // What an invalidation with erase does here: the titles are due again.
    void InvalidateErase();

    CStringArray m_arTagNames;
    // The last value read for each tag name (pie shares are taken over all of them)
    std::vector<double> m_arLastValues;
    BOOL m_bShowLegend = TRUE;
    COLORREF m_crSubtitle = 0;
    COLORREF m_crTitle = 0;
    BOOL m_bSubtitleShadow = FALSE;
    BOOL m_bTitleShadow = FALSE;
    int m_nGradientDirection = 1;
    COLORREF m_crGradientEnd = 0xD80000;
    COLORREF m_crGradientStart = 0x400000;
    int m_nBackMode = BACK_PLAIN;
    BOOL m_bAnimation = FALSE;
    CFont m_fontSubtitle;
    CString m_strSubtitle = "Add graph subtitle here";
    std::unique_ptr<CDC> m_pBackDC;
    CBitmap m_bmpBack;
    std::unique_ptr<CDC> m_pDrawDC;
    CBitmap m_bmpDraw;
    BOOL m_bTitles = TRUE;
    CFont m_fontTitle;
    CString m_strTitle = "Add graph title here";
    COLORREF m_crBack = 0xFFFFFF;
    int m_nKind = -1;
    CSize m_sz;
    CPoint m_ptOrigin;
    std::unique_ptr<CHMILineChart> m_pLine;
    std::unique_ptr<CHMIBarChart> m_pBar;
    std::unique_ptr<CHMIPieChart> m_pPie;
};
