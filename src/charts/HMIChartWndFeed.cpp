// The chart window's data: from a chart-data table (a script's update), from the series
// definition text (one variable per series or pie segment) and, at each refresh, from the
// variables the text names.
//
// A refresh gives each variable's value to the series (pie: segment) that the variable's item
// made, so a variable that cannot be read leaves its own bar as it was and moves no other. Pie
// shares are the values of the shown segments over their sum, rounded so that they total 100
// (largest remainders first); a negative value counts as 0, and when nothing is above 0 every
// share is 0 (no slice). Values are rounded to whole numbers, not truncated.
#include "charts/HMIChartWnd.h"

#include "app/Quillmark.h"
#include "charts/HMIBarChart.h"
#include "charts/HMILineChart.h"
#include "charts/HMIPieChart.h"
#include "korvane/QZPChartData.h"

#include <algorithm>
#include <numeric>

void CHMIChartWnd::FillFromChartData(const CQZPChartData* pTable)
{
    m_arTagNames.clear();
    m_arLastValues.clear();
    ClearChart();
    SetAnimation(FALSE, 20);
    if (!pTable)
        return;
    const int cols = pTable->GetColCount(), rows = pTable->GetRowCount();
    if (CHMISegmentChart* c = SegmentChart()) {
        for (int col = 0; col < cols; ++col)
            c->AddSegment(pTable->GetColText(col));
        for (int row = 0; row < rows; ++row)
            c->AddSeries(pTable->GetRowText(row), RandomColor());
        for (int col = 0; col < cols; ++col)
            for (int row = 0; row < rows; ++row)
                c->SetValue(col + 1, row + 1, ChartValueOf(pTable->GetData(col, row)));
    } else if (m_pPie) {
        for (int col = 0; col < cols; ++col)
            for (int row = 0; row < rows; ++row) {
                const int v = ChartValueOf(pTable->GetData(col, row));
                CString label;
                label.Format("%d%%", v);
                m_pPie->AddPieSegment(v, RandomColor(), label);
            }
    }
}

void CHMIChartWnd::LoadSeriesDefinition(const CString& text)
{
    m_arTagNames.clear();
    m_arLastValues.clear();
    ClearChart();
    SetAnimation(FALSE, 20);
    CStringArray names;
    CHMIChartSeriesDefArray defs;
    BuildSeriesDefs(text, names, defs, false);
    if (m_pBar)
        m_pBar->AddSegment("Bar Chart");
    else if (m_pLine)
        m_pLine->AddSegment("Line Chart");
    for (size_t i = 0; i < defs.size(); ++i) {
        m_arTagNames.push_back(names[i]);
        if (CHMISegmentChart* c = SegmentChart())
            c->AddSeries(defs[i].m_strLabel, defs[i].m_crColor);
        else if (m_pPie)
            m_pPie->AddPieSegment(20, defs[i].m_crColor, defs[i].m_strLabel);
    }
    m_arLastValues.assign(m_arTagNames.size(), 0.0);
}

BOOL CHMIChartWnd::GetTagValue(const CString& name, double& value)
{
    CString n = name;
    n.Trim();
    n.MakeLower();
    value = 0;
    if (n.IsEmpty())
        return FALSE;
    CQuillmarkApp* app = GetQuillmarkApp();
    return app ? app->EvaluateExpression(n, &value) : FALSE;
}

// Whole shares of 100 in proportion to the weights, by largest remainders; all 0 when no
// weight is above 0.
static std::vector<int> PieShares(const std::vector<double>& weights)
{
    std::vector<int> shares(weights.size(), 0);
    double sum = 0;
    for (double w : weights)
        sum += std::max(0.0, w);
    if (!(sum > 0))
        return shares;
    std::vector<double> rest(weights.size());
    int given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const double exact = std::max(0.0, weights[i]) * 100 / sum;
        shares[i] = int(exact);
        rest[i] = exact - shares[i];
        given += shares[i];
    }
    std::vector<size_t> order(weights.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rest[a] > rest[b]; });
    for (size_t k = 0; given < 100 && k < order.size(); ++k, ++given)
        ++shares[order[k]];
    return shares;
}

void CHMIChartWnd::RefreshValues()
{
    m_arLastValues.resize(m_arTagNames.size(), 0.0);
    for (size_t i = 0; i < m_arTagNames.size(); ++i) {
        if (m_arTagNames[i].IsEmpty())
            continue;
        double v = 0;
        if (!GetTagValue(m_arTagNames[i], v))
            continue;
        m_arLastValues[i] = v;
        if (CHMISegmentChart* c = SegmentChart())
            c->SetValue(1, int(i) + 1, ChartValueOf(v));
    }
    if (m_pPie) {
        const size_t shown = std::min(m_arLastValues.size(), size_t(m_pPie->GetSegmentCount()));
        const std::vector<int> shares = PieShares(std::vector<double>(m_arLastValues.begin(), m_arLastValues.begin() + long(shown)));
        // Emptied first, so that no share is cut by what the others held before
        for (size_t j = 0; j < shown; ++j)
            m_pPie->SetPieShare(int(j) + 1, 0, m_pPie->GetSegments()[j].strLabel);
        for (size_t j = 0; j < shown; ++j) {
            CString label;
            label.Format("%d", shares[j]);
            m_pPie->SetPieShare(int(j) + 1, shares[j], label);
        }
    }
    InvalidateErase();
}
