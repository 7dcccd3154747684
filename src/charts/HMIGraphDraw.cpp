// The XY graph's drawing: layout, background and pictures, title, grid, tick marks and decade
// grids, tick labels and captions, element lines and symbols, names, annotations, cross-hairs.
//
// A point outside the displayed range is drawn on the edge of the clip rectangle (the plot area
// less the line width); a run of points along one edge draws no line along it. A point with no
// place on a log axis (0 or below) lies on the edge as well.
#include "charts/HMIGraphCtrl.h"

#include "platform/base/COleDateTime.h"
#include "platform/gdiplus/CDC.h"
#include "platform/win/PaintDC.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A pixel coordinate of a data value, kept far inside the int range
int ToPixel(double v)
{
    // NaN passes every comparison in std::clamp unchanged, and converting it to int is undefined,
    // so it is caught first and becomes offset 0.
    if (std::isnan(v))
        return 0;
    // Clamping comes before the cast because a double outside the int range has no defined
    // conversion. The limit of 1e9 also leaves room for DataToPixel to add or subtract a plot edge
    // without overflow.
    return int(std::clamp(v, -1e9, 1e9));
}

CRect Normalized(CRect r)
{
    r.NormalizeRect();
    return r;
}

// A long series has many points in one pixel column; of each column's run only the first, the
// lowest, the highest and the last (in the order met) change what a solid line covers there,
// so the others go before the line is drawn.
void ThinColumns(std::vector<POINT>& run)
{
    // The vector is compacted in place. Each column writes at most as many points as it held, so
    // out never runs ahead of i, and the kept points are copied to pts before their slots are
    // overwritten.
    size_t out = 0;
    for (size_t i = 0; i < run.size();) {
        size_t j = i, lo = i, hi = i;
        while (j + 1 < run.size() && run[j + 1].x == run[i].x) {
            ++j;
            if (run[j].y < run[lo].y)
                lo = j;
            if (run[j].y > run[hi].y)
                hi = j;
        }
        // The four indices are in ascending order, so duplicates are neighbours and comparing with
        // the previous one is enough. A column with y values 5, 9, 7 gives lo = 0, hi = 1, j = 2,
        // so keep is {0, 0, 1, 2} and three points remain.
        size_t keep[4] = {i, std::min(lo, hi), std::max(lo, hi), j};
        POINT pts[4];
        int n = 0;
        for (int k = 0; k < 4; ++k)
            if (k == 0 || keep[k] != keep[k - 1])
                pts[n++] = run[keep[k]];
        for (int k = 0; k < n; ++k)
            run[out++] = pts[k];
        i = j + 1;
    }
    run.resize(out);
}

bool SameSide(const CPoint& q, const CPoint& p, const CRect& c)
{
    // Exact equality works because ElementPixel clamps points onto the edges of this same
    // rectangle. Two points on different edges do not match, so a line crossing the plot between
    // them is still drawn.
    return (q.x == c.right && p.x == c.right) || (q.x == c.left && p.x == c.left) ||
           (q.y == c.top && p.y == c.top) || (q.y == c.bottom && p.y == c.bottom);
}

void DrawPicture(CDC* pDC, const QImage& img, const CRect& rc)
{
    if (img.isNull() || rc.IsRectEmpty())
        return;
    CRect d = rc;
    // The image goes through the QPainter in device coordinates, so the logical rectangle is
    // mapped first. The mapping is done on a copy, which leaves the caller's rectangle as it was.
    pDC->LPtoDP(&d);
    pDC->PrepareDevicePainter();
    if (QPainter* p = pDC->Painter()) {
        p->save();
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->drawImage(QRect(d.left, d.top, d.Width(), d.Height()), img);
        p->restore();
    }
}

CString FormatAxisValue(double v, BOOL bLog, BOOL bDate, const CString& format)
{
    CString s;
    if (bLog) {
        // On a log axis v is already the exponent. Adding half away from zero and truncating
        // rounds it to the nearest whole decade: 1.6 becomes 2.1 and prints 1E2, and -1.6 becomes
        // -2.1 and prints 1E-2. This test comes first, so a log axis ignores the date setting.
        const double r = v >= 0 ? v + 0.5 : v - 0.5;
        s.Format("1E%d", ToPixel(std::trunc(r)));
        return s;
    }
    if (bDate)
        return COleDateTime(v).Format(format.GetString());
    // Only a format of one floating conversion reaches the run-time's formatting, into a sized
    // buffer; any other (a date format left from a date axis) gives the plain one
    char buf[200];
    std::snprintf(buf, sizeof buf, CHMIGraphCtrl::IsLabelFormat(format) ? format.GetString() : "%g", v);
    return CString(buf);
}

} // namespace

