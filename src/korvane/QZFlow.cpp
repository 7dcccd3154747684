// Record layout: QZFlow.h.
#include "korvane/QZFlow.h"

#include "korvane/QZDrawShape.h"
#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a phase counter into moving dashes or arrow heads along a polyline. Each step advances the
// phase and has the shape repainted; the drawing methods then measure the points, ask DashesAlong
// for intervals given as lengths, and map those lengths back to pixels. Dash, gap and step are
// limited where they are used, not where they are set or loaded, so even a zero or negative
// setting yields a working pattern.
constexpr int kRecordVersion = 1;

// Keeps only a pointer to the caller's points, which must outlive it. The points (0,0), (3,4),
// (3,10) give the lengths 0, 5, 11.
struct Polyline {
    std::vector<double> at;  // length from the first point to each point
    const POINT* pts;
    int n;

    Polyline(const POINT* p, int count) : pts(p), n(count)
    {
        at.assign(size_t(std::max(0, count)), 0.0);
        for (int i = 1; i < count; ++i)
            at[size_t(i)] = at[size_t(i - 1)] + std::hypot(double(p[i].x - p[i - 1].x), double(p[i].y - p[i - 1].y));
    }
    double Length() const { return n > 0 ? at.back() : 0.0; }
    // The point at a length along the line, and the direction of the segment it lies on
    void PointAt(double len, double& x, double& y, double& dx, double& dy) const
    {
        // Needs at least two points; both drawing methods return early for fewer.
        int i = 1;
        // A length exactly at a corner belongs to the segment before it, and the search ends at
        // the last segment.
        while (i < n - 1 && at[size_t(i)] < len)
            ++i;
        const double seg = at[size_t(i)] - at[size_t(i - 1)];
        // Two equal neighbouring points make a segment of length 0, which must not be divided by;
        // its direction stays (0, 0).
        const double t = seg > 0 ? std::clamp((len - at[size_t(i - 1)]) / seg, 0.0, 1.0) : 0.0;
        dx = pts[i].x - pts[i - 1].x;
        dy = pts[i].y - pts[i - 1].y;
        // Uses the full segment vector, so it has to come before the direction is scaled to length
        // 1.
        x = pts[i - 1].x + t * dx;
        y = pts[i - 1].y + t * dy;
        const double norm = std::hypot(dx, dy);
        if (norm > 0) {
            dx /= norm;
            dy /= norm;
        }
    }
};

POINT Round(double x, double y)
{
    return POINT{LONG(std::lround(x)), LONG(std::lround(y))};
}

}  // namespace

void CQZFlow::Serialize(CArchive& ar, const char* pszClass)
{
    // The second value, the phase and the timer are not in the record, so loading leaves them
    // alone.
    QZSerializeRecordVersion(ar, kRecordVersion, pszClass);
    if (ar.IsStoring())
        ar << nDash << nGap << nStep << nPeriod << crFlow;
    else
        ar >> nDash >> nGap >> nStep >> nPeriod >> crFlow;
}

void CQZFlow::Copy(const CQZFlow& src)
{
    nDash = src.nDash;
    nGap = src.nGap;
    nStep = src.nStep;
    nPeriod = src.nPeriod;
    crFlow = src.crFlow;
    dSecond = src.dSecond;
}

int CQZFlow::Pattern() const
{
    // Both parts are at least 1, so the remainder taken in Step never divides by zero.
    return std::clamp(nDash, 1, 10000) + std::clamp(nGap, 1, 10000);
}

void CQZFlow::Step(CQZDrawShape& shape)
{
    // With the default dash 10, gap 8 and step 3, a phase of 15 wraps to 0.
    nPhase = (nPhase + std::clamp(nStep, 1, 1000)) % Pattern();
    shape.UpdateControl();
}

std::vector<std::pair<double, double>> CQZFlow::DashesAlong(double dLength) const
{
    std::vector<std::pair<double, double>> out;
    const int pattern = Pattern();
    const double dash = std::clamp(nDash, 1, 10000);
    // A whole number of patterns cannot cover more than a screen's length
    if (!(dLength > 0) || dLength / pattern > 100000)
        return out;
    // Starts a pattern early so that a dash still entering the line is drawn in part. For length
    // 50, the default pattern of 18 and phase 12, the dashes are 0 to 4, 12 to 22, 30 to 40 and 48
    // to 50; reversed, the first becomes 46 to 50.
    for (double s = nPhase - pattern; s < dLength; s += pattern) {
        const double a = std::max(0.0, s), b = std::min(dLength, s + dash);
        // Drops a dash that lies wholly before the start, such as -18 to -8 at phase 0.
        if (b <= a)
            continue;
        // Backwards the pattern runs from the end toward the start
        out.emplace_back(IsReversed() ? dLength - b : a, IsReversed() ? dLength - a : b);
    }
    return out;
}

void CQZFlow::DrawDashes(CDC* pDC, const POINT* pts, int nCount, int nWidth) const
{
    if (!pts || nCount < 2)
        return;
    const Polyline line(pts, nCount);
    CPen pen(PS_SOLID, std::max(1, nWidth), crFlow);
    CPen* old = pDC->SelectObject(&pen);
    for (const auto& [a, b] : DashesAlong(line.Length())) {
        double x, y, dx, dy;
        line.PointAt(a, x, y, dx, dy);
        pDC->MoveTo(Round(x, y));
        // Through every corner the dash passes
        for (int i = 1; i < nCount - 1; ++i)
            if (line.at[size_t(i)] > a && line.at[size_t(i)] < b)
                pDC->LineTo(pts[i]);
        line.PointAt(b, x, y, dx, dy);
        pDC->LineTo(Round(x, y));
    }
    // The pen is a local object, so it must leave the device context before it is destroyed.
    pDC->SelectObject(old);
}

void CQZFlow::DrawArrows(CDC* pDC, const POINT* pts, int nCount, int nSize) const
{
    if (!pts || nCount < 2)
        return;
    const Polyline line(pts, nCount);
    const double size = std::clamp(nSize, 3, 200);
    CPen pen(PS_SOLID, 2, crFlow);
    CPen* old = pDC->SelectObject(&pen);
    for (const auto& [a, b] : DashesAlong(line.Length())) {
        // The tip leads: at the dash's far end in the way the flow runs
        double x, y, dx, dy;
        line.PointAt(IsReversed() ? a : b, x, y, dx, dy);
        // PointAt gives the direction from first to last point, so a reversed flow turns it round.
        if (IsReversed()) {
            dx = -dx;
            dy = -dy;
        }
        // The two barbs, each 45 degrees off the way back
        const double bx = -dx * size, by = -dy * size;
        const POINT tip = Round(x, y);
        // 0.7071 is the sine and cosine of 45 degrees, which keeps each barb as long as the size.
        // For a flow to the right with size 10, the barbs start about 7 pixels behind the tip, 7
        // above and 7 below it.
        pDC->MoveTo(Round(x + (bx - by) * 0.7071, y + (by + bx) * 0.7071));
        pDC->LineTo(tip);
        pDC->LineTo(Round(x + (bx + by) * 0.7071, y + (by - bx) * 0.7071));
    }
    pDC->SelectObject(old);
}
