#pragma once
// CHMIGraphCtrl: the two-dimensional XY graph window of the XY plot shape. It holds elements
// (series of real x, y points), drawn as lines, steps, bars or sticks and point symbols inside a
// plot area with a title, axis captions, tick labels, a grid or tick marks, optional decade
// (log) axes, annotations (text boxes anchored at data coordinates) and cross-hairs. Every
// paint draws the whole control off screen and copies it in one step.
//
// The element list is never empty: the operations that would empty it add a fresh element.
// Element, annotation and cross-hair indexes count from 0 in list order. A missing element or
// point is refused with a logged message ("Element not found!", ...) and a failure result: the
// scripts and refreshes that call these may repeat them many times a second, so they never
// raise a modal box. Nothing of the graph is stored; the shape rebuilds it from its properties.
//
// Memory stays bounded while the window lives: an element keeps at most kMaxPointsPerElement
// points (the oldest go first), and the refreshes are counted, not recorded; once a series has
// dropped points, the displayed x range of a refresh starts at its oldest point kept, and the
// element's bounds and the data range follow the points kept, so a spike that has left the
// history no longer holds them open. Drawing costs at most a few points per pixel column: a
// solid line's points that fall in one column are drawn as its first, lowest, highest and last.
//
// Tick labels: a log axis reads "1E%d"; a date axis formats the value as an OLE date with the
// axis format; otherwise the format must hold exactly one floating conversion (%f, %e, %g, %a
// in either case, with flags, width and precision) and any number of "%%": SetXLabelFormat and
// SetYLabelFormat refuse anything else and keep the format they had.
//
// Mouse modes (set by SetMouseMode; the XY plot shape sets its stored option): 1 pointer
// read-out in a tracking tooltip, 2 rubber-band zoom (the right button returns to the range
// saved when zooming began), 3 pan in x and y, 4 pan in x, 5 pan in y. On a graph fed by
// refreshes a zoomed or panned range holds until the right button returns to the live range.
#include "charts/HMIChartSeriesDef.h"
#include "charts/WindowExtremes.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/Controls.h"
#include "platform/win/CWnd.h"

#include <QImage>

#include <deque>
#include <list>
#include <vector>

class CDC;

struct CHMIGraphPoint {
    CHMIGraphPoint() = default;
    CHMIGraphPoint(double x, double y) : m_dX(x), m_dY(y) {}
    double m_dX = 0;
    double m_dY = 0;
};

class CHMIGraphElement : public CObject {
public:
    CHMIGraphElement() = default;
    ~CHMIGraphElement() override = default;
    // Appends a point and widens the bounds; returns true when the oldest point had to go, and
    // the bounds were then taken again from the points kept (0 still included)
    bool AddPoint(const CHMIGraphPoint& p);
    // The extremes of the points kept; false without a point that has numbers
    bool KeptBounds(CHMIGraphPoint& lo, CHMIGraphPoint& hi) const;
    // Forgets the extremes after a point was changed in place; they are taken anew
    void RebuildExtremes();

    BOOL m_bVisible = TRUE;
    BOOL m_bHasPoints = FALSE;
    COLORREF m_crLine = 0;
    COLORREF m_crSymbol = 0;
    int m_nLineStyle = 0;  // 0..4 pen styles, 5 none, 6 steps x first, 7 steps y first, 8 bars, 9 sticks
    int m_nLineWidth = 0;  // 0..5; also half the size of the symbols
    int m_nSymbol = 0;     // 0 none, 1 circle, 2 square, 3..8 polygons
    BOOL m_bSymbolFilled = TRUE;
    CString m_strName;
    CHMIGraphPoint m_ptMin;
    CHMIGraphPoint m_ptMax;
    std::deque<CHMIGraphPoint> m_lstPoints;

private:
    CWindowExtremes m_xs, m_ys;
};

struct CHMIGraphAnnotation {
    CString m_strText;
    COLORREF m_crTextColor = 0xFFFFFF;
    COLORREF m_crBackColor = 0x787878;
    BOOL m_bHorizontal = TRUE;
    BOOL m_bVisible = TRUE;
    CHMIGraphPoint m_ptAnchor{0.5, 0.5};
};

