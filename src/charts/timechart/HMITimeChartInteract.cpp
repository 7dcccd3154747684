// The time chart's cursor, zoom rectangle, measuring box, labels, notations, trend series and
// chart files. Nothing in the player sets the interaction mode or calls these operations;
// what shows at run time is the measuring box of every stored measurement record.
#include "charts/timechart/HMITimeChartShape.h"

#include "korvane/QZPVisualProxy.h"
#include "platform/base/COleDateTime.h"
#include "platform/gdiplus/SysColors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

void ProxyLine(CHMITimeChartDC* pDC, CPoint a, CPoint b)
{
    if (CQZPVisualProxy* proxy = CQZPVisualProxy::GetInstance())
        proxy->DoDrawLine(pDC->GetDC(), a, b);
    else {
        pDC->MoveTo(a.x, a.y);
        pDC->LineTo(b.x, b.y);
    }
}

// A difference on a date axis reads as the date of that many days.
CString DifferenceText(const CHMITimeChartAxis& axis, double d)
{
    return axis.FormatLabel(d);
}

} // namespace

// Both ends of a record are mapped anew in each pass, so a box follows its data points and not
// fixed pixels.
void CHMITimeChartShape::DrawMeasurements(CHMITimeChartDC* pDC)
{
    for (const HMITimeChartMeasurement& m : m_measurements) {
        CPoint a, b;
        // A record whose series or points are not in the chart measures nothing.
        if (!MapPoint(m.nStartSeries, m.nStartPoint, a) || !MapPoint(m.nEndSeries, m.nEndPoint, b))
            continue;
        // The rectangle is passed as it is, not normalized: left and top are the start point even
        // when the end lies further left or higher. DrawMeasureBox needs this to pair each corner
        // with its own series.
        DrawMeasureBox(pDC, CRect(a.x, a.y, b.x, b.y), m.nStartSeries, m.nEndSeries);
    }
}

// Serves the stored records and the live drag. The x values are read back from the corner pixels,
// but the y values come from the series' points found at those x values. If a series or axis is
// missing, the lines and markers are still drawn, without texts.
void CHMITimeChartShape::DrawMeasureBox(CHMITimeChartDC* pDC, CRect rc, int nStartSeries, int nEndSeries)
{
    const COLORREF oldBk = pDC->SetBkColor(m_crOverlayText);
    // DrawChartBody passes an empty rectangle while a mode 8 drag runs; the corners are then the
    // drag start and the cursor, cut to the plot.
    if (rc.IsRectEmpty() && m_nMode == 8) {
        rc = CRect(m_ptDragStart.x, m_ptDragStart.y, m_ptCursor.x, m_ptCursor.y);
        rc.left = std::max(rc.left, m_rcPlot.left);
        rc.top = std::max(rc.top, m_rcPlot.top);
        rc.right = std::min(rc.right, m_rcPlot.right);
        rc.bottom = std::min(rc.bottom, m_rcPlot.bottom);
        m_rcMeasure = rc;
    }
    const CHMITimeChartDataSerie* s1 = FindSeries(nStartSeries);
    const CHMITimeChartDataSerie* s2 = FindSeries(nEndSeries);
    CHMITimeChartAxis* x1Axis = s1 ? FindXAxis(s1->GetXAxisIndex()) : nullptr;
    CHMITimeChartAxis* y1Axis = s1 ? FindYAxis(s1->GetYAxisIndex()) : nullptr;
    CHMITimeChartAxis* x2Axis = s2 ? FindXAxis(s2->GetXAxisIndex()) : nullptr;
    const int x1 = rc.left, y1 = rc.top, x2 = rc.right, y2 = rc.bottom;
    {
        CHMIChartPenGuard pen(GetSysColor(COLOR_HIGHLIGHTTEXT), 1, pDC, PS_DOT);
        ProxyLine(pDC, CPoint(m_rcPlot.right, y1), CPoint(m_rcPlot.left, y1));
        ProxyLine(pDC, CPoint(x2, m_rcPlot.top), CPoint(x2, m_rcPlot.bottom));
    }
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    {
        CHMIChartPenGuard pen(highlight, 1, pDC, PS_DOT);
        pDC->MoveTo(x2, y1);
        pDC->LineTo(x1, y1);
        pDC->MoveTo(x2, y2);
        pDC->LineTo(x2, y1);
    }
    // A width of 6 pixels or less uses another marker. From x1 = 100 to x2 = 200 marker 4 is drawn
    // at (100, y1 - 3); from 100 to 104 it is marker 5 at (101, y1 + 3). The height chooses
    // between 7 and 6 in the same way.
    if (std::abs(x2 - x1) > 6)
        m_markers[4](x1, y1 - 3, 6, highlight, 0, pDC);
    else
        m_markers[5](x2 - 3, y1 + 3, 6, highlight, 0, pDC);
    if (std::abs(y2 - y1) > 6)
        m_markers[7](x2 - 3, y2 - 6, 6, highlight, 0, pDC);
    else
        m_markers[6](x2 - 6, y2 - 6, 6, highlight, 0, pDC);

    if (x1Axis && y1Axis && x2Axis) {
        CRect box = rc;
        box.NormalizeRect();
        const double xa = x1Axis->PixelToValue(x1), xb = x2Axis->PixelToValue(x2);
        const CString dx = DifferenceText(*x1Axis, xb - xa);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        if (pDC->GetTextExtent(dx).cx < std::abs(x2 - x1))
            pDC->DrawText(dx, &box, DT_SINGLELINE | DT_CENTER | DT_NOCLIP);
        const int ia = x1Axis->FindPointIndex(xa, nStartSeries);
        const int ib = x2Axis->FindPointIndex(xb, nEndSeries);
        if (ia >= 0 && ib >= 0) {
            const double d = std::fabs(s1->GetPoints()[ia].y - s2->GetPoints()[ib].y);
            const CString dy = FormatChartNumber(y1Axis->GetLabelFormat(), d) + " " + y1Axis->GetTitle();
            if (pDC->GetTextExtent(dy).cy < std::abs(y2 - y1))
                pDC->DrawText(dy, &box, DT_SINGLELINE | DT_RIGHT | DT_VCENTER | DT_NOCLIP);
        }
        pDC->SetBkMode(oldMode);
    }
    pDC->SetBkColor(oldBk);
}

