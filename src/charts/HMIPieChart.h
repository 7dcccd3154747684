#pragma once
// CHMIPieChart: a pie of whole-number percentage segments and its legend, drawn into the device
// context its window hands it. Segments are laid out counter-clockwise from three o'clock in the
// order they were added; a segment of 100 is the whole ellipse.
//
// The percentages never total more than 100: an addition is clamped to what is left (nothing
// is added once 100 is reached), and so is a change of one segment (to what the others leave).
// A refused call (an index out of bounds, a percentage below 1) changes nothing, answers FALSE
// and logs the refusal, never a modal box.
//
// The legend box stands right of the pie: "(25%)  Pump" per segment. The animation kinds (a
// sweep 10, segments fading in one after another 11) are stepped by the window's timer;
// nothing in the player switches them on.
#include "platform/base/CString.h"
#include "platform/gdiplus/Geometry.h"

#include <vector>

class CDC;
class CFont;

struct HMIPieSegment {
    int nIndex = 0;
    int nPercent = 0;
    COLORREF crColor = 0;
    CString strLabel;
};

class CHMIPieChart {
public:
    CHMIPieChart(int x, int y, int w, int h);
    virtual ~CHMIPieChart();
    CHMIPieChart(const CHMIPieChart&) = delete;
    CHMIPieChart& operator=(const CHMIPieChart&) = delete;

    void SetPosition(int x, int y) { m_ptPos = CPoint(x, y); }
    void SetSize(int w, int h);
    void SetWindowSize(int cx, int cy) { m_szWindow = CSize(cx, cy); }
    CPoint GetPosition() const { return m_ptPos; }
    CSize GetSize() const { return m_szChart; }
    void SetLegendBackColor(COLORREF cr) { m_crLegendBack = cr; }
    COLORREF GetLegendBackColor() const { return m_crLegendBack; }
    void SetLegendTextColor(COLORREF cr) { m_crLegendText = cr; }
    COLORREF GetLegendTextColor() const { return m_crLegendText; }

    // FALSE when nothing was added (the pie is full, or the percentage is not above 0).
    BOOL AddPieSegment(int percent, COLORREF colour, const CString& label);
    BOOL RemovePieSegment(int index);
    BOOL SetPieSegment(int index, int percent, const CString& label);
    // Our own: the feeding's way to set a segment's share, 0 included (a variable whose value
    // is 0 has no slice); clamped as SetPieSegment clamps.
    BOOL SetPieShare(int index, int percent, const CString& label);
    void Clear();

    int GetSegmentCount() const { return int(m_segments.size()); }
    int GetTotal() const { return m_nTotal; }
    const std::vector<HMIPieSegment>& GetSegments() const { return m_segments; }
    // The legend text of a segment: "(25%)  Pump".
    static CString LegendText(const HMIPieSegment& s);

    void Draw(CDC* pDC);
    void DrawLegend(CDC* pDC);

    void SetAnimation(BOOL on, int type);
    void StepAnimation();
    int GetAnimationProgress() const { return m_nProgress; }

private:
    void Recount();
    void ResetSweepStart();
    CPoint EndPoint(double angle) const;
    CPoint RoundedPoint(double angle) const;
    void DrawPiece(CDC* pDC, const HMIPieSegment& s, CPoint from, CPoint to);

    COLORREF m_crLegendText = 0;
    COLORREF m_crLegendBack = 0xFFFFFF;
    CSize m_szWindow;
    int m_nFadingSegment = 0;
    int m_nAnimationType = 0;
    CFont* m_pLegendFont = nullptr;
    CPoint m_ptSweepStart;
    int m_nSwept = 0;
    double m_dSweepAngle = 0;
    int m_nProgress = 0;
    int m_nTotal = 0;
    BOOL m_bAnimation = FALSE;
    CSize m_szChart;
    CPoint m_ptPos;
    std::vector<HMIPieSegment> m_segments;
};
