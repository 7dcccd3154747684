// The bar, pie and line chart window: its kind, layout, surfaces, titles and paint.
#include "charts/HMIChartWnd.h"

#include "charts/HMIBarChart.h"
#include "charts/HMILineChart.h"
#include "charts/HMIPieChart.h"
#include "platform/base/Rand.h"
#include "platform/win/PaintDC.h"

#include <QLinearGradient>
#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>

// Keeps at most one chart object and two off-screen surfaces, one holding the gradient and one the
// finished picture. SetChartKind throws away the old chart and its data and builds a new chart
// with new surfaces, so it has to come before data or legend colours are set. Create comes earlier
// still, because layout and surface sizes are taken from m_sz. OnPaint brings the layout into line
// with the client area, has Compose build the picture, then copies it out. m_bTitles links
// setters, erase and timer to Compose: in plain mode it tells whether titles and legend must be
// drawn again.
IMPLEMENT_DYNCREATE(CHMIChartWnd, CWnd)

namespace {
Q_LOGGING_CATEGORY(lcChartWnd, "quillmark.charts")

QColor Opaque(COLORREF cr)
{
    // A COLORREF holds red in its low byte, so the channels are taken out one by one: 0x400000
    // becomes red 0, green 0, blue 64.
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}
} // namespace

CHMIChartWnd::CHMIChartWnd() = default;

CHMIChartWnd::~CHMIChartWnd()
{
    // The window goes first, while the charts and surfaces that its message handlers use still
    // exist.
    if (m_hWnd)
        DestroyWindow();
    m_pLine.reset();
    m_pBar.reset();
    m_pPie.reset();
    ReleaseSurfaces();
    m_arTagNames.clear();
}

BOOL CHMIChartWnd::Create(LPCTSTR, LPCTSTR, DWORD, const RECT& rect, CWnd* pParentWnd, UINT nID, void*)
{
    // Only the right and bottom edges move, so the window stays where it was asked for: 150 x 90
    // at (10, 20) gets right 210 and bottom 220.
    CRect rc(rect);
    if (rc.Width() < kMinSize)
        rc.right = rc.left + kMinSize;
    if (rc.Height() < kMinSize)
        rc.bottom = rc.top + kMinSize;
    m_ptOrigin = rc.TopLeft();
    m_sz = CSize(rc.Width(), rc.Height());
    m_crBack = 0xFFFFFF;
    m_bTitles = TRUE;
    // Height and average character width are both given, so the letters stretch with the window's
    // shape: 400 x 300 gives a title font 60 high and 16 wide.
    CreateChartFont(m_fontTitle, "Arial", int(0.2 * m_sz.cy), int(0.04 * m_sz.cx));
    CreateChartFont(m_fontSubtitle, "Arial", int(0.07 * m_sz.cy), int(0.03 * m_sz.cx), 700);
    if (!CWnd::CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER, rc, pParentWnd, nID)) {
        qCWarning(lcChartWnd, "Failed to create CHMIChartWnd");
        return FALSE;
    }
    return TRUE;
}

// Treats bars and lines alike through their shared base. Null means a pie or no chart at all, so
// callers that also serve pies test m_pPie next.
CHMISegmentChart* CHMIChartWnd::SegmentChart() const
{
    if (m_pBar)
        return m_pBar.get();
    return m_pLine.get();
}

// Gives the existing chart a new rectangle and keeps its data, which SetChartKind would discard.
// At 400 x 300 the chart starts at (20, 105); bars or lines get 280 x 150, a pie 200 x 150.
void CHMIChartWnd::PlaceChart()
{
    const int W = m_sz.cx, H = m_sz.cy;
    const int x = int(0.05 * W), y = int(0.35 * H);
    if (CHMISegmentChart* c = SegmentChart()) {
        c->SetSize(int(0.7 * W), int(0.5 * H));
        c->SetPosition(x, y);
        c->SetWindowSize(W, H);
    } else if (m_pPie) {
        m_pPie->SetSize(int(0.5 * W), int(0.5 * H));
        m_pPie->SetPosition(x, y);
        m_pPie->SetWindowSize(W, H);
    }
}