void CHMITimeChartShape::DrawZoomRect(CHMITimeChartDC* pDC)
{
    // Normalized before it is cut to the plot, so a drag up and to the left works: from (300, 200)
    // to (100, 50) gives left 100, top 50, right 300, bottom 200.
    CRect r(m_ptDragStart.x, m_ptDragStart.y, m_ptCursor.x, m_ptCursor.y);
    r.NormalizeRect();
    r.left = std::max(r.left, m_rcPlot.left);
    r.top = std::max(r.top, m_rcPlot.top);
    r.right = std::min(r.right, m_rcPlot.right);
    r.bottom = std::min(r.bottom, m_rcPlot.bottom);
    if (!m_bFilledZoomRect && !m_rcZoom.IsRectEmpty())
        pDC->DrawFocusRect(&m_rcZoom);
    m_rcZoom = r;
    if (m_bFilledZoomRect) {
        CHMIChartBrushGuard brush(GetSysColor(COLOR_HIGHLIGHT), pDC);
        const COLORREF oldBk = pDC->SetBkColor(m_crOverlayText);
        // This mode sets a pixel to NOT (pen XOR screen), for outline and fill alike, so the chart
        // shows through the filled rectangle.
        const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
        pDC->Rectangle(&r);
        pDC->SetROP2(oldRop);
        pDC->SetBkColor(oldBk);
    }
    pDC->DrawFocusRect(&r);
}

// x comes from the cursor's pixel and y from the stored point found for it, with no interpolation.
// When no point is found, x has already been written and y is untouched, so neither is meaningful
// after FALSE.
BOOL CHMITimeChartShape::GetCursorValue(int nSeries, double& x, double& y)
{
    const CHMITimeChartDataSerie* s = FindSeries(nSeries);
    CHMITimeChartAxis* ax = s ? FindXAxis(s->GetXAxisIndex()) : nullptr;
    if (!ax)
        return FALSE;
    x = ax->PixelToValue(m_ptCursor.x);
    const int i = ax->FindPointIndex(x, nSeries);
    if (i < 0)
        return FALSE;
    y = s->GetPoints()[i].y;
    return TRUE;
}

