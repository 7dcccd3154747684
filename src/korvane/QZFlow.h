#pragma once
// The moving liquid of the library's flow shapes (the pipe, the liquid line and link, the
// arrow-flow and up-right links, the striped bar): dashes, arrow heads or stripes that move a
// few pixels along the shape at every tick while its value is not 0, toward its end, or toward
// its start while its second value is not 0.
//
// Stored by each flow shape after its base's record: record version (int, 1); dash length,
// gap, step in pixels and tick period in ms (int each); flow colour (COLORREF).
#include "platform/base/Types.h"
#include "korvane/QZShapeTimer.h"

#include <vector>

class CArchive;
class CDC;
class CQZDrawShape;

struct CQZFlow {
    int nDash = 10;
    int nGap = 8;
    int nStep = 3;
    int nPeriod = 100;
    COLORREF crFlow = RGB(0, 150, 255);
    double dSecond = 0.0;
    // How far the pattern has moved, 0 up to one dash and gap
    int nPhase = 0;
    CQZShapeTimer timer;

    void Serialize(CArchive& ar, const char* pszClass);
    // The settings and the second value; never the timer or the phase.
    void Copy(const CQZFlow& src);
    BOOL IsReversed() const { return dSecond != 0.0; }
    // The length of one dash and gap, at least 2
    int Pattern() const;
    // One tick: the pattern moves by the step and the shape is repainted
    void Step(CQZDrawShape& shape);

    // Where each dash lies along a polyline (start and end as lengths from its first point),
    // as the phase and the direction place them
    std::vector<std::pair<double, double>> DashesAlong(double dLength) const;
    // Dashes of the width in the flow colour along the points
    void DrawDashes(CDC* pDC, const POINT* pts, int nCount, int nWidth) const;
    // Arrow heads of the size, pointing the way the flow runs, at the dashes' starts
    void DrawArrows(CDC* pDC, const POINT* pts, int nCount, int nSize) const;
};
