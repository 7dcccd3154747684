// The plot chart window: its series, the sweep of its sampling cursor and its drawing.
#include "charts/HMIPoltChartWnd.h"

#include "app/Quillmark.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/FontMap.h"
#include "platform/win/PaintDC.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

// Samples tag expressions into series of pixel points and paints them as curves over a grid.
// SetSeriesText sets up the tags and the series, UpdatePlotData evaluates the tags and stores the
// points through AddValue and PushPoint, and OnPaint draws what is stored. Sampling and painting
// share only the members: the cursor position, the range, the plot rectangle and the point lists.
// Tag i belongs to the series numbered i, so series have to be set up before values arrive.
IMPLEMENT_DYNCREATE(CHMIPoltChartWnd, CWnd)

namespace {
Q_LOGGING_CATEGORY(lcPlot, "quillmark.charts")

QColor Opaque(COLORREF cr)
{
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

// A cardinal spline through the points (tension 0.5, as the drawing library's default) as
// cubic Bézier segments
QPainterPath CardinalPath(const std::vector<QPointF>& pts)
{
    QPainterPath path;
    // No points give an empty path, and a single point gives a path with a move but no curve,
    // which is why DrawSeries draws that case itself.
    if (pts.empty())
        return path;
    path.moveTo(pts[0]);
    const double t = 0.5 / 3;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // At either end the missing neighbour is replaced by the end point itself. For (0,0),
        // (20,30), (40,0) the first segment has p0 = p1 = (0,0), so its control points are (3.3,5)
        // and (13.3,30).
        const QPointF p0 = pts[i ? i - 1 : 0], p1 = pts[i], p2 = pts[i + 1], p3 = pts[i + 2 < pts.size() ? i + 2 : i + 1];
        path.cubicTo(p1 + (p2 - p0) * t, p2 - (p3 - p1) * t, p2);
    }
    return path;
}
} // namespace

CHMIPoltChartWnd::~CHMIPoltChartWnd()
{
    m_arTagNames.clear();
    // Also reached after a failed Create, when there is no window to destroy.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CHMIPoltChartWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    LPCTSTR cls = AfxRegisterWndClass(0);
    if (!CWnd::CreateEx(0, cls, "DropColorPaletteWnd", dwStyle, rect, pParent, nID)) {
        qCWarning(lcPlot, "Failed to create CHMIPoltChartWnd");
        return FALSE;
    }
    CRect rc;
    GetClientRect(&rc);
    // The plot rectangle is needed before the first paint, because a sample's y pixel is worked
    // out when it is stored.
    SetPlotArea(rc.Width(), rc.Height());
    UpdateWindow();
    return TRUE;
}

void CHMIPoltChartWnd::SetPlotArea(int cx, int cy)
{
    // The title band stays above the plot
    m_nPlotLeft = 0;
    m_nPlotTop = 16;
    // A client area of 300 by 216 gives a plot of 300 by 200. One lower than the title band gives
    // height 0, not a negative one, which the unsigned divisions in the grid code rely on.
    m_nPlotWidth = std::max(0, cx);
    m_nPlotHeight = std::max(0, cy - 16);
}

void CHMIPoltChartWnd::SetSeriesText(const CString& text)
{
    m_listSeries.clear();
    // Numbering restarts at 0, so the new series again match the positions of their tags. The
    // collected points go with the old series, but the cursor stays where it is.
    m_nSeries = 0;
    BuildSeriesDefs(text, m_arTagNames, m_arSeriesDefs, false);
    for (const CHMIChartSeriesDef& d : m_arSeriesDefs)
        AddSeries(d.m_crColor);
}

void CHMIPoltChartWnd::AddSeries(COLORREF cr)
{
    CHMIPlotSeries s;
    s.m_nNumber = m_nSeries++;
    s.m_color = Opaque(cr);
    m_listSeries.push_back(std::move(s));
}

double CHMIPoltChartWnd::YOf(double value) const
{
    const double span = double(m_nYMax) - m_nYMin;
    // An empty range would divide by zero, so every value then lies on the top edge. Otherwise,
    // with range 0 to 100, top 16 and height 200, the value 25 lies at 16 + 75 * 200 / 100 = 166.
    if (span == 0)
        return m_nPlotTop;
    return m_nPlotTop + (m_nYMax - value) * m_nPlotHeight / span;
}

