/*
 * Owns the chart's series, axes, measurements and elements, and copies, stores, lays out and
 * paints them. AddSeries brings in data: it appends or replaces a series, creates an axis that
 * does not exist yet and widens the ranges of both axes. Drawing runs from OnDraw3d or OnDrawFlat
 * through DrawChart to DrawChartBody, which takes room for legend and axes off the shape's
 * rectangle and leaves the rest as m_rcPlot before it draws a series. Series name their axes by
 * index, and series, axes and elements point back to the chart, so a copied or loaded one needs
 * SetOwner.
 */
#include "charts/timechart/HMITimeChartShape.h"

#include "charts/timechart/HMITimeChartStream.h"

#include "korvane/QZShapeKinds.h"
#include "platform/gdiplus/SysColors.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace timechart_stream;

IMPLEMENT_SERIAL(CHMITimeChartShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND_WITH_SAMPLE(CHMITimeChartShape, CHMITimeChartShape::kTypeId, 500, 320, &TimeChartSample)

const COLORREF CHMITimeChartShape::kPalette[12] = {
    RGB(128, 0, 0),   RGB(255, 0, 0),   RGB(128, 128, 0), RGB(255, 255, 0), RGB(0, 128, 0),   RGB(0, 255, 0),
    RGB(0, 128, 128), RGB(0, 255, 255), RGB(0, 0, 128),   RGB(0, 0, 255),   RGB(128, 0, 128), RGB(255, 0, 255),
};

namespace {
HMITimeChartPoint g_samplePoints[6];
}

const HMITimeChartPoint* TimeChartSamplePoints()
{
    return g_samplePoints;
}

void TimeChartSample(CQZDrawShape* pShape)
{
    auto* chart = dynamic_cast<CHMITimeChartShape*>(pShape);
    if (!chart)
        return;
    // Every new chart shares this one array; it is written again before each hands it over.
    static constexpr HMITimeChartPoint kSample[6] = {{0, 4}, {1, 8}, {2, 2}, {3, 0}, {4, 3}, {5, 1}};
    std::copy(std::begin(kSample), std::end(kSample), g_samplePoints);
    // On an empty chart this creates series 0 with its first x and y axis; a chart that already
    // has series gets series 0 replaced.
    chart->AddSeries(g_samplePoints, 6, 0, 0, 0, FALSE);
}

CHMITimeChartShape::CHMITimeChartShape()
    : m_crSpare1(GetSysColor(COLOR_APPWORKSPACE)), m_crSpare2(GetSysColor(COLOR_APPWORKSPACE)),
      m_crOverlayText(GetSysColor(COLOR_WINDOW))
{
    std::copy(std::begin(g_HMIChartMarkers), std::end(g_HMIChartMarkers), m_markers);
    SetType(kTypeId);
    SetPatternColor(RGB(241, 239, 244));
    SetPointSize(9);
    SetRotateProtect(TRUE);
    SetPolyObject(FALSE);
    SetLineColor(RGB(0, 0, 0));
    SetShowLabelAtFirst(TRUE);
    // The title label is a member and not one of m_elements: ClearChart, copying and the stored
    // form leave it out. It stays hidden until the cursor readout shows it.
    m_titleLabel.m_rcBounds = CRect(100, 100, 200, 175);
    m_titleLabel.m_bVisible = false;
    m_titleLabel.m_bEditable = false;
    m_titleLabel.m_bBorder = true;
    m_titleLabel.SetOwner(this);
}

// Starts from the default constructor so that the title label has this chart as its owner; the
// assignment does not copy it.
CHMITimeChartShape::CHMITimeChartShape(const CHMITimeChartShape& src) : CHMITimeChartShape()
{
    *this = src;
}

CHMITimeChartShape& CHMITimeChartShape::operator=(const CHMITimeChartShape& src)
{
    if (this == &src)
        return *this;
    CQZRectShape::operator=(src);
    // CopyChartFrom appends to m_elements, so the old ones must be gone first.
    ClearChart();
    CopyChartFrom(src);
    return *this;
}

CHMITimeChartShape::~CHMITimeChartShape()
{
    ClearChart();
}

void CHMITimeChartShape::CopyChartFrom(const CHMITimeChartShape& src)
{
    std::copy(std::begin(src.m_markers), std::end(src.m_markers), m_markers);
    m_crSpare1 = src.m_crSpare1;
    m_crSpare2 = src.m_crSpare2;
    m_crOverlayText = src.m_crOverlayText;
    std::copy(std::begin(src.m_nMargins), std::end(src.m_nMargins), m_nMargins);
    m_nLegendSide = src.m_nLegendSide;
    m_bFilledZoomRect = src.m_bFilledZoomRect;
    m_bShowLegend = src.m_bShowLegend;
    m_bSpare1 = src.m_bSpare1;
    m_bSpare2 = src.m_bSpare2;
    m_bSpare3 = src.m_bSpare3;
    m_bSpare4 = src.m_bSpare4;
    m_bDragging = src.m_bDragging;
    m_bShowCursorValue = src.m_bShowCursorValue;
    m_nCursorOptions = src.m_nCursorOptions;
    m_nAxisSpacing = src.m_nAxisSpacing;
    m_nCurrentSeries = src.m_nCurrentSeries;
    m_ptSpare = src.m_ptSpare;
    m_nMode = src.m_nMode;
    m_bCursorSnapping = src.m_bCursorSnapping;
    m_nSnapDistance = src.m_nSnapDistance;
    m_strSpare1 = src.m_strSpare1;
    m_strSpare2 = src.m_strSpare2;
    m_nFixedCursorSeries = src.m_nFixedCursorSeries;
    m_nEndSeries = src.m_nEndSeries;
    m_dCursorValue = src.m_dCursorValue;
    // The copied series and axes still name the source chart as owner, hence the SetOwner loops
    // that follow.
    m_series = src.m_series;
    m_xAxes = src.m_xAxes;
    m_yAxes = src.m_yAxes;
    for (auto& s : m_series)
        s.SetOwner(this);
    for (auto& a : m_xAxes)
        a.SetOwner(this);
    for (auto& a : m_yAxes)
        a.SetOwner(this);
    m_measurements = src.m_measurements;
    // The labels and notations are cloned; the copy keeps its own title label at the head.
    for (const auto& e : src.m_elements) {
        std::unique_ptr<CHMITimeChartObject> c(e->Clone());
        c->SetOwner(this);
        m_elements.push_back(std::move(c));
    }
}

// The legend hits hold addresses of series, so they go together with them. Measurements stay;
// copying and loading replace them on their own.
void CHMITimeChartShape::ClearChart()
{
    m_xAxes.clear();
    m_yAxes.clear();
    m_series.clear();
    m_elements.clear();
    m_legendHits.clear();
}

// ---------------------------------------------------------------------------------------------
// Series and axes

CHMITimeChartDataSerie* CHMITimeChartShape::AddSeries(const HMITimeChartPoint* pts, int nCount, int nSeries,
                                                      int nXAxis, int nYAxis, BOOL bCopy)
{
    // An index equal to the count appends, a lower one replaces and a higher one is refused, so no
    // gaps arise. With 2 series, 2 adds a third, 1 replaces the second and 3 returns nullptr. For
    // the axes a lower index uses the existing one.
    if (!pts || nCount <= 0 || nSeries < 0 || nXAxis < 0 || nYAxis < 0 || nSeries > GetSeriesCount() ||
        nXAxis > GetXAxisCount() || nYAxis > GetYAxisCount())
        return nullptr;
    if (nSeries == GetSeriesCount()) {
        CHMITimeChartDataSerie s;
        s.m_nXAxis = nXAxis;
        s.m_nYAxis = nYAxis;
        s.m_nSeriesNumber = nSeries;
        s.SetPoints(pts, nCount, bCopy);
        // The colours repeat after 12: the series at index 12 gets the first one again.
        s.m_crColor = kPalette[m_series.size() % 12];
        m_series.push_back(s);
    } else {
        // A replaced series is not given a new palette colour or number here; just its axes and
        // points are set.
        CHMITimeChartDataSerie& s = m_series[size_t(nSeries)];
        s.m_nXAxis = nXAxis;
        s.m_nYAxis = nYAxis;
        s.SetPoints(pts, nCount, bCopy);
    }
    if (nXAxis == GetXAxisCount()) {
        CHMITimeChartAxis a;
        a.SetOwner(this);
        m_xAxes.push_back(a);
    }
    if (nYAxis == GetYAxisCount()) {
        CHMITimeChartAxis a;
        a.m_nVertical = 1;
        a.SetOwner(this);
        m_yAxes.push_back(a);
    }
    // Looked up after the lists have grown. The returned pointer holds until m_series next grows,
    // shrinks or is cleared.
    CHMITimeChartDataSerie& s = m_series[size_t(nSeries)];
    s.SetOwner(this);
    UpdateAxesForSeries(nXAxis, nYAxis, nSeries);
    UpdateControl();
    return &s;
}

void CHMITimeChartShape::UpdateAxesForSeries(int nXAxis, int nYAxis, int nSeries)
{
    CHMITimeChartAxis* ax = FindXAxis(nXAxis);
    CHMITimeChartAxis* ay = FindYAxis(nYAxis);
    const CHMITimeChartDataSerie* s = FindSeries(nSeries);
    if (!ax || !ay || !s)
        return;
    // Starting from the present full range means it can grow but not shrink: 0 to 10 with points
    // from 3 to 12 becomes 0 to 12. A series without finite values leaves the range alone.
    double xmin = ax->m_dFullMin, xmax = ax->m_dFullMax, ymin = ay->m_dFullMin, ymax = ay->m_dFullMax;
    bool anyX = false, anyY = false;
    for (int i = 0; i < s->GetCount(); ++i) {
        // A value that is not a number (or not finite) has no place on an axis.
        const HMITimeChartPoint& p = s->GetPoints()[i];
        if (std::isfinite(p.x)) {
            xmax = std::max(xmax, p.x);
            xmin = std::min(xmin, p.x);
            anyX = true;
        }
        if (std::isfinite(p.y)) {
            ymax = std::max(ymax, p.y);
            ymin = std::min(ymin, p.y);
            anyY = true;
        }
    }
    if (anyX)
        ax->SetRange(xmin, xmax);
    if (anyY)
        ay->SetRange(ymin, ymax);
}

// Callers use this as their range check: -1, which stands for no series, and indexes past the end
// give nullptr.
CHMITimeChartDataSerie* CHMITimeChartShape::FindSeries(int i)
{
    return i >= 0 && i < GetSeriesCount() ? &m_series[size_t(i)] : nullptr;
}

const CHMITimeChartDataSerie* CHMITimeChartShape::FindSeries(int i) const
{
    return i >= 0 && i < GetSeriesCount() ? &m_series[size_t(i)] : nullptr;
}

CHMITimeChartAxis* CHMITimeChartShape::FindXAxis(int i)
{
    return i >= 0 && i < GetXAxisCount() ? &m_xAxes[size_t(i)] : nullptr;
}

CHMITimeChartAxis* CHMITimeChartShape::FindYAxis(int i)
{
    return i >= 0 && i < GetYAxisCount() ? &m_yAxes[size_t(i)] : nullptr;
}

int CHMITimeChartShape::IndexOfSeries(const CHMITimeChartDataSerie* p) const
{
    for (size_t i = 0; i < m_series.size(); ++i)
        if (&m_series[i] == p)
            return int(i);
    return -1;
}

// The result is the place within its own list, so the first x axis and the first y axis both give
// 0.
int CHMITimeChartShape::IndexOfAxis(const CHMITimeChartAxis* p) const
{
    for (size_t i = 0; i < m_xAxes.size(); ++i)
        if (&m_xAxes[i] == p)
            return int(i);
    for (size_t i = 0; i < m_yAxes.size(); ++i)
        if (&m_yAxes[i] == p)
            return int(i);
    return -1;
}

// Series behind it move down one place, so indexes and addresses taken earlier no longer fit. The
// axes stay, also when no series uses them any more.
void CHMITimeChartShape::RemoveSeries(int i)
{
    if (FindSeries(i))
        m_series.erase(m_series.begin() + i);
}

void CHMITimeChartShape::RemoveXAxis(int i)
{
    if (FindXAxis(i))
        m_xAxes.erase(m_xAxes.begin() + i);
}

void CHMITimeChartShape::RemoveYAxis(int i)
{
    if (FindYAxis(i))
        m_yAxes.erase(m_yAxes.begin() + i);
}

void CHMITimeChartShape::SetMargins(int l, int t, int r, int b)
{
    m_nMargins[0] = l;
    m_nMargins[1] = t;
    m_nMargins[2] = r;
    m_nMargins[3] = b;
}

namespace {
template <class V>
void HighlightOnly(V& v, int i)
{
    for (size_t k = 0; k < v.size(); ++k)
        v[k].m_bHighlighted = int(k) == i;
}
} // namespace

// Only the highlight moves, which the legend shows as a focus rectangle. m_nCurrentSeries, on
// which the trends work, stays as it is.
void CHMITimeChartShape::SelectSeries(int i)
{
    if (!FindSeries(i))
        return;
    HighlightOnly(m_series, i);
    UpdateControl();
}

void CHMITimeChartShape::SelectXAxis(int i)
{
    if (!FindXAxis(i))
        return;
    HighlightOnly(m_xAxes, i);
    UpdateControl();
}

void CHMITimeChartShape::SelectYAxis(int i)
{
    if (!FindYAxis(i))
        return;
    HighlightOnly(m_yAxes, i);
    UpdateControl();
}

// pt is left alone when the series or one of its axes does not exist. MapPoint adds the check of
// the point index.
BOOL CHMITimeChartShape::MapValue(int nSeries, double x, double y, CPoint& pt)
{
    const CHMITimeChartDataSerie* s = FindSeries(nSeries);
    CHMITimeChartAxis* ax = s ? FindXAxis(s->GetXAxisIndex()) : nullptr;
    CHMITimeChartAxis* ay = s ? FindYAxis(s->GetYAxisIndex()) : nullptr;
    if (!ax || !ay)
        return FALSE;
    pt = CPoint(ax->ValueToPixel(x), ay->ValueToPixel(y));
    return TRUE;
}

BOOL CHMITimeChartShape::MapPoint(int nSeries, int nPoint, CPoint& pt)
{
    const CHMITimeChartDataSerie* s = FindSeries(nSeries);
    if (!s || nPoint < 0 || nPoint >= s->GetCount())
        return FALSE;
    return MapValue(nSeries, s->GetPoints()[nPoint].x, s->GetPoints()[nPoint].y, pt);
}

void CHMITimeChartShape::FormatAxisLabel(CString& out, int*, int*, const double* pValue, const CString* pFormat)
{
    out = FormatChartNumber(*pFormat, *pValue);
}

CString CHMITimeChartShape::AxisValueText(const CHMITimeChartAxis& axis, double v)
{
    return axis.FormatLabel(v);
}

// ---------------------------------------------------------------------------------------------
// Stored form (laid out in HMITimeChartStream.h)

namespace {
// The chart's record versions: 0 the designer's; 1 (and any later number a chart file is
// written with) adds the kinds of the extra elements, the axes' scales and the reference
// lines' texts (HMITimeChartStream.h)
constexpr unsigned kTaggedVersion = 1;
// These numbers are written to the stream, so changing them would make stored elements unreadable
// or swap their kinds.
enum : int { kLabelElement = 0, kNotationElement = 1 };
} // namespace

// Decides the stored form in Serialize. TRUE for a label or notation, an axis whose m_nLinear is
// not 1, or a reference line with a text, since none of these comes back from a version 0 stream.
BOOL CHMITimeChartShape::HoldsWhatVersion0Loses() const
{
    if (!m_elements.empty())
        return TRUE;
    for (const auto* axes : {&m_xAxes, &m_yAxes})
        for (const CHMITimeChartAxis& a : *axes) {
            if (a.m_nLinear != 1)
                return TRUE;
            for (const HMITimeChartReferenceLine& l : a.GetReferenceLines())
                if (!l.strText.IsEmpty())
                    return TRUE;
        }
    return FALSE;
}

void CHMITimeChartShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    // A chart that holds nothing the designer's form loses is written in that form, byte for byte
    SerializeChart(ar, ar.IsStoring() && HoldsWhatVersion0Loses() ? kTaggedVersion : 0);
}