CPoint CHMIGraphCtrl::DataToPixel(double x, double y) const
{
    // Pixels are counted from the left edge and, because screen y grows downward, up from the
    // bottom edge. With a minimum of 0, 0.5 units per pixel and a left edge at 40, x = 10 lands on
    // pixel 60. On a log axis the argument is the exponent, so ElementPixel takes log10 first.
    // Nothing is clipped here: a value outside the range gives a pixel outside the plot.
    return CPoint(ToPixel(std::trunc((x - m_dXMin) / m_dXPerPixel)) + m_rcPlot.left,
                  m_rcPlot.bottom - ToPixel(std::trunc((y - m_dYMin) / m_dYPerPixel)));
}

CString CHMIGraphCtrl::FormatXValue(double v) const
{
    return FormatAxisValue(v, m_bXLogScale, m_bXDateLabels, m_strXLabelFormat);
}

CString CHMIGraphCtrl::FormatYValue(double v) const
{
    return FormatAxisValue(v, m_bYLogScale, m_bYDateLabels, m_strYLabelFormat);
}

// ---------------------------------------------------------------- paint

void CHMIGraphCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    OnDraw(&dc, rc, rc);
}

// The whole graph is drawn into an off-screen bitmap and copied over in one step, so the
// half-finished layers never show on the target. The last parameter is unused, so each call
// redraws everything.
void CHMIGraphCtrl::OnDraw(CDC* pDC, const CRect& bounds, const CRect&)
{
    // The bitmap is sized in device pixels, which differ from the logical bounds when the target
    // has a scaled mapping. The minimum of 1 keeps a collapsed window from asking for an empty
    // bitmap.
    CRect d = bounds;
    pDC->LPtoDP(&d);
    const int w = std::max(1, d.Width()), h = std::max(1, d.Height());
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap bmp;
    bmp.CreateBitmap(w, h, 1, 32, nullptr);
    CBitmap* old = mem.SelectObject(&bmp);
    const int saved = mem.SaveDC();
    DrawGraph(&mem, CRect(0, 0, w, h));
    mem.RestoreDC(saved);
    // The copy runs in plain pixel units, one bitmap pixel to one device pixel. The target keeps
    // this mapping afterwards, so a caller that goes on drawing has to set its own again.
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    pDC->BitBlt(bounds.left, bounds.top, w, h, &mem, 0, 0, SRCCOPY);
    // The bitmap must leave the memory surface before the function ends, because bmp is destroyed
    // before mem.
    mem.SelectObject(old);
}

QImage CHMIGraphCtrl::RenderImage()
{
    CRect rc;
    GetClientRect(&rc);
    QImage img(std::max(1, rc.Width()), std::max(1, rc.Height()), QImage::Format_ARGB32);
    // The fill gives the ARGB image opaque pixels to start from. After that the picture takes the
    // same path as the window, through OnDraw.
    img.fill(QColor(GetRValue(m_crBack), GetGValue(m_crBack), GetBValue(m_crBack)));
    CDC dc(&img);
    OnDraw(&dc, CRect(0, 0, img.width(), img.height()), CRect(0, 0, img.width(), img.height()));
    return img;
}

void CHMIGraphCtrl::DrawGraph(CDC* pDC, const CRect& rect)
{
    // The layout must come first: it sets m_rcPlot and the units per pixel that DataToPixel uses
    // in the later steps. The rest is painted from back to front, so elements cover the grid and
    // annotations cover the elements.
    CalcLayout(pDC, rect);
    DrawBackground(pDC);
    DrawTitle(pDC);
    if (m_bXLogScale)
        DrawLogGrid(pDC, true);
    if (m_bYLogScale)
        DrawLogGrid(pDC, false);
    if (m_bGridLines)
        DrawGridLines(pDC);
    else
        DrawTickMarks(pDC);
    // Style 0 has no edge around the plot from DrawBackground, so its frame is drawn here, after
    // the grid, and covers the ends of the grid lines.
    if (m_nBorderStyle == 0)
        DrawPlotBorder(pDC);
    DrawAxisLabels(pDC);
    if (m_bHasData)
        DrawElements(pDC);
    if (!m_lstCrosshairs.empty())
        DrawCrosshairs(pDC);
    if (!m_lstAnnotations.empty())
        DrawAnnotations(pDC);
}

// ---------------------------------------------------------------- layout

void CHMIGraphCtrl::CalcLayout(CDC* pDC, const CRect& rect)
{
    // The caller's mapping stays: a window's memory surface is in pixels, the printer maps
    // screen-sized logical units onto the page.
    m_rcBounds = rect;
    CreateVerticalFonts(pDC);
    // The plot area needs only the range and the fonts, while CalcScale divides by the plot's
    // size, so these two calls cannot be swapped.
    CalcPlotArea(pDC);
    CalcScale();
}

