// The XY graph's mouse input: the pointer read-out, rubber-band zoom, panning and cross-hairs
// that follow the mouse. A range the operator zoomed or panned to holds against the refreshes,
// which would otherwise set the live range again a second later, until the right button
// brings the graph back to following them.
#include "charts/HMIGraphCtrl.h"

#include "platform/win/Cursor.h"
#include "platform/win/RectTracker.h"

#include <limits>

void CHMIGraphCtrl::SetMouseMode(int mode)
{
    m_ptLast = DataToPixel(0, 0);
    m_bZoomStart = TRUE;
    // The current range is kept so that the right button can return to it in mode 2. With
    // m_bZoomStart set, the first zoom saves it again, in case it has changed by then.
    m_dSavedXMin = m_dXMin;
    m_dSavedXMax = m_dXMax;
    m_dSavedYMin = m_dYMin;
    m_dSavedYMax = m_dYMax;
    m_nMouseMode = mode;
}

void CHMIGraphCtrl::TrackPointer(CPoint pt)
{
    // This is DataToPixel reversed: 200 pixels right of the plot's edge at 0.5 units per pixel is
    // 100 above the minimum. The values are stored even when no cross-hair moves, because
    // ShowReadOut prints them.
    m_dPointerX = (pt.x - m_rcPlot.left) * m_dXPerPixel + m_dXMin;
    m_dPointerY = (m_rcPlot.bottom - pt.y) * m_dYPerPixel + m_dYMin;
    CHMIGraphCrosshair* c = CurrentCrosshair();
    if (!c || !m_rcPlot.PtInRect(pt) || c->m_nBehaviour <= 0)
        return;
    double x = m_dPointerX, y = m_dPointerY;
    // Behaviour 2 snaps to a data point of the current element; other positive values follow the
    // pointer itself.
    if (c->m_nBehaviour == 2 && !m_lstElements.empty())
        FindNearestPoint(x, y);
    c->m_ptPosition = CHMIGraphPoint(x, y);
    RepaintPlot();
}

// The nearest by distance in the data's units; the first of equally near points wins.
void CHMIGraphCtrl::FindNearestPoint(double& x, double& y) const
{
    const CHMIGraphElement* e = GetCurrentElement();
    // Without points x and y stay as they came in, so the cross-hair simply follows the pointer.
    if (!e || e->m_lstPoints.empty())
        return;
    double best = std::numeric_limits<double>::infinity();
    CHMIGraphPoint at(x, y);
    for (const CHMIGraphPoint& p : e->m_lstPoints) {
        const double dx = p.m_dX - x, dy = p.m_dY - y;
        const double d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            at = p;
        }
    }
    x = at.m_dX;
    y = at.m_dY;
}

void CHMIGraphCtrl::ShowReadOut(CPoint pt)
{
    CString text;
    text.Format("x= %g y= %g", m_dPointerX, m_dPointerY);
    m_toolTip.UpdateTipText(text, this, 1);
    m_toolTip.TrackActivate(TRUE, this, 1);
    CPoint screen = pt;
    // The tip is positioned in screen coordinates, and the 12 pixels keep it clear of the pointer.
    ClientToScreen(&screen);
    m_toolTip.TrackPosition(screen.x + 12, screen.y + 12);
}

void CHMIGraphCtrl::OnMouseMove(UINT nFlags, CPoint pt)
{
    if (!m_rcPlot.PtInRect(pt)) {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    // Only a drag with the left button alone counts; another button, Shift or Ctrl stops it here.
    if ((nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL)) != MK_LBUTTON)
        return;
    switch (m_nMouseMode) {
    case 1:
        TrackPointer(pt);
        ShowReadOut(pt);
        break;
    case 3:
    case 4:
    case 5: PanRange(pt, m_nMouseMode); break;
    default: TrackPointer(pt); break;
    }
}

void CHMIGraphCtrl::OnLButtonDown(UINT nFlags, CPoint pt)
{
    if (!m_rcPlot.PtInRect(pt))
        return;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    // Panning measures from this point, so without it the first move would jump by the distance
    // from an older position.
    m_ptLast = pt;
    TrackPointer(pt);
    if (m_nMouseMode == 2) {
        ZoomRubberBand(pt);
    } else if (m_nMouseMode == 1 && (nFlags & (MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL)) == 0) {
        TrackPointer(pt);
        ShowReadOut(pt);
    }
}

void CHMIGraphCtrl::OnLButtonUp(UINT, CPoint pt)
{
    if (m_rcPlot.PtInRect(pt)) {
        SetCursor(LoadCursor(nullptr, IDC_CROSS));
        m_toolTip.TrackActivate(FALSE, this, 1);
    } else {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }
}

void CHMIGraphCtrl::OnRButtonDown(UINT, CPoint)
{
    if (m_bExplored && m_nRefreshes > 0) {
        // A graph fed by refreshes goes back to following them, and the next zoom starts anew
        m_bExplored = FALSE;
        m_bZoomStart = TRUE;
        SetRange(LiveXFrom(), double(m_nRefreshes), m_dSeriesMin, m_dSeriesMax);
        return;
    }
    // This goes back to the range saved before the first zoom, however many zooms followed.
    if (m_nMouseMode == 2)
        SetRange(m_dSavedXMin, m_dSavedXMax, m_dSavedYMin, m_dSavedYMax);
}

void CHMIGraphCtrl::ZoomRubberBand(CPoint pt)
{
    // Only the first zoom of a series saves the range; later ones would overwrite it with one
    // already zoomed.
    if (m_bZoomStart) {
        m_dSavedXMin = m_dXMin;
        m_dSavedXMax = m_dXMax;
        m_dSavedYMin = m_dYMin;
        m_dSavedYMax = m_dYMax;
        m_bZoomStart = FALSE;
    }
    CRectTracker tracker;
    if (!tracker.TrackRubberBand(this, pt, TRUE))
        return;
    CRect band = tracker.m_rect;
    // The band may be dragged in any direction, and normalizing puts the smaller value of each
    // pair first. With the plot's bottom at 300, 0.5 units per pixel and a minimum of 0, a band
    // from y = 100 to 200 gives 50 to 100.
    band.NormalizeRect();
    const double x0 = (band.left - m_rcPlot.left) * m_dXPerPixel + m_dXMin;
    const double x1 = (band.right - m_rcPlot.left) * m_dXPerPixel + m_dXMin;
    const double y0 = (m_rcPlot.bottom - band.bottom) * m_dYPerPixel + m_dYMin;
    const double y1 = (m_rcPlot.bottom - band.top) * m_dYPerPixel + m_dYMin;
    if (SetRange(x0, x1, y0, y1))
        m_bExplored = TRUE;
}

void CHMIGraphCtrl::PanRange(CPoint pt, int mode)
{
    // The range moves against the pointer, so the data moves with it: 20 pixels to the right at
    // 0.5 units each lowers both X limits by 10.
    const double dx = (pt.x - m_ptLast.x) * m_dXPerPixel;
    const double dy = (m_ptLast.y - pt.y) * m_dYPerPixel;
    if (mode == 3)
        SetRange(m_dXMin - dx, m_dXMax - dx, m_dYMin - dy, m_dYMax - dy);
    else if (mode == 4)
        SetRange(m_dXMin - dx, m_dXMax - dx, m_dYMin, m_dYMax);
    else if (mode == 5)
        SetRange(m_dXMin, m_dXMax, m_dYMin - dy, m_dYMax - dy);
    // Each move pans only by the distance since the last one, so the position must be updated
    // every time.
    m_ptLast = pt;
    m_bExplored = TRUE;
}
