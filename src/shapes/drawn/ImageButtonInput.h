#pragma once
// What the two image buttons (the frame-strip button of the drawn shapes and the face-image
// button of the control shapes) do alike with the mouse and the space key: a pressed look and a
// press being followed, the toggle click that flips the value between 0 and 1, and what they
// report to their canvas. Each button calls these after its base's handling of the event.
#include "korvane/QZDrawShape.h"

namespace hmibutton {

struct PressState {
    BOOL& bDown;      // the pressed look
    BOOL& bTracking;  // push mode: a press is being followed
    BOOL bToggle;     // toggle mode (else push mode)
};

// Push mode: the press begins.
void LeftButtonDown(PressState s);
// Push mode, while a press is followed: the pressed look follows whether the point lies in the
// shape's bound; a change asks for a redraw.
void MouseMove(CQZDrawShape& shape, PressState s, const POINT& pt);
// Push mode: the press ends wherever the pointer is and a click (-1) is reported. Toggle mode,
// inside the snap rectangle: the value's integer part 1 becomes 0 and anything else 1, the look
// follows, the shape takes the value (SetCurrentValue), then DoClickEventOn with the new state
// and DoEventDragSlider with it are reported. Outside: nothing.
void LeftButtonUp(CQZDrawShape& shape, PressState s, const POINT& pt);
// The space key presses the look (every repeat asks for a redraw); its release, while pressed,
// lets go and reports a click (-1). The value never changes.
void KeyDown(CQZDrawShape& shape, PressState s, UINT nChar);
void KeyUp(CQZDrawShape& shape, PressState s, UINT nChar);
// The mouse was taken away: a press ends without a report.
void CancelMode(CQZDrawShape& shape, PressState s);
// Toggle mode's value intake, in run mode only (FALSE outside it, and nothing changes): exactly
// 1 shows pressed, anything else released; the caller then stores and notifies the value.
BOOL ToggleValue(const CQZDrawShape& shape, PressState s, double d);

}  // namespace hmibutton
