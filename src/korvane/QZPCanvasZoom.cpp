// The canvas core's mapping between the model's logical units and the hosting window's
// pixels (zoom, virtual origin, scrolling), the zoom commands, the port hit test, and the
// selection handles and editing switches the designer's tools keep on the canvas.
#include "korvane/QZPCanvasCore.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZPortShape.h"
#include "platform/gdiplus/CDC.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace {

// ZoomIn and ZoomOut search this ladder by bisection, so it must stay in ascending order; its ends
// match kZoomMin and kZoomMax.
constexpr std::array<int, 13> kZoomSteps{10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 600, 800, 1000};
constexpr int kZoomMin = 10, kZoomMax = 1000;

// Rounds to the nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3), and holds the
// result to the int range.
LONG Clamp(double v)
{
    return LONG(std::clamp(std::lround(v), long(INT_MIN), long(INT_MAX)));
}

} // namespace

COLORREF QZGridColorOf(const CQZDataModel& model) { return model.GetGridColor(); }
int QZGridLineTypeOf(const CQZDataModel& model) { return model.GetGridLineType() == QZ_GRIDLINE_SOLID ? 0 : 1; }

void CQZPCanvasCore::SetZoomScale(int nPercent, int, BOOL bRedraw)
{
    // The lower bound also keeps m_nZoom above zero, which QZDPtoLP relies on when it divides by
    // it. The scroll range and print position derive from the zoom, so they are recomputed after
    // it is stored.
    m_nZoom = std::clamp(nPercent, kZoomMin, kZoomMax);
    UpdateScrollBarSize();
    ComputePrintPosition();
    if (bRedraw)
        QZPInvalidate();
}

void CQZPCanvasCore::ZoomIn()
{
    // Finds the first step strictly above the zoom: 100 and 110 both go to 125, while 1000 finds
    // none and stays.
    auto it = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), m_nZoom);
    SetZoomScale(it == kZoomSteps.end() ? kZoomMax : *it);
}

void CQZPCanvasCore::ZoomOut()
{
    // Finds the first step not below the zoom and takes the one before it: 110 finds 125 and goes
    // to 100, 100 goes to 75, and 10 stays.
    auto it = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), m_nZoom);
    SetZoomScale(it == kZoomSteps.begin() ? kZoomMin : *std::prev(it));
}

CSize CQZPCanvasCore::GetClientSize() const
{
    // Without a model the size is 0 x 0, which makes the fit commands return before they divide or
    // change the zoom.
    const QZPRect page = m_pModel ? m_pModel->GetPagePosition() : QZPRect(0, 0, 0, 0);
    return CSize(Clamp(page.Width() * m_nZoom / 100.0), Clamp(page.Height() * m_nZoom / 100.0));
}

void CQZPCanvasCore::ZoomToRect(const QZPRect& rcLogical)
{
    QZPRect rc = rcLogical;
    rc.NormalizeRect();
    if (rc.IsRectEmpty())
        return;
    const CSize client = GetClientSize();
    if (client.cx <= 0 || client.cy <= 0)
        return;
    // The smaller ratio lets both sides fit: a 400 x 200 rectangle in an 800 x 600 client gives
    // 200 and 300, so 200 is used. Rounding down avoids overshooting the window, and the repaint
    // waits until the scroll position is set too.
    const double zx = 100.0 * client.cx / rc.Width(), zy = 100.0 * client.cy / rc.Height();
    SetZoomScale(int(std::floor(std::min(zx, zy))), 1, FALSE);
    POINT corner{rc.left, rc.top};
    // QZLPtoDP subtracts the scroll position, so it must be zero here for the converted corner to
    // be the scroll position itself. At zoom 200 with origin (0, 0), corner (50, 30) gives (100,
    // 60).
    m_ptScroll = CPoint(0, 0);
    QZLPtoDP(&corner, 1);
    SetScrollPosition(CPoint(corner.x, corner.y));
    QZPInvalidate();
}

