#include "shapes/drawn/DrawnShapeFrame.h"

#include "korvane/QZDataModel.h"

#include <cmath>
#include <cstdint>

namespace hmidrawn {

BOOL IsRunMode(const CQZDrawShape& shape)
{
    return shape.GetModel() && !shape.GetModel()->IsDesignMode();
}

int ValueToInt(double d)
{
    // 2^63 itself does not fit; anything below it in magnitude does.
    if (std::isnan(d) || !(std::fabs(d) < 9223372036854775808.0))
        return 0;
    return int(std::uint32_t(std::uint64_t(std::int64_t(d))));
}

BOOL CanAnimateRect(const QZPRect& rcDraw)
{
    QZPRect rc(rcDraw);
    rc.DeflateRect(1, 1);
    if (rc.Height() < 20)
        return FALSE;
    return rc.Width() >= 20;
}

void StopAnimateTimer(CQZDrawShape& shape, int& nTimerID)
{
    if (nTimerID == -1)
        return;
    shape.UnregisterTimerEvent(nTimerID);
    nTimerID = -1;
}

void CheckAnimateTimer(CQZDrawShape& shape, int& nTimerID, int nPeriod, BOOL bCanAnimate)
{
    CQZDataModel* pModel = shape.GetModel();
    if (!pModel)
        return;
    if (pModel->IsDesignMode()) {
        if (nTimerID != -1) {
            StopAnimateTimer(shape, nTimerID);
            shape.UpdateControl();
        }
        return;
    }
    if (nTimerID > 0) {
        if (!bCanAnimate)
            StopAnimateTimer(shape, nTimerID);
        return;
    }
    if (!bCanAnimate)
        return;
    StopAnimateTimer(shape, nTimerID);
    const int id = shape.RegisterTimerEvent(&shape, nPeriod);
    if (id > 0) {
        nTimerID = id;
        return;
    }
    if (id != -1)
        shape.UnregisterTimerEvent(id);
    nTimerID = -1;
}

void UsualSetCurrentValue(CQZDrawShape& shape, double d, int& nTimerID, int nPeriod, BOOL bCanAnimate,
                          BOOL bRunModeOnly)
{
    if (bRunModeOnly && !IsRunMode(shape))
        return;
    if (d == 1.0) {
        shape.PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
        CheckAnimateTimer(shape, nTimerID, nPeriod, bCanAnimate);
    } else if (d == 0.0) {
        shape.PutPropBoolValue(P_ID_ANIMATE_ON, FALSE);
        StopAnimateTimer(shape, nTimerID);
    }
    // Stores the value and notifies, as the library's own intake does.
    shape.CQZDrawShape::SetCurrentValue(d);
}

void DrawHook(CQZDrawShape& shape, int& nTimerID, int nPeriod, BOOL bCanAnimate)
{
    BOOL bAnimate = TRUE;
    shape.GetPropBoolValue(bAnimate, P_ID_ANIMATE_ON);
    if (bAnimate)
        CheckAnimateTimer(shape, nTimerID, nPeriod, bCanAnimate);
}

void SetParentWnd(CQZDrawShape& shape, int& nTimerID, CQZPCanvasCore* pCanvas, CQZPCanvasCore*& rLink)
{
    if (rLink && rLink != pCanvas && nTimerID != -1)
        StopAnimateTimer(shape, nTimerID);
    rLink = pCanvas;
}

}  // namespace hmidrawn