void CHMIGraphCtrl::CreateVerticalFonts(CDC*)
{
    // One check stands for both turned fonts, which are created together. A change to
    // m_fontXCaption or m_fontElementName shows in the vertical text only after the turned fonts
    // have been deleted.
    if (m_fontYCaption.GetSafeHandle())
        return;
    // The captions' faces turned by 90 degrees, the text running upward
    LOGFONT lf{};
    m_fontXCaption.GetLogFont(&lf);
    // Escapement is in tenths of a degree, so 900 is a quarter turn.
    lf.lfEscapement = lf.lfOrientation = 900;
    m_fontYCaption.CreateFontIndirect(&lf);
    m_fontElementName.GetLogFont(&lf);
    lf.lfEscapement = lf.lfOrientation = 900;
    m_fontVertical.CreateFontIndirect(&lf);
}

void CHMIGraphCtrl::CalcPlotArea(CDC* pDC)
{
    const int margin = 15;
    CFont* old = pDC->SelectObject(&m_fontTickLabel);
    int W = 0;
    // The widest Y label decides the left margin, so each division's label is measured with the
    // same text that DrawAxisLabels will print.
    for (int i = 0; i <= m_nYDivisions; ++i)
        W = std::max(W, int(pDC->GetTextExtent(FormatYValue(m_dYMin + i * (m_dYMax - m_dYMin) / m_nYDivisions)).cx));
    const CSize x = pDC->GetTextExtent(FormatXValue(m_dXMax));
    pDC->SelectObject(&m_fontTitle);
    const int Hc = pDC->GetTextExtent(m_strTitle).cy;
    pDC->SelectObject(old);
    // The title's height is reserved at the left and bottom as well, as room for the captions.
    // With a title height of 16 and labels 30 wide, the plot starts 16 + 30 + 15 = 61 units from
    // the left and 31 from the top. On the right, half a label is enough because the last one is
    // centred under its tick.
    m_rcPlot = CRect(m_rcBounds.left + Hc + W + margin, m_rcBounds.top + Hc + margin,
                     m_rcBounds.right - x.cx / 2 - margin, m_rcBounds.bottom - Hc - x.cy - margin);
}

// This must run again whenever the range or m_rcPlot changes, as DrawLogGrid does, or DataToPixel
// works with an old scale. A range of 0 to 100 over 400 pixels gives 0.25 units per pixel.
void CHMIGraphCtrl::CalcScale()
{
    // A plot area squeezed to nothing still has a scale: one pixel spans the range
    m_dYPerPixel = (m_dYMax - m_dYMin) / std::max(1, m_rcPlot.Height());
    m_dXPerPixel = (m_dXMax - m_dXMin) / std::max(1, m_rcPlot.Width());
}

// ---------------------------------------------------------------- frame

void CHMIGraphCtrl::DrawBackground(CDC* pDC)
{
    // The brush is kept between paints, so a new m_crBack shows only once the old brush has been
    // deleted. The plot brush below works the same way.
    if (!m_brBack.GetSafeHandle())
        m_brBack.CreateSolidBrush(m_crBack);
    if (!m_brPlotBack.GetSafeHandle())
        m_brPlotBack.CreateSolidBrush(m_crPlotBack);
    CBrush* old = pDC->SelectObject(&m_brBack);
    pDC->Rectangle(&m_rcBounds);
    CRect rc = m_rcBounds;
    if (m_nBorderStyle == 1)
        pDC->DrawEdge(&rc, EDGE_RAISED, BF_RECT);
    else if (m_nBorderStyle == 2)
        DrawPicture(pDC, m_picDefault, m_rcBounds);
    // The background picture goes over whatever the border style has drawn. No test is needed
    // here, since DrawPicture returns at once for a null image.
    DrawPicture(pDC, m_picBack, m_rcBounds);
    pDC->SelectObject(&m_brPlotBack);
    pDC->Rectangle(&m_rcPlot);
    if (m_nBorderStyle != 0) {
        CRect plot = m_rcPlot;
        pDC->DrawEdge(&plot, EDGE_SUNKEN, BF_RECT);
    }
    DrawPicture(pDC, m_picPlotBack, m_rcPlot);
    pDC->SelectObject(old);
}

void CHMIGraphCtrl::DrawTitle(CDC* pDC)
{
    CFont* old = pDC->SelectObject(&m_fontTitle);
    pDC->SetTextColor(m_crText);
    pDC->SetTextAlign(TA_CENTER | TA_TOP);
    pDC->SetBkMode(TRANSPARENT);
    const int h = pDC->GetTextExtent(m_strTitle).cy;
    // The title is centred on the whole control, not on the plot, and halfway down the strip above
    // the plot. With the top at 0, the plot at 31 and a height of 16, it starts at y = 7.
    pDC->TextOut((m_rcBounds.left + m_rcBounds.right) / 2, (m_rcBounds.top + m_rcPlot.top - h) / 2, m_strTitle);
    pDC->SelectObject(old);
}

