#pragma once
// CMyPushChartShape (type 8013): a scrolling trend drawn straight on the canvas. Each line keeps
// a short history of whole-number samples; a new sample is pushed on at the right and, once
// the lines fill the visible width, the oldest falls off the left and the grid moves on by one
// step. Its lines come from the series definition text (property 2128), fed once per refresh.
//
// Stored form, after the rectangle shape's part (little-endian):
//   m_bShowAxis       int32      m_nGridSize      int32
//   m_bShowGrid       int32      m_nOffset        int32
//   m_nVisiblePoints  int32      m_dGridValue     float64
//   m_nMax            int32      m_nReserved      int32
//   m_nMin            int32      m_nSecondsPerStep int32
// 44 bytes. Lines, samples, step, labels, phase and variable names are not stored: the lines
// are made again from property 2128 at load. Values that would stall or break the drawing (a
// grid under 3 pixels, a grid value that is not a positive number, an empty range, fewer
// than -1 visible points) are read as the defaults' nearest sound values.
//
// A sample is v clamped into m_nMin..m_nMax, minus m_nMin, plus m_nOffset. The time labels are
// the clock at drawing time, each step further left m_nSecondsPerStep earlier.
#include "charts/HMIChartSeriesDef.h"
#include "korvane/QZRectShape.h"

#include "platform/base/COleDateTime.h"

#include <deque>
#include <memory>
#include <vector>

class CPushChartLine {
public:
    COLORREF m_crColor = RGB(0, 255, 0);
    int m_nIndex = 0;
    BOOL m_bBar = 0;
    int m_nWidth = 1;
    std::deque<int> m_listValues;
};

class CMyPushChartShape : public CQZRectShape {
    DECLARE_SERIAL(CMyPushChartShape)
public:
    static constexpr UINT kTypeId = 8013;
    static constexpr int P_ID_SERIES_DATA = 2128;

    CMyPushChartShape();
    // Copies the settings, never the lines, samples or variable names
    CMyPushChartShape(const CMyPushChartShape& src);
    CMyPushChartShape& operator=(const CMyPushChartShape& src);
    ~CMyPushChartShape() override;
    CQZDrawShape* Copy() override { return new CMyPushChartShape(*this); }

    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void Serialize(CArchive& ar) override;
    void GeometryUpdated(CQZArea* pArea) override;
    void DoAddCustProp() override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;

    void RefreshFromTags();
    BOOL AddLine(int index, COLORREF color, int width);
    BOOL AddValue(int value, int index);
    void AdvanceChart();
    void RemoveLine(int index);
    void RemoveAllLines() { m_arLines.clear(); }
    BOOL SetLineColorByIndex(COLORREF color, int index);
    COLORREF GetLineColorByIndex(int index) const;
    void SetLineBarMode(int index, BOOL bBar);
    void SetRange(int nMin, int nMax);
    void SetMin(int nMin);
    void SetMax(int nMax) { m_nMax = nMax; }
    void SetGridSize(int n);
    void SetStep(int n);
    int GetStep() const { return m_nStep; }
    int GetLineCount() const { return int(m_arLines.size()); }
    CPushChartLine* GetLineAt(int i) { return i >= 0 && i < GetLineCount() ? m_arLines[size_t(i)].get() : nullptr; }
    CPushChartLine* FindLine(int index);
    const CStringArray& GetTagNames() const { return m_arTagNames; }
    // The time label j of n sample positions: the clock now less (n - j - 1) steps of
    // m_nSecondsPerStep seconds
    CString FormatTimeLabel(int n, int j) const;

    CStringArray m_arTagNames;
    int m_nParam1 = 0, m_nParam2 = 38400;
    CString m_strMaxLabel = "100", m_strMinLabel = "0";
    BOOL m_bShowAxis = 1;
    BOOL m_bShowGrid = 1;
    int m_nGridPhase = 0;
    int m_nVisiblePoints = -1;
    int m_nMax = 100, m_nMin = 0;
    int m_nGridSize = 20;
    int m_nOffset = 0;
    double m_dGridValue = 50.0;
    int m_nReserved = 1;
    int m_nSecondsPerStep = 2;
    unsigned short m_nStep = 80;

protected:
    virtual void DrawChart(CDC* pDC);
    virtual void DrawGrid(CDC* pDC, const CRect& rc);
    virtual void DrawLines(CDC* pDC, const CRect& rc);
    virtual void DrawBar(CDC* pDC, const CRect& rc, const CPushChartLine& line);
    virtual void DrawAxis(CDC* pDC, CRect& rc);
    void ParseSeriesLines(const CString& text);
    // Makes the stored settings sound (see the header comment)
    void SanitizeSettings();

    std::vector<std::unique_ptr<CPushChartLine>> m_arLines;
};

// The model's sample data of a new push chart: a green and a yellow line and eight values.
void PushChartSample(CQZDrawShape* pShape);