double CHMIPoltChartWnd::ValueOfY(double y) const
{
    // With no height there is nothing to divide by, so the upper limit is returned. Otherwise this
    // undoes YOf: y 166 in its example gives 100 - 150 * 100 / 200 = 25.
    if (m_nPlotHeight <= 0)
        return m_nYMax;
    return m_nYMax - (y - m_nPlotTop) * (double(m_nYMax) - m_nYMin) / m_nPlotHeight;
}

void CHMIPoltChartWnd::AddValue(double y, short series)
{
    if (series > m_nSeries)
        return;
    PushPoint(series, double(m_nPlotLeft + m_nCursorX), y);
}

void CHMIPoltChartWnd::PushPoint(short series, double x, double y)
{
    // A number that no series carries falls through the loop and stores nothing.
    for (CHMIPlotSeries& s : m_listSeries)
        if (s.m_nNumber == series) {
            // The y pixel is fixed with the range and plot size of this moment; a later change
            // affects new points only. The value is kept beside it for the readout and the time
            // for the grid labels.
            s.m_listPoints.push_back({x, YOf(y), y, COleDateTime::GetCurrentTime()});
            if (s.m_listPoints.size() > size_t(kMaxPointsPerSeries))
                s.m_listPoints.pop_front();
            return;
        }
}

void CHMIPoltChartWnd::AddPoint(double x, double y, short series)
{
    if (series > m_nSeries)
        return;
    const double spanX = double(m_nXMax) - m_nXMin;
    // With an x range of 0 to 100 and a plot 300 wide, x 25 lands 75 pixels from the left edge. An
    // empty range puts the point on the left edge.
    const double px = spanX ? m_nPlotLeft + (x - m_nXMin) * m_nPlotWidth / spanX : m_nPlotLeft;
    PushPoint(series, px, y);
}

void CHMIPoltChartWnd::ClearAll()
{
    // Only the trace goes: the series keep their numbers, colours and visibility.
    m_nCursorX = 0;
    for (CHMIPlotSeries& s : m_listSeries)
        s.m_listPoints.clear();
}

void CHMIPoltChartWnd::SetSeriesVisible(short series, BOOL visible)
{
    if (series > m_nSeries)
        return;
    for (CHMIPlotSeries& s : m_listSeries)
        if (s.m_nNumber == series) {
            s.m_bVisible = visible;
            return;
        }
}

void CHMIPoltChartWnd::SetRange(double xmin, double xmax, double ymin, double ymax)
{
    m_nXMin = int(std::lround(xmin));
    m_nXMax = int(std::lround(xmax));
    m_nYMin = int(std::lround(ymin));
    m_nYMax = int(std::lround(ymax));
}

void CHMIPoltChartWnd::SetRunning(BOOL b)
{
    m_bRunning = b;
    if (b)
        SetTimer(1, 100);
}

void CHMIPoltChartWnd::UpdatePlotData(CQZDrawShape*, const CString&)
{
    CQuillmarkApp* app = GetQuillmarkApp();
    // In running mode each sample has its own place: the sweep moves on by one step per
    // sample, whatever the window paints meanwhile, and starts over past the right edge.
    if (m_bRunning && m_nCursorX > m_nPlotWidth)
        ClearAll();
    // All tags of one refresh share the cursor's x. An expression that can't be evaluated adds no
    // point, and the curve then runs straight on to that series' next one.
    for (size_t i = 0; i < m_arTagNames.size() && app; ++i) {
        if (m_arTagNames[i].IsEmpty())
            continue;
        double v = 0;
        if (app->EvaluateExpression(m_arTagNames[i], &v))
            AddValue(v, short(i));
    }
    // Moved after sampling, so the next refresh gets a fresh place. In a plot 100 wide the samples
    // fall at 0, 20, up to 100; the cursor then stands at 120, and the following refresh clears
    // and starts at 0. When not running, the cursor stays put.
    if (m_bRunning)
        m_nCursorX += kCursorStep;
    Invalidate(TRUE);
}

int CHMIPoltChartWnd::ValueAtX(const CHMIPlotSeries& s, int x) const
{
    // Compares whole pixels and takes the oldest match. The 0 returned when no point lies at x
    // looks the same as a sampled 0.
    for (const CHMIPlotPoint& p : s.m_listPoints)
        if (int(p.x) == x)
            return int(std::lround(p.value));
    return 0;
}