// Writing and reading must keep the same order, as the stream carries no field names. nVersion
// counts for writing; reading goes by the number found in the stream.
void CHMITimeChartShape::SerializeChart(CArchive& ar, unsigned nVersion)
{
    if (ar.IsStoring()) {
        ar << nVersion << unsigned(m_crSpare1) << unsigned(m_crSpare2) << unsigned(m_crOverlayText)
           << int(m_bFilledZoomRect) << int(m_bShowLegend) << m_nLegendSide << int(m_bCursorSnapping)
           << m_nSnapDistance << m_nMargins[0] << m_nMargins[1] << m_nMargins[2] << m_nMargins[3] << m_nAxisSpacing
           << m_nCurrentSeries;
        ar << unsigned(m_series.size());
        for (CHMITimeChartDataSerie& s : m_series)
            s.Serialize(ar);
        ar << unsigned(m_xAxes.size());
        for (CHMITimeChartAxis& a : m_xAxes)
            a.Serialize(ar);
        ar << unsigned(m_yAxes.size());
        for (CHMITimeChartAxis& a : m_yAxes)
            a.Serialize(ar);
        ar << unsigned(m_measurements.size());
        for (const HMITimeChartMeasurement& m : m_measurements)
            ar << m.nStartSeries << m.nStartPoint << m.nEndSeries << m.nEndPoint;
        // Version 0 writes the count as well, but Serialize picks it only when there are no
        // elements, so it is 0 there.
        ar << int(m_elements.size());
        for (const auto& e : m_elements) {
            if (nVersion >= kTaggedVersion)
                ar << (dynamic_cast<CHMITimeChartDataNotation*>(e.get()) ? kNotationElement : kLabelElement);
            e->Serialize(ar);
        }
        // Scales and reference line texts come last, so the axis records above are written the
        // same way in both versions. The number of texts is not written, so the reader needs the
        // reference lines already loaded with their axes.
        if (nVersion >= kTaggedVersion)
            for (auto* axes : {&m_xAxes, &m_yAxes})
                for (const CHMITimeChartAxis& a : *axes) {
                    ar << a.m_nLinear;
                    for (const HMITimeChartReferenceLine& l : a.GetReferenceLines())
                        ar << l.strText;
                }
        return;
    }
    // Everything is read into fresh arrays first, so a stream that fails half-way leaves the
    // chart as it was.
    unsigned version = 0, spare1 = 0, spare2 = 0, overlay = 0;
    ar >> version >> spare1 >> spare2 >> overlay;
    const BOOL filled = ReadBool(ar), legend = ReadBool(ar);
    int side = 0, snap = 0, margins[4] = {}, spacing = 0, current = 0;
    ar >> side;
    const BOOL snapping = ReadBool(ar);
    ar >> snap >> margins[0] >> margins[1] >> margins[2] >> margins[3] >> spacing >> current;

    std::vector<CHMITimeChartDataSerie> series(ReadCount(ar, kMinSeriesBytes, "series"));
    for (CHMITimeChartDataSerie& s : series) {
        s.SetOwner(this);
        s.Serialize(ar);
    }
    std::vector<CHMITimeChartAxis> axes[2];
    for (auto& list : axes) {
        list.resize(ReadCount(ar, kMinAxisBytes, "axes"));
        for (CHMITimeChartAxis& a : list) {
            a.SetOwner(this);
            a.Serialize(ar);
        }
    }
    std::vector<HMITimeChartMeasurement> measurements(ReadCount(ar, kMeasurementBytes, "measurements"));
    for (HMITimeChartMeasurement& m : measurements)
        ar >> m.nStartSeries >> m.nStartPoint >> m.nEndSeries >> m.nEndPoint;
    std::vector<std::unique_ptr<CHMITimeChartObject>> elements;
    if (version < kTaggedVersion) {
        // The position is taken before the read so that an error points at the count itself.
        const ULONGLONG at = ar.GetPosition();
        int extra = 0;
        ar >> extra;
        if (extra != 0)
            ar.ThrowError(CArchiveException::badClass, at,
                          "a time chart with " + std::to_string(extra) +
                              " further labels or notations, which are stored without their kind and cannot be read back");
    } else {
        // The extra 4 bytes are the kind that stands before each element.
        elements.resize(ReadCount(ar, kElementBytes + 4, "labels and notations"));
        for (auto& e : elements) {
            const ULONGLONG at = ar.GetPosition();
            int kind = 0;
            ar >> kind;
            if (kind == kLabelElement)
                e = std::make_unique<CHMITimeChartLabel>();
            else if (kind == kNotationElement)
                e = std::make_unique<CHMITimeChartDataNotation>();
            else
                ar.ThrowError(CArchiveException::badClass, at,
                              "a label (0) or a notation (1) of a time chart, found " + std::to_string(kind));
            e->SetOwner(this);
            e->Serialize(ar);
        }
        for (auto& list : axes)
            for (CHMITimeChartAxis& a : list) {
                ar >> a.m_nLinear;
                // Only a logarithmic scale or the linear one
                a.m_nLinear = a.m_nLinear == 0 ? 0 : 1;
                for (HMITimeChartReferenceLine& l : a.ReferenceLines())
                    ar >> l.strText;
            }
    }

    // From here on nothing is read, so a bad stream can no longer stop the change half-way.
    // ClearChart also drops the legend hits, which point at the old series.
    ClearChart();
    m_crSpare1 = spare1;
    m_crSpare2 = spare2;
    m_crOverlayText = overlay;
    m_bFilledZoomRect = filled;
    m_bShowLegend = legend;
    m_nLegendSide = side;
    m_bCursorSnapping = snapping;
    m_nSnapDistance = snap;
    // Margins and spacing past any surface are read as the largest drawable ones.
    for (int i = 0; i < 4; ++i)
        m_nMargins[i] = std::clamp(margins[i], -100000, 100000);
    m_nAxisSpacing = std::clamp(spacing, -100000, 100000);
    // A distance of 0 turns snapping off in DrawCursor, whose test is a strict less-than; a stored
    // -5 becomes 0.
    m_nSnapDistance = std::clamp(m_nSnapDistance, 0, 1000);
    m_nCurrentSeries = current;
    m_series.swap(series);
    m_xAxes.swap(axes[0]);
    m_yAxes.swap(axes[1]);
    m_measurements.swap(measurements);
    m_elements.swap(elements);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CHMITimeChartShape::OnDraw3d(CDC* pDC)
{
    CGdiObject* old = pDC->SelectStockObject(NULL_PEN);
    // The rectangle's body by name: its 3-D drawing would come back here through the flat one
    CQZRectShape::OnDrawFlat(pDC);
    if (old)
        pDC->SelectObject(old);
    DrawChart(pDC);
}

void CHMITimeChartShape::OnDrawFlat(CDC* pDC)
{
    // A chart stored flat shows its chart as well: the flat look is the outline's only
    CQZRectShape::OnDrawFlat(pDC);
    DrawChart(pDC);
}

void CHMITimeChartShape::DrawChart(CDC* pDC)
{
    CHMITimeChartDC dc(pDC);
    // An attribute DC, where there is one, answers for the device's resolution in place of the
    // output DC.
    dc.ComputeRatios(pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC);
    m_rcDevice = CRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    const COLORREF oldText = dc.SetTextColor(GetFontColor());
    DrawChartBody(&dc);
    dc.SetTextColor(oldText);
}

// The layout order matters: the legend narrows inner, the y axes fix left and right, the x axes
// need left and fix bottom, and then m_rcPlot is known. SaveDC and RestoreDC bracket the pass, so
// modes set on the way do not leak out.
void CHMITimeChartShape::DrawChartBody(CHMITimeChartDC* pDC)
{
    m_ptPrevCursor = CPoint(-1, -1);
    const int saved = pDC->SaveDC();
    pDC->m_bScaling = false;

    CRect inner(GetSnapRect());
    inner.DeflateRect(m_nMargins[0], m_nMargins[1], m_nMargins[2], m_nMargins[3]);
    if (m_bShowLegend)
        DrawLegend(pDC, inner);
    int left = inner.left, right = inner.right, bottom = inner.bottom;

    int next = 0;
    // Side 2 means the chart chooses, alternating from the left: three such axes get 0, 1 and 0.
    // Axes with a set side do not count, and the choice is kept for later passes.
    for (CHMITimeChartAxis& a : m_yAxes)
        if (a.m_nSide == 2)
            a.m_nSide = (next++) % 2;
    // Left axes stack inwards. With left at 10, spacing 5 and needs of 40 and 30, the first sits
    // at 55 and the second at 90. A hidden axis takes no room but still gets a position.
    for (CHMITimeChartAxis& a : m_yAxes) {
        if (a.m_nSide != 0)
            continue;
        if (a.m_bVisible)
            left += a.MeasureNeed(pDC) + m_nAxisSpacing;
        a.m_nPosX = left;
        a.m_rcChartArea = inner;
    }
    for (CHMITimeChartAxis& a : m_yAxes) {
        if (a.m_nSide != 1)
            continue;
        if (a.m_bVisible)
            right -= a.MeasureNeed(pDC) + m_nAxisSpacing;
        a.m_nPosX = right;
        a.m_rcChartArea = inner;
    }
    // X axes stack upwards in the same way, the first one lowest. Their m_nPosX is the final left,
    // so this loop must follow the y axes.
    for (CHMITimeChartAxis& a : m_xAxes) {
        if (a.m_bVisible)
            bottom -= a.MeasureNeed(pDC) + m_nAxisSpacing;
        a.m_nPosY = bottom;
        a.m_nPosX = left;
        a.m_rcChartArea = inner;
    }
    // The 1 keeps the fill off the column at left, where the innermost left axis stands.
    m_rcPlot = CRect(left + 1, inner.top, right, bottom);
    pDC->FillSolidRect(&m_rcPlot, GetPatternColor());

    for (CHMITimeChartAxis& a : m_yAxes) {
        a.m_nPosY = bottom;
        a.Draw(pDC);
    }
    for (CHMITimeChartAxis& a : m_xAxes)
        a.Draw(pDC);
    for (CHMITimeChartDataSerie& s : m_series)
        if (s.m_bVisible)
            s.Draw(pDC);
    // A second loop, so that markers lie above the lines of later series too.
    for (CHMITimeChartDataSerie& s : m_series)
        if (s.m_bVisible && s.m_bShowMarkers)
            s.DrawMarkers(pDC);

    DrawMeasurements(pDC);
    // Mode 1 is the zoom drag, 8 the measuring drag and 4 the cursor. The empty rectangle tells
    // DrawMeasureBox to use the drag's corners.
    if (m_nMode == 1 && m_bDragging)
        DrawZoomRect(pDC);
    else if (m_nMode == 8 && m_bDragging)
        DrawMeasureBox(pDC, CRect(), m_nStartSeries, m_nEndSeries);
    else if (m_nMode == 4)
        DrawCursor(pDC);

    m_titleLabel.Draw(pDC);
    for (auto& e : m_elements)
        e->Draw(pDC);
    if (m_bShowCursorValue) {
        pDC->SetBkMode(TRANSPARENT);
        CString text;
        text.Format("%.2f", m_dCursorValue);
        pDC->TextOut(m_ptCursor.x + 10, m_ptCursor.y, text);
    }
    pDC->RestoreDC(saved);
}

// First measures the visible series' rows, then draws the box and rows, and shrinks inner by the
// room used. Hidden series are skipped but numbers follow the index, so with the second of three
// hidden the rows read 01 and 03.
void CHMITimeChartShape::DrawLegend(CHMITimeChartDC* pDC, CRect& inner)
{
    m_legendHits.clear();
    // Other sides than left (0) and right (1) place no legend and take no room.
    if (m_nLegendSide != 0 && m_nLegendSide != 1)
        return;
    const bool limited = pDC->m_bLimitedColors;
    std::vector<std::pair<int, CString>> rows;
    int width = 0, height = 0;
    for (int i = 0; i < GetSeriesCount(); ++i) {
        if (!m_series[size_t(i)].m_bVisible)
            continue;
        CString text;
        text.Format("%02d %s", i + 1, m_series[size_t(i)].m_strName.GetString());
        const CSize sz = GetChartTextExtent(pDC, text);
        width = std::max(width, int(sz.cx));
        height += sz.cy;
        rows.emplace_back(i, text);
    }
    // 16 pixels leave room for swatch and edges. With a text width of 60 and inner.left 0, width
    // is 76, the box runs from 10 to 86 and inner.left becomes 96, a gap of 10.
    width += 16;
    CRect box;
    if (m_nLegendSide == 0) {
        box = CRect(inner.left + 10, inner.top + 10, inner.left + width + 10, inner.top + height + 12);
        inner.left += width + 20;
    } else {
        box = CRect(inner.right - width - 10, inner.top + 10, inner.right - 10, inner.top + height + 12);
        inner.right -= width + 20;
    }
    const COLORREF window = limited ? RGB(255, 255, 255) : GetSysColor(COLOR_WINDOW);
    {
        CHMIChartPenGuard pen(RGB(0, 0, 0), 1, pDC);
        CHMIChartBrushGuard brush(window, pDC);
        pDC->Rectangle(&box);
    }
    box.DeflateRect(1, 1);
    int top = box.top;
    for (const auto& [i, text] : rows) {
        CHMITimeChartDataSerie& s = m_series[size_t(i)];
        const int h = GetChartTextExtent(pDC, text).cy;
        CRect row(box.left + 12, top, box.right, top + h);
        top += h;
        CRect wide = row;
        wide.left = box.left;
        // The hit area includes the swatch. It holds the series' address, valid until m_series
        // changes, and is rebuilt in each legend pass.
        m_legendHits.push_back({wide, &s});
        pDC->SetBkColor(window);
        pDC->DrawText(text, &row, DT_LEFT);
        if (s.m_bHighlighted)
            pDC->DrawFocusRect(&wide);
        const CRect swatch(box.left + 2, row.top + 1, box.left + 10, row.bottom - 2);
        const COLORREF cr = limited ? RGB(0, 0, 0) : s.m_crColor;
        if (s.m_nMarkerKind != 0) {
            // The first y axis draws the marker, whichever axis the series uses; with no y axis no
            // symbol appears.
            if (!m_yAxes.empty())
                m_yAxes[0].DrawMarker(pDC, swatch.left - 1, swatch.top + 1, s.m_nMarkerSymbol, 8, cr, true);
        } else {
            pDC->FillSolidRect(&swatch, cr);
        }
    }
}
