/*
 * Starts and stops the animation timer of a shape, which holds the id itself and passes it by
 * reference; -1 means idle. A paint enters through DrawHook, which reads the animation property
 * and lets CheckTimerSized register, keep or stop the timer by model, design mode and size.
 */
#include "shapes/gauges/ShapeTimer.h"

#include "korvane/QZDataModel.h"

namespace hmishape {

BOOL CanAnimateRect(const QZPRect& rcDraw)
{
    QZPRect rc(rcDraw);
    // With the inset of 1 on each side, 22 by 22 is the smallest size that passes; 21 leaves 19.
    rc.DeflateRect(1, 1);
    if (rc.Height() < 20)
        return FALSE;
    return rc.Width() >= 20;
}

void StopTimer(CQZDrawShape& shape, int& nTimerId)
{
    if (nTimerId == -1)
        return;
    shape.UnregisterTimerEvent(nTimerId);
    nTimerId = -1;
}

namespace {
void Register(CQZDrawShape& shape, int& nTimerId, int nPeriod)
{
    // A stale non-positive id is given back first: the shape keeps at most one timer.
    StopTimer(shape, nTimerId);
    const int id = shape.RegisterTimerEvent(&shape, nPeriod);
    if (id > 0) {
        nTimerId = id;
        return;
    }
    // No usable id: give back whatever the canvas may have made under it, and stay idle.
    if (id != -1)
        shape.UnregisterTimerEvent(id);
    nTimerId = -1;
}

// Design mode: nothing may run while a screen is edited. TRUE when the shape is in design mode.
BOOL StopInDesignMode(CQZDrawShape& shape, int& nTimerId)
{
    if (!shape.GetModel()->IsDesignMode())
        return FALSE;
    // The repaint is asked for only when a timer was stopped; otherwise each paint in design mode
    // would ask for another.
    if (nTimerId != -1) {
        StopTimer(shape, nTimerId);
        shape.UpdateControl();
    }
    return TRUE;
}
}

void CheckTimerPlain(CQZDrawShape& shape, int& nTimerId, int nPeriod)
{
    if (!shape.GetModel())
        return;
    if (StopInDesignMode(shape, nTimerId))
        return;
    if (nTimerId > 0)
        return;
    Register(shape, nTimerId, nPeriod);
}

void CheckTimerSized(CQZDrawShape& shape, int& nTimerId, int nPeriod, BOOL bCanAnimate)
{
    if (!shape.GetModel())
        return;
    if (StopInDesignMode(shape, nTimerId))
        return;
    if (nTimerId > 0) {
        if (!bCanAnimate)
            StopTimer(shape, nTimerId);
        return;
    }
    if (bCanAnimate)
        Register(shape, nTimerId, nPeriod);
}

void SwitchAnimation(CQZDrawShape& shape, double d, int& nTimerId, int nPeriod, BOOL bCanAnimate)
{
    // Just 1 and 0 switch the animation; other values are merely stored.
    if (d == 1.0) {
        shape.PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
        CheckTimerSized(shape, nTimerId, nPeriod, bCanAnimate);
    } else if (d == 0.0) {
        shape.PutPropBoolValue(P_ID_ANIMATE_ON, FALSE);
        StopTimer(shape, nTimerId);
    }
    // The qualified call bypasses the shape's own override, which could lead back here.
    shape.CQZDrawShape::SetCurrentValue(d);
}

void DrawHook(CQZDrawShape& shape, int& nTimerId, int nPeriod, BOOL bCanAnimate)
{
    BOOL bAnimate = TRUE;
    shape.GetPropBoolValue(bAnimate, P_ID_ANIMATE_ON);
    if (bAnimate)
        CheckTimerSized(shape, nTimerId, nPeriod, bCanAnimate);
}

void SetParentWnd(CQZDrawShape& shape, int& nTimerId, CQZPCanvasCore* pCanvas, CQZPCanvasCore*& rLink)
{
    // Stopped before the link changes, while the shape still points to the canvas the timer was
    // registered with.
    if (rLink && rLink != pCanvas && nTimerId != -1)
        StopTimer(shape, nTimerId);
    rLink = pCanvas;
}

void SetParentWnd(CQZDrawPortsShape& shape, int& nTimerId, CQZPCanvasCore* pCanvas, CQZPCanvasCore*& rLink)
{
    // The cast selects the overload above; without it this function would call itself without end.
    SetParentWnd(static_cast<CQZDrawShape&>(shape), nTimerId, pCanvas, rLink);
    for (int i = 0; i < shape.GetPortsCount(); ++i)
        shape.GetPortAt(i)->SetParentWnd(pCanvas);
}

}  // namespace hmishape
