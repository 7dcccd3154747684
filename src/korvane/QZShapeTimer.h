#pragma once
// The periodic canvas timer of a library shape that animates while its value says so: it runs
// only while the shape lies on a canvas of a running page, and is given back as soon as the
// shape is told to stop, leaves its canvas or dies. The shape forwards its canvas changes
// (Detach) and its timer ticks (Is) here.
#include "platform/base/Types.h"

class CQZDrawShape;
class CQZPCanvasCore;

class CQZShapeTimer {
public:
    // Starts the timer when bWanted and none runs (on a canvas, not in design mode); stops it
    // when not bWanted.
    void Run(CQZDrawShape& shape, int nPeriod, bool bWanted);
    void Stop(CQZDrawShape& shape);
    // The shape moves to another canvas (or none): the old canvas gives every timer of the
    // shape back itself, so the id is only forgotten.
    void Detach(CQZDrawShape& shape, CQZPCanvasCore* pNewCanvas);
    BOOL IsRunning() const { return m_nId > 0; }
    BOOL Is(UINT nID) const { return m_nId > 0 && nID == UINT(m_nId); }
    int GetId() const { return m_nId; }

private:
    int m_nId = -1;
};