void CHMITimeChartShape::DrawCursorFigure(CHMITimeChartDC* pDC, CPoint pt)
{
    if (m_nCursorOptions & 2)
        ProxyLine(pDC, CPoint(pt.x, m_rcPlot.top), CPoint(pt.x, m_rcPlot.bottom));
    if (m_nCursorOptions & 1)
        ProxyLine(pDC, CPoint(m_rcPlot.left, pt.y), CPoint(m_rcPlot.right, pt.y));
    // Rectangle leaves out its right and bottom edge, hence the + 1: a snap distance of 10 gives 5
    // pixels on each side of pt, 11 in all.
    const int s = m_nSnapDistance;
    pDC->Rectangle(pt.x - s / 2, pt.y - s / 2, pt.x + s / 2 + 1, pt.y + s / 2 + 1);
}

// Works in three steps: move the cursor's y onto a series if one applies, draw the figure in an
// inverting mode, then write the readout once the normal mode is back, since the label would
// otherwise be inverted too.
void CHMITimeChartShape::DrawCursor(CHMITimeChartDC* pDC)
{
    CHMIChartPenGuard pen(RGB(0, 0, 0), 1, pDC);
    const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    m_nStartSeries = -1;
    // The y pixel of a series' point under the cursor's x.
    auto yPixel = [this](int n, int& y) {
        double vx = 0, vy = 0;
        CPoint p;
        if (!GetCursorValue(n, vx, vy) || !MapValue(n, vx, vy, p))
            return false;
        m_dCursorX = vx;
        m_dCursorY = vy;
        y = p.y;
        return true;
    };
    int y = 0;
    if (m_nFixedCursorSeries != -1) {
        if (yPixel(m_nFixedCursorSeries, y)) {
            m_nStartSeries = m_nFixedCursorSeries;
            m_ptCursor.y = y;
        }
    } else if (m_bCursorSnapping) {
        // The first series within the distance is taken, not the nearest: with a distance of 10
        // and offsets of 8 and 2, series 0 wins. Stopping there also keeps m_dCursorX and
        // m_dCursorY at the values of that series.
        for (int n = 0; n < GetSeriesCount(); ++n)
            if (yPixel(n, y) && std::abs(y - m_ptCursor.y) < m_nSnapDistance) {
                m_nStartSeries = n;
                m_ptCursor.y = y;
                break;
            }
    }
    // Drawing the old figure again in this mode removes it. DrawChartBody sets (-1, -1) beforehand
    // because a full pass has no old figure.
    if (m_ptPrevCursor != CPoint(-1, -1))
        DrawCursorFigure(pDC, m_ptPrevCursor);
    DrawCursorFigure(pDC, m_ptCursor);
    m_ptPrevCursor = m_ptCursor;
    pDC->SetROP2(oldRop);
    if (m_nCursorOptions & 4)
        DrawCursorReadout(pDC);
}

// Fills the title label with one row for each axis and, when DrawCursor attached to a series, one
// for its values. Row numbers are the indexes plus 1. The label stays visible, and DrawChartBody
// draws it again later in the same pass.
void CHMITimeChartShape::DrawCursorReadout(CHMITimeChartDC* pDC)
{
    m_titleLabel.m_bVisible = true;
    CString text;
    for (int i = 0; i < GetXAxisCount(); ++i) {
        const CHMITimeChartAxis& a = m_xAxes[size_t(i)];
        const double v = a.PixelToValue(m_ptCursor.x);
        CString value = a.FormatLabel(v);
        if (a.IsDateTime()) {
            value.Replace("\r", " ");
            value.Replace("\n", " ");
        }
        CString line;
        line.Format(" X[%02d] : %s %s\r\n", i + 1, value.GetString(), a.GetTitle().GetString());
        text += line;
    }
    for (int i = 0; i < GetYAxisCount(); ++i) {
        const CHMITimeChartAxis& a = m_yAxes[size_t(i)];
        CString line;
        line.Format(" Y[%02d] : %s %s\r\n", i + 1, FormatChartNumber(a.GetLabelFormat(), a.PixelToValue(m_ptCursor.y)).GetString(),
                    a.GetTitle().GetString());
        text += line;
    }
    if (const CHMITimeChartDataSerie* s = FindSeries(m_nStartSeries)) {
        CHMITimeChartAxis* ax = FindXAxis(s->GetXAxisIndex());
        CHMITimeChartAxis* ay = FindYAxis(s->GetYAxisIndex());
        if (ax && ay) {
            CString line;
            line.Format(" %s[%02d] : %s, %s\r\n", s->m_strName.GetString(), m_nStartSeries + 1,
                        ax->FormatLabel(m_dCursorX).GetString(), FormatChartNumber(ay->GetLabelFormat(), m_dCursorY).GetString());
            text += line;
        }
    }
    m_titleLabel.m_strText = text;
    m_titleLabel.Draw(pDC);
}