struct CHMIGraphCrosshair {
    COLORREF m_crLine = 0xFFFFFF;
    BOOL m_bVisible = TRUE;
    int m_nBehaviour = 0;  // 0 fixed, above 0 follows the mouse, 2 snaps to the nearest point
    CHMIGraphPoint m_ptPosition;
    short m_nLines = 0;  // 0 both lines, 1 horizontal, 2 vertical
};

class CHMIGraphCtrl : public CWnd {
    DECLARE_DYNCREATE(CHMIGraphCtrl)
public:
    static constexpr size_t kMaxPointsPerElement = 100000;
    static constexpr UINT kDefaultPictureId = 221;

    CHMIGraphCtrl();
    ~CHMIGraphCtrl() override;

    BOOL Create(DWORD dwStyle, const CRect& rect, CWnd* pParent, UINT nID);
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;

    // ---- drawing (HMIGraphDraw.cpp)
    virtual void OnDraw(CDC* pDC, const CRect& bounds, const CRect& invalid);
    void DrawGraph(CDC* pDC, const CRect& rect);
    CPoint DataToPixel(double x, double y) const;
    CString FormatXValue(double v) const;
    CString FormatYValue(double v) const;
    // The control's picture at the client size, as a paint draws it.
    QImage RenderImage();
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

    // ---- mouse (HMIGraphMouse.cpp)
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void TrackPointer(CPoint pt);
    void FindNearestPoint(double& x, double& y) const;
    void SetMouseMode(int mode);
    int GetMouseMode() const { return m_nMouseMode; }
    CToolTipCtrl& GetToolTip() { return m_toolTip; }

    // ---- series binding
    void BuildSeriesDefs(const CString& text);
    void RefreshValues(const CString& text);
    BOOL ReadTagValue(const CString& name, double* value);
    const CStringArray& GetTagNames() const { return m_arTagNames; }
    long long GetRefreshCount() const { return m_nRefreshes; }

    // ---- the script operations
    void AddElement();
    BOOL DeleteElement(short index);
    void ClearGraph();
    void SetAxisColor(COLORREF cr);
    void SetGridColor(COLORREF cr);
    void SetShowGrid(BOOL b);
    void SetElementName(const CString& s);
    void SetElementLineColor(COLORREF cr);
    BOOL SetRange(double xmin, double xmax, double ymin, double ymax);
    BOOL PlotXY(double x, double y, short element);
    BOOL PlotY(double y, short element);

    // ---- the rest
    void SetPlotBackColor(COLORREF cr);
    void SetBackColor(COLORREF cr);
    void SetBorderStyle(int n);
    void SetCaptionColor(COLORREF cr);
    void SetXDivisions(int n);
    void SetYDivisions(int n);
    void SetXCaption(const CString& s);
    void SetYCaption(const CString& s);
    void SetXLogScale(BOOL b);
    void SetYLogScale(BOOL b);
    void SetTitle(const CString& s) { m_strTitle = s; }
    BOOL SetXLabelFormat(const CString& s);
    BOOL SetYLabelFormat(const CString& s);
    void SetXDateLabels(BOOL b);
    void SetYDateLabels(BOOL b);
    void SetBackPicture(const QImage& img);
    void SetPlotPicture(const QImage& img);
    const QImage& GetBackPicture() const { return m_picBack; }
    const QImage& GetPlotPicture() const { return m_picPlotBack; }
    void SetElementSymbolColor(COLORREF cr);
    void SetElementLineStyle(int n);
    void SetElementLineWidth(int n);
    void SetElementSymbol(int n);
    void SetElementSymbolFilled(BOOL b);
    void SetElementVisible(BOOL b);
    void SetElementNamesVisible(BOOL b);
    BOOL SelectElement(short index);
    int GetNumElements() const { return int(m_lstElements.size()); }
    BOOL GetPointX(int point, short element, double& value) const;
    BOOL GetPointY(int point, short element, double& value) const;
    BOOL SetPointX(int point, short element, double value);
    BOOL SetPointY(int point, short element, double value);
    void AppendAnnotation();
    void RemoveAnnotation(short index);
    void SelectAnnotation(short index);
    void SetAnnotationText(const CString& s);
    void SetAnnotationX(double x);
    void SetAnnotationY(double y);
    void SetAnnotationColor(COLORREF cr);
    void SetAnnotationBackColor(COLORREF cr);
    void SetAnnotationHorizontal(BOOL b);
    void SetAnnotationVisible(BOOL b);
    int GetNumAnnotations() const { return int(m_lstAnnotations.size()); }
    void AppendCrosshair();
    void RemoveCrosshair(short index);
    void SelectCrosshair(short index);
    void SetCrosshairColor(COLORREF cr);
    void SetCrosshairVisible(BOOL b);
    void SetCrosshairLines(short n);
    void SetCrosshairX(double x);
    void SetCrosshairY(double y);
    void SetCrosshairBehaviour(short n);
    int GetNumCrosshairs() const { return int(m_lstCrosshairs.size()); }
    void FitToData();
    static double ScaleByDecades(double v, int n);