// ---------------------------------------------------------------- drawing

void CHMIPoltChartWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // At least one pixel each way, since an image of size zero can't be painted on.
    QImage off(std::max(1, rc.Width()), std::max(1, rc.Height()), QImage::Format_ARGB32);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is copied to the window.
        QPainter p(&off);
        p.setRenderHint(QPainter::Antialiasing, true);
        DrawChart(p, rc);
    }
    if (QPainter* target = dc.Painter()) {
        target->save();
        target->setRenderHint(QPainter::Antialiasing, false);
        target->drawImage(QPoint(rc.left, rc.top), off);
        target->restore();
    }
}

void CHMIPoltChartWnd::DrawChart(QPainter& p, const CRect& rc)
{
    // Taken from the client area again at each paint, so drawing does not depend on a size message
    // having come first.
    SetPlotArea(rc.Width(), rc.Height());
    p.fillRect(QRect(0, 0, rc.Width(), rc.Height()), Opaque(m_crBack));
    QFont title(MapFaceName("Courier New"));
    title.setPixelSize(16);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, rc.Width(), 16), Qt::AlignCenter, ToQString(m_strTitle));
    p.fillRect(QRect(m_nPlotLeft, m_nPlotTop, m_nPlotWidth, m_nPlotHeight), Qt::black);
    DrawXGrid(p);
    DrawYGrid(p);
    // UpdatePlotData has already moved the cursor on, so one step is taken off to mark the latest
    // sample: with the cursor at 60 the line stands at 40.
    if (m_bRunning && m_nCursorX > 0)
        DrawCursor(p, m_nPlotLeft + m_nCursorX - kCursorStep);
    DrawAllSeries(p);
}

void CHMIPoltChartWnd::DrawCursor(QPainter& p, int x)
{
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.drawLine(QPointF(x, m_nPlotTop), QPointF(x, m_nPlotTop + m_nPlotHeight));
}

void CHMIPoltChartWnd::DrawXGrid(QPainter& p)
{
    // One division per 20 units: 0 to 100 gives 5, which in a plot 300 wide are 60 pixels each. A
    // range below 20 units, or a reversed one, is simply halved.
    int n = (m_nXMax - m_nXMin) / 20;
    if (n <= 0)
        n = 2;
    QFont f(MapFaceName("Courier New"));
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    const int bottom = m_nPlotTop + m_nPlotHeight;
    for (int i = 0; i <= n; ++i) {
        const int x = m_nPlotLeft + int(unsigned(m_nPlotWidth) / unsigned(n)) * i;
        // Leaves out lines within 20 pixels of the right edge.
        if (m_nPlotWidth - x > 20) {
            p.setPen(QPen(QColor(255, 255, 255, 86), 1));
            p.drawLine(QPointF(x, m_nPlotTop), QPointF(x, bottom));
        }
        if (i == 0 || i == n)
            continue;
        CString label;
        if (m_bRunning) {
            // The clock time of the sample the sweep took at the line (none yet: no label)
            const CHMIPlotPoint* at = nullptr;
            // Looks back one cursor step from the line, which is as far as the sweep moves per
            // sample. For a line at 50 that is above 30 up to 50, so the sample at 40 gives the
            // time. Hidden series count as well.
            for (const CHMIPlotSeries& s : m_listSeries)
                for (const CHMIPlotPoint& pt : s.m_listPoints)
                    if (pt.x <= x && pt.x > x - kCursorStep && (!at || pt.x >= at->x))
                        at = &pt;
            if (at)
                label = at->time.Format("%H:%M:%S");
        } else {
            label.Format("%d", m_nXMin + 20 * i);
        }
        p.setPen(QColor(255, 255, 0));
        p.drawText(QRect(x, bottom - 12, 320, 12), Qt::AlignLeft | Qt::AlignVCenter, ToQString(label));
    }
}

