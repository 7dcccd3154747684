// The segments and series of the bar and line charts, and what both draw alike.
#include "charts/HMISegmentChart.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/gdiplus/CDC.h"

#include <QLoggingCategory>

#include <algorithm>

namespace {
Q_LOGGING_CATEGORY(lcSegments, "quillmark.charts")

constexpr BYTE kOutCharacterPrecis = 2, kClipCharacterPrecis = 1;
} // namespace

int ChartValueOf(double d)
{
    // Chart values are whole numbers; readings are rounded here, not cut off.
    return CQZDrawHelper::RoundValue(d);
}

void BlendFading(CDC* pDC, CSize window, const CRect& area, int progress, const std::function<void(CDC*)>& draw)
{
    // The fading part is drawn on a copy of the picture, blended onto a second copy, and that
    // one is put back except where it still shows the chart's background
    CDC first, second;
    first.CreateCompatibleDC(pDC);
    second.CreateCompatibleDC(pDC);
    CBitmap b1, b2;
    b1.CreateBitmap(window.cx, window.cy, 1, 32, nullptr);
    b2.CreateBitmap(window.cx, window.cy, 1, 32, nullptr);
    CBitmap* old1 = first.SelectObject(&b1);
    CBitmap* old2 = second.SelectObject(&b2);
    // Both copies cover the whole window, so the callback can draw with the same coordinates it
    // would use on the window itself.
    first.BitBlt(0, 0, window.cx, window.cy, pDC, 0, 0, SRCCOPY);
    second.BitBlt(0, 0, window.cx, window.cy, pDC, 0, 0, SRCCOPY);
    draw(&first);
    const int X = area.left, Y = area.top, w = area.Width(), h = area.Height();
    // Progress is a percentage from 0 to 100: 50 gives an alpha of 127 and 100 gives 255. A larger
    // number would not fit the byte.
    CQZPVisualProxy::DrawAlpha(&second, X, Y, w, h, &first, X, Y, w, h, BYTE(progress / 100.0 * 255));
    // The corner pixel of the area serves as the transparent colour, so it has to show plain
    // background; pixels of that same colour elsewhere in the area are not copied either.
    pDC->TransparentBlt(X, Y, w, h, &second, X, Y, w, h, second.GetPixel(X, Y));
    // The bitmaps are destroyed before the device contexts, and a bitmap must not be selected in
    // one when it is deleted.
    first.SelectObject(old1);
    second.SelectObject(old2);
}

void CreateChartFont(CFont& font, LPCTSTR face, int height, int width, int weight)
{
    // Lets the same font object be made again with another size; a CFont has to give up its old
    // handle before it gets a new one.
    font.DeleteObject();
    font.CreateFont(height, width, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, kOutCharacterPrecis,
                    kClipCharacterPrecis, PROOF_QUALITY, DEFAULT_PITCH, face);
}

// Holds the data the bar and line charts share: segments along the axis and series with one value
// per segment, both numbered from 1. The chart owns its two fonts until it is destroyed. They
// start out without a handle, so MakeAxisFont has to come before DrawScale and MakeLegendFont
// before DrawLegend.
CHMISegmentChart::CHMISegmentChart(int x, int y, int w, int h) : m_szChart(w, h), m_ptPos(x, y)
{
    m_pAxisFont = new CFont;
    m_pLegendFont = new CFont;
}

CHMISegmentChart::~CHMISegmentChart()
{
    Clear();
    delete m_pAxisFont;
    delete m_pLegendFont;
}

void CHMISegmentChart::MakeAxisFont(int height)
{
    CreateChartFont(*m_pAxisFont, "Arial", height);
}

void CHMISegmentChart::MakeLegendFont(LPCTSTR face, int height, int width)
{
    CreateChartFont(*m_pLegendFont, face, height, width);
}

// ---------------------------------------------------------------- the model

BOOL CHMISegmentChart::AddSegment(const CString& label)
{
    ++m_nSegments;
    m_segments.push_back({m_nSegments, label});
    // Existing series get a 0 for the new segment, because SetValue only changes entries that are
    // already there and never adds one.
    for (HMIChartSeries& s : m_series)
        s.values.push_back({m_nSegments, 0});
    return TRUE;
}