    // ---- output (HMIGraphOutput.cpp)
    BOOL CopyImageToClipboard();
    BOOL PrintToPrinter();
    BOOL SaveImageFile(const CString& path);

    // ---- read access (tests, the script host)
    const std::list<CHMIGraphElement*>& GetElements() const { return m_lstElements; }
    CHMIGraphElement* GetElement(short index) const;
    CHMIGraphElement* GetCurrentElement() const { return GetElement(m_nElement); }
    short GetCurrentElementIndex() const { return m_nElement; }
    const std::vector<CHMIGraphAnnotation>& GetAnnotations() const { return m_lstAnnotations; }
    const std::vector<CHMIGraphCrosshair>& GetCrosshairs() const { return m_lstCrosshairs; }
    void GetDisplayRange(double& xmin, double& xmax, double& ymin, double& ymax) const;
    void GetDataRange(double& xmin, double& xmax, double& ymin, double& ymax) const;
    BOOL HasData() const { return m_bHasData; }
    double GetSeriesMin() const { return m_dSeriesMin; }
    double GetSeriesMax() const { return m_dSeriesMax; }
    const CRect& GetPlotRect() const { return m_rcPlot; }
    const CString& GetTitle() const { return m_strTitle; }
    int GetBorderStyle() const { return m_nBorderStyle; }
    double GetPointerX() const { return m_dPointerX; }
    double GetPointerY() const { return m_dPointerY; }
    // Accepts a tick-label format: exactly one floating conversion, "%%" anywhere.
    static bool IsLabelFormat(const CString& format);

    COLORREF m_crAxisLine = 0x000000;
    COLORREF m_crGridLine = 0x808080;
    COLORREF m_crText = 0x000000;
    short m_nXDivisions = 5;
    short m_nYDivisions = 5;
    BOOL m_bGridLines = FALSE;
    CString m_strXCaption;
    CString m_strYCaption;
    BOOL m_bElementNamesVisible = FALSE;
    BOOL m_bXLogScale = FALSE;
    BOOL m_bYLogScale = FALSE;
    COLORREF m_crBack = 0xFFFFFF;
    COLORREF m_crPlotBack = 0x000000;

private:
    // drawing steps
    void CalcLayout(CDC* pDC, const CRect& rect);
    void CreateVerticalFonts(CDC* pDC);
    void CalcPlotArea(CDC* pDC);
    void CalcScale();
    void DrawBackground(CDC* pDC);
    void DrawTitle(CDC* pDC);
    void DrawPlotBorder(CDC* pDC);
    void DrawGridLines(CDC* pDC);
    void DrawTickMarks(CDC* pDC);
    void DrawLogGrid(CDC* pDC, bool xAxis);
    void DrawAxisLabels(CDC* pDC);
    void DrawElements(CDC* pDC);
    void DrawElementLine(CDC* pDC, const CHMIGraphElement& e);
    void DrawElementSymbols(CDC* pDC, const CHMIGraphElement& e);
    void DrawElementName(CDC* pDC, const CHMIGraphElement& e, int n);
    void DrawAnnotations(CDC* pDC);
    void DrawCrosshairs(CDC* pDC);
    CPoint ElementPixel(const CHMIGraphPoint& p, const CRect& clip) const;
    void DropElementObjects();
    void Repaint();
    void RepaintPlot();
    void CopyElementShadows();
    void CopyAnnotationShadows();
    void CopyCrosshairShadows();
    CHMIGraphAnnotation* CurrentAnnotation();
    CHMIGraphCrosshair* CurrentCrosshair();
    void WidenData(double x, double y, bool rounded);
    // The data range again from the points kept, once an element has let points go
    void TakeDataRangeFromKept();
    // mouse
    void ZoomRubberBand(CPoint pt);
    void PanRange(CPoint pt, int mode);
    void ShowReadOut(CPoint pt);

