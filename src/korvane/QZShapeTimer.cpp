/*
 * Holds at most one canvas timer id for a shape, any id not above 0 meaning none.
 */
#include "korvane/QZShapeTimer.h"

#include "korvane/QZDrawShape.h"

void CQZShapeTimer::Run(CQZDrawShape& shape, int nPeriod, bool bWanted)
{
    if (!bWanted) {
        Stop(shape);
        return;
    }
    if (m_nId > 0 || !shape.GetParentWnd() || shape.IsDesignMode())
        return;
    m_nId = shape.RegisterTimerEvent(&shape, nPeriod);
}

void CQZShapeTimer::Stop(CQZDrawShape& shape)
{
    if (m_nId > 0)
        shape.UnregisterTimerEvent(m_nId);
    m_nId = -1;
}

void CQZShapeTimer::Detach(CQZDrawShape& shape, CQZPCanvasCore* pNewCanvas)
{
    // Setting the same canvas again keeps the id, so Stop can still unregister it.
    if (shape.GetParentWnd() != pNewCanvas)
        m_nId = -1;
}