BOOL CHMISegmentChart::AddSeries(const CString& label, COLORREF colour)
{
    // A series takes its entries from the segments, so at least one segment has to exist first.
    if (m_nSegments < 1) {
        qCWarning(lcSegments, "No graph segments...");
        return FALSE;
    }
    ++m_nSeries;
    HMIChartSeries s;
    s.nIndex = m_nSeries;
    s.crColor = colour;
    s.strLabel = label;
    s.values.reserve(m_segments.size());
    // Starts with a 0 for each segment present; those added later are filled in by AddSegment.
    for (const HMIChartSegment& seg : m_segments)
        s.values.push_back({seg.nIndex, 0});
    m_series.push_back(std::move(s));
    return TRUE;
}

const HMIChartSeries* CHMISegmentChart::FindSeries(int index) const
{
    for (const HMIChartSeries& s : m_series)
        if (s.nIndex == index)
            return &s;
    return nullptr;
}

HMIChartSeries* CHMISegmentChart::FindSeries(int index)
{
    // as_const picks the const overload; without it this function would call itself forever. The
    // object is not const here, so the const can be taken off the result.
    return const_cast<HMIChartSeries*>(std::as_const(*this).FindSeries(index));
}

BOOL CHMISegmentChart::SetValue(int segment, int series, int value)
{
    // Numbers count from 1, so 0 is refused like one above the count.
    if (segment < 1 || segment > m_nSegments) {
        qCWarning(lcSegments, "Segments index is out of bounds...");
        return FALSE;
    }
    if (series < 1 || series > m_nSeries) {
        qCWarning(lcSegments, "Series index is out of bounds...");
        return FALSE;
    }
    // After a removal a number within the count may name nothing: then nothing changes
    HMIChartSeries* s = FindSeries(series);
    if (!s)
        return FALSE;
    for (HMIChartValue& v : s->values)
        if (v.nSegment == segment) {
            v.nValue = value;
            return TRUE;
        }
    return FALSE;
}

int CHMISegmentChart::GetValue(int segment, int series) const
{
    if (const HMIChartSeries* s = FindSeries(series))
        for (const HMIChartValue& v : s->values)
            if (v.nSegment == segment)
                return v.nValue;
    // An unknown segment or series reads as 0, the same as a value that was never set.
    return 0;
}

BOOL CHMISegmentChart::RemoveSegment(int index)
{
    if (index < 1 || index > m_nSegments) {
        qCWarning(lcSegments, "Index is out of bounds...");
        return FALSE;
    }
    --m_nSegments;
    std::erase_if(m_segments, [&](const HMIChartSegment& s) { return s.nIndex == index; });
    for (HMIChartSeries& s : m_series)
        std::erase_if(s.values, [&](const HMIChartValue& v) { return v.nSegment == index; });
    return TRUE;
}

BOOL CHMISegmentChart::RemoveSeries(int index)
{
    if (index < 1 || index > m_nSeries) {
        qCWarning(lcSegments, "Series index is out of bounds...");
        return FALSE;
    }
    --m_nSeries;
    std::erase_if(m_series, [&](const HMIChartSeries& s) { return s.nIndex == index; });
    return TRUE;
}

void CHMISegmentChart::Clear()
{
    m_series.clear();
    m_segments.clear();
    // With the counts back at 0, the next segment and series are numbered 1 again. The fonts stay.
    m_nSeries = 0;
    m_nSegments = 0;
}

int CHMISegmentChart::GetScaleMax() const
{
    // Starting from 0 means that an empty chart, or one with only negative values, gives 0, which
    // ScaledHeight takes as nothing to scale.
    int m = 0;
    for (const HMIChartSeries& s : m_series)
        for (const HMIChartValue& v : s.values)
            m = std::max(m, v.nValue);
    return m;
}

int CHMISegmentChart::ScaledHeight(int value, int nMax, double span)
{
    if (nMax <= 0)
        return 0;
    // The value becomes a double before the division, since whole numbers would give 0 for
    // anything below the maximum. With value 30, maximum 120 and span 200 the height is 50;
    // fractions of a pixel are cut off.
    return int(double(value) / nMax * span);
}

// ---------------------------------------------------------------- shared drawing

void CHMISegmentChart::DrawAxes(CDC* pDC, int x0, int y0)
{
    const int X = m_ptPos.x, Y = m_ptPos.y, w = m_szChart.cx, h = m_szChart.cy;
    // The axis runs to the chart's own right edge, so a chart placed right of the window's
    // origin keeps its arrow inside its area
    const int xEnd = X + w;
    pDC->MoveTo(x0, y0);
    pDC->LineTo(xEnd, y0);
    // The arrowhead is sized from the chart. At X 10, width 400 and height 200 the axis ends at x
    // 410, and the two strokes run back to x 402, 4 pixels above and below it.
    pDC->LineTo(int(0.98 * w) + X, y0 - int(0.02 * h));
    pDC->MoveTo(xEnd, y0);
    pDC->LineTo(int(0.98 * w) + X, y0 + int(0.02 * h));
    const int yTop = int(0.05 * h) + Y;
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x0, yTop);
    pDC->LineTo(x0 - int(0.015 * w), int(0.085 * h) + Y);
    pDC->MoveTo(x0, yTop);
    pDC->LineTo(x0 + int(0.015 * w), int(0.085 * h) + Y);
}

