// The push chart: its lines and samples, the stored settings, and its drawing on the canvas.
#include "charts/MyPushChartShape.h"

#include "app/Quillmark.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZPropBag.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

#include <algorithm>
#include <cmath>

// Keeps a sliding window of samples per line and paints it straight onto the canvas. Samples enter
// through AddValue, from RefreshFromTags or a direct caller, are clamped and shifted there, and
// wait in the line's deque. DrawChart then runs axis, grid and lines in that order over one
// shrinking rectangle; DrawLines also evens out and trims the deques, so drawing changes the data.
// m_nVisiblePoints, -1 while unknown, ties the parts together: a resize or a new step resets it,
// DrawLines works it out, and AdvanceChart uses it to decide whether the grid moves. Loading
// rebuilds the lines from the series property.
IMPLEMENT_SERIAL(CMyPushChartShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND_WITH_SAMPLE(CMyPushChartShape, CMyPushChartShape::kTypeId, 500, 320, &PushChartSample)

void PushChartSample(CQZDrawShape* pShape)
{
    auto* chart = dynamic_cast<CMyPushChartShape*>(pShape);
    if (!chart)
        return;
    // Lines come first, because AddValue refuses a number that has no line.
    chart->AddLine(0, RGB(0, 255, 0), 1);
    chart->AddLine(1, RGB(255, 255, 0), 1);
    const int values[] = {0, 20, 10, 10, 2, 40, -10, 5};
    for (int i = 0; i < 8; ++i)
        chart->AddValue(values[i], i % 2);
}

CMyPushChartShape::CMyPushChartShape()
{
    SetType(kTypeId);
    SetRange(0, 100);
    SetGridSize(20);
    SetRotateProtect(TRUE);
    SetPolyObject(FALSE);
    SetShowLabelAtFirst(TRUE);
}

// Runs the default constructor first, so members the assignment leaves out, such as the grid
// phase, start at their defaults.
CMyPushChartShape::CMyPushChartShape(const CMyPushChartShape& src) : CMyPushChartShape()
{
    *this = src;
}

CMyPushChartShape& CMyPushChartShape::operator=(const CMyPushChartShape& src)
{
    // Without this test, assigning a chart to itself would drop its lines in RemoveAllLines below.
    if (this == &src)
        return *this;
    CQZRectShape::operator=(src);
    RemoveAllLines();
    m_bShowAxis = src.m_bShowAxis;
    m_bShowGrid = src.m_bShowGrid;
    m_nVisiblePoints = src.m_nVisiblePoints;
    m_nMax = src.m_nMax;
    m_nMin = src.m_nMin;
    m_nGridSize = src.m_nGridSize;
    m_nOffset = src.m_nOffset;
    m_dGridValue = src.m_dGridValue;
    m_nReserved = src.m_nReserved;
    m_nSecondsPerStep = src.m_nSecondsPerStep;
    return *this;
}

CMyPushChartShape::~CMyPushChartShape() = default;

BOOL CMyPushChartShape::Create(const QZPRect& rc, CString strCaption)
{
    CQZRectShape::Create(rc, strCaption);
    // Comes after the base's Create, so that ports made there are removed too.
    RemoveAllPorts();
    return TRUE;
}

void CMyPushChartShape::DoAddCustProp()
{
    CQZRectShape::DoAddCustProp();
    m_custProps.push_back({P_ID_SERIES_DATA, QZMakeStringValue(""), CString()});
}

// An empty or inverted range is ignored and the old one stays, because AddValue's std::clamp needs
// m_nMin not above m_nMax. SetMin and SetMax do not check this, so their direct callers must keep
// it.
void CMyPushChartShape::SetRange(int nMin, int nMax)
{
    if (nMin >= nMax)
        return;
    SetMin(nMin);
    SetMax(nMax);
}

void CMyPushChartShape::SetMin(int nMin)
{
    m_nMin = nMin;
    // The offset follows the minimum: -50 gives 50, while 0 or 20 gives 0. Samples already stored
    // are not converted.
    m_nOffset = nMin < 0 ? -nMin : 0;
}

void CMyPushChartShape::SetGridSize(int n)
{
    // Cut to 16 bits before the test, so 65537 becomes 1 and then 3. The floor also protects
    // AdvanceChart, which divides by the grid size, and the drawing loops, which step by it.
    const unsigned short low = static_cast<unsigned short>(n);
    m_nGridSize = low > 2 ? low : 3;
}

void CMyPushChartShape::SetStep(int n)
{
    m_nStep = static_cast<unsigned short>(std::max(1, n));
    // The number of points that fit depends on the step, so DrawLines must work it out again.
    m_nVisiblePoints = -1;
}

void CMyPushChartShape::GeometryUpdated(CQZArea* pArea)
{
    CQZRectShape::GeometryUpdated(pArea);
    m_nVisiblePoints = -1;
}

CPushChartLine* CMyPushChartShape::FindLine(int index)
{
    // Searched from the back: AddLine accepts a number already in use, and the line added last
    // then wins. RemoveLine, by contrast, erases all lines with the number.
    for (auto it = m_arLines.rbegin(); it != m_arLines.rend(); ++it)
        if ((*it)->m_nIndex == index)
            return it->get();
    return nullptr;
}

BOOL CMyPushChartShape::AddLine(int index, COLORREF color, int width)
{
    auto line = std::make_unique<CPushChartLine>();
    line->m_nIndex = index;
    line->m_crColor = color;
    line->m_nWidth = width;
    m_arLines.push_back(std::move(line));
    return TRUE;
}

BOOL CMyPushChartShape::AddValue(int value, int index)
{
    CPushChartLine* line = FindLine(index);
    if (!line)
        return FALSE;
    const int v = std::clamp(value, m_nMin, m_nMax);
    line->m_listValues.push_back(v - m_nMin + m_nOffset);
    return TRUE;
}

void CMyPushChartShape::RemoveLine(int index)
{
    std::erase_if(m_arLines, [index](const auto& l) { return l->m_nIndex == index; });
}

BOOL CMyPushChartShape::SetLineColorByIndex(COLORREF color, int index)
{
    CPushChartLine* line = FindLine(index);
    if (!line)
        return FALSE;
    line->m_crColor = color;
    return TRUE;
}

COLORREF CMyPushChartShape::GetLineColorByIndex(int index) const
{
    for (auto it = m_arLines.rbegin(); it != m_arLines.rend(); ++it)
        if ((*it)->m_nIndex == index)
            return (*it)->m_crColor;
    // An unknown line gives 0, which is also black, so the result alone cannot tell the two apart.
    return 0;
}

void CMyPushChartShape::SetLineBarMode(int index, BOOL bBar)
{
    if (CPushChartLine* line = FindLine(index))
        line->m_bBar = bBar;
}

void CMyPushChartShape::ParseSeriesLines(const CString& text)
{
    // The names start over with the lines, so a reload feeds each line from its own variable
    CHMIChartSeriesDefArray defs;
    BuildSeriesDefs(text, m_arTagNames, defs, false);
    // The position in the definitions becomes the line number, and RefreshFromTags relies on it to
    // pair name i with line i. Existing lines are not cleared here; Serialize does that
    // beforehand.
    for (size_t n = 0; n < defs.size(); ++n)
        AddLine(int(n), defs[n].m_crColor, 2);
}

void CMyPushChartShape::SanitizeSettings()
{
    SetGridSize(m_nGridSize);
    // Written as a negated comparison so that NaN fails it too; isfinite catches infinity.
    // DrawLines divides by this value.
    if (!(m_dGridValue > 0) || !std::isfinite(m_dGridValue))
        m_dGridValue = 50.0;
    if (m_nMin >= m_nMax) {
        m_nMin = 0;
        m_nMax = 100;
        m_nOffset = 0;
    }
    if (m_nVisiblePoints < -1)
        m_nVisiblePoints = -1;
}

void CMyPushChartShape::Serialize(CArchive& ar)
{
    // The base goes first in both directions: on loading, the series text read further down is a
    // property that must already be there.
    CQZRectShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int(m_bShowAxis) << int(m_bShowGrid) << m_nVisiblePoints << m_nMax << m_nMin << m_nGridSize << m_nOffset
           << m_dGridValue << m_nReserved << m_nSecondsPerStep;
        return;
    }
    RemoveAllLines();
    int axis = 0, grid = 0;
    // Must read the same fields in the same order and widths as the storing branch writes them.
    ar >> axis >> grid >> m_nVisiblePoints >> m_nMax >> m_nMin >> m_nGridSize >> m_nOffset >> m_dGridValue >>
        m_nReserved >> m_nSecondsPerStep;
    m_bShowAxis = axis;
    m_bShowGrid = grid;
    SanitizeSettings();
    CString text;
    GetPropStringValue(text, P_ID_SERIES_DATA);
    ParseSeriesLines(text);
    if (!text.IsEmpty())
        PutPropBoolValue(P_ID_VALUE_BOUND, TRUE);
}