// Starts afresh even when the kind is unchanged, so callers must load the data again afterwards.
void CHMIChartWnd::SetChartKind(int kind)
{
    m_nKind = kind;
    m_pLine.reset();
    m_pBar.reset();
    m_pPie.reset();
    ReleaseSurfaces();
    const int W = m_sz.cx, H = m_sz.cy;
    const int x = int(0.05 * W), y = int(0.35 * H);
    switch (kind) {
    case KIND_BAR: m_pBar = std::make_unique<CHMIBarChart>(x, y, int(0.7 * W), int(0.5 * H)); break;
    case KIND_PIE: m_pPie = std::make_unique<CHMIPieChart>(x, y, int(0.5 * W), int(0.5 * H)); break;
    case KIND_LINE: m_pLine = std::make_unique<CHMILineChart>(x, y, int(0.7 * W), int(0.5 * H)); break;
    // An unknown kind leaves neither chart nor surfaces; Compose and OnPaint then return early and
    // GetComposed gives null.
    default: return;
    }
    // m_pPie needs no test in the else branch: the switch let three kinds through, and
    // SegmentChart is null only for the pie.
    if (CHMISegmentChart* c = SegmentChart())
        c->SetWindowSize(W, H);
    else
        m_pPie->SetWindowSize(W, H);
    MakeSurfaces();
}

void CHMIChartWnd::Resize(int cx, int cy)
{
    // The timer is stopped while size and layout change, and started again only if animation was
    // on.
    if (m_bAnimation)
        KillTimer(kAnimationTimer);
    m_sz = CSize(std::max(cx, kMinSize), std::max(cy, kMinSize));
    PlaceChart();
    m_bTitles = TRUE;
    if (m_bAnimation)
        SetTimer(kAnimationTimer, 50);
    // Surfaces have the size they were made with, so they are replaced, not stretched. Before a
    // kind is set there is nothing to draw and none are made.
    ReleaseSurfaces();
    if (m_nKind >= KIND_BAR && m_nKind <= KIND_LINE)
        MakeSurfaces();
}

void CHMIChartWnd::MoveTo(int x, int y)
{
    if (m_bAnimation)
        KillTimer(kAnimationTimer);
    m_ptOrigin = CPoint(x, y);
    // Width and height come from the window itself, not m_sz, which may hold the client size after
    // a paint.
    CRect rc;
    GetWindowRect(&rc);
    MoveWindow(x, y, rc.Width(), rc.Height(), FALSE);
    m_bTitles = TRUE;
    if (m_bAnimation)
        SetTimer(kAnimationTimer, 50);
    Invalidate(FALSE);
}

// ---------------------------------------------------------------- surfaces

void CHMIChartWnd::MakeSurfaces()
{
    // Both surfaces are made the same way, at layout size with 32 bits a pixel, so the copies
    // between them need no scaling.
    for (auto [dc, bmp] : {std::pair{&m_pBackDC, &m_bmpBack}, std::pair{&m_pDrawDC, &m_bmpDraw}}) {
        *dc = std::make_unique<CDC>();
        (*dc)->CreateCompatibleDC(nullptr);
        bmp->CreateBitmap(m_sz.cx, m_sz.cy, 1, 32, nullptr);
        (*dc)->SelectObject(bmp);
    }
    // A new surface starts as an erased window does
    m_pDrawDC->FillSolidRect(0, 0, m_sz.cx, m_sz.cy, m_crBack);
    m_bTitles = TRUE;
    DrawGradient();
}

void CHMIChartWnd::ReleaseSurfaces()
{
    // The device contexts go before the bitmaps, which are still selected into them.
    m_pBackDC.reset();
    m_pDrawDC.reset();
    m_bmpBack.DeleteObject();
    m_bmpDraw.DeleteObject();
}