void CHMISegmentChart::DrawScale(CDC* pDC, int x0, int yb, int nMax)
{
    const int w = m_szChart.cx, h = m_szChart.cy;
    CFont* oldFont = pDC->SelectObject(m_pAxisFont);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const UINT oldAlign = pDC->SetTextAlign(TA_RIGHT);
    const COLORREF oldColor = pDC->SetTextColor(m_crAxisText);
    // Right-aligned text ends here, 2% of the width left of the axis, so longer numbers grow away
    // from it.
    const int x = x0 - int(0.02 * w);
    CString s;
    s.Format("%d", nMax);
    // The three numbers stand at 85%, 45% and 5% of the height above yb, so the middle one is
    // halfway. For height 200 that is 170, 90 and 10 pixels up.
    pDC->TextOut(x, yb - int(0.85 * h), s);
    // The half is cut to a whole number: a maximum of 25 shows 12.
    s.Format("%d", int(nMax / 2.0));
    pDC->TextOut(x, yb - int(0.45 * h), s);
    pDC->TextOut(x, yb - int(0.05 * h), CString("0"));
    pDC->SetTextColor(oldColor);
    pDC->SetTextAlign(oldAlign);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

void CHMISegmentChart::DrawSegmentLabel(CDC* pDC, const CString& label, int x, int y0, int height)
{
    CFont font;
    CreateChartFont(font, "Arial", height);
    CFont* oldFont = pDC->SelectObject(&font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const UINT oldAlign = pDC->SetTextAlign(TA_CENTER);
    pDC->TextOut(x, y0 + int(0.01 * m_szChart.cy), label);
    pDC->SetTextAlign(oldAlign);
    pDC->SetBkMode(oldMode);
    // The font is local and deleted on return, so the device context must have its old one back by
    // then.
    pDC->SelectObject(oldFont);
}

void CHMISegmentChart::DrawLegend(CDC* pDC)
{
    const int X = m_ptPos.x, Y = m_ptPos.y, w = m_szChart.cx, h = m_szChart.cy;
    CFont* oldFont = pDC->SelectObject(m_pLegendFont);
    const int cy = pDC->GetTextExtent(CString("ABCDEFGHIJKLMNOPQRSTUVWXYZ")).cy;
    // Centres the rows on the chart's height: three rows of 16 in a chart 200 high start at (200 -
    // 48) / 2 = 76. If the rows need more than the height, this turns negative and the box begins
    // above the chart.
    const int a = (h - m_nSeries * cy) / 2;
    {
        CBrush back(m_crLegendBack);
        CBrush* oldBrush = pDC->SelectObject(&back);
        // Reaches from 95% to 125% of the width, so the caller needs a quarter of the chart's
        // width free to its right. Half a row is added at the bottom; in the example above the box
        // ends at 3.5 * 16 + 76 = 132.
        pDC->Rectangle(int(0.95 * w) + X, Y + a, int(1.25 * w) + X, int((m_nSeries + 0.5) * cy + a) + Y);
        // The brush is taken out before the block ends and deletes it.
        pDC->SelectObject(oldBrush);
    }
    const int lx = int(0.97 * w) + X;
    int ly = int(0.014 * h) + Y + a;
    const COLORREF oldColor = pDC->SetTextColor(m_crLegendText);
    for (const HMIChartSeries& s : m_series) {
        CBrush box(s.crColor);
        const CRect rc(lx, ly + int(0.03 * h) / 2, lx + int(0.05 * w), ly + int(0.075 * h));
        pDC->FillRect(&rc, &box);
        CString text;
        text.Format("%s", s.strLabel.GetString());
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->TextOut(lx + int(0.05 * w) + int(0.01 * w), ly, text);
        pDC->SetBkMode(oldMode);
        // Moves down by the height of this label's own text, not by the row height measured above.
        ly += pDC->GetTextExtent(text).cy;
    }
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(oldFont);
    // Alignment and background mode are left at these fixed settings, not at what the caller had;
    // colour and font are put back.
    pDC->SetTextAlign(TA_LEFT);
    pDC->SetBkMode(OPAQUE);
}
