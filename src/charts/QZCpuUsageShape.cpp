// The CPU-load chart: its two lines, the timer that feeds them, and a processor-load reading.
#include "charts/QZCpuUsageShape.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZPropBag.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/base/Rand.h"

#include <fstream>
#include <sstream>
#include <string>

// Draws a push chart whose two lines are fed by a repeating canvas timer. Each draw, flat or 3-D,
// reads the animation property and, when it is on, lets CheckAnimateTimer start or stop that timer
// to suit the mode and the size. A tick then pushes one value per line and advances the chart.
// m_nTimerId ties this together: -1 means no timer is held, and both the destructor and the loss
// of the canvas give a held one back. QueryCpuLoad stands apart, with its own running totals.
IMPLEMENT_SERIAL(CQZCpuUsageShape, CMyPushChartShape, 0)
REGISTER_SHAPE_KIND(CQZCpuUsageShape, CQZCpuUsageShape::kTypeId, 500, 320)

CQZCpuUsageShape::CQZCpuUsageShape()
{
    SetType(kTypeId);
    AddDefaultLines();
}

CQZCpuUsageShape::CQZCpuUsageShape(const CQZCpuUsageShape& src) : CMyPushChartShape()
{
    // The base is default-constructed and then assigned, so m_nTimerId stays -1: a copy never
    // shares the source's timer and gets its own when it is drawn.
    SetType(kTypeId);
    CMyPushChartShape::operator=(src);
}

CQZCpuUsageShape& CQZCpuUsageShape::operator=(const CQZCpuUsageShape& src)
{
    CMyPushChartShape::operator=(src);
    return *this;
}

CQZCpuUsageShape::~CQZCpuUsageShape()
{
    if (m_nTimerId != -1)
        UnregisterTimerEvent(m_nTimerId);
}

void CQZCpuUsageShape::AddDefaultLines()
{
    // Reached from the constructor, Create and loading, so lines that already exist must stop it;
    // otherwise they would be doubled.
    if (GetLineCount() > 0)
        return;
    AddLine(0, RGB(0, 255, 0), 1);
    AddLine(1, RGB(255, 255, 0), 1);
}

BOOL CQZCpuUsageShape::Create(const QZPRect& rc, CString strCaption)
{
    CMyPushChartShape::Create(rc, strCaption);
    AddDefaultLines();
    return TRUE;
}

void CQZCpuUsageShape::Serialize(CArchive& ar)
{
    CMyPushChartShape::Serialize(ar);
    if (ar.IsLoading())
        AddDefaultLines();
}

void CQZCpuUsageShape::DoAddCustProp()
{
    CMyPushChartShape::DoAddCustProp();
    m_custProps.push_back({P_ID_ANIMATE_ON, QZMakeBoolValue(FALSE), CString()});
}

void CQZCpuUsageShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    // The timer is given back before m_pCanvas is overwritten, while the old canvas is still
    // known.
    if (!pCanvas && m_pCanvas && m_nTimerId != -1) {
        UnregisterTimerEvent(m_nTimerId);
        m_nTimerId = -1;
    }
    m_pCanvas = pCanvas;
}

void CQZCpuUsageShape::PushRandom()
{
    const int a = int(crt_rand() * 10.0 / 2000 + 10);
    const int b = int(crt_rand() * 10.0 / 4000 + 10);
    AddValue(a, 0);
    AddValue(b, 1);
}

void CQZCpuUsageShape::OnTimer(UINT nID)
{
    if (int(nID) != m_nTimerId) {
        CMyPushChartShape::OnTimer(nID);
        return;
    }
    PushRandom();
    AdvanceChart();
}

int CQZCpuUsageShape::DoAnimate()
{
    PushRandom();
    return TRUE;
}

BOOL CQZCpuUsageShape::CanAnimate() const
{
    QZPRect rc = GetDrawRect();
    // Grows the rectangle by one pixel on each side, so 18 by 18 becomes 20 by 20 and just passes.
    rc.InflateRect(1, 1);
    return rc.Height() >= 20 && rc.Width() >= 20;
}

void CQZCpuUsageShape::CheckAnimateTimer()
{
    CQZDataModel* model = GetModel();
    if (!model)
        return;
    if (!model->IsDesignMode()) {
        if (m_nTimerId > 0) {
            if (!CanAnimate()) {
                UnregisterTimerEvent(m_nTimerId);
                m_nTimerId = -1;
            }
        } else if (CanAnimate()) {
            m_nTimerId = RegisterTimerEvent(this, 100);
        }
    } else if (m_nTimerId != -1) {
        UnregisterTimerEvent(m_nTimerId);
        m_nTimerId = -1;
        UpdateControl();
    }
}

void CQZCpuUsageShape::OnDrawFlat(CDC* pDC)
{
    CMyPushChartShape::OnDrawFlat(pDC);
    BOOL on = TRUE;
    GetPropBoolValue(on, P_ID_ANIMATE_ON);
    if (on)
        CheckAnimateTimer();
}

void CQZCpuUsageShape::OnDraw3d(CDC* pDC)
{
    CMyPushChartShape::OnDraw3d(pDC);
    BOOL on = TRUE;
    GetPropBoolValue(on, P_ID_ANIMATE_ON);
    if (on)
        CheckAnimateTimer();
}

double CQZCpuUsageShape::QueryCpuLoad()
{
    // The first line of /proc/stat: "cpu user nice system idle iowait irq softirq steal ..."
    std::ifstream in("/proc/stat");
    std::string line;
    if (!in || !std::getline(in, line) || line.rfind("cpu ", 0) != 0)
        return 0;
    std::istringstream fields(line.substr(4));
    unsigned long long v = 0, total = 0, idle = 0;
    for (int i = 0; fields >> v; ++i) {
        total += v;
        // Fields 3 and 4, idle and iowait, both count as time not worked.
        if (i == 3 || i == 4)
            idle += v;
    }
    // The counters run from system start, so the load comes from the growth between two calls:
    // total up 400 and idle up 300 gives 100 - 75 = 25.
    const unsigned long long dTotal = total - m_nLastTotal, dIdle = idle - m_nLastIdle;
    const bool first = m_nLastTotal == 0;
    m_nLastTotal = total;
    m_nLastIdle = idle;
    if (first || dTotal == 0)
        return 0;
    return 100.0 - double(dIdle) * 100.0 / double(dTotal);
}