void CHMIGraphCtrl::DrawPlotBorder(CDC* pDC)
{
    if (!m_penAxisLine.GetSafeHandle())
        m_penAxisLine.CreatePen(PS_SOLID, 2, m_crAxisLine);
    CPen* old = pDC->SelectObject(&m_penAxisLine);
    // The corners come from DataToPixel, not from m_rcPlot, so that the frame meets the grid lines
    // and ticks, which are placed by the same rounding.
    const CPoint a = DataToPixel(m_dXMin, m_dYMin), b = DataToPixel(m_dXMax, m_dYMin);
    const CPoint c = DataToPixel(m_dXMin, m_dYMax), d = DataToPixel(m_dXMax, m_dYMax);
    pDC->MoveTo(a);
    pDC->LineTo(b);
    pDC->MoveTo(a);
    pDC->LineTo(c);
    pDC->MoveTo(b);
    pDC->LineTo(d);
    pDC->MoveTo(c);
    pDC->LineTo(d);
    pDC->SelectObject(old);
}

void CHMIGraphCtrl::DrawGridLines(CDC* pDC)
{
    // This pen is shared with DrawTickMarks and DrawLogGrid; whichever runs first creates it.
    // Width 0 gives a line one pixel wide under any mapping.
    if (!m_penGridLine.GetSafeHandle())
        m_penGridLine.CreatePen(PS_SOLID, 0, m_crGridLine);
    CPen* old = pDC->SelectObject(&m_penGridLine);
    const double sx = (m_dXMax - m_dXMin) / m_nXDivisions, sy = (m_dYMax - m_dYMin) / m_nYDivisions;
    // A log axis is left out because DrawLogGrid has already drawn its lines. The loop skips both
    // ends, where the plot's border lies: a range of 0 to 100 in 4 divisions gets lines at 25, 50
    // and 75.
    if (!m_bXLogScale)
        for (int i = 1; i < m_nXDivisions; ++i) {
            pDC->MoveTo(DataToPixel(m_dXMin + i * sx, m_dYMin));
            pDC->LineTo(DataToPixel(m_dXMin + i * sx, m_dYMax));
        }
    if (!m_bYLogScale)
        for (int i = 1; i < m_nYDivisions; ++i) {
            pDC->MoveTo(DataToPixel(m_dXMin, m_dYMin + i * sy));
            pDC->LineTo(DataToPixel(m_dXMax, m_dYMin + i * sy));
        }
    pDC->SelectObject(old);
}

void CHMIGraphCtrl::DrawTickMarks(CDC* pDC)
{
    if (!m_penGridLine.GetSafeHandle())
        m_penGridLine.CreatePen(PS_SOLID, 0, m_crGridLine);
    CPen* old = pDC->SelectObject(&m_penGridLine);
    const bool flat = m_nBorderStyle == 0;
    const double sx = (m_dXMax - m_dXMin) / m_nXDivisions, sy = (m_dYMax - m_dYMin) / m_nYDivisions;
    auto xTick = [&](double x, int len) {
        const CPoint p = DataToPixel(x, m_dYMin);
        pDC->MoveTo(p);
        // With the flat style the ticks point into the plot and are repeated on the opposite side.
        // With the other styles they point outward, toward the labels, on one side only.
        pDC->LineTo(p.x, flat ? p.y - len : p.y + len);
        if (flat) {
            const CPoint q = DataToPixel(x, m_dYMax);
            pDC->MoveTo(q);
            pDC->LineTo(q.x, q.y + len);
        }
    };
    auto yTick = [&](double y, int len) {
        const CPoint p = DataToPixel(m_dXMin, y);
        pDC->MoveTo(p);
        pDC->LineTo(flat ? p.x + len : p.x - len, p.y);
        if (flat) {
            const CPoint q = DataToPixel(m_dXMax, y);
            pDC->MoveTo(q);
            pDC->LineTo(q.x - len, q.y);
        }
    };
    if (!m_bXLogScale) {
        for (int i = 1; i < m_nXDivisions; ++i)
            xTick(m_dXMin + i * sx, 6);
        // Short ticks split each division into thirds. Every third one falls on a long tick and
        // disappears in it, so no test is needed to leave it out.
        for (int i = 1; i < 3 * m_nXDivisions; ++i)
            xTick(m_dXMin + i * sx / 3, 4);
    }
    if (!m_bYLogScale) {
        for (int i = 1; i < m_nYDivisions; ++i)
            yTick(m_dYMin + i * sy, 6);
        for (int i = 1; i < 3 * m_nYDivisions; ++i)
            yTick(m_dYMin + i * sy / 3, 4);
    }
    pDC->SelectObject(old);
}

