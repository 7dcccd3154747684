#pragma once
// The framework's rectangle tracker, as far as a rubber band goes: TrackRubberBand follows the
// mouse from a point while the left button is held and shows the band over the window; the
// release completes it, the right button or Escape cancels it. It waits in the one modal loop
// (as a held scroll-bar thumb does), so timers keep running while the band is dragged.
// Draw paints the tracker around m_rect in the framework's look: its border (solid, dotted or a
// hatched band outside or inside the rectangle) and, when it resizes, the eight handles.
#include "platform/gdiplus/Geometry.h"
#include "platform/win/WinDefs.h"

class CWnd;

class CDC;

class CRectTracker {
public:
    enum StyleFlags { solidLine = 1, dottedLine = 2, hatchedBorder = 4, resizeInside = 8, resizeOutside = 16, hatchInside = 32 };

    CRectTracker() = default;
    CRectTracker(LPCRECT lpSrcRect, UINT nStyle) : m_rect(*lpSrcRect), m_nStyle(nStyle) {}

    // TRUE when the band was completed; m_rect then runs from the point to the release, in the
    // window's client coordinates (inverted when bAllowInvert and the mouse went up or left of
    // the point, else normalised). FALSE when cancelled; m_rect is then empty.
    BOOL TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert = TRUE);

    void Draw(CDC* pDC) const;

    CRect m_rect;
    UINT m_nStyle = 0;
    int m_nHandleSize = 4;
};