void CQZPCanvasCore::ZoomToFitPage()
{
    if (m_pModel)
        ZoomToRect(m_pModel->GetPagePosition());
}

void CQZPCanvasCore::ZoomToFitPageHeight()
{
    if (!m_pModel)
        return;
    const QZPRect page = m_pModel->GetPagePosition();
    const CSize client = GetClientSize();
    if (page.Height() <= 0 || client.cy <= 0)
        return;
    // Only the height decides: a page 600 high in a client 450 high gives 75 percent, and the
    // width may reach past the window.
    SetZoomScale(int(std::floor(100.0 * client.cy / page.Height())), 1, FALSE);
    m_ptScroll = CPoint(0, 0);
    QZPInvalidate();
}

void CQZPCanvasCore::ZoomToFitPageWidth()
{
    if (!m_pModel)
        return;
    const QZPRect page = m_pModel->GetPagePosition();
    const CSize client = GetClientSize();
    if (page.Width() <= 0 || client.cx <= 0)
        return;
    SetZoomScale(int(std::floor(100.0 * client.cx / page.Width())), 1, FALSE);
    m_ptScroll = CPoint(0, 0);
    QZPInvalidate();
}

static QZPRect SelectionBounds(const CQZCompList& selection)
{
    QZPRect rc(0, 0, 0, 0);
    // An empty accumulator is replaced, not merged; otherwise the initial rectangle at (0, 0)
    // could stretch the bounds to the origin.
    for (CQZDrawShape* s : selection)
        rc = rc.IsRectEmpty() ? s->GetBoundRect() : rc.Union(s->GetBoundRect());
    return rc;
}

void CQZPCanvasCore::ZoomToFitSelect() { ZoomToRect(SelectionBounds(m_selection)); }

void CQZPCanvasCore::ZoomToSelection()
{
    const QZPRect rc = SelectionBounds(m_selection);
    if (rc.IsRectEmpty())
        return;
    POINT corner{rc.left, rc.top};
    m_ptScroll = CPoint(0, 0);
    QZLPtoDP(&corner, 1);
    SetScrollPosition(CPoint(corner.x, corner.y));
    QZPInvalidate();
}

void CQZPCanvasCore::SetScrollPosition(const CPoint& pt)
{
    m_ptScroll = CPoint(std::max<LONG>(0, pt.x), std::max<LONG>(0, pt.y));
    QZPInvalidate();
}

void CQZPCanvasCore::UpdateScrollBarSize()
{
    CSize size = m_sizeVirtual;
    // One missing dimension is enough to take both from the page. A page of 800 x 600 at zoom 150
    // gives a range of 1200 x 900.
    if ((size.cx <= 0 || size.cy <= 0) && m_pModel) {
        const QZPRect page = m_pModel->GetPagePosition();
        size = CSize(page.Width(), page.Height());
    }
    m_sizeScroll = CSize(Clamp(size.cx * m_nZoom / 100.0), Clamp(size.cy * m_nZoom / 100.0));
}

