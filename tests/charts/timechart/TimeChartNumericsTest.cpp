// The time chart's numerics against known values: the series' averages, trends, polynomial
// fit and linear solver; the axis' ranges, steps, snapping, mapping and point search.
#include "charts/timechart/HMITimeChartShape.h"

#include "platform/base/COleDateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<double> Ys(const std::vector<HMITimeChartPoint>& pts)
{
    std::vector<double> y;
    for (const auto& p : pts)
        y.push_back(p.y);
    return y;
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, const char* what)
{
    // A fatal check in a helper leaves only the helper, so the calling test goes on. It is needed
    // here because the loop below indexes both vectors by the length of the first.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << what << " [" << i << "]";
}

// TRUE makes the series copy the points, which is needed because the parameter is gone once this
// function returns.
CHMITimeChartDataSerie SeriesOf(std::vector<HMITimeChartPoint> pts)
{
    CHMITimeChartDataSerie s;
    s.SetPoints(pts.data(), int(pts.size()), TRUE);
    return s;
}

} // namespace

TEST(TimeChartSeries, AveragesOverKnownValues)
{
    // The averages below, apart from the exponential one, use a window of min(i, 3) points ending
    // at index i, and index 0 keeps its own value. So the moving average at index 2 is (3 + 2) / 2
    // = 2.5 and at index 3 it is (4 + 3 + 2) / 3 = 3. The exponential one moves half of the way to
    // each new value: 1, 1.5, 2.25.
    const CHMITimeChartDataSerie s = SeriesOf({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}});
    // The sine weights step by pi / (3 + 1), and the newest point takes the largest angle. A
    // window that is not yet full keeps the same step, so at index 2 only sin(b) and sin(2b) are
    // used.
    const double pi = 3.14159265358979, b = pi / 4;
    struct {
        const char* name;
        std::vector<HMITimeChartPoint> got;
        std::vector<double> want;
    } cases[] = {
        {"moving 3", s.MovingAverage(3), {1, 2, 2.5, 3, 4}},
        {"exponential 3", s.ExponentialAverage(3), {1, 1.5, 2.25, 3.125, 4.0625}},
        // weights k .. 1, newest first
        {"weighted 3", s.WeightedAverage(3), {1, 2, (2 * 3 + 2) / 3.0, (3 * 4 + 2 * 3 + 2) / 6.0, (3 * 5 + 2 * 4 + 3) / 6.0}},
        // k = 2: L = 3, weights (1 - |b - 1.5| / 1.5) * 2 = 4/3, 4/3; k = 3: L = 4, weights 1.5, 3, 1.5
        {"triangular 3", s.TriangularAverage(3), {1, 2, 2.5, (1.5 * 4 + 3 * 3 + 1.5 * 2) / 6.0, (1.5 * 5 + 3 * 4 + 1.5 * 3) / 6.0}},
        {"sine 3",
         s.SineWeightedAverage(3),
         {1, 2, (std::sin(2 * b) * 3 + std::sin(b) * 2) / (std::sin(b) + std::sin(2 * b)),
          (std::sin(3 * b) * 4 + std::sin(2 * b) * 3 + std::sin(b) * 2) / (std::sin(b) + std::sin(2 * b) + std::sin(3 * b)),
          (std::sin(3 * b) * 5 + std::sin(2 * b) * 4 + std::sin(b) * 3) / (std::sin(b) + std::sin(2 * b) + std::sin(3 * b))}},
    };
    for (const auto& c : cases) {
        ExpectNear(Ys(c.got), c.want, c.name);
        for (size_t i = 0; i < c.got.size(); ++i)
            EXPECT_EQ(c.got[i].x, double(i)) << c.name << " keeps the x values";
    }
    EXPECT_TRUE(s.MovingAverage(0).empty()) << "a window of no points averages nothing";
}