// The decade grid: the axis spans as many decades from 10^0 as it has divisions, with lines at
// 2.8, 4.6, 6.4, 8.2 and 10 times each power of ten.
void CHMIGraphCtrl::DrawLogGrid(CDC* pDC, bool xAxis)
{
    if (!m_penGridLine.GetSafeHandle())
        m_penGridLine.CreatePen(PS_SOLID, 0, m_crGridLine);
    CPen* old = pDC->SelectObject(&m_penGridLine);
    // These are references to the control's own range, because DataToPixel reads the members. The
    // axis is switched to decades for the length of this function, so any exit added below must
    // restore the range first.
    double& lo = xAxis ? m_dXMin : m_dYMin;
    double& hi = xAxis ? m_dXMax : m_dYMax;
    const double keptLo = lo, keptHi = hi;
    const int divisions = xAxis ? m_nXDivisions : m_nYDivisions;
    lo = 0;
    hi = divisions;
    // The units per pixel still belong to the old range; without this call the lines would be
    // placed by a mix of the two.
    CalcScale();
    const bool flat = m_nBorderStyle == 0;
    for (int d = int(lo); d < int(hi); ++d) {
        // The step is a fifth of the distance between two powers of ten. For d = 1 it is (100 -
        // 10) / 5 = 18, which gives lines at 28, 46, 64, 82 and 100.
        const double step = (std::pow(10.0, d + 1) - std::pow(10.0, d)) / 5;
        double v = d;
        for (int k = 0; k < 5; ++k) {
            // v holds an exponent, so it is turned back into a value, moved on by one step and
            // turned into an exponent again. From d = 0 the first line is at log10(1 + 1.8), about
            // 0.447. The fifth step reaches the next decade.
            v = std::log10(std::pow(10.0, v) + step);
            if (xAxis) {
                const CPoint p = DataToPixel(v, m_dYMin);
                if (m_bGridLines) {
                    pDC->MoveTo(p);
                    pDC->LineTo(DataToPixel(v, m_dYMax));
                    continue;
                }
                pDC->MoveTo(p);
                pDC->LineTo(p.x, flat ? p.y - 5 : p.y + 5);
                if (flat) {
                    const CPoint q = DataToPixel(v, m_dYMax);
                    pDC->MoveTo(q);
                    pDC->LineTo(q.x, q.y + 5);
                }
            } else {
                const CPoint p = DataToPixel(m_dXMin, v);
                if (m_bGridLines) {
                    pDC->MoveTo(p);
                    pDC->LineTo(DataToPixel(m_dXMax, v));
                    continue;
                }
                pDC->MoveTo(p);
                pDC->LineTo(flat ? p.x + 5 : p.x - 5, p.y);
                if (flat) {
                    const CPoint q = DataToPixel(m_dXMax, v);
                    pDC->MoveTo(q);
                    pDC->LineTo(q.x - 5, q.y);
                }
            }
        }
    }
    lo = keptLo;
    hi = keptHi;
    // The scale has to follow the restored range, since labels, elements and the mouse functions
    // all use it after this.
    CalcScale();
    pDC->SelectObject(old);
}

void CHMIGraphCtrl::DrawAxisLabels(CDC* pDC)
{
    pDC->SetTextColor(m_crText);
    pDC->SetTextAlign(TA_RIGHT | TA_TOP);
    pDC->SetBkMode(TRANSPARENT);
    CFont* old = pDC->SelectObject(&m_fontTickLabel);
    const double sx = (m_dXMax - m_dXMin) / m_nXDivisions, sy = (m_dYMax - m_dYMin) / m_nYDivisions;
    int W = 0, H = 0;
    for (int i = 0; i <= m_nYDivisions; ++i) {
        const double y = m_dYMin + i * sy;
        const CPoint p = DataToPixel(m_dXMin, y);
        const CString text = FormatYValue(y);
        const CSize ext = pDC->GetTextExtent(text);
        // Text is right-aligned here, so x is where the label ends, 5 units left of the axis. W
        // and H collect the size of the widest label for placing the captions.
        pDC->TextOut(p.x - 5, p.y - ext.cy / 2, text);
        if (ext.cx > W) {
            W = ext.cx;
            H = ext.cy;
        }
    }
    for (int i = 0; i <= m_nXDivisions; ++i) {
        const double x = m_dXMin + i * sx;
        const CPoint p = DataToPixel(x, m_dYMin);
        const CString text = FormatXValue(x);
        // Adding half the width centres right-aligned text under its tick: a label 40 wide at tick
        // 200 ends at 220 and starts at 180.
        pDC->TextOut(p.x + pDC->GetTextExtent(text).cx / 2, p.y + 5, text);
    }
    pDC->SelectObject(&m_fontXCaption);
    const CSize xc = pDC->GetTextExtent(m_strXCaption);
    pDC->TextOut(m_rcPlot.CenterPoint().x + xc.cx / 2, (m_rcBounds.bottom + m_rcPlot.bottom) / 2 - (xc.cy - H) / 2,
                 m_strXCaption);
    // The Y caption is measured while the unturned font is still selected, so cx is the length
    // along the text and cy the line height. Turned by 90 degrees, cx runs up the screen, which is
    // why it is taken from the y coordinate below.
    const CSize yc = pDC->GetTextExtent(m_strYCaption);
    pDC->SelectObject(&m_fontYCaption);
    pDC->TextOut((m_rcBounds.left + m_rcPlot.left) / 2 - (yc.cy + W) / 2, m_rcPlot.CenterPoint().y - yc.cx / 2,
                 m_strYCaption);
    pDC->SelectObject(old);
}