void CMyPushChartShape::RefreshFromTags()
{
    CString text;
    GetPropStringValue(text, P_ID_SERIES_DATA);
    CQuillmarkApp* app = GetQuillmarkApp();
    for (size_t i = 0; i < m_arTagNames.size() && app; ++i) {
        // An empty name is skipped, not removed, so the later names keep their line numbers. A
        // skipped or failed line gets no sample, and DrawLines fills the gap by repeating its last
        // one.
        if (m_arTagNames[i].IsEmpty())
            continue;
        double v = 0;
        if (app->EvaluateExpression(m_arTagNames[i], &v))
            AddValue(TruncToIntRange(v), int(i));
    }
    UpdateControl();
}

void CMyPushChartShape::AdvanceChart()
{
    size_t maxCount = 0;
    for (const auto& l : m_arLines)
        maxCount = std::max(maxCount, l->m_listValues.size());
    // Moves the grid once the longest line reaches the visible count, by one step plus one for
    // each sample beyond it. With step 30 and grid 20, a phase of 0 becomes -30 % 20 = -10; the
    // remainder keeps its sign, so the phase stays between -19 and 0.
    if (m_nVisiblePoints > 0 && int(maxCount) >= m_nVisiblePoints)
        m_nGridPhase = (m_nGridPhase - (int(maxCount) - m_nVisiblePoints + 1) * int(m_nStep)) % m_nGridSize;
    UpdateControl();
}