TEST(TimeChartSeries, TrendsAndTheirExtraPoints)
{
    CHMITimeChartDataSerie line = SeriesOf({{0, 1}, {1, 3}, {2, 5}});
    const auto linear = line.BuildLinearTrend(1);
    // The result holds the three original points and the one extra. The line through 1, 3, 5 rises
    // by 2 for each unit of x, which gives (3, 7).
    ASSERT_EQ(linear.size(), 4u);
    EXPECT_DOUBLE_EQ(linear[3].x, 3.0);
    EXPECT_DOUBLE_EQ(linear[3].y, 7.0);

    // y = 2 t^3 with t = index + 1 is its own cubic trend
    CHMITimeChartDataSerie cube = SeriesOf({{10, 2}, {20, 16}, {30, 54}});
    ExpectNear(Ys(cube.BuildCubicTrend(1)), {2, 16, 54, 128}, "cubic");
    EXPECT_DOUBLE_EQ(cube.BuildCubicTrend(1)[3].x, 40.0);

    // A quadratic in x is fitted exactly by three terms and continued by the last spacing
    CHMITimeChartDataSerie quad = SeriesOf({{0, 1}, {1, 2}, {3, 10}, {4, 17}});
    const auto poly = quad.BuildPolynomialTrend(3, 2);
    // Four points and two extras. The x values continue by the last spacing, 4 - 3 = 1, and not by
    // the wider gap between 1 and 3, so they are 5 and 6 with y = 26 and 37. The coefficients are
    // kept in the series with the constant term first.
    ASSERT_EQ(poly.size(), 6u);
    EXPECT_EQ(quad.GetFit().nTerms, 3);
    ExpectNear({quad.GetFit().c[0], quad.GetFit().c[1], quad.GetFit().c[2]}, {1, 0, 1}, "x^2 + 1");
    ExpectNear({poly[4].x, poly[5].x}, {5, 6}, "extra x");
    ExpectNear({poly[4].y, poly[5].y}, {26, 37}, "extra y");

    CHMITimeChartDataSerie one = SeriesOf({{0, 1}});
    EXPECT_TRUE(one.BuildLinearTrend(1).empty()) << "a trend needs two points";
    EXPECT_TRUE(quad.BuildPolynomialTrend(22, 0).empty()) << "at most 21 terms";
    CHMITimeChartDataSerie same = SeriesOf({{2, 1}, {2, 3}, {2, 5}});
    EXPECT_TRUE(same.BuildPolynomialTrend(2, 0).empty()) << "one x for every point: the normal matrix is singular";
}

TEST(TimeChartSeries, SolveLinearSystem)
{
    // A zero first pivot needs the row swap
    double m[] = {0, 2, 1, 1, 1, 1, 2, 1, 3};
    // The matrix is stored row by row, and the solution replaces the right side in this array.
    // With (1, 1, 3) the rows give 2 + 3 = 5, 1 + 1 + 3 = 5 and 2 + 1 + 9 = 12.
    double v[] = {5, 5, 12};
    ASSERT_TRUE(CHMITimeChartDataSerie::SolveLinearSystem(m, v, 3));
    ExpectNear({v[0], v[1], v[2]}, {1, 1, 3}, "solution");
    // The second row is twice the first, and so is the right side. The system has endless
    // solutions and is still refused, because no single one exists.
    double singular[] = {1, 2, 2, 4};
    double r[] = {1, 2};
    EXPECT_FALSE(CHMITimeChartDataSerie::SolveLinearSystem(singular, r, 2));
}