// The image belongs to m_bmpDraw, so the pointer must not be kept across a resize or a kind
// change.
const QImage* CHMIChartWnd::GetComposed() const
{
    return m_pDrawDC ? m_bmpDraw.Image() : nullptr;
}

void CHMIChartWnd::DrawGradient()
{
    // With no surface yet, the colour and direction setters only store their values; MakeSurfaces
    // calls here later and uses them.
    if (!m_pBackDC)
        return;
    QPainter* p = m_pBackDC->Painter();
    if (!p)
        return;
    m_pBackDC->PrepareDevicePainter();
    const QPointF end = m_nGradientDirection == 0 ? QPointF(m_sz.cx, 0) : QPointF(0, m_sz.cy);
    QLinearGradient g(QPointF(0, 0), end);
    g.setColorAt(0, Opaque(m_crGradientStart));
    g.setColorAt(1, Opaque(m_crGradientEnd));
    // The painter belongs to the surface's device context, so its render hint is put back for
    // later drawing.
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->fillRect(QRect(0, 0, m_sz.cx, m_sz.cy), g);
    p->restore();
}

// ---------------------------------------------------------------- appearance

void CHMIChartWnd::SetTitle(const CString& s)
{
    m_strTitle = s;
    m_bTitles = TRUE;
    Invalidate(FALSE);
}

void CHMIChartWnd::SetSubtitle(const CString& s)
{
    m_strSubtitle = s;
    m_bTitles = TRUE;
    Invalidate(FALSE);
}

void CHMIChartWnd::SetBackColor(COLORREF cr)
{
    m_crBack = cr;
    Invalidate(FALSE);
}

void CHMIChartWnd::SetGradientColors(COLORREF start, COLORREF end)
{
    m_crGradientStart = start;
    m_crGradientEnd = end;
    // Renews the stored gradient only; the window shows it at its next paint.
    DrawGradient();
}

void CHMIChartWnd::SetGradientDirection(int direction)
{
    // Callers pass 20 or 21, while the field and its getter hold 0 or 1.
    m_nGradientDirection = direction == 21 ? 1 : 0;
    DrawGradient();
}

void CHMIChartWnd::SetAxisTextColor(COLORREF cr)
{
    // Only bar and line charts take an axis colour; for a pie the call changes no colour.
    if (CHMISegmentChart* c = SegmentChart())
        c->SetAxisTextColor(cr);
    Invalidate(FALSE);
}

void CHMIChartWnd::SetLegendBackColor(COLORREF cr)
{
    if (CHMISegmentChart* c = SegmentChart())
        c->SetLegendBackColor(cr);
    else if (m_pPie)
        m_pPie->SetLegendBackColor(cr);
    Invalidate(FALSE);
}

void CHMIChartWnd::SetLegendTextColor(COLORREF cr)
{
    if (CHMISegmentChart* c = SegmentChart())
        c->SetLegendTextColor(cr);
    else if (m_pPie)
        m_pPie->SetLegendTextColor(cr);
    Invalidate(FALSE);
}

COLORREF CHMIChartWnd::GetAxisTextColor() const
{
    const CHMISegmentChart* c = SegmentChart();
    // Black is also 0, so this result alone doesn't tell whether there is a bar or line chart.
    return c ? c->GetAxisTextColor() : 0;
}

COLORREF CHMIChartWnd::GetLegendBackColor() const
{
    if (const CHMISegmentChart* c = SegmentChart())
        return c->GetLegendBackColor();
    return m_pPie ? m_pPie->GetLegendBackColor() : 0;
}

COLORREF CHMIChartWnd::GetLegendTextColor() const
{
    if (const CHMISegmentChart* c = SegmentChart())
        return c->GetLegendTextColor();
    return m_pPie ? m_pPie->GetLegendTextColor() : 0;
}

// ---------------------------------------------------------------- chart data

BOOL CHMIChartWnd::AddSegment(const CString& label)
{
    CHMISegmentChart* c = SegmentChart();
    return c ? c->AddSegment(label) : FALSE;
}