    CStringArray m_arTagNames;
    COLORREF m_crCrosshair = 0xFFFFFF;
    COLORREF m_crElementLine = 0xFFFFFF;
    COLORREF m_crElementSymbol = 0xFFFFFF;
    int m_nElementLineStyle = 0;
    int m_nElementLineWidth = 0;
    int m_nElementSymbol = 0;
    BOOL m_bElementSymbolFilled = TRUE;
    BOOL m_bElementVisible = TRUE;
    CString m_strElementName;
    short m_nBorderStyle = 2;
    CString m_strAnnotationText;
    double m_dAnnotationX = 0, m_dAnnotationY = 0;
    COLORREF m_crAnnotationText = 0xFFFFFF;
    BOOL m_bAnnotationHorizontal = TRUE;
    short m_nAnnotation = 0;
    BOOL m_bAnnotationVisible = TRUE;
    short m_nElement = 0;
    COLORREF m_crAnnotationBack = 0x787878;
    short m_nCrosshair = 0;
    double m_dPointerX = 0, m_dPointerY = 0;
    short m_nCrosshairLines = 0;
    BOOL m_bCrosshairVisible = TRUE;
    short m_nCrosshairBehaviour = 0;
    CString m_strXLabelFormat = "%g";
    CString m_strYLabelFormat = "%g";
    BOOL m_bYDateLabels = FALSE;
    BOOL m_bXDateLabels = FALSE;
    CFont m_fontYCaption;
    CFont m_fontVertical;
    CFont m_fontTickLabel;
    CFont m_fontTitle;
    CFont m_fontXCaption;
    CFont m_fontElementName;
    double m_dSeriesMin = 0.0;
    double m_dSeriesMax = 100.0;
    long long m_nRefreshes = 0;
    BOOL m_bExplored = FALSE;  // the operator zoomed or panned: refreshes leave the range
    double LiveXFrom() const;
    QImage m_picBack;
    QImage m_picPlotBack;
    QImage m_picDefault;
    CString m_strTitle = "Real time chart";
    CRect m_rcBounds;
    CRect m_rcPlot;
    double m_dYPerPixel = 1, m_dXPerPixel = 1;
    double m_dYMin = 0, m_dYMax = 1, m_dXMin = 0, m_dXMax = 1;
    double m_dSavedXMin = 0, m_dSavedXMax = 1, m_dSavedYMin = 0, m_dSavedYMax = 1;
    double m_dDataXMin = 0, m_dDataXMax = 0, m_dDataYMin = 0, m_dDataYMax = 0;
    CPen m_penAxisLine, m_penGridLine, m_penCrosshair;
    CBrush m_brPlotBack, m_brBack;
    CPen m_penLine, m_penSymbol;
    CBrush m_brLineFill, m_brSymbol;
    CBrush m_brAnnotation;
    CPoint m_ptLast;
    BOOL m_bZoomStart = FALSE;
    BOOL m_bHasData = FALSE;
    int m_nMouseMode = 0;
    CToolTipCtrl m_toolTip;
    std::list<CHMIGraphElement*> m_lstElements;
    std::vector<CHMIGraphAnnotation> m_lstAnnotations;
    std::vector<CHMIGraphCrosshair> m_lstCrosshairs;
};