// Moves pt.y to the series point closest in height at pt.x and records series and point for that
// end of the measurement. With pt.y at 100 and points at 97 and 110 it becomes 97; on a tie the
// earlier series stays. If no series maps, nothing changes.
void CHMITimeChartShape::SnapToNearestSeries(CPoint& pt)
{
    int best = -1, bestPoint = -1, bestY = pt.y;
    long long bestDistance = 10000000;
    for (int n = 0; n < GetSeriesCount(); ++n) {
        CHMITimeChartAxis* ax = FindXAxis(m_series[size_t(n)].GetXAxisIndex());
        if (!ax)
            continue;
        const int i = ax->FindPointIndex(ax->PixelToValue(pt.x), n);
        CPoint p;
        if (i < 0 || !MapPoint(n, i, p))
            continue;
        // Widened before the subtraction so that far-off pixels cannot overflow an int.
        const long long d = std::llabs((long long)p.y - pt.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
            bestPoint = i;
            bestY = p.y;
        }
    }
    if (best < 0)
        return;
    // Which end this is must be settled before pt.y changes: a pt equal to the drag start is end
    // 0, another one end 1.
    const int end = pt == m_ptDragStart ? 0 : 1;
    pt.y = bestY;
    if (end == 0)
        m_nStartSeries = best;
    else
        m_nEndSeries = best;
    m_nMeasureEnds[end][0] = best;
    m_nMeasureEnds[end][1] = bestPoint;
}

void CHMITimeChartShape::SetCursorAt(int nSeries, double x, BOOL bRecentre)
{
    const CHMITimeChartDataSerie* s = FindSeries(nSeries);
    CHMITimeChartAxis* ax = s ? FindXAxis(s->GetXAxisIndex()) : nullptr;
    CHMITimeChartAxis* ay = s ? FindYAxis(s->GetYAxisIndex()) : nullptr;
    if (!ax || !ay)
        return;
    const int i = ax->FindPointIndex(x, nSeries);
    if (i < 0)
        return;
    const double y = s->GetPoints()[i].y;
    // The visible width is kept: 0 to 10 recentred on 12 becomes 7 to 17. Option bit 8 recentres
    // even when the value is already visible; otherwise it happens for values outside.
    auto recentre = [&](CHMITimeChartAxis* a, double v) {
        const bool outside = v < a->m_dVisibleMin || v > a->m_dVisibleMax;
        if (bRecentre && ((m_nCursorOptions & 8) || outside)) {
            const double half = (a->m_dVisibleMax - a->m_dVisibleMin) / 2;
            a->SetVisibleRange(v - half, v + half, 0);
        }
    };
    recentre(ax, x);
    recentre(ay, y);
    m_ptCursor = CPoint(ax->ValueToPixel(x), ay->ValueToPixel(y));
    UpdateControl();
}

// The chart owns the label. The returned pointer stays good while the label is in m_elements,
// since growth of the list moves the owning pointers and not the label. No redraw is asked for
// here.
CHMITimeChartLabel* CHMITimeChartShape::AddLabel(const CRect& rc, const CString& text)
{
    auto label = std::make_unique<CHMITimeChartLabel>();
    label->m_rcBounds = rc;
    label->m_strText = text;
    label->SetOwner(this);
    CHMITimeChartLabel* p = label.get();
    m_elements.push_back(std::move(label));
    return p;
}