BOOL CHMIChartWnd::AddSeries(const CString& label, COLORREF colour)
{
    CHMISegmentChart* c = SegmentChart();
    return c ? c->AddSeries(label, colour) : FALSE;
}

// Segment and series count from 1, as the feeding code passes them: the table's column 0, row 0
// goes to (1, 1).
BOOL CHMIChartWnd::SetValue(int segment, int series, int value)
{
    CHMISegmentChart* c = SegmentChart();
    return c ? c->SetValue(segment, series, value) : FALSE;
}

BOOL CHMIChartWnd::RemoveSegment(int index)
{
    CHMISegmentChart* c = SegmentChart();
    return c ? c->RemoveSegment(index) : FALSE;
}

BOOL CHMIChartWnd::RemoveSeries(int index)
{
    CHMISegmentChart* c = SegmentChart();
    return c ? c->RemoveSeries(index) : FALSE;
}

BOOL CHMIChartWnd::AddPieSegment(int percent, COLORREF colour, const CString& label)
{
    return m_pPie ? m_pPie->AddPieSegment(percent, colour, label) : FALSE;
}

BOOL CHMIChartWnd::SetPieSegment(int index, int percent, const CString& label)
{
    return m_pPie ? m_pPie->SetPieSegment(index, percent, label) : FALSE;
}

BOOL CHMIChartWnd::RemovePieSegment(int index)
{
    return m_pPie ? m_pPie->RemovePieSegment(index) : FALSE;
}

// Empties the chart but keeps the object, so the kind and surfaces stay as they are.
void CHMIChartWnd::ClearChart()
{
    if (CHMISegmentChart* c = SegmentChart())
        c->Clear();
    else if (m_pPie)
        m_pPie->Clear();
}

// ---------------------------------------------------------------- animation

void CHMIChartWnd::SetAnimation(BOOL on, int type)
{
    // One step is taken at once, instead of waiting 50 ms for the first tick.
    if (CHMISegmentChart* c = SegmentChart()) {
        c->SetAnimation(on, type);
        c->StepAnimation();
    } else if (m_pPie) {
        m_pPie->SetAnimation(on, type);
        m_pPie->StepAnimation();
    }
    m_bAnimation = on;
    if (on)
        SetTimer(kAnimationTimer, 50);
    else
        KillTimer(kAnimationTimer);
}

COLORREF CHMIChartWnd::RandomColor()
{
    // Each channel lies in 0 to 254, so pure white can't occur. Separate statements fix which
    // random number goes to which channel; as arguments their order of evaluation would be open.
    const int r = crt_rand() % 255;
    const int g = crt_rand() % 255;
    const int b = crt_rand() % 255;
    return RGB(r, g, b);
}

void CHMIChartWnd::OnTimer(UINT_PTR)
{
    int progress = 0;
    if (CHMISegmentChart* c = SegmentChart()) {
        c->StepAnimation();
        progress = c->GetAnimationProgress();
    } else if (m_pPie) {
        m_pPie->StepAnimation();
        progress = m_pPie->GetAnimationProgress();
    } else {
        return;
    }
    if (progress >= 100 && m_pDrawDC)
        m_pDrawDC->FillSolidRect(int(0.05 * m_sz.cx), int(0.35 * m_sz.cy), int(0.5 * m_sz.cx), int(0.5 * m_sz.cy), m_crBack);
    // A tick changes the chart, not the titles, so in plain mode those already on the draw surface
    // are left alone.
    m_bTitles = FALSE;
    Invalidate(FALSE);
}

// ---------------------------------------------------------------- paint