TEST(TimeChartAxis, SetRangeRules)
{
    struct {
        int linear;
        double min, max;
        bool ok;
        // Equal ends are widened: by 1 each way on a linear axis, so 5 becomes 4 to 6, and by a
        // factor of 10 each way on a logarithmic one, so 0.5 to 50. A logarithmic axis cannot hold
        // 0 and gets a tiny positive range instead. The linear step is a tenth of the range, the
        // logarithmic step 0.
        double wantMin, wantMax, wantStep;
    } cases[] = {
        {1, 5, 5, true, 4, 6, 0.2},        {0, 5, 5, true, 0.5, 50, 0},   {1, 0, 5, true, 0, 5, 0.5},
        {1, 0, 8, true, 0, 8, 0.8},        {0, 0, 0, true, 1e-16, 1e-15, 0}, {1, 3, 2, false, 0, 0, 0},
        {1, 0, std::nan(""), false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CHMITimeChartAxis a;
        a.m_nLinear = c.linear;
        EXPECT_EQ(a.SetRange(c.min, c.max), c.ok) << c.min << " " << c.max;
        if (!c.ok) {
            // DBL_MAX is the value of an axis that has had no range yet. Each case builds a new
            // axis, so any write by a refused call would show.
            EXPECT_EQ(a.m_dFullMin, DBL_MAX) << "a refused range changes nothing";
            continue;
        }
        EXPECT_DOUBLE_EQ(a.m_dFullMin, c.wantMin);
        EXPECT_DOUBLE_EQ(a.m_dVisibleMax, c.wantMax);
        EXPECT_NEAR(a.m_dStep, c.wantStep, 1e-12);
    }
    CHMITimeChartAxis big;
    big.SetRange(0, 2000000);
    EXPECT_EQ(big.GetLabelFormat(), "%5.2e");
    big.SetRange(0, 10);
    EXPECT_EQ(big.GetLabelFormat(), "%5.2e") << "the exponent format stays";
    CHMITimeChartAxis dates;
    dates.m_bDateLabels = true;
    dates.SetRange(45000, 2000000);
    EXPECT_EQ(dates.GetLabelFormat(), "%5.1f") << "date axes keep their format";
}

TEST(TimeChartAxis, StepsAndSnapping)
{
    struct {
        int count;
        // The even share is rounded up to a round number: 37 / 5 = 7.4 becomes 10, 1 / 4 becomes
        // 0.5, and 4 / 7 becomes 1. An empty or reversed range, or a count of 0, gives the step 0.
        double min, max, step;
    } nice[] = {{5, 0, 37, 10}, {4, 0, 1, 0.5}, {10, 0, 5, 0.5}, {3, 0, 0, 0}, {2, 5, 1, 0}, {0, 0, 1, 0}, {7, -3, 1, 1}};
    for (const auto& c : nice)
        EXPECT_DOUBLE_EQ(CHMITimeChartAxis::NiceStep(c.count, c.min, c.max), c.step) << c.count << " " << c.min << " " << c.max;

    const double day = 1.0, minute = 1.0 / 1440, second = 1.0 / 86400;
    struct {
        int count;
        // Steps are in days and compared in seconds. 25 seconds over 10 steps is 2.5 and becomes
        // 5, and a day over 4 is 6 hours and becomes 8. A share of 40000 days is used as it is.
        double span, seconds;
    } dates[] = {{10, 10 * minute, 60}, {10, 25 * second, 5}, {4, day, 28800}, {0, day, 0}, {1, 40000 * day, 40000 * 86400.0}};
    for (const auto& c : dates)
        EXPECT_NEAR(CHMITimeChartAxis::DateStep(c.count, 45000, 45000 + c.span) * 86400, c.seconds, 1e-3) << c.span;

    struct {
        // With a step of 1, -3.7 goes down to -4 and 11.7 up to 12, while 3.7 goes down to 2 and
        // -8.3 up to -7. Ends already on a step do not move, and a step of 0 leaves the range
        // alone.
        double min, max, step, wantMin, wantMax;
    } snaps[] = {{3.7, 8.3, 1, 2, 9}, {-3.7, -8.3 + 20, 1, -4, 12}, {-9, -8.3, 1, -9, -7}, {0, 5, 0.5, 0, 5},
                 {-0.3, 0.7, 0.1, -0.3, 0.7}, {1, 2, 0, 1, 2}};
    for (const auto& c : snaps) {
        double lo = c.min, hi = c.max;
        CHMITimeChartAxis::SnapRange(lo, hi, c.step);
        EXPECT_NEAR(lo, c.wantMin, 1e-9) << c.min;
        EXPECT_NEAR(hi, c.wantMax, 1e-9) << c.max;
    }
    // Ranges already on their steps stay put however often they are snapped
    double lo = -0.30000000000000004, hi = 0.7000000000000001;
    // Here lo / 0.1 is a hair below -3, so a plain floor would take it to -4 and push the range
    // out by another step on every call. The snapping has to accept values within rounding error
    // of a step.
    for (int i = 0; i < 5; ++i)
        CHMITimeChartAxis::SnapRange(lo, hi, 0.1);
    EXPECT_NEAR(lo, -0.3, 1e-9);
    EXPECT_NEAR(hi, 0.7, 1e-9);

    // Dates snap outward to whole steps counted from 27 January 1970 00:01
    const double base = COleDateTime(1970, 1, 27, 0, 1, 0);
    // 90 seconds are 1.5 steps and go down to 60; 200 seconds are 3.33 steps and go up to 240.
    double dmin = base + 90 * second, dmax = base + 200 * second;
    CHMITimeChartAxis::SnapDateRange(dmin, dmax, 60 * second);
    EXPECT_NEAR((dmin - base) * 86400, 60, 1e-4);
    EXPECT_NEAR((dmax - base) * 86400, 240, 1e-4);
    // -90 seconds are -1.5 steps. Cutting the fraction would give -60 and leave the start outside
    // the range, so the floor of -2 steps is needed.
    dmin = base - 90 * second;
    dmax = base - 30 * second;
    CHMITimeChartAxis::SnapDateRange(dmin, dmax, 60 * second);
    EXPECT_NEAR((dmin - base) * 86400, -120, 1e-4) << "before the base the floor is taken as well";
    EXPECT_NEAR((dmax - base) * 86400, 0, 1e-4);
    EXPECT_DOUBLE_EQ(CHMITimeChartAxis::RoundToDigits(2.345, 2), 2.35);
    EXPECT_DOUBLE_EQ(CHMITimeChartAxis::RoundToDigits(-2.345, 2), -2.35);
}

TEST(TimeChartAxis, MappingAndPointSearch)
{
    CHMITimeChartShape chart;
    const HMITimeChartPoint pts[] = {{0, 1}, {2, 10}, {4, 100}, {7, 1000}};
    chart.AddSeries(pts, 4, 0, 0, 0, TRUE);
    // The plot and the axis lengths are set by hand, so no rendering is needed. One unit of x is
    // 400 / 10 = 40 pixels, so 2.5 maps to 50 + 100 = 150. The y axis spreads three decades over
    // 300 pixels, so 10 lies 100 above the bottom, at 220.
    chart.m_rcPlot = CRect(50, 20, 450, 320);
    CHMITimeChartAxis& x = chart.GetXAxis(0);
    CHMITimeChartAxis& y = chart.GetYAxis(0);
    x.SetVisibleRange(0, 10, 0);
    x.m_nLength = 400;
    y.m_nLinear = 0;
    y.SetVisibleRange(1, 1000, 0);
    y.m_nLength = 300;
    struct {
        CHMITimeChartAxis* axis;
        double v;
        int pixel;
    } maps[] = {{&x, 0, 50}, {&x, 10, 450}, {&x, 2.5, 150}, {&y, 1, 320}, {&y, 10, 220}, {&y, 1000, 20}};
    for (const auto& m : maps) {
        EXPECT_EQ(m.axis->ValueToPixel(m.v), m.pixel) << m.v;
        EXPECT_NEAR(m.axis->PixelToValue(m.pixel), m.v, 1e-9) << m.pixel;
    }
    const CPoint filled = x.ValueToPixel(CPoint(7, 7), HMITimeChartPoint{2.5, 99});
    EXPECT_EQ(filled, CPoint(150, 7)) << "a horizontal axis fills the x only";

    // The search returns the last point that is not beyond the value, not the nearest: 6.9 gives
    // index 2 although point 3 is at 7. Values before the first point, and NaN, give 0.
    struct {
        double v;
        int index;
    } finds[] = {{-1, 0}, {0, 0}, {1.9, 0}, {2, 1}, {3.99, 1}, {6.9, 2}, {7, 3}, {100, 3}, {std::nan(""), 0}};
    for (const auto& f : finds)
        EXPECT_EQ(x.FindPointIndex(f.v, 0), f.index) << f.v;
    EXPECT_EQ(x.FindPointIndex(1, 5), -1) << "a series the chart does not have";
}

TEST(TimeChartAxis, LabelFormatsTakeOneFloatingConversion)
{
    // The value is passed as one double, so a format is usable only if it reads exactly that. %s,
    // %d and %n would read it as another type, and %*f would need an extra width argument. Refused
    // formats fall back to one decimal in five columns, giving "  2.5".
    struct {
        const char* fmt;
        bool safe;
        const char* text;
    } cases[] = {
        {"%5.1f", true, "  2.5"}, {"%.3e V", true, "2.500e+00 V"}, {"%g%%", true, "2.5%"}, {"%-8.2lf|", true, "2.50    |"},
        {"%s", false, "  2.5"},   {"%d", false, "  2.5"},         {"%f %f", false, "  2.5"}, {"none", false, "  2.5"},
        {"%n", false, "  2.5"},   {"%*f", false, "  2.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSafeNumberFormat(c.fmt), c.safe) << c.fmt;
        EXPECT_EQ(FormatChartNumber(c.fmt, 2.5), c.text) << c.fmt;
    }
}