CString CMyPushChartShape::FormatTimeLabel(int n, int j) const
{
    // From the clock at drawing time, whatever the samples: a chart whose value stands still
    // (or that nothing feeds) still shows its steps' times
    const long long back = (long long)(n - j - 1) * m_nSecondsPerStep;
    const COleDateTime t = COleDateTime::GetCurrentTime() - COleDateTimeSpan(0, 0, 0, int(std::clamp(back, -86400LL * 365, 86400LL * 365)));
    return t.Format("%H:%M:%S");
}

// ---------------------------------------------------------------- drawing

void CMyPushChartShape::OnDrawFlat(CDC* pDC)
{
    CQZRectShape::OnDrawFlat(pDC);
    DrawChart(pDC);
}

void CMyPushChartShape::OnDraw3d(CDC* pDC)
{
    CQZRectShape::OnDraw3d(pDC);
    DrawChart(pDC);
}

void CMyPushChartShape::DrawChart(CDC* pDC)
{
    CRect rc(GetSnapRect());
    pDC->FillSolidRect(&rc, GetBkColor());
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // DrawAxis takes rc by reference and cuts its own strips off the left and bottom, so it must
    // run before the grid and lines, which fill what remains.
    if (m_bShowAxis)
        DrawAxis(pDC, rc);
    if (m_bShowGrid)
        DrawGrid(pDC, rc);
    DrawLines(pDC, rc);
    pDC->SetBkMode(oldMode);
}

void CMyPushChartShape::DrawAxis(CDC* pDC, CRect& rc)
{
    const COLORREF oldText = pDC->SetTextColor(GetFontColor());
    const CSize maxSz = pDC->GetTextExtent(m_strMaxLabel), minSz = pDC->GetTextExtent(m_strMinLabel);
    const int axisW = std::max(maxSz.cx, minSz.cx) + 6;
    const int axisH = maxSz.cy + 6;
    const int G = m_nGridSize;
    CPen pen(PS_SOLID, 1, GetLineColor());
    CPen* pOld = pDC->SelectObject(&pen);
    for (int i = 0;; ++i) {
        // One mark for every second grid line, on the same pixel row as DrawGrid's line. With grid
        // 20 and grid value 50, marks stand 40 pixels apart and read 0, 100, 200.
        const int y = rc.bottom - axisH - 1 - 2 * i * G;
        if (y < rc.top)
            break;
        CString s;
        s.Format("%u", unsigned(2 * i * m_dGridValue));
        pDC->TextOut(rc.left + axisW / 2 - maxSz.cx / 2, y - G / 3, s);
        pDC->MoveTo(rc.left + axisW + 6, y);
        pDC->LineTo(rc.left + axisW, y);
    }
    const int x0 = rc.left + axisW + 6;
    const int S = std::max<int>(1, m_nStep);
    int n = 0;
    // Counts the sample positions before the right edge. For 400 pixels and step 80 that is 5,
    // with labels at 80, 160, 240 and 320; the last is one step back from now.
    for (int x = x0; x < rc.right; x += S)
        ++n;
    const CSize labelSz = pDC->GetTextExtent(CString("00:00:00"));
    for (int j = 0;; ++j) {
        const int x = x0 + (j + 1) * S;
        if (x >= rc.right)
            break;
        pDC->TextOut(x - labelSz.cx / 2, rc.bottom - axisH + labelSz.cy / 3, FormatTimeLabel(n, j));
        pDC->MoveTo(x, rc.bottom - axisH);
        pDC->LineTo(x, rc.bottom - axisH + 4);
    }
    pDC->MoveTo(x0, rc.top + G);
    pDC->LineTo(x0, rc.bottom - axisH);
    pDC->SelectObject(pOld);
    pDC->SetTextColor(oldText);
    rc.left += axisW + 6;
    rc.bottom -= axisH;
}