void CHMIChartWnd::DrawTitles(CDC& dc)
{
    const int W = m_sz.cx, H = m_sz.cy;
    CFont* oldFont = dc.SelectObject(&m_fontTitle);
    // Transparent text keeps the title's own background from covering the shadow beneath it. At
    // 400 x 300 the shadow is at (26, 11) and the title at (20, 7).
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.GetTextColor();
    if (m_bTitleShadow) {
        dc.SetTextColor(0x808080);
        dc.TextOut(int(0.065 * W), int(0.037 * H), m_strTitle);
    }
    dc.SetTextColor(m_crTitle);
    dc.TextOut(int(0.05 * W), int(0.025 * H), m_strTitle);
    dc.SelectObject(&m_fontSubtitle);
    if (m_bSubtitleShadow) {
        dc.SetTextColor(0x808080);
        dc.TextOut(int(0.06 * W), int(0.208 * H), m_strSubtitle);
    }
    dc.SetTextColor(m_crSubtitle);
    dc.TextOut(int(0.05 * W), int(0.2 * H), m_strSubtitle);
    // The draw surface outlives this call, so its colour, mode and font are put back before the
    // chart draws its legend on it.
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
    if (m_bShowLegend) {
        if (CHMISegmentChart* c = SegmentChart())
            c->DrawLegend(&dc);
        else if (m_pPie)
            m_pPie->DrawLegend(&dc);
    }
}

void CHMIChartWnd::Compose()
{
    if (!m_pDrawDC)
        return;
    CDC& dc = *m_pDrawDC;
    const int W = m_sz.cx, H = m_sz.cy;
    const bool pie = m_nKind == KIND_PIE;
    const CRect area(int(0.05 * W), int(0.35 * H), int(0.05 * W) + (pie ? int(0.5 * W) : int(0.6 * W)),
                     int(0.35 * H) + (pie ? int(0.5 * H) : int(0.6 * H)));
    // Plain mode keeps everything outside the chart area from the last picture. Gradient mode
    // covers the whole surface, titles included, which is why they are drawn again below on each
    // pass.
    if (m_nBackMode == BACK_PLAIN)
        dc.FillSolidRect(&area, m_crBack);
    else
        dc.BitBlt(0, 0, W, H, m_pBackDC.get(), 0, 0, SRCCOPY);
    if (CHMISegmentChart* c = SegmentChart())
        c->Draw(&dc);
    else if (m_pPie)
        m_pPie->Draw(&dc);
    if (m_nBackMode == BACK_GRADIENT) {
        DrawTitles(dc);
    } else if (m_bTitles) {
        const COLORREF oldBk = dc.SetBkColor(m_crBack);
        DrawTitles(dc);
        dc.SetBkColor(oldBk);
        // Later plain paints skip the titles until a setter, an erase or a new surface raises the
        // flag again.
        m_bTitles = FALSE;
    }
}

void CHMIChartWnd::OnPaint()
{
    // Made before the early return, because constructing it is what validates the window;
    // otherwise paint messages would keep coming.
    CPaintDC dc(this);
    if (!m_pDrawDC)
        return;
    CRect rc;
    GetClientRect(&rc);
    // Create stores the outer size, but the client area inside the border can be smaller. Resize
    // replaces the draw surface, so its pointer is fetched only afterwards, for the copy below.
    if (rc.Width() != m_sz.cx || rc.Height() != m_sz.cy)
        Resize(rc.Width(), rc.Height());
    Compose();
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), m_pDrawDC.get(), 0, 0, SRCCOPY);
}

BOOL CHMIChartWnd::OnEraseBkgnd(CDC* pDC)
{
    m_bTitles = TRUE;
    if (pDC) {
        CRect box;
        pDC->GetClipBox(&box);
        pDC->FillSolidRect(&box, m_crBack);
    }
    // The picture is erased along with the screen. Titles are drawn transparently, so in plain
    // mode a new text would otherwise lie over the old one.
    if (m_pDrawDC) {
        CRect box;
        m_pDrawDC->GetClipBox(&box);
        m_pDrawDC->FillSolidRect(&box, m_crBack);
    }
    return TRUE;
}

void CHMIChartWnd::InvalidateErase()
{
    // The null device context skips the screen but clears the picture and raises the titles flag
    // at once, so even a direct Compose call draws fresh titles.
    OnEraseBkgnd(nullptr);
    Invalidate(TRUE);
}