CHMITimeChartLabel* CHMITimeChartShape::AddLabelCentered(const CString& text)
{
    const CPoint c = m_rcPlot.CenterPoint();
    return AddLabel(CRect(c.x - 50, c.y - 50, c.x + 50, c.y + 50), text);
}

void CHMITimeChartShape::AddEmptyLabel()
{
    AddLabelCentered("");
    UpdateControl();
}

CHMITimeChartDataNotation* CHMITimeChartShape::AddNotation(int nSeries, int nPoint)
{
    const CHMITimeChartDataSerie* s = FindSeries(nSeries);
    CHMITimeChartAxis* ax = s ? FindXAxis(s->GetXAxisIndex()) : nullptr;
    CHMITimeChartAxis* ay = s ? FindYAxis(s->GetYAxisIndex()) : nullptr;
    if (!ax || !ay || nPoint < 0 || nPoint >= s->GetCount())
        return nullptr;
    const HMITimeChartPoint& p = s->GetPoints()[nPoint];
    // The note keeps its own copy of x and y, and its text is composed once here, so later changes
    // to the series' points do not reach it.
    auto note = std::make_unique<CHMITimeChartDataNotation>(p.x, p.y, nSeries, nPoint);
    note->SetOwner(this);
    note->m_strText.Format("[%d] : %s%s,%s%s", nPoint + 1, ax->FormatLabel(p.x).GetString(), ax->GetTitle().GetString(),
                           ay->FormatLabel(p.y).GetString(), ay->GetTitle().GetString());
    CHMITimeChartDataNotation* raw = note.get();
    m_elements.push_back(std::move(note));
    UpdateControl();
    return raw;
}

namespace {
// Runs a trend builder on a series and appends the result as a new series on the same axes. build
// must return no points or at least s->GetCount() of them, because that many are read.
template <class Build>
void AddTrendOf(CHMITimeChartShape& chart, int nCurrent, const char* lpszSuffix, Build build)
{
    const CHMITimeChartDataSerie* s = chart.FindSeries(nCurrent);
    if (!s)
        return;
    const std::vector<HMITimeChartPoint> trend = build(*s);
    if (trend.empty())
        return;
    // The name is taken before AddSeries, which may move the series in memory and leave s
    // dangling.
    const CString name = s->m_strName + lpszSuffix;
    CHMITimeChartDataSerie* added = chart.AddSeries(trend.data(), s->GetCount(), chart.GetSeriesCount(),
                                                    s->GetXAxisIndex(), s->GetYAxisIndex(), TRUE);
    if (added)
        added->m_strName = name;
}
} // namespace

void CHMITimeChartShape::AddLinearTrend()
{
    AddTrendOf(*this, m_nCurrentSeries, " linear trend", [](const CHMITimeChartDataSerie& s) { return s.BuildLinearTrend(0); });
}

void CHMITimeChartShape::AddCubicTrend()
{
    AddTrendOf(*this, m_nCurrentSeries, " cubic trend", [](const CHMITimeChartDataSerie& s) { return s.BuildCubicTrend(0); });
}

BOOL CHMITimeChartShape::SaveChartFile(const char* lpszPath, unsigned nVersion)
{
    if (nVersion == 0)
        return FALSE;
    m_nModified = 0;
    try {
        CFile file;
        if (!file.Open(lpszPath, CFile::modeCreate | CFile::modeWrite))
            return FALSE;
        CArchive ar(&file, CArchive::store, 4096);
        SerializeChart(ar, nVersion);
        ar.Close();
        file.Close();
        return TRUE;
    } catch (const std::exception&) {
        return FALSE;
    }
}

BOOL CHMITimeChartShape::LoadChartFile(const char* lpszPath)
{
    try {
        CFile file;
        if (!file.Open(lpszPath, CFile::modeRead))
            return FALSE;
        // Reached only with an open file, so a failed open keeps the chart. SerializeChart takes
        // over its data at the very end, so a read error after this point leaves a chart without
        // series, axes and elements.
        ClearChart();
        CArchive ar(&file, CArchive::load, 4096);
        ar.m_strFileName = lpszPath;
        // When loading, the version argument is not used; the number in the file decides.
        SerializeChart(ar, 0);
        ar.Close();
        return TRUE;
    } catch (const std::exception&) {
        return FALSE;
    }
}