void CMyPushChartShape::DrawGrid(CDC* pDC, const CRect& rc)
{
    if (GetLineWidth() <= 0 || IsNullPen())
        return;
    const int G = m_nGridSize;
    CPen pen(PS_SOLID, 1, GetLineColor());
    CBrush brush(GetPatternColor());
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(rc.left, rc.top + G, rc.right - G, rc.bottom);
    for (int y = rc.bottom - 1; y >= rc.top + G; y -= G) {
        pDC->MoveTo(rc.left, y);
        pDC->LineTo(rc.right - G, y);
    }
    // The phase is zero or negative, so the first line may fall left of the plot and is skipped.
    for (int x = rc.left + m_nGridPhase; x < rc.right - G; x += G) {
        if (x < rc.left)
            continue;
        pDC->MoveTo(x, rc.top + G);
        pDC->LineTo(x, rc.bottom);
    }
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

void CMyPushChartShape::DrawLines(CDC* pDC, const CRect& rc)
{
    const int G = m_nGridSize;
    const int S = std::max<int>(1, m_nStep);
    if (m_nVisiblePoints == -1) {
        const int W = rc.Width() - G;
        // Steps across the width, rounded up, plus one: 400 pixels at step 80 give 6, and 410 give
        // 7.
        m_nVisiblePoints = std::max(1, W / S + (W % S != 0 ? 1 : 0) + 1);
    }
    size_t maxCount = 0;
    for (const auto& l : m_arLines)
        maxCount = std::max(maxCount, l->m_listValues.size());
    if (maxCount == 0)
        return;
    auto h = [&](int v) { return CQZDrawHelper::RoundValue(v / m_dGridValue * G); };
    for (const auto& lp : m_arLines) {
        CPushChartLine& line = *lp;
        if (line.m_listValues.empty())
            line.m_listValues.push_back(m_nMin);
        // Repeats the last sample until the lines are equally long, so that one position means the
        // same moment in all of them.
        while (line.m_listValues.size() < maxCount)
            line.m_listValues.push_back(line.m_listValues.back());
        // Leaves at most one sample fewer than the visible count: 6 keeps 5, drawn at 0 to 320 for
        // step 80. The empty test guards pop_front when the count is 1.
        while (int(line.m_listValues.size()) >= m_nVisiblePoints && !line.m_listValues.empty())
            line.m_listValues.pop_front();
        if (line.m_listValues.empty())
            break;
        CPen pen(PS_SOLID, line.m_nWidth, line.m_crColor);
        CPen* pOld = pDC->SelectObject(&pen);
        if (line.m_bBar) {
            int j = 0;
            for (int v : line.m_listValues) {
                DrawBar(pDC, CRect(rc.left + S * j + 1, rc.bottom - h(v), rc.left + S * (j + 1), rc.bottom), line);
                ++j;
            }
        } else {
            pDC->MoveTo(rc.left, rc.bottom - h(line.m_listValues.front()));
            int j = 0;
            for (int v : line.m_listValues)
                pDC->LineTo(rc.left + S * j++, rc.bottom - h(v));
        }
        // The pen is local to this pass and must be deselected before it is destroyed.
        pDC->SelectObject(pOld);
    }
}

void CMyPushChartShape::DrawBar(CDC* pDC, const CRect& rc, const CPushChartLine& line)
{
    const COLORREF c = line.m_crColor;
    // A channel at 0 stays 0, which keeps the hue of pure colours: for RGB(0, 255, 0) the light
    // edge stays 255 and the dark one is 215.
    auto shade = [](int v, int d) { return v == 0 ? 0 : std::clamp(v + d, 0, 255); };
    const COLORREF light = RGB(shade(GetRValue(c), 40), shade(GetGValue(c), 40), shade(GetBValue(c), 40));
    const COLORREF dark = RGB(shade(GetRValue(c), -40), shade(GetGValue(c), -40), shade(GetBValue(c), -40));
    pDC->FillSolidRect(&rc, c);
    pDC->Draw3dRect(&rc, light, dark);
}