// ---------------------------------------------------------------- elements

CPoint CHMIGraphCtrl::ElementPixel(const CHMIGraphPoint& pt, const CRect& c) const
{
    double x = pt.m_dX, y = pt.m_dY;
    // A value with no logarithm gets a hugely negative exponent, which the clamp below puts on the
    // left or bottom edge. A value of 1000 becomes 3, its place in decades.
    if (m_bXLogScale)
        x = x > 0 ? std::log10(x) : -1e300;
    if (m_bYLogScale)
        y = y > 0 ? std::log10(y) : -1e300;
    const CPoint p = DataToPixel(x, y);
    return CPoint(std::clamp(p.x, int(c.left), int(c.right)), std::clamp(p.y, int(c.top), int(c.bottom)));
}

void CHMIGraphCtrl::DrawElements(CDC* pDC)
{
    int n = 1;
    for (const CHMIGraphElement* e : m_lstElements) {
        // The drawing functions below read the first point without a check, so m_bHasPoints must
        // not be set on an empty list. A skipped element does not advance n either, so the names
        // stay stacked without gaps.
        if (!e->m_bVisible || !e->m_bHasPoints)
            continue;
        // Style 5 draws no line. Symbols come after the line so that they lie on top of it.
        if (e->m_nLineStyle != 5)
            DrawElementLine(pDC, *e);
        if (e->m_nSymbol != 0)
            DrawElementSymbols(pDC, *e);
        if (m_bElementNamesVisible)
            DrawElementName(pDC, *e, n);
        ++n;
    }
}

