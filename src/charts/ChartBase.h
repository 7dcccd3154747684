#pragma once
// CChartBase: the drawing core of the real-time trend. It owns one chart rectangle on a device
// context, split into a frame and a plot area, keeps the x and y scales that map values to
// pixels, and draws the plot frame, grid, axes with ticks and labels, axis titles, legend
// entries and markers with its own text placement (any angle, nine anchors) and number form.
//
// Geometry: the frame is the given rectangle cut at four fractions (0, 0, 1, 1 by default);
// the plot lies inside it by the margins left 50, top 2, right 40 (60 while the legend is in
// the chart), bottom 20. Fonts are fractions of the scale base, the smaller plot side.
//
// Drawing on the screen goes through one off-screen bitmap the size of the clip box
// (BeginDraw ... EndDraw); while printing, fixed pixel lengths are multiplied by the print
// scale.
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/gdiplus/CDC.h"

struct CChartScale {
    double xmin = 0, ymin = 0, xmax = 100, ymax = 100;
};

class CChartBase {
public:
    // Room FormatNumber needs for any float.
    static constexpr int kNumberBufSize = 64;

    CChartBase();
    CChartBase(const CChartBase&) = delete;
    CChartBase& operator=(const CChartBase&) = delete;
    virtual ~CChartBase();

    virtual BOOL SetRange(double xmin, double ymin, double xmax, double ymax) = 0;
    virtual void DrawXAxis();
    virtual void DrawYAxis();
    virtual void DrawGrid();
    virtual void DrawLegendItem(COLORREF cr, int index, const char* name, double dMin, double dMax,
                                const int* pShowRange);

    void SetChartRect(const RECT& rc);
    void SetPrintScale(HDC hDC, const RECT& rc);
    void BeginDraw(HDC hDC);
    void EndDraw(HDC hDC);
    void SetTextAnchor(int h, int v) { m_nAnchorH = h; m_nAnchorV = v; }
    void PrintString(int x, int y, int angleDeg, const char* text);
    // out holds at least kNumberBufSize bytes.
    static void FormatNumber(int decimals, char* out, float value);
    static CString FormatNumber(int decimals, float value);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawRectLines(int l, int t, int r, int b);
    // The grid's horizontal lines with the pen selected
    void DrawHorizontalGrid();
    void DrawMarker(int x, int y, int kind, int size);
    void DrawFrame();
    void DrawAxisLabels();
    void DrawRightAxis();
    void DrawXTitle(const char* text, int nearBottom);
    void DrawYTitle(const char* text, int onRight);
    void DrawLegendBox(int count);
    void DrawTitle(const char* text, int below);
    void DrawBorder(COLORREF cr, int width);
    void SetFrameFractions(double l, double t, double r, double b);
    const RECT& GetFrameRect() const { return m_rcFrame; }

    // The drawing surface between BeginDraw and EndDraw.
    CDC* GetDrawDC() const { return m_pDC; }
    // Draws on another chart's surface (the charts of one window share its off-screen bitmap)
    void DrawOn(CDC* pDC) { m_pDC = pDC; }
    int Scaled(int n) const { return m_bPrinting ? n * m_nPrintScale : n; }
    // The legend font's height: -(scale base / 25), never smaller in size than 10.
    int LegendFontHeight() const;

    CChartScale m_Scale;
    double m_dXPerPixel = 1, m_dYPerPixel = 1;
    RECT m_rcGiven{};
    RECT m_rcFrame{};
    RECT m_rcPlot{};
    int m_nPlotWidth = 0, m_nPlotHeight = 0, m_nScaleBase = 0;
    double m_dFrameLeft = 0, m_dFrameTop = 0, m_dFrameRight = 1, m_dFrameBottom = 1;
    int m_nMarginLeft = 50, m_nMarginTop = 2, m_nMarginRight = 40, m_nMarginBottom = 20;

    COLORREF m_crBackColor = RGB(255, 255, 255);
    COLORREF m_crPatternColor = 0;
    int m_nBrushType = 42;
    COLORREF m_crGridColor = RGB(192, 192, 192);
    COLORREF m_crAxisColor = RGB(0, 0, 0);
    COLORREF m_crLabelColor = RGB(0, 0, 255);
    COLORREF m_crTitleColor = RGB(255, 0, 0);
    int m_nXDecimals = 0, m_nYDecimals = 0;
    int m_nXTicks = 50, m_nYTicks = 50;
    int m_nGridX = 10, m_nGridY = 10;
    int m_nRightScaleKind = 0;
    int m_nDecades = 0;
    COLORREF m_crPalette[16];

    BOOL m_bDoubleBuffer = TRUE;
    BOOL m_bPrinting = FALSE;
    BOOL m_bFillBackground = FALSE;
    BOOL m_bLegendInChart = TRUE;
    BOOL m_bLegendBoxPending = TRUE;
    int m_nPrintScale = 8;

protected:
    // Font steps: select a font of the chart's face, draw, then EndFont restores and frees it.
    BOOL BeginFont(int height, int weight, int escapement = 0);
    void EndFont();
    int RightMargin() const { return m_bLegendInChart ? m_nMarginRight * 3 / 2 : m_nMarginRight; }

    CDC* m_pDC = nullptr;
    CDC* m_pTargetDC = nullptr;
    void ReleaseBackBuffer();

    // The back buffer, kept between paints of the same size
    CDC* m_pMemDC = nullptr;
    CBitmap* m_pBitmap = nullptr;
    CBitmap* m_pOldBitmap = nullptr;
    CSize m_szBuffer{0, 0};
    int m_nBufferState = 0;
    RECT m_rcClip{};
    CFont* m_pFont = nullptr;
    CFont* m_pOldFont = nullptr;
    int m_nAnchorH = 0, m_nAnchorV = 0;
};