void CHMIPoltChartWnd::DrawYGrid(QPainter& p)
{
    // One line per 5 units, so 0 to 100 gives 20 divisions; only the first and last carry a
    // number, the upper and lower limit.
    int n = (m_nYMax - m_nYMin) / 5;
    if (n <= 0)
        n = 2;
    const int right = m_nPlotLeft + m_nPlotWidth;
    for (int i = 0; i <= n; ++i) {
        const int y = m_nPlotTop + int(unsigned(m_nPlotHeight) / unsigned(n)) * i;
        if (m_nPlotHeight - y > 5) {
            p.setPen(QPen(QColor(255, 255, 255, 86), 1));
            p.drawLine(QPointF(m_nPlotLeft, y), QPointF(right, y));
        }
        p.setPen(QColor(255, 255, 0));
        if (i == 0)
            p.drawText(QRect(m_nPlotLeft, y, 30, 12), Qt::AlignLeft, QString::number(m_nYMax));
        else if (i == n)
            p.drawText(QRect(m_nPlotLeft, y - 12, 30, 12), Qt::AlignLeft, QString::number(m_nYMin));
    }
    // Drawn in the yellow left set by the loop above, which runs at least three times.
    if (m_bRunning)
        p.drawText(QRect(m_nPlotLeft, m_nPlotTop + m_nPlotHeight / 2 - 12, 30, 12), Qt::AlignLeft, ToQString(m_strUnit));
}

void CHMIPoltChartWnd::DrawAllSeries(QPainter& p)
{
    if (m_bShowValue && m_nMouseX > m_nPlotLeft)
        DrawCursor(p, m_nMouseX);
    int r = 0;
    // The row number also counts hidden series, so a readout keeps its place when another series
    // is hidden.
    for (const CHMIPlotSeries& s : m_listSeries)
        DrawSeries(p, s, r++);
}

void CHMIPoltChartWnd::DrawSeries(QPainter& p, const CHMIPlotSeries& s, int r)
{
    if (!s.m_bVisible || s.m_listPoints.empty())
        return;
    std::vector<QPointF> pts;
    pts.reserve(s.m_listPoints.size());
    // Cut to whole pixels, the same way ValueAtX compares x, so curve and readout agree on where a
    // point is.
    for (const CHMIPlotPoint& pt : s.m_listPoints)
        pts.emplace_back(std::trunc(pt.x), std::trunc(pt.y));
    p.setPen(QPen(s.m_color, 1));
    p.setBrush(Qt::NoBrush);
    if (pts.size() == 1)
        p.drawPoint(pts[0]);
    else
        p.drawPath(CardinalPath(pts));
    if (m_bShowValue) {
        QFont f(MapFaceName("Courier New"));
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(m_nMouseX, m_nPlotTop + 12 * r, 80, 12), Qt::AlignLeft, QString::number(ValueAtX(s, m_nMouseX)));
    }
}

void CHMIPoltChartWnd::OnSize(UINT, int cx, int cy)
{
    SetPlotArea(cx, cy);
}

void CHMIPoltChartWnd::OnMouseMove(UINT, CPoint point)
{
    if (m_bShowValue && point.x >= m_nPlotLeft) {
        m_nMouseX = point.x;
        m_nMouseY = point.y;
        Invalidate(TRUE);
    }
}

void CHMIPoltChartWnd::OnLButtonDown(UINT, CPoint pt)
{
    // Widens the range only while both limits are below 40 in size: -20 to 20 becomes -40 to 40,
    // and the next click changes nothing.
    if (m_bRunning && pt.x > 0 && pt.x < m_nPlotWidth && pt.y > 0 && pt.y < m_nPlotHeight && std::abs(m_nYMin) < 40 &&
        std::abs(m_nYMax) < 40) {
        m_nYMin *= 2;
        m_nYMax *= 2;
        Invalidate(TRUE);
    }
}

void CHMIPoltChartWnd::OnRButtonDown(UINT, CPoint pt)
{
    // Narrows the range only while both limits are above 10 in size: -40 to 40 goes to -20 to 20,
    // then to -10 to 10, and stops. A range with a limit at 0 is left as it is.
    if (m_bRunning && pt.x > 0 && pt.x < m_nPlotWidth && pt.y > 0 && pt.y < m_nPlotHeight && std::abs(m_nYMin) > 10 &&
        std::abs(m_nYMax) > 10) {
        m_nYMin >>= 1;
        m_nYMax >>= 1;
        Invalidate(TRUE);
    }
}