void CHMIGraphCtrl::DrawElementLine(CDC* pDC, const CHMIGraphElement& e)
{
    const int style = e.m_nLineStyle;
    if (!m_penLine.GetSafeHandle())
        m_penLine.CreatePen(style <= 4 ? style : PS_SOLID, e.m_nLineWidth, e.m_crLine);
    if (!m_penSymbol.GetSafeHandle())
        m_penSymbol.CreatePen(PS_SOLID, 0, e.m_crSymbol);
    if (!m_brLineFill.GetSafeHandle())
        m_brLineFill.CreateSolidBrush(e.m_crSymbol);
    CPen* oldPen = pDC->SelectObject(&m_penLine);
    CBrush* oldBrush = pDC->SelectObject(&m_brLineFill);
    CRect c = m_rcPlot;
    // Shrinking by the line width keeps a thick line inside the plot even when its points are
    // clamped to the edge.
    c.DeflateRect(e.m_nLineWidth, e.m_nLineWidth);
    // Only the y of this point is used. It is the level of the element's smallest value, where the
    // bars of style 8 and the stems of style 9 end.
    const CPoint base = DataToPixel(0, e.m_ptMin.m_dY);
    const int baseY = std::clamp(int(base.y), int(c.top), int(c.bottom));
    std::vector<POINT> run;
    run.reserve(e.m_lstPoints.size());
    auto flush = [&] {
        // Only solid lines are thinned. A dash pattern runs on along the path, so dropping points
        // would move its gaps.
        if (style == PS_SOLID)
            ThinColumns(run);
        if (run.size() > 1)
            pDC->Polyline(run.data(), int(run.size()));
        run.clear();
    };
    CPoint q = ElementPixel(e.m_lstPoints.front(), c);
    pDC->MoveTo(q);
    for (const CHMIGraphPoint& pt : e.m_lstPoints) {
        const CPoint p = ElementPixel(pt, c);
        if (SameSide(q, p, c)) {
            // A step along an edge ends the current line and starts a new one at p. For an inside
            // point A, then B, C and D on the top edge, then E inside, A-B and D-E are drawn but
            // nothing between B and D. Styles 8 and 9 go on to the switch, since their points
            // still need a bar or stem.
            if (style != 8 && style != 9) {
                flush();
                run.push_back(p);
                pDC->MoveTo(p);
                q = p;
                continue;
            }
            if (style == 8) {
                const CRect bar = Normalized(CRect(q, p));
                pDC->FillSolidRect(&bar, e.m_crLine);
            }
            pDC->MoveTo(p);
        }
        switch (style) {
        // Style 6 goes across first and then up or down; style 7 does the reverse. From (10, 50)
        // to (20, 30), style 6 turns at (20, 50) and style 7 at (10, 30).
        case 6:
            pDC->LineTo(p.x, q.y);
            pDC->LineTo(p);
            break;
        case 7:
            pDC->LineTo(q.x, p.y);
            pDC->LineTo(p);
            break;
        case 8: {
            // The bar spans from the previous point's x to this one's and has the previous point's
            // height. Its corners can come in any order, depending on the data, so the rectangle
            // is normalized before filling.
            const CRect bar = Normalized(CRect(q, CPoint(p.x, baseY)));
            pDC->FillSolidRect(&bar, e.m_crLine);
            pDC->MoveTo(p);
            break;
        }
        case 9:
            pDC->LineTo(p);
            pDC->LineTo(p.x, std::min(int(base.y), int(c.bottom)));
            // The stem has moved the pen down to the base, so it returns to p for the next
            // connecting line.
            pDC->MoveTo(p);
            break;
        default:
            // The run is empty only at the first point, because the edge case above refills it
            // right after each flush.
            if (run.empty())
                run.push_back(q);
            run.push_back(p);
            break;
        }
        q = p;
    }
    // The points collected since the last edge step are still waiting here and would otherwise
    // never be drawn.
    flush();
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
    // The pen and brush carry this element's colours and are created only when absent, so they
    // must go before the next element. They are deselected first, because GDI does not delete an
    // object that is in use.
    m_penLine.DeleteObject();
    m_brLineFill.DeleteObject();
}