void CQZPCanvasCore::ComputePrintPosition()
{
    if (!m_pModel) {
        m_rcPrintPos.SetRectEmpty();
        return;
    }
    const QZPRect page = m_pModel->GetPagePosition();
    // Converting two opposite corners is enough because the mapping only scales and shifts.
    // Scrolling can make the result negative: a page from 0 to 800 at zoom 50, scrolled by 100,
    // spans -100 to 300.
    POINT pts[2] = {{page.left, page.top}, {page.right, page.bottom}};
    QZLPtoDP(pts, 2);
    m_rcPrintPos = QZPRect(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
}

void CQZPCanvasCore::QZDPtoLP(POINT* pts, int nCount) const
{
    for (int i = 0; i < nCount; ++i) {
        // Inverse of QZLPtoDP up to rounding: device 50 with scroll 100, zoom 200 and origin 10
        // gives 10 + 150 x 100 / 200 = 85. The sum is done in double so that large coordinates
        // cannot overflow.
        pts[i].x = Clamp(m_ptVirtualOrigin.x + (double(pts[i].x) + m_ptScroll.x) * 100.0 / m_nZoom);
        pts[i].y = Clamp(m_ptVirtualOrigin.y + (double(pts[i].y) + m_ptScroll.y) * 100.0 / m_nZoom);
    }
}

void CQZPCanvasCore::QZLPtoDP(POINT* pts, int nCount) const
{
    for (int i = 0; i < nCount; ++i) {
        pts[i].x = Clamp((double(pts[i].x) - m_ptVirtualOrigin.x) * m_nZoom / 100.0 - m_ptScroll.x);
        pts[i].y = Clamp((double(pts[i].y) - m_ptVirtualOrigin.y) * m_nZoom / 100.0 - m_ptScroll.y);
    }
}

void CQZPCanvasCore::PrepareDC(CDC* pDC) const
{
    // With the identity mapping the context is left untouched, so a mapping already set on it
    // stays in force.
    if (!pDC || (m_nZoom == 100 && m_ptVirtualOrigin == CPoint(0, 0) && m_ptScroll == CPoint(0, 0)))
        return;
    // The mode comes first because GDI ignores extents in its fixed-scale modes. The extents then
    // give the ratio zoom / 100, and the negative viewport origin applies the scroll in device
    // pixels, matching QZLPtoDP.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(100, 100);
    pDC->SetViewportExt(m_nZoom, m_nZoom);
    pDC->SetWindowOrg(m_ptVirtualOrigin.x, m_ptVirtualOrigin.y);
    pDC->SetViewportOrg(-m_ptScroll.x, -m_ptScroll.y);
}

CQZPortShape* CQZPCanvasCore::HitTestPort(const POINT& pt, int nFlag, int nTolerance) const
{
    if (!m_pModel)
        return nullptr;
    std::vector<CQZDrawPortsShape*> owners;
    QZForEachShapeDeep(m_pModel->GetShapes(), [&](CQZDrawShape* s) {
        if (auto* p = dynamic_cast<CQZDrawPortsShape*>(s); p && s->IsVisible())
            owners.push_back(p);
    });
    auto selected = [this](const CQZDrawShape* s) {
        return std::find(m_selection.begin(), m_selection.end(), s) != m_selection.end();
    };
    CQZPortShape* best = nullptr;
    // The extra half with the strict comparison below lets a tolerance of 0 still accept an exact
    // hit. Distances are in logical units, so the tolerance does not follow the zoom.
    double bestDist = double(nTolerance) + 0.5;
    // Later shapes lie on top: they win a tie
    for (auto it = owners.rbegin(); it != owners.rend(); ++it) {
        if (nFlag == 0 && !selected(*it))
            continue;
        for (int i = 0; i < (*it)->GetPortsCount(); ++i) {
            CQZPortShape* port = (*it)->GetPortAt(i);
            if (!port)
                continue;
            const QZPPoint c = port->GetPortCenter();
            const double d = std::hypot(double(c.x - pt.x), double(c.y - pt.y));
            // The limit shrinks with each hit, so the nearest port wins even over one on a higher
            // shape; stacking order settles only equal distances, and within one shape the lower
            // index does.
            if (d < bestDist) {
                bestDist = d;
                best = port;
            }
        }
    }
    return best;
}

void CQZPCanvasCore::ClearSelectionHandles()
{
    // The selection itself is kept, so RestoreSelectionHandles can show the same handles again.
    m_bHandlesShown = FALSE;
    QZPInvalidate();
}

void CQZPCanvasCore::RestoreSelectionHandles()
{
    m_bHandlesShown = TRUE;
    QZPInvalidate();
}

void CQZPCanvasCore::SetSelectionColors(COLORREF crPrimary, COLORREF crSecondary)
{
    m_crPrimarySel = crPrimary;
    m_crSecondarySel = crSecondary;
    if (!m_selection.empty())
        QZPInvalidate();
}

void CQZPCanvasCore::ResetAllShapeSelectMode(int nMode)
{
    m_nSelectMode = nMode;
    QZPInvalidate();
}