void CHMIGraphCtrl::DrawElementSymbols(CDC* pDC, const CHMIGraphElement& e)
{
    if (!m_penSymbol.GetSafeHandle())
        m_penSymbol.CreatePen(PS_SOLID, 0, e.m_crSymbol);
    if (!m_brSymbol.GetSafeHandle())
        m_brSymbol.CreateSolidBrush(e.m_crSymbol);
    CPen* oldPen = pDC->SelectObject(&m_penSymbol);
    CBrush* oldBrush = pDC->SelectObject(&m_brSymbol);
    // Unfilled symbols take the brush that was selected before
    if (!e.m_bSymbolFilled)
        pDC->SelectObject(oldBrush);
    CRect c = m_rcPlot;
    c.DeflateRect(e.m_nLineWidth, e.m_nLineWidth);
    // The line width is also half the symbol's size: a width of 4 gives symbols about 8 units
    // across.
    const int s = std::max(0, e.m_nLineWidth);
    CPoint q = ElementPixel(e.m_lstPoints.front(), c);
    bool first = true;
    for (const CHMIGraphPoint& pt : e.m_lstPoints) {
        const CPoint p = ElementPixel(pt, c);
        // Of a run of points along one edge only the first gets a symbol. The flag is needed
        // because q starts as the first point itself, which on an edge would match and be skipped.
        const bool skip = !first && SameSide(q, p, c);
        first = false;
        q = p;
        if (skip)
            continue;
        const int x = p.x, y = p.y, h = s / 2;
        switch (e.m_nSymbol) {
        case 1: pDC->Ellipse(x - s, y - s, x + s, y + s); break;
        case 2: pDC->Rectangle(x - s, y - s, x + s, y + s); break;
        case 3: {
            const POINT pts[] = {{x, y - s}, {x + s, y}, {x, y + s}, {x - s, y}};
            pDC->Polygon(pts, 4);
            break;
        }
        case 4: {
            const POINT a[] = {{x, y - s}, {x + h, y + h}, {x - h, y + s}};
            const POINT b[] = {{x - s, y - h}, {x + h, y}, {x + s, y + s}};
            const POINT d[] = {{x - h, y - h}, {x + s, y - h}, {x - h, y + s}};
            pDC->Polygon(a, 3);
            pDC->Polygon(b, 3);
            pDC->Polygon(d, 3);
            break;
        }
        // Screen y grows downward, so the corner at y + s makes this triangle point down; case 6
        // points up, 7 left and 8 right.
        case 5: {
            const POINT pts[] = {{x - s, y - s}, {x + s, y - s}, {x, y + s}};
            pDC->Polygon(pts, 3);
            break;
        }
        case 6: {
            const POINT pts[] = {{x, y - s}, {x + s, y + s}, {x - s, y + s}};
            pDC->Polygon(pts, 3);
            break;
        }
        case 7: {
            const POINT pts[] = {{x + s - 1, y - s}, {x - s, y}, {x + s - 1, y + s}};
            pDC->Polygon(pts, 3);
            break;
        }
        case 8: {
            const POINT pts[] = {{x - s, y - s}, {x + s, y}, {x - s, y + s}};
            pDC->Polygon(pts, 3);
            break;
        }
        default: break;
        }
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
    m_penSymbol.DeleteObject();
    m_brSymbol.DeleteObject();
}

void CHMIGraphCtrl::DrawElementName(CDC* pDC, const CHMIGraphElement& e, int n)
{
    CFont* old = pDC->SelectObject(&m_fontElementName);
    pDC->SetTextColor(e.m_crLine);
    pDC->SetTextAlign(TA_CENTER | TA_TOP);
    pDC->SetBkMode(TRANSPARENT);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    // The name is centred about one text width in from the left edge, which leaves roughly half
    // its width free beside it. Since n starts at 1, the first row of the plot stays empty.
    pDC->TextOut(m_rcPlot.left + e.m_strName.GetLength() * tm.tmAveCharWidth, m_rcPlot.top + n * tm.tmHeight,
                 e.m_strName);
    pDC->SelectObject(old);
}

// ---------------------------------------------------------------- annotations and cross-hairs

void CHMIGraphCtrl::DrawAnnotations(CDC* pDC)
{
    for (const CHMIGraphAnnotation& a : m_lstAnnotations) {
        if (!a.m_bVisible)
            continue;
        pDC->SetTextColor(a.m_crTextColor);
        pDC->SetTextAlign(TA_LEFT | TA_BOTTOM);
        pDC->SetBkMode(TRANSPARENT);
        // Measured unturned: the box of a vertical text is the same extent turned
        CFont* old = pDC->SelectObject(&m_fontElementName);
        const CSize ext = pDC->GetTextExtent(a.m_strText);
        if (!a.m_bHorizontal)
            pDC->SelectObject(&m_fontVertical);
        CPoint p = DataToPixel(a.m_ptAnchor.m_dX, a.m_ptAnchor.m_dY);
        CRect box;
        if (a.m_bHorizontal) {
            box = CRect(p.x, p.y - ext.cy, p.x + ext.cx, p.y);
        } else {
            // The turned text lies to the left of its reference point, so moving that point right
            // by half the line height centres the text on the anchor. With a height of 14 and an
            // anchor at x = 100, the box runs from 93 to 107.
            p.x += ext.cy / 2;
            box = CRect(p.x - ext.cy, p.y - ext.cx, p.x, p.y);
        }
        m_brAnnotation.CreateSolidBrush(a.m_crBackColor);
        // An annotation is drawn only if its whole box fits in the plot; it is never cut off.
        // PtInRect excludes the right and bottom edges, hence the 1 taken off the far corner.
        if (m_rcPlot.PtInRect(box.TopLeft()) && m_rcPlot.PtInRect(CPoint(box.right - 1, box.bottom - 1))) {
            pDC->FillRect(&box, &m_brAnnotation);
            pDC->TextOut(p.x, p.y, a.m_strText);
        }
        m_brAnnotation.DeleteObject();
        pDC->SelectObject(old);
    }
}

void CHMIGraphCtrl::DrawCrosshairs(CDC* pDC)
{
    for (const CHMIGraphCrosshair& c : m_lstCrosshairs) {
        if (!c.m_bVisible)
            continue;
        m_penCrosshair.CreatePen(PS_SOLID, 0, c.m_crLine);
        CPen* old = pDC->SelectObject(&m_penCrosshair);
        const double x = c.m_ptPosition.m_dX, y = c.m_ptPosition.m_dY;
        // A value of 0 draws both lines, 1 only the horizontal and 2 only the vertical one.
        if (c.m_nLines == 0 || c.m_nLines == 1) {
            pDC->MoveTo(DataToPixel(m_dXMin, y));
            pDC->LineTo(DataToPixel(m_dXMax, y));
        }
        if (c.m_nLines == 0 || c.m_nLines == 2) {
            pDC->MoveTo(DataToPixel(x, m_dYMin));
            pDC->LineTo(DataToPixel(x, m_dYMax));
        }
        pDC->SelectObject(old);
        // The same pen object serves each cross-hair in turn, so it must be empty again before the
        // next CreatePen.
        m_penCrosshair.DeleteObject();
    }
}
